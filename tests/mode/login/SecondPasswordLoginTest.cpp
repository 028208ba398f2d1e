// The login mode's second password: the server's demand and answers move
// the keypad state, and a keypad login against the practice server.
#include "LoginTestSupport.h"

#include "app/ClientInfo.h"
#include "mode/login/LoginWindows.h"
#include "network/GamePackets.h"
#include "network/SecondPassword.h"
#include "platform/Registry.h"
#include "platform/Socket.h"
#include "support/TempDir.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UISecondPasswordInputWnd.h"

#include <chrono>
#include <fstream>
#include <iterator>

namespace second_pwd_login_test {

namespace pf = tal::platform;
using namespace tal::net;

constexpr uint32_t kSecondPwdLoopback = 0x7F000001;

// A character server on a raw socket that says what the test gives it.
struct CharServerPeer {
    // ListenLoopback is given this variable, and the client later connects to the number found in
    // it. It must stay declared above the listener: members are initialised in declaration order,
    // so below it the zero would overwrite the port.
    uint16_t port = 0;
    pf::SocketHandle listener = pf::ListenLoopback(port);
    pf::SocketHandle peer = pf::kNoSocket;
    ~CharServerPeer() {
        pf::SystemSockets().Close(peer);
        pf::SystemSockets().Close(listener);
    }
    // Client and server share one thread, so the mode is polled between tries to move its connect
    // along. Accept answers kNoSocket while nobody waits; after five seconds the loop gives up and
    // returns false.
    bool AcceptFrom(CLoginMode& mode) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (peer == pf::kNoSocket && std::chrono::steady_clock::now() < until) {
            mode.PollNetwork();
            peer = pf::Accept(listener);
        }
        return peer != pf::kNoSocket;
    }
    void Send(const std::vector<uint8_t>& bytes) {
        pf::SystemSockets().Send(peer, bytes.data(), static_cast<int32_t>(bytes.size()));
    }
};

// Resets the process-wide state that a login touches, so that one table row does not start from
// the last one's. An instance left over is destroyed before a new one is created. The second
// password values are cleared only on leaving, so a test that changes them without this scope has
// to clear them itself.
struct SecondPwdScope {
    SecondPwdScope() {
        CPacketIdSequence::DestroyInstance();
        CPacketIdSequence::CreateInstance();
        tal::GetLoginSession() = {};
        LoadMsgStringTable(0);
    }
    ~SecondPwdScope() {
        CPacketIdSequence::DestroyInstance();
        GetSecondPwdValues() = {};
    }
};

// The mode at its character list on a peer, then the packets; it polls until
// they are taken.
void AtCharListThen(CLoginMode& mode, CharServerPeer& server, const std::vector<std::vector<uint8_t>>& packets) {
    mode.showWindows = false;
    mode.servers.push_back({kSecondPwdLoopback, server.port, "Practice Meadow", 0, 0, 0});
    mode.OnChangeState(CLoginMode::kServerList);
    // An ASSERT in this void helper leaves only the helper: the calling test goes on, and its
    // expectations then run against a mode that got no packets.
    ASSERT_TRUE(mode.SelectServer(0));
    ASSERT_TRUE(server.AcceptFrom(mode));
    // Four bytes without id or length open the character server's stream. They go ahead of the
    // list, and the count below leaves them out.
    server.Send({0x11, 0x22, 0x33, 0x44});
    CharList list;
    list.maxSlots = 9;
    server.Send(BuildCharList(list));
    for (const auto& p : packets) server.Send(p);
    // One for the character list and one for each given packet, so a row of two packets waits for
    // three more. Nothing has polled the mode since the sends, so the count is still the old one.
    const uint32_t want = mode.packetsHandled + 1 + static_cast<uint32_t>(packets.size());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // A row that ends at the account login stops waiting there, even if the count is not reached.
    // Running out of time is not reported here; it shows in the caller's expectations.
    while (mode.packetsHandled < want && mode.m_subState != CLoginMode::kAccountLogin &&
           std::chrono::steady_clock::now() < until)
        mode.PollNetwork();
}

std::vector<uint8_t> Demand(uint16_t result, uint16_t id = kSecondPwdDemand, uint8_t tries = 0) {
    return BuildSecondPwdDemand({id, 0x51525354, 0xABCD0123, result, tries});
}

TEST(SecondPasswordLogin, TheDemandsResultsTable) {
    // A plain demand's count does not come from the packet: Demand(8) carries zero tries, yet the
    // first one is reported with 1. The second sends the player back to the account login.
    const std::string wrongOnce = MsgStr(1892) + " 1";
    // The packets arrive in order after the character list, and the other columns are what remains
    // afterwards. A failed answer keeps the state the demand set: 4 gives 5, and a failed create
    // leaves 5. A successful create leaves 0 and a successful unused answer 1, while the
    // registering flag stays as the demand set it.
    const struct {
        std::vector<std::vector<uint8_t>> packets;
        int subState, pwdState;
        bool registering;
        std::string message;
    } cases[] = {
        {{Demand(0)}, CLoginMode::kCharSelect, 0, false, ""},
        {{Demand(1)}, CLoginMode::kSecondPassword, 2, false, ""},
        {{Demand(2)}, CLoginMode::kSecondPassword, 4, true, ""},
        {{Demand(3)}, CLoginMode::kSecondPassword, 3, false, ""},
        {{Demand(4)}, CLoginMode::kSecondPassword, 5, true, ""},
        {{Demand(5)}, CLoginMode::kCharSelect, 0, false, MsgStr(1896)},
        {{Demand(6)}, CLoginMode::kCharSelect, 0, false, MsgStr(1897)},
        {{Demand(7)}, CLoginMode::kCharSelect, 1, false, ""},  // nothing to type
        {{Demand(1), Demand(8)}, CLoginMode::kSecondPassword, 2, false, wrongOnce},
        {{Demand(1), Demand(8), Demand(8)}, CLoginMode::kAccountLogin, 2, false, MsgStr(1907)},
        {{Demand(9)}, CLoginMode::kCharSelect, 0, false, MsgStr(3201) + "(9)"},
        {{Demand(11)}, CLoginMode::kCharSelect, 0, false, MsgStr(3201) + "(11)"},
        // The counted demand tells the tries left itself.
        {{Demand(1), Demand(8, kSecondPwdDemandWithTries, 2)}, CLoginMode::kSecondPassword, 2, false, MsgStr(1892) + " 2"},
        {{Demand(1), Demand(8, kSecondPwdDemandWithTries, 0)}, CLoginMode::kAccountLogin, 2, false, MsgStr(3454)},
        // The answers to the keypad's requests: success back to the list, failure to the keypad.
        {{Demand(4), BuildSecondPwdAnswer(kSecondPwdCreateAnswer, 0, 1)}, CLoginMode::kCharSelect, 0, true, MsgStr(1889)},
        {{Demand(4), BuildSecondPwdAnswer(kSecondPwdCreateAnswer, 4, 1)}, CLoginMode::kSecondPassword, 5, true, MsgStr(1893)},
        {{Demand(1), BuildSecondPwdAnswer(kSecondPwdUnusedAnswer, 0, 1)}, CLoginMode::kCharSelect, 1, false, MsgStr(1901)},
        {{Demand(3), BuildSecondPwdAnswer(kSecondPwdChangeAnswer, 3, 1)}, CLoginMode::kSecondPassword, 3, false, MsgStr(1897)},
        {{Demand(1), BuildSecondPwdAnswer(kSecondPwdUsedAnswer, 1, 0)}, CLoginMode::kSecondPassword, 2, false, MsgStr(1904)},
    };
    int row = 0;
    for (const auto& c : cases) {
        // Names the row in a failure, counting from zero: row 9 is the second wrong password.
        SCOPED_TRACE(row++);
        // Destruction runs backwards: mode, connection, server, then this scope, which clears the
        // pointer to the connection that the second password values keep.
        SecondPwdScope scope;
        CharServerPeer server;
        CTalConnection connection;
        CLoginMode mode(connection);
        AtCharListThen(mode, server, c.packets);
        EXPECT_EQ(mode.m_subState, c.subState);
        EXPECT_EQ(GetSecondPwdValues().SecondPwdState, c.pwdState);
        EXPECT_EQ(GetSecondPwdValues().SecondPwdRegistering, c.registering);
        EXPECT_EQ(mode.message, c.message);
    }
}

TEST(SecondPasswordLogin, EverySecondPasswordPacketBringsItsSeedAndEcho) {
    SecondPwdScope scope;
    CharServerPeer server;
    CTalConnection connection;
    CLoginMode mode(connection);
    // The demand brings seed 0x51525354 and the answer replaces it with 0x99, while the echo is
    // still the demand's.
    AtCharListThen(mode, server, {Demand(1), BuildSecondPwdAnswer(kSecondPwdCheckAnswer, 1, 0x99)});
    EXPECT_EQ(GetSecondPwdValues().SecondPwdEcho, 0xABCD0123u);
    EXPECT_EQ(GetSecondPwdValues().SecondPwdSeed, 0x99u);
    EXPECT_EQ(GetSecondPwdValues().connection, &connection) << "the keypad speaks through the mode's connection";
    EXPECT_FALSE(mode.SelectCharacter(0)) << "no character before the second password";
}

// The practice server's keypad account: the keypad opens over the list, a
// wrong password reopens it, the right one gives the characters back.
TEST(SecondPasswordLogin, AKeypadLoginAgainstThePracticeServer) {
    tal::test::TempDir folder(true);  // the notice window's files
    RegisterLoginWindows();
    RegisterLoginSideWindows();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.SetScreenSize(800, 600);
    LoadMsgStringTable(0);
    tal::test::PracticeFixture f;
    using tal::practice::AccountStore;
    ASSERT_TRUE(f.server.Store().AddAccount(AccountStore::kSecondPwdAccount, "lantern7", 1));
    const uint32_t accountId = f.server.Store().CheckAccountName(AccountStore::kSecondPwdAccount)->accountId;
    ASSERT_TRUE(f.server.Store().SetSecondPassword(accountId, AccountStore::kSecondPwdDigits));
    tal::net::CharMake first;
    first.name = "Keyward";
    first.stats = {5, 5, 5, 5, 5, 5};
    tal::net::CharacterRecord made;
    ASSERT_EQ(f.server.Store().MakeCharacter(accountId, first, made), 0);
    {
        // The inner block ends the mode before the window manager is reset below.
        CLoginMode mode(f.connection);
        mode.Init("");
        std::string password = "lantern7";
        ASSERT_TRUE(mode.RequestLogin(AccountStore::kSecondPwdAccount, password));
        ASSERT_TRUE(f.RunUntil(mode, [&] { return mode.m_subState == CLoginMode::kServerList; }));
        ASSERT_TRUE(mode.SelectServer(0));
        ASSERT_TRUE(f.RunUntil(mode, [&] { return mode.m_subState == CLoginMode::kSecondPassword; })) << mode.message;
        // The keypad is found under window number 199, the character list under 277. The cast also
        // gives null if another kind of window sits there.
        auto* keypad = dynamic_cast<UISecondPasswordInputWnd*>(windows.GetWindow(199));
        ASSERT_NE(keypad, nullptr);
        EXPECT_NE(windows.GetWindow(277), nullptr) << "over the character list";
        EXPECT_FALSE(mode.SelectCharacter(0));

        // Presses one button per digit and then OK. The ids run by the digit's value, '4' being
        // kDigitId0 + 4. The window is a parameter because a wrong password brings a new one.
        auto type = [&](UISecondPasswordInputWnd* w, const std::string& digits) {
            for (char c : digits) w->SendMsg(nullptr, 6, UISecondPasswordInputWnd::kDigitId0 + (c - '0'));
            w->SendMsg(nullptr, 6, UISecondPasswordInputWnd::kOkId);
        };
        type(keypad, "1111");
        ASSERT_TRUE(f.RunUntil(mode, [&] { return mode.message == MsgStr(1892) + " 1"; })) << mode.message;
        // Drops the windows already removed, the first keypad among them. The old pointer is not
        // used past this point; the lookup has to find the new window.
        windows.DeleteRemovedWindows();
        keypad = dynamic_cast<UISecondPasswordInputWnd*>(windows.GetWindow(199));
        ASSERT_NE(keypad, nullptr) << "opened again for another try";
        EXPECT_FALSE(keypad->locked);
        type(keypad, AccountStore::kSecondPwdDigits);
        ASSERT_TRUE(f.RunUntil(mode, [&] { return mode.m_subState == CLoginMode::kCharSelect; })) << mode.message;
        windows.DeleteRemovedWindows();
        EXPECT_EQ(windows.GetWindow(199), nullptr);
        ASSERT_TRUE(mode.SelectCharacter(made.slot));
        ASSERT_TRUE(f.RunUntil(mode, [&] { return mode.m_subState == CLoginMode::kHandOver; })) << mode.message;
        mode.Exit();
    }
    // The window manager and the second password values outlive the test. The values still point
    // at this fixture's connection, so they must not stay behind.
    UIWindowMgr::ResetInstance();
    GetSecondPwdValues() = {};
}

}  // namespace second_pwd_login_test

namespace second_pwd_login_test {

// The client's slot-code pair and the practice server's start from the same
// constants; a registry setting changes the client's.
TEST(SecondPasswordLogin, TheSlotCodePairIsOneSettingWithTheServersDefault) {
    tal::test::TempDir config;
    ::setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    // The registry lives under the folder just set, so the reload has to follow that change;
    // values read earlier could otherwise pass for the built-in ones.
    pf::ReloadRegistry();
    const SecondPwdKey builtIn = LoadSecondPwdKey();
    const tal::practice::ServerOptions server;
    EXPECT_EQ(builtIn.multiplier, server.secondPwdKey.multiplier);
    EXPECT_EQ(builtIn.increment, server.secondPwdKey.increment);
    pf::RegKey key = 0;
    ASSERT_TRUE(pf::CreateRegistryKey(pf::HKEY_LOCAL_MACHINE, kSecondPwdKeyPath, key));
    const uint32_t multiplier = 69069;
    ASSERT_TRUE(pf::SetRegistryValue(key, "SlotCodeMultiplier", pf::REG_DWORD, &multiplier, 4));
    // The two settings are judged one by one: two bytes of REG_BINARY leave the increment built
    // in, and the good multiplier beside it still counts.
    ASSERT_TRUE(pf::SetRegistryValue(key, "SlotCodeIncrement", pf::REG_BINARY, "ab", 2));
    pf::CloseRegistryKey(key);
    const SecondPwdKey set = LoadSecondPwdKey();
    EXPECT_EQ(set.multiplier, 69069u);
    EXPECT_EQ(set.increment, builtIn.increment) << "a value of the wrong kind is not taken";
}

}  // namespace second_pwd_login_test

namespace second_pwd_login_test {

// The store keeps second passwords as digests across a restart, and an
// account that asks for one before it has one; a broken line is refused.
TEST(SecondPasswordLogin, TheStoreKeepsSecondPasswordsAcrossARestart) {
    tal::test::TempDir folder;
    const std::string path = folder.Path() + "/accounts.txt";
    std::string error;
    using tal::practice::AccountStore;
    {
        // The first store ends with this block, so the second one knows just what the file holds.
        AccountStore store;
        ASSERT_TRUE(store.Load(path, error)) << error;
        ASSERT_TRUE(store.AddAccount("keyward", "lantern7", 1));
        ASSERT_TRUE(store.AddAccount("wayfarer", "lantern7", 1));
        const uint32_t keyward = store.CheckAccountName("keyward")->accountId;
        EXPECT_FALSE(store.SetSecondPassword(keyward, "12a4")) << "digits only";
        EXPECT_FALSE(store.SetSecondPassword(keyward, "123"));
        ASSERT_TRUE(store.SetSecondPassword(keyward, "4071"));
        store.AskSecondPassword(store.CheckAccountName("wayfarer")->accountId);
        ASSERT_TRUE(store.Save(error)) << error;
    }
    AccountStore again;
    ASSERT_TRUE(again.Load(path, error)) << error;
    const uint32_t keyward = again.CheckAccountName("keyward")->accountId;
    const uint32_t wayfarer = again.CheckAccountName("wayfarer")->accountId;
    EXPECT_TRUE(again.CheckSecondPassword(keyward, "4071"));
    EXPECT_FALSE(again.CheckSecondPassword(keyward, "4072"));
    EXPECT_TRUE(again.AsksSecondPassword(wayfarer));
    EXPECT_FALSE(again.HasSecondPassword(wayfarer)) << "to be made by the player";
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Looks for the password as a whole field, last on its line or between tabs. A plain search
    // for 4071 could hit by chance inside a digest.
    EXPECT_EQ(text.find("\t4071\n"), std::string::npos) << "never in clear";
    EXPECT_EQ(text.find("\t4071\t"), std::string::npos);
    // The unnamed stream closes at the end of this statement, so the line is written before Load
    // opens the file. It replaces the old content, which leaves the broken line alone to cause the
    // failure.
    std::ofstream(path) << "secondpwd\t5\tsalt\tshort\n";
    EXPECT_FALSE(again.Load(path, error));
}

}  // namespace second_pwd_login_test
