/*
 * Takes CLoginMode through its states, from the account login to the hand-over to the map server.
 * Some tests use PracticeFixture, a local server whose RunUntil runs the mode until a condition
 * holds. Others use a queued connection, where sent bytes can be read and incoming packets put in
 * by hand. Results show in the mode's state, message and character records, and in shared objects
 * such as the game state, the login session and the registry.
 */
#include "LoginTestSupport.h"

#include "app/CSoundMgr.h"
#include "app/ClientInfo.h"
#include "app/SetupSettings.h"
#include "app/CommandLine.h"
#include "gamestate/CGameState.h"
#include "mode/game/QueuedConnection.h"
#include "network/GamePackets.h"
#include "platform/Registry.h"
#include "script/CTipStore.h"
#include "support/TempDir.h"
#include "ui/framework/UIWindowMgr.h"

#include <chrono>
#include <fstream>
#include <thread>

using tal::test::PracticeFixture;

namespace {

// Hair style 4 and colour 2 are read back from the game state once the character is chosen, so
// changing them here means changing those checks.
tal::net::CharMake NewCharacter(const char* name, uint8_t slot) {
    tal::net::CharMake make;
    make.name = name;
    make.stats = {5, 5, 5, 5, 5, 5};
    make.slot = slot;
    make.hairStyle = 4;
    make.hairColour = 2;
    return make;
}

}  // namespace

// Goes through the whole path in the order the mode needs: login, server, character, hand-over.
// Each request is followed by a RunUntil, since the next step is valid only once the state has
// moved on.
TEST(CLoginMode, LogsInMakesAndChoosesACharacterAndFillsTheGameState) {
    PracticeFixture f;
    CLoginMode mode(f.connection);
    mode.Init("");
    EXPECT_EQ(mode.m_subState, CLoginMode::kStart);
    std::string password = "lantern7";
    ASSERT_TRUE(mode.RequestLogin("wayfarer", password));
    // RequestLogin takes the string by reference and empties it, so the caller keeps no copy of
    // the password. This is also why each test fills a fresh variable.
    EXPECT_TRUE(password.empty());
    ASSERT_TRUE(f.RunUntil(mode, [&] { return mode.m_subState == CLoginMode::kServerList; })) << mode.message;
    ASSERT_EQ(mode.servers.size(), 1u);
    ASSERT_TRUE(mode.SelectServer(0));
    ASSERT_TRUE(f.RunUntil(mode, [&] { return mode.m_subState == CLoginMode::kCharSelect; })) << mode.message;
    EXPECT_TRUE(mode.characterRecords.empty());

    ASSERT_TRUE(mode.MakeCharacter(NewCharacter("Ressa Vale", 1)));
    ASSERT_TRUE(f.RunUntil(mode, [&] { return mode.m_subState == CLoginMode::kCharSelect; }));
    ASSERT_EQ(mode.characterRecords.size(), 1u);
    // Message 8 asks about a slot: non-zero for slot 1, which holds the new character, and 0 for
    // the empty slot 0.
    EXPECT_NE(mode.SendMsg(8, 1, 0, 0, 0), 0);
    EXPECT_EQ(mode.SendMsg(8, 0, 0, 0, 0), 0);

    // A taken name is refused with a reason.
    ASSERT_TRUE(mode.MakeCharacter(NewCharacter("Ressa Vale", 2)));
    // A refusal leaves the mode in the making state with the reason in message. The test has to go
    // back to the selection itself before it can choose.
    ASSERT_TRUE(f.RunUntil(mode, [&] { return mode.m_subState == CLoginMode::kMakeChar; }));
    EXPECT_EQ(mode.message, "That name is taken.");

    mode.OnChangeState(CLoginMode::kCharSelect);
    ASSERT_TRUE(mode.SelectCharacter(1));
    ASSERT_TRUE(f.RunUntil(mode, [&] { return mode.m_subState == CLoginMode::kHandOver; })) << mode.message;
    const tal::LoginSession& session = tal::GetLoginSession();
    EXPECT_EQ(session.mapName, "sample");
    EXPECT_EQ(session.mapServer.port, f.server.Port());
    EXPECT_STREQ(GetGameState().GetCharName(), "Ressa Vale");
    EXPECT_EQ(GetGameState().m_looks.own.hairStyle, 4);
    EXPECT_EQ(GetGameState().m_looks.own.hairPalette, 2);
    EXPECT_EQ(GetGameState().m_identity.accountId, session.accountId);

    // The store on disk holds the character and no password in clear.
    std::ifstream in(f.storePath);
    // The extra parentheses around the first iterator stop the line from being parsed as a
    // function declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Ressa Vale"), std::string::npos);
    EXPECT_EQ(text.find("lantern7"), std::string::npos);
}

TEST(CLoginMode, AWrongPasswordGoesBackToTheLoginWindowWithAMessage) {
    PracticeFixture f;
    CLoginMode mode(f.connection);
    mode.Init("");
    // Differs in the last digit from the password the other tests log in with.
    std::string password = "lantern8";
    ASSERT_TRUE(mode.RequestLogin("wayfarer", password));
    ASSERT_TRUE(f.RunUntil(mode, [&] { return mode.m_subState == CLoginMode::kAccountLogin; }));
    EXPECT_EQ(mode.message, "The account name or the password is wrong.");
}

TEST(CLoginMode, DeletesACharacterAndEscapeLeavesTheSelection) {
    PracticeFixture f;
    CLoginMode mode(f.connection);
    mode.Init("");
    std::string password = "lantern7";
    mode.RequestLogin("wayfarer", password);
    ASSERT_TRUE(f.RunUntil(mode, [&] { return mode.m_subState == CLoginMode::kServerList; }));
    mode.SelectServer(0);
    ASSERT_TRUE(f.RunUntil(mode, [&] { return mode.m_subState == CLoginMode::kCharSelect; }));
    mode.MakeCharacter(NewCharacter("Tobren Ash", 0));
    ASSERT_TRUE(f.RunUntil(mode, [&] { return mode.characterRecords.size() == 1; }));
    // The deletion goes by character id and not by slot, so the id is read out of the raw record.
    const auto record = tal::net::ParseCharacterRecord(mode.characterRecords[0].data());
    mode.selectedSlot = 0;
    // The deletion carries the e-mail box's answer: none (or one that a new
    // box made the mode forget) is refused by the server.
    const auto refused = [&] {
        mode.message.clear();
        if (!mode.DeleteCharacter(static_cast<uint32_t>(record.charId))) return false;
        return f.RunUntil(mode, [&] { return !mode.message.empty(); }) &&
               mode.message == "The character was not deleted." && mode.characterRecords.size() == 1;
    };
    EXPECT_TRUE(refused());
    // 10012 hands over the typed address and 10013 is the new box that forgets it. In this order
    // the address is lost and the server refuses. The second round sends them the other way about,
    // and the deletion succeeds.
    mode.SendMsg(10012, reinterpret_cast<intptr_t>("ash@mossgate"), 0, 0, 0);
    mode.SendMsg(10013, 0, 0, 0, 0);
    EXPECT_TRUE(refused());
    mode.message.clear();
    mode.SendMsg(10013, 0, 0, 0, 0);
    mode.SendMsg(10012, reinterpret_cast<intptr_t>("ash@mossgate"), 0, 0, 0);
    ASSERT_TRUE(mode.DeleteCharacter(static_cast<uint32_t>(record.charId)));
    ASSERT_TRUE(f.RunUntil(mode, [&] { return mode.characterRecords.empty(); }));
    // The escape from the selection, which leads back to the account login.
    mode.SendMsg(10011, 0, 0, 0, 0);
    EXPECT_EQ(mode.m_subState, CLoginMode::kAccountLogin);
}

// Choosing a character reads its shortcut bar for its own slot.
TEST(CLoginMode, ChoosingACharacterLoadsItsShortcutSlots) {
    // The registry is reloaded after the configuration folder is changed, so the shortcut bars are
    // saved to and read from this empty folder and not the user's own.
    tal::test::TempDir config;
    ::setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    tal::platform::ReloadRegistry();
    PracticeFixture f;
    CLoginMode mode(f.connection);
    ASSERT_TRUE(f.LoginToCharSelect(mode)) << mode.message;
    ASSERT_TRUE(mode.MakeCharacter(NewCharacter("Orrin Dusk", 5)));
    ASSERT_TRUE(f.RunUntil(mode, [&] { return mode.characterRecords.size() == 1; })) << mode.message;
    CGameState& gs = GetGameState();
    gs.m_shortcutNames.fill("nothing");
    gs.m_shortcutNames[2] = "Red Draught";
    // Saves two bars with different names under slots 4 and 5. The entry is then set to x, so the
    // name found after the choice must have been loaded and cannot be left over.
    UIWindowMgr::GetInstance().SaveShortcutItems(4);
    gs.m_shortcutNames[2] = "Blue Draught";
    UIWindowMgr::GetInstance().SaveShortcutItems(5);
    gs.m_shortcutNames[2] = "x";
    mode.OnChangeState(CLoginMode::kCharSelect);
    ASSERT_TRUE(mode.SelectCharacter(5));
    ASSERT_TRUE(f.RunUntil(mode, [&] { return mode.m_subState == CLoginMode::kHandOver; })) << mode.message;
    EXPECT_EQ(tal::GetLoginSession().charSlot, 5);
    EXPECT_EQ(gs.m_shortcutNames[2], "Blue Draught") << "slot 5's bar, not slot 4's";
}

// The mode's end is the music's: it fades out from the player's volume, which stays chosen.
TEST(CLoginMode, ItsLoopEndsWithTheMusicFadingOut) {
    SetupSettings silent;
    silent.soundMode = 0;
    ASSERT_TRUE(InitSoundMgr(silent));
    CSoundMgr& sound = *CSoundMgr::GetInstance();
    // Current and target volume both start at 40, so there is no other fade under way when the
    // mode ends.
    sound.SetStreamVolume(40);
    sound.SetStreamTargetVolume(40);
    {
        CTalConnection connection;
        CLoginMode mode(connection);
        // With the running flag already 0, Run has no loop to stay in and goes straight to what it
        // does at the end.
        mode.m_isRunning = 0;
        mode.Run();
    }
    // The volume falls over time while this thread waits. The deadline makes a fade that does not
    // finish fail the check below instead of hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (sound.GetStreamVolume() > 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    EXPECT_EQ(sound.GetStreamVolume(), 0);
    EXPECT_EQ(sound.GetStreamTargetVolume(), 40);
    CSoundMgr::DestroyInstance();
}

// The language picked on the login screen chooses the tips of the day.
TEST(CLoginMode, ThePickedLanguageChoosesTheTipsOfTheDay) {
    tal::test::TempDir dir(true);
    dir.Write("tipoftheday.txt", "first#");
    dir.Write("tipOfTheday_Eng.txt", "english#");
    CTalConnection connection;
    CLoginMode mode(connection);
    // Picks both languages on one mode, so the second pass also shows that a choice can be
    // changed.
    for (const bool first : {true, false}) {
        mode.PickLanguage(first);
        EXPECT_EQ(UIWindowMgr::GetInstance().m_loginFirstLanguage, first ? 1 : 0);
        TipSources sources;
        sources.serviceType = 19;
        // The store gets a function and not a fixed value, so the flag is read when the function
        // is called.
        sources.firstLanguage = [] { return UIWindowMgr::GetInstance().m_loginFirstLanguage != 0; };
        CTipStore tips(sources);
        EXPECT_EQ(tips.GetTipOfTheDay(0), CTipStore::Tip{first ? "first" : "english"});
    }
}

// Started with the "pc" word, the client announces itself by its login's type.
TEST(CLoginMode, ThePcWordRaisesTheLoginsClientType) {
    LaunchArguments& args = GetLaunchArguments();
    // Launch arguments and client info are shared by the process, so copies are kept here and put
    // back at the end.
    const LaunchArguments saved = args;
    ClientInfo& info = GetClientInfo();
    const ClientInfo savedInfo = info;
    info.address = "127.0.0.1";
    info.port = "6900";
    for (bool pc : {false, true}) {
        SCOPED_TRACE(pc);
        // No server answers here. The login packet stays in the queue, where its bytes can be
        // parsed and checked.
        tal::test::QueuedConnection queued;
        CLoginMode mode(queued.connection);
        mode.showWindows = false;
        args.pcFlag = pc;
        std::string password = "lantern7";
        ASSERT_TRUE(mode.RequestLogin("wayfarer", password));
        const std::vector<uint8_t> sent = queued.Sent();
        tal::net::AccountLogin login;
        ASSERT_TRUE(tal::net::ReadAccountLogin(sent.data(), static_cast<int>(sent.size()), login));
        EXPECT_EQ(login.clientType, pc ? 10 : 0);
        EXPECT_EQ(login.account, "wayfarer");
    }
    args = saved;
    info = savedInfo;
}

// A server repeating its "made" notice cannot grow the character list past
// one record a slot.
TEST(CLoginMode, RepeatedMadeNoticesKeepOneRecordPerSlot) {
    ClientInfo& info = GetClientInfo();
    const ClientInfo savedInfo = info;
    info.address = "127.0.0.1";
    info.port = "6900";
    tal::test::QueuedConnection queued;
    CLoginMode mode(queued.connection);
    mode.showWindows = false;
    std::string password = "lantern7";
    ASSERT_TRUE(mode.RequestLogin("wayfarer", password));
    tal::net::CharacterRecord made;
    made.name = "Ressa Vale";
    // Five notices for two slots. The repeats of slot 1 come both in a row and after slot 2, so
    // comparing with just the last record would not be enough to pass.
    for (const uint8_t slot : {1, 1, 1, 2, 1}) {
        made.slot = slot;
        made.charId = 150000u + slot;
        queued.sockets.incoming.push_back(tal::net::BuildCharMade(made));
    }
    // Runs until the queue is empty, with 20 updates as the limit so that a packet left unread
    // cannot loop for ever.
    for (int i = 0; i < 20 && !queued.sockets.incoming.empty(); ++i) mode.OnUpdate();
    ASSERT_EQ(mode.characterRecords.size(), 2u);
    // Byte 118 of the raw record holds the slot. The order checked is that of first arrival, 1 and
    // then 2.
    EXPECT_EQ(mode.characterRecords[0][118], 1);
    EXPECT_EQ(mode.characterRecords[1][118], 2);
    info = savedInfo;
}
