/*
 * Exercises the seams between the shell and the game: script functions run in a real Lua state,
 * window messages go straight to WndProc, and the effects are read back from the game state, the
 * mode manager or recording hosts. The fixture installs the shell's hosts before it starts Lua,
 * and its tests hand script results back through the Lua global R. Recording hosts are registered
 * by pointer, so each has to outlive the calls that reach it. Game state, client info, mode
 * manager and quit flag are shared by the whole process, which is why tests reset them around
 * their checks.
 */
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "app/ClientInfo.h"
#include "app/CMouse.h"
#include "app/MainWindow.h"
#include "app/ShellHost.h"
#include "app/ShellHosts.h"
#include "gamestate/CGameState.h"
#include "network/CConnection.h"
#include "script/CLuaMgr.h"
#include "script/CTipBoxMgr.h"
#include "script/UiPath.h"
#include "gamestate/GameStateHost.h"
#include "support/NoticeCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <functional>

namespace {

class ShellHostsTest : public ::testing::Test {
protected:
    void SetUp() override {
        tal::InstallShellHosts();
        lua.Init();
    }
    void TearDown() override { tal::UninstallShellHosts(); }

    // Turns the first result of the expression into text by way of the global R, so a returned 0
    // reads "0". If the chunk fails, the expectation reports it but the test goes on, and R still
    // holds whatever an earlier call left there.
    std::string Eval(const std::string& expression) {
        const std::string code = "R = tostring(" + expression + ")";
        EXPECT_EQ(luaL_dostring(lua.GetState(), code.c_str()), 0) << expression;
        return lua.GetGlobalString("R");
    }

    CLuaMgr lua;
};

TEST_F(ShellHostsTest, ChatTabsReachTheGameState) {
    ChatTabLists& tabs = GetGameState().m_chatTabs;
    // The game state outlives the fixture, so the lists are emptied before indexes and counts are
    // checked.
    tabs.Clear();
    EXPECT_EQ(Eval("SetSubChatWndList('On', 'all', 1, 2, 3, 4)"), "0");
    EXPECT_EQ(Eval("SetSubChatWndList('On', 'party', 1, 2, 3, 4)"), "1");
    EXPECT_EQ(Eval("SetSubChatWndList('on', 'guild', 1, 2, 3, 4)"), "0");  // only "On" picks the first list
    // Seven more join "guild" in the second list: 2 + 8 = 10 tabs stand when "full" is tried.
    for (int i = 0; i < 7; ++i) Eval("SetSubChatWndList('Off', 'more', 1, 2, 3, 4)");
    // Ten tabs together: the next is refused and the call hands back its last argument.
    EXPECT_EQ(Eval("SetSubChatWndList('On', 'full', 1, 2, 3, 44)"), "44");
    EXPECT_EQ(tabs.ChatTabList.size(), 2u);
    EXPECT_EQ(tabs.SubChatWndList.size(), 8u);
    EXPECT_EQ(tabs.ChatTabList[1].TabName, "party");
    EXPECT_EQ(tabs.ChatTabList[1].Height, 4);

    // Scripts count options from 1 and the array counts from 0, so option 22 lands in options[21].
    // Tabs count from 0 on both sides: tab 1 is "party".
    Eval("SetSubChatWndOption('On', 1, 22, 1)");
    Eval("SetSubChatWndOption('On', 1, 23, 1)");  // no option 23
    Eval("SetSubChatWndOption('On', 9, 1, 1)");   // no tab 9 in the first list
    Eval("SetSubChatWndOption('Off', 0, 1, 5)");
    EXPECT_TRUE(tabs.ChatTabList[1].options[21]);
    // Still false, since the 'Off' call wrote its option to tab 0 of the other list.
    EXPECT_FALSE(tabs.ChatTabList[0].options[0]);
    EXPECT_TRUE(tabs.SubChatWndList[0].options[0]);
    tabs.Clear();
}

TEST_F(ShellHostsTest, SkillTreeAndCommandToggles) {
    CPlayerSkillBundle& skills = GetGameState().m_skillLists.playerSkills;
    skills.m_tabs.clear();
    Eval("c_AddSkillList(2, 501, 'Frost Lance', 3, 4, 5)");
    // The need is kept under 501 as the pair (500, 3). Skill 500 was not added to the tree, and
    // the need is stored all the same.
    Eval("c_AddNeedSkillList(501, 500, 3)");
    Eval("c_AddNeedSkillList(777, 500, 3)");  // not in the tree: nothing
    const CSkillInfo* skill = skills.FindSkill(501);
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->m_name, "Frost Lance");
    EXPECT_EQ(skill->m_treePosition, 3);
    EXPECT_EQ(skill->m_treeValue2, 5);
    ASSERT_EQ(skill->m_needSkills.size(), 1u);
    EXPECT_EQ(skill->m_needSkills[0], std::make_pair(500, 3));
    skills.m_tabs.clear();

    // A word that is no chat command keeps no toggle.
    EXPECT_EQ(Eval("c_GetCmdOnOffValue('/no-such-command')"), "-1");
    // The extra parentheses cut the call to exactly one value, nil if it returns none; without
    // them tostring would raise an error on a call that returns nothing.
    Eval("(c_SetCmdOnOffList('/no-such-command', 1))");
    EXPECT_EQ(Eval("c_GetCmdOnOffValue('/no-such-command')"), "-1");
}

// Kept outside the mode because the factory hands the mode to the manager, and the test reads the
// result after Run has returned.
bool g_emotionSeen = false;

// Runs an emotion request from Lua while it is the current mode.
class EmotionMode : public CMode {
public:
    explicit EmotionMode(CLuaMgr& lua) : lua_(lua) {}
    // Each message overwrites the flag, so the emotion has to be the last one to arrive: message
    // 31 with emotion 3 as its first argument.
    int SendMsg(int msg, intptr_t a1, intptr_t, intptr_t, intptr_t) override {
        g_emotionSeen = msg == 31 && a1 == 3;
        return 0;
    }
    int Run() override {
        EXPECT_EQ(luaL_dostring(lua_.GetState(), "c_ReqEmotion(3)"), 0);
        GetModeMgr().Quit();
        return 0;
    }

private:
    CLuaMgr& lua_;
};

TEST_F(ShellHostsTest, EmotionsGoToTheCurrentMode) {
    // An earlier test may have left a quit request or a factory behind; both would carry over into
    // this run.
    GetModeMgr() = CModeMgr();
    ClearQuitFlag();
    GetModeMgr().SetModeFactory([this](int) -> CMode* { return new EmotionMode(lua); });
    GetModeMgr().Run(0, "login.rsw");
    EXPECT_TRUE(g_emotionSeen);
}

TEST_F(ShellHostsTest, DisconnectClearsInstantVariableFive) {
    GetGameState().SetKeyedOption(5, 7, 9);
    CTalConnection::GetInstance().Disconnect();
    EXPECT_EQ(GetGameState().GetKeyedOption(5), 0);
}

TEST_F(ShellHostsTest, OnePathLocaliser) {
    tal::test::TempDir dir(true);
    // The localiser looks below data/ for the file inside the language folder. It finds
    // data/english/msg.txt and so puts "english\" in front; other.txt has no such file and comes
    // back unchanged.
    dir.Write("data/english/msg.txt", "x");
    GetClientInfo().serviceType = 1;
    tal::SetLanguageFolder("english\\");
    EXPECT_EQ(tal::LocalizePath("msg.txt"), "english\\msg.txt");
    EXPECT_EQ(tal::GetGameStateHost().LocalizePath("msg.txt"), "english\\msg.txt");
    EXPECT_EQ(tal::LocalizePath("other.txt"), "other.txt");
    GetClientInfo().serviceType = 0;  // the home service never looks elsewhere
    EXPECT_EQ(tal::LocalizePath("msg.txt"), "msg.txt");
    tal::SetLanguageFolder("");
}

// A 1024x768 window on a 1920x1080 screen is centred at (1920 - 1024) / 2 = 448 and (1080 - 768) /
// 2 = 156. The axes are judged apart: a stored x of 1500 would end at 2524, past the right edge,
// so x becomes 448 while y stays 60. Negative positions are raised to 0, and full screen ignores
// the stored ones.
TEST(MainWindowPosition, Table) {
    const struct {
        bool fullScreen, sizeUnchanged;
        int storedX, storedY, x, y;
    } cases[] = {
        {true, true, 50, 60, 0, 0},       {false, true, 50, 60, 50, 60},
        {false, false, 50, 60, 448, 156},  // another size: centred
        {false, true, 1500, 60, 448, 60},  // off the right edge: centred
        {false, true, -20, -5, 0, 0},      {false, true, 10, 900, 10, 156},
    };
    for (const auto& c : cases) {
        // No case expects -1, so an output left unwritten shows up as a failure.
        int x = -1, y = -1;
        MainWindowPosition(c.fullScreen, c.sizeUnchanged, c.storedX, c.storedY, 1920, 1080, 1024, 768, x, y);
        EXPECT_EQ(x, c.x) << c.storedX;
        EXPECT_EQ(y, c.y) << c.storedY;
    }
}

}  // namespace

namespace {

// Writes down what WndProc asks of the shell. It takes 'A' and lets other keys fall through, so a
// test picks the path by the key it sends; passToText and focusKey set the answers to the later
// questions.
class KeyRecorder : public tal::ShellHost {
public:
    bool OnKeyDown(int key, intptr_t, bool firstPress) override {
        keys.push_back({key, firstPress});
        return key == 'A';
    }
    bool PassKeyToText() override { return passToText; }
    void ClearChatInput() override { ++cleared; }
    void OfferImeShortcutKey(int key, intptr_t) override { offered.push_back(key); }
    bool FocusTakesKey(int key) override { return key == focusKey; }
    std::vector<std::pair<int, bool>> keys;
    std::vector<int> offered;
    bool passToText = false;
    int focusKey = -1;
    int cleared = 0;
};

// Registers itself on construction and withdraws on destruction, so the registered pointer does
// not outlast the object.
class PacketRecorder : public tal::GameStateHost {
public:
    PacketRecorder() { tal::SetGameStateHost(this); }
    ~PacketRecorder() override { tal::SetGameStateHost(nullptr); }
    void SendPacket(const std::vector<uint8_t>& packet) override { packets.push_back(packet); }
    std::vector<std::vector<uint8_t>> packets;
};

TEST(WndProc, EveryKeyReleaseFlushesThePendingNotice) {
    using namespace tal::platform;
    KeyRecorder host;
    tal::SetShellHost(&host);
    PacketRecorder server;
    CGameState& state = GetGameState();
    state.SetKeyedOption(2, 7, 0);
    WndProc({WM_KEYUP, 'Q', KeyLParam(16, true, true)});
    ASSERT_EQ(server.packets.size(), 1u);
    // Two 16-bit fields, low byte first: 11 0B reads 0x0B11 and F4 07 reads 0x07F4, which is 2036.
    EXPECT_EQ(server.packets[0], (std::vector<uint8_t>{0x11, 0x0B, 0xF4, 0x07}));  // 0x0B11, 2036
    // Sending empties the slot, which is what keeps the second release silent.
    EXPECT_EQ(state.GetKeyedOption(2), 0);
    WndProc({WM_KEYUP, 'Q', KeyLParam(16, true, true)});  // nothing pending: nothing sent
    EXPECT_EQ(server.packets.size(), 1u);
    EXPECT_TRUE(host.keys.empty());  // only Print Screen's release goes on as a key
    tal::SetShellHost(nullptr);
}

TEST(WndProc, KeysLeftForTheTextInput) {
    using namespace tal::platform;
    struct Case {
        const char* what;
        bool passToText;
        int serviceType;
        bool shortcutMode, shortcutPaused;
        size_t offered;
        int cleared;
    };
    // A key meant for the text clears the chat line only while key-shortcut mode is on and not
    // paused, and is then offered unless the service is 15. A key not meant for the text clears
    // the line once and is not offered.
    const Case cases[] = {
        {"typed text", true, 0, false, false, 1, 0},
        {"no offer on service 15", true, 15, false, false, 0, 0},
        {"key-shortcut mode clears the chat line", true, 0, true, false, 1, 1},
        {"a paused key-shortcut mode does not", true, 0, true, true, 1, 0},
        {"not for the text: cleared, nothing more", false, 0, true, false, 0, 1},
    };
    CGameState& state = GetGameState();
    const int serviceType = GetClientInfo().serviceType;
    for (const Case& c : cases) {
        // A new recorder for each case starts the counts at zero; it is unregistered before it
        // goes out of scope.
        KeyRecorder host;
        host.passToText = c.passToText;
        host.focusKey = 'K';  // the focus answers 3: the language object does not see it, step 6 still runs
        tal::SetShellHost(&host);
        GetClientInfo().serviceType = c.serviceType;
        state.m_shortcutKeyMode.on = c.shortcutMode;
        state.m_shortcutKeyMode.suspended = c.shortcutPaused;
        WndProc({WM_KEYDOWN, 'K', KeyLParam(37, false, false)});
        EXPECT_EQ(host.offered.size(), c.offered) << c.what;
        EXPECT_EQ(host.cleared, c.cleared) << c.what;
        tal::SetShellHost(nullptr);
    }
    state.m_shortcutKeyMode = {};
    GetClientInfo().serviceType = serviceType;
}

TEST(WndProc, Routing) {
    using namespace tal::platform;
    KeyRecorder host;
    tal::SetShellHost(&host);
    ClearQuitFlag();
    WndProc({WM_KEYDOWN, 'A', KeyLParam(4, false, false)});           // taken by the window manager
    // The second KeyLParam argument says the key was already down, so the host sees firstPress as
    // false. Print Screen's release carries the same flag and still arrives as a first press.
    WndProc({WM_KEYDOWN, 'B', KeyLParam(5, true, false)});            // a repeat, not taken: chat input cleared
    WndProc({WM_KEYUP, VK_SNAPSHOT, KeyLParam(70, true, true)});      // Print Screen comes as a release
    ASSERT_EQ(host.keys.size(), 3u);
    EXPECT_EQ(host.keys[0], std::make_pair(int('A'), true));
    EXPECT_EQ(host.keys[1], std::make_pair(int('B'), false));
    EXPECT_EQ(host.keys[2], std::make_pair(int(VK_SNAPSHOT), true));
    EXPECT_EQ(host.cleared, 1);

    WndProc({WM_ACTIVATE, WA_INACTIVE, 0});
    EXPECT_FALSE(GetMouse().IsEnabled());
    WndProc({WM_ACTIVATE, WA_ACTIVE, 0});
    EXPECT_TRUE(GetMouse().IsEnabled());
    WndProc({WM_NCACTIVATE, 0, 0});
    EXPECT_FALSE(IsAppActive());
    WndProc({WM_NCACTIVATE, 1, 0});
    EXPECT_TRUE(IsAppActive());
    EXPECT_TRUE(SurfacesLost());

    EXPECT_FALSE(IsQuitRequested());
    WndProc({WM_CLOSE, 0, 0});
    EXPECT_TRUE(IsQuitRequested());
    ClearQuitFlag();
    tal::SetShellHost(nullptr);
}

}  // namespace

namespace {

// A locale that names no known language, such as "C" or a null pointer, falls back to 9 and the
// English folder.
TEST(UserLanguage, LocalesFoldersAndCharsetTags) {
    const struct {
        const char* locale;
        int language;
        const char* folder;
    } cases[] = {{"de_DE.UTF-8", 7, "german\\"},  {"it_IT", 16, "italian\\"}, {"pt_BR.UTF-8", 22, "portuguese\\"},
                 {"tr_TR", 31, "turkish\\"},      {"C", 9, "english\\"},      {nullptr, 9, "english\\"},
                 {"", 9, "english\\"}};
    for (const auto& c : cases) {
        EXPECT_EQ(tal::UserLanguageOfLocale(c.locale), c.language) << (c.locale ? c.locale : "null");
        EXPECT_EQ(tal::LanguageFolderOf(c.language), c.folder);
    }
    // The whole id counts, not just its low ten bits: 0x0404 and 0x0804 share the value 4 there
    // but give 136 and 134. The tag is the charset in two hex digits: 0x041F has 31 in its low
    // bits and charset 162, which is 0xA2, and CharsetTag(31) gives "|a2".
    EXPECT_EQ(tal::CharsetOfLanguage(0x0412), 129);
    EXPECT_EQ(tal::CharsetOfLanguage(0x0404), 136);
    EXPECT_EQ(tal::CharsetOfLanguage(0x0804), 134);
    EXPECT_EQ(tal::CharsetOfLanguage(0x041F), 162);
    EXPECT_EQ(tal::CharsetTag(31), "|a2");
    EXPECT_EQ(tal::CharsetTag(9), "|00");
}

}  // namespace

namespace {

// The number of requests is what the test checks, not the folder handed back.
class SkinHost : public tal::ShellHost {
public:
    void SetChosenSkin(const std::string& name) override { chosen = name; }
    std::string SkinPictureFolder() override {
        ++asked;
        return {};
    }
    std::string chosen;
    int asked = 0;
};

class InModeType : public CMode {
public:
    explicit InModeType(std::function<void()> body) : body_(std::move(body)) {}
    int Run() override {
        body_();
        GetModeMgr().Quit();
        return 0;
    }

private:
    std::function<void()> body_;
};

// The saved skin reaches the shell's host; the interface paths look into the
// skin only while the game mode runs.
TEST_F(ShellHostsTest, SkinChoiceAndPictureFolder) {
    SkinHost host;
    tal::SetShellHost(&host);
    tal::GetGameStateHost().SetSkinName("frostwick");
    EXPECT_EQ(host.chosen, "frostwick");
    // The interface folder in the game's code page.
    const std::string picture = "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\sysbox_lu.bmp";
    ResolveUiPath(picture);
    EXPECT_EQ(host.asked, 0);
    // The type doubles as the expected count: the run with type 0 asks nothing and leaves 0, the
    // run with type 1 asks once and makes it 1.
    for (int type : {0, 1}) {
        GetModeMgr() = CModeMgr();
        GetModeMgr().SetModeFactory([&](int) -> CMode* { return new InModeType([&] { ResolveUiPath(picture); }); });
        GetModeMgr().Run(type, "mossgate");
        // Replacing the manager drops the factory, whose lambdas hold references to locals of this
        // test.
        GetModeMgr() = CModeMgr();
        EXPECT_EQ(host.asked, type) << type;
    }
    tal::SetShellHost(nullptr);
}

}  // namespace

// Start-up makes the tip-box manager and runs the tip script; without the
// script the caller hears of it (and shows "TipBox file Init"), the manager
// stays for the game state's destructor to delete.
TEST(ShellHostsStartUp, TipBoxPagesAreMadeAndLoaded) {
    tal::test::TempDir dir{true};
    tal::test::NoticeCapture capture;
    tal::InstallShellHosts();
    EXPECT_FALSE(tal::GetGameStateHost().CreateTipBoxPages());
    EXPECT_NE(CTipBoxMgr::GetInstance(), nullptr);
    // Removing the first manager makes sure the tip found below comes from the second call.
    tal::GetGameStateHost().DestroyTipBoxPages();
    EXPECT_EQ(CTipBoxMgr::GetInstance(), nullptr);
    dir.Write("System/tipbox.lua", "AddTip(3, 'Ferries', 1, '')\nfunction main() return true, 'good' end\n");
    EXPECT_TRUE(tal::GetGameStateHost().CreateTipBoxPages());
    ASSERT_NE(CTipBoxMgr::GetInstance(), nullptr);
    EXPECT_EQ(CTipBoxMgr::GetInstance()->GetTip(3).title, "Ferries");
    tal::GetGameStateHost().DestroyTipBoxPages();
    tal::UninstallShellHosts();
}
