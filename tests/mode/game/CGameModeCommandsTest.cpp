// Chat commands in the game mode: the toggles the scripts keep, the "/hi"
// greeting, the AI trace switch, skill ranges and the status display.
#include "app/CModeMgr.h"
#include "app/ShellHosts.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/GameModeHosts.h"
#include "mode/game/GameModeServices.h"
#include "mode/game/QueuedConnection.h"
#include "mode/login/LoginSession.h"
#include "script/CLuaMgr.h"
#include "script/CSkillInfo.h"
#include "script/ItemTablesState.h"
#include "script/LuaHost.h"
#include "script/MsgStr.h"
#include "support/TempDir.h"
#include "script/ItemInfo.h"
#include "ui/framework/MiniPartySlotWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/chat/UINewChatWnd.h"
#include "world/CView.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using tal::test::QueuedConnection;
using Args = std::array<std::string, 3>;
using Whisper = std::pair<std::string, std::string>;

// The whisper requests among the sent bytes: (name, text) each.
std::vector<Whisper> Whispers(const QueuedConnection& queued) {
    const std::vector<uint8_t> sent = queued.Sent();
    std::vector<Whisper> out;
    // Goes from packet to packet by the length each one carries. At least 4 bytes must be left,
    // because the id and the length take two bytes each.
    for (size_t at = 0; at + 4 <= sent.size();) {
        const size_t length = sent[at + 2] | (sent[at + 3] << 8);
        EXPECT_EQ(sent[at] | (sent[at + 1] << 8), 0x0096);
        EXPECT_GE(length, 29u);
        // The reads below rely on this check. A length under 29 would make the text size wrap
        // around, one past the end would read outside the bytes, and a length of 0 would keep the
        // loop on the same packet.
        if (length < 29 || at + length > sent.size()) break;
        EXPECT_EQ(sent[at + length - 1], 0) << "the text ends with its zero";
        const char* name = reinterpret_cast<const char*>(&sent[at + 4]);
        // The name field is 24 bytes after the 4 byte header, and a name that fills it has no
        // closing zero, so the search is limited to 24. The text starts at 28 and ends before its
        // zero: "hello" makes a packet of 34 bytes, and 34 - 29 = 5.
        out.emplace_back(std::string(name, strnlen(name, 24)),
                         std::string(reinterpret_cast<const char*>(&sent[at + 28]), length - 29));
        at += length;
    }
    return out;
}

class GameModeCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadMsgStringTable(0);
        GetGameState().BuildChatCommandTable();
        // The toggles are static and outlive each test. The reset brings back their starting
        // values, such as 1 for "/effect" and 0 for "/mineffect", which several tests count on.
        CGameMode::ResetCmdOnOff();
        while (CGameMode::GetPendingGreetings() > 0) CGameMode::LowerPendingGreetings();
        tal::SetGameStateHost(&host);
        SetGameMode(&mode);
    }
    void TearDown() override {
        // The mode and the host are members of this fixture and are destroyed after TearDown, so
        // the global pointers to them are cleared first.
        SetGameMode(nullptr);
        tal::SetGameStateHost(nullptr);
        GetGameState().m_partyLists.friends.clear();
        // Drops the functions that RunLua defined. A later test may count on there being no
        // script, as the skill range test does at its start.
        GetGameState().CloseLuaMgr();
        CGameMode::ResetCmdOnOff();
    }
    // Creates the game state's Lua manager on first use; later calls run in the same state and add
    // to it. A failed ASSERT here leaves only this helper, and the calling test goes on.
    void RunLua(const std::string& source) {
        CGameState& state = GetGameState();
        if (!state.m_luaMgr) {
            state.m_luaMgr = std::make_unique<CLuaMgr>();
            state.m_luaMgr->Init();
        }
        ASSERT_EQ(luaL_dostring(state.m_luaMgr->GetState(), source.c_str()), 0) << source;
    }
    tal::test::TempDir dir{true};
    tal::GameModeStateHost host;
    QueuedConnection queued;
    CGameMode mode{queued.connection};
};

TEST_F(GameModeCommandsTest, CommandTextsFindTheirIdAndVariable) {
    // Id 3 with no variable is the answer for a text that is not known, the empty one included.
    // "/who" is known and has its own id, but nothing to switch.
    struct Case {
        const char* text;
        int id;
        bool hasVariable;
    } cases[] = {
        {"/effect", 8, true},
        {"/DLVPRXM", 8, true},  // another spelling, any case
        {"/bgm", 7, true},
        {"/snap", 46, true},
        {"/traceai", 160, true},
        {"/mineffect", 227, true},  // a parser word, not in the table
        {"/MinEffect", 227, true},
        {"/who", 6, false},
        {"/unheard-of", 3, false},
        {"", 3, false},
    };
    for (const Case& c : cases) {
        const auto [id, variable] = CGameMode::GetCmdOnOff(c.text);
        EXPECT_EQ(id, c.id) << c.text;
        EXPECT_EQ(variable != nullptr, c.hasVariable) << c.text;
    }
    // The pointers are compared, not the values: both spellings must lead to one and the same
    // variable.
    EXPECT_EQ(CGameMode::GetCmdOnOff("/effect").second, CGameMode::GetCmdOnOff("/dlvprxm").second);
    EXPECT_EQ(*CGameMode::GetCmdOnOff("/effect").second, 1) << "effects start on";
    EXPECT_EQ(*CGameMode::GetCmdOnOff("/mineffect").second, 0);
}

TEST_F(GameModeCommandsTest, SettingAToggleRecordsItOnceForSaving) {
    // The first two lines name the same toggle by different spellings, so the second only changes
    // the value from 0 to 1. The list keeps one entry for it, under the spelling used first, and
    // with "/mineffect" that makes two.
    CGameMode::SetCmdOnOff("/effect", 0);
    CGameMode::SetCmdOnOff("/dlvprxm", 1);
    CGameMode::SetCmdOnOff("/mineffect", 1);
    CGameMode::SetCmdOnOff("/who", 1);  // no variable: nothing
    CGameMode::SetCmdOnOff("", 1);
    const auto& list = CGameMode::GetCmdOnOffList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].text, "/effect");
    EXPECT_EQ(list[0].id, 8);
    EXPECT_EQ(*list[0].value, 1);
    EXPECT_EQ(list[1].id, 227);
    EXPECT_TRUE(host.IsMinEffectOn());
    CGameMode::ResetCmdOnOff();
    EXPECT_TRUE(CGameMode::GetCmdOnOffList().empty());
    EXPECT_FALSE(host.IsMinEffectOn());
}

// The options' scripts reach the toggles through the hosts the shell installs.
TEST_F(GameModeCommandsTest, ScriptsReadAndSetTheTogglesThroughTheShell) {
    // The services go in before the shell's hosts, because InstallShellHosts chooses the Lua host
    // by what is installed at that moment. The end of this test shows the other case: with the
    // services gone, the same call puts the shell's own host back.
    tal::InstallGameModeServices();
    tal::InstallShellHosts();
    CLuaMgr lua;
    lua.Init();
    // Stores the result as text in the Lua global R and reads it back, which is why the expected
    // numbers below are strings.
    auto eval = [&](const std::string& expression) {
        EXPECT_EQ(luaL_dostring(lua.GetState(), ("R = tostring(" + expression + ")").c_str()), 0) << expression;
        return lua.GetGlobalString("R");
    };
    EXPECT_EQ(eval("c_GetCmdOnOffValue('/fog')"), "1");
    // Lua's tostring raises an error when a call passes it no value at all. The extra parentheses
    // turn any result into exactly one value, nil if there is none.
    eval("(c_SetCmdOnOffList('/fog', 0))");
    EXPECT_EQ(eval("c_GetCmdOnOffValue('/fog')"), "0");
    // 258 is 0x0102, so the script reads back its low byte, 2. The toggle still counts as on for
    // the game state below.
    eval("(c_SetCmdOnOffList('/snap', 258))");
    EXPECT_EQ(eval("c_GetCmdOnOffValue('/snap')"), "2") << "the first byte of the variable";
    tal::InstallShellHosts();  // the game-state host too
    EXPECT_TRUE(tal::GetGameStateHost().IsMonsterSnapOnNoSkill());
    // Scripts get -1 both for a known command without a variable and for a text nobody knows.
    EXPECT_EQ(eval("c_GetCmdOnOffValue('/who')"), "-1");
    EXPECT_EQ(eval("c_GetCmdOnOffValue('/unheard-of')"), "-1");
    tal::UninstallShellHosts();
    tal::UninstallGameModeServices();
    tal::InstallShellHosts();
    EXPECT_EQ(dynamic_cast<tal::GameModeLuaHost*>(&tal::GetLuaHost()), nullptr) << "the shell's own again";
    tal::UninstallShellHosts();
}

TEST_F(GameModeCommandsTest, ToggleCommandsSwitchTheirVariable) {
    struct Case {
        int command;
        const char* text;
        int before, after;
    } cases[] = {
        {8, "/effect", 1, 0},
        {227, "/mineffect", 0, 1},
        {46, "/snap", 0, 1},
        {60, "/fog", 1, 0},
        {238, "/mable", 0, 1},  // the sprite-mable spirits are drawn
    };
    for (const Case& c : cases) {
        // The variable is found by the text and switched by the id, so a row passes only if both
        // mean the same toggle. The pointer stays valid across the command, which changes the
        // value in place.
        int32_t* variable = CGameMode::GetCmdOnOff(c.text).second;
        ASSERT_NE(variable, nullptr);
        EXPECT_EQ(*variable, c.before) << c.text;
        EXPECT_EQ(mode.ProcessCommand(c.command, {}), 0);
        EXPECT_EQ(*variable, c.after) << c.text;
    }
    EXPECT_TRUE(host.IsMinEffectOn());
    EXPECT_TRUE(host.IsSpriteMableOn());
    mode.ProcessCommand(6, {});  // no toggle: nothing to switch
    EXPECT_TRUE(queued.Sent().empty());
}

TEST_F(GameModeCommandsTest, TheQuakeAndBattleModeCommands) {
    CameraOptions& camera = GetCameraOptions();
    // The camera options are shared by the whole process; the value found here is put back once
    // the command has been tried in both directions.
    const uint8_t shake = camera.shake;
    camera.shake = 1;
    mode.ProcessCommand(219, {});
    EXPECT_EQ(camera.shake, 0) << "\"/quake\" switches the camera shake off";
    mode.ProcessCommand(219, {});
    EXPECT_EQ(camera.shake, 1);
    camera.shake = shake;

    RegisterChatWindows();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    ASSERT_NE(windows.MakeWindow(UINewChatWnd::kWindowId), nullptr);
    // Starts with the switch on and the input line closed. Of the three commands that follow, the
    // first switches off and opens the line, the second switches on, and the third switches off
    // again with the line already open.
    windows.m_bCanSetChatMode = 1;
    windows.m_chatMode = 0;
    mode.ProcessCommand(133, {});
    EXPECT_EQ(windows.m_bCanSetChatMode, 0);
    EXPECT_EQ(windows.m_chatMode, 1) << "with the switch off the closed input line opens";
    mode.ProcessCommand(133, {});
    EXPECT_EQ(windows.m_bCanSetChatMode, 1);
    EXPECT_EQ(windows.m_chatMode, 1) << "switching it on leaves the line as it is";
    mode.ProcessCommand(133, {});
    EXPECT_EQ(windows.m_bCanSetChatMode, 0);
    EXPECT_EQ(windows.m_chatMode, 1) << "an open line stays open";
    windows.DeleteWindow(UINewChatWnd::kWindowId);
    // A null factory takes the class registered above out again, and the two flags return to the
    // values the test began with, since the window manager is shared with other tests.
    UIWindowMgr::RegisterWindowClass(UINewChatWnd::kWindowId, nullptr);
    windows.m_bCanSetChatMode = 1;
    windows.m_chatMode = 0;
}

TEST_F(GameModeCommandsTest, TheTraceSwitchedOnStartsAnEmptyFile) {
    dir.Write("TraceAI.txt", "old lines\r\n");
    mode.ProcessCommand(160, {});
    EXPECT_TRUE(CGameMode::IsTraceAIOn());
    EXPECT_EQ(dir.Read("TraceAI.txt"), "");
    // New text is written while the trace is on, so that switching it off can be seen to leave the
    // file alone.
    dir.Write("TraceAI.txt", "kept\r\n");
    mode.ProcessCommand(160, {});
    EXPECT_FALSE(CGameMode::IsTraceAIOn());
    EXPECT_EQ(dir.Read("TraceAI.txt"), "kept\r\n") << "switching off leaves the file";

    // A link under the trace's name is replaced, never its target emptied.
    namespace fs = std::filesystem;
    dir.Write("notes.txt", "precious");
    // create_symlink fails if the name is taken, so the file has to go first.
    fs::remove(fs::path(dir.Path()) / "TraceAI.txt");
    fs::create_symlink(fs::path(dir.Path()) / "notes.txt", fs::path(dir.Path()) / "TraceAI.txt");
    // The trace is off at this point, so this third command switches it on, and that is when the
    // file is started anew.
    mode.ProcessCommand(160, {});
    EXPECT_EQ(dir.Read("notes.txt"), "precious");
    EXPECT_FALSE(fs::is_symlink(fs::path(dir.Path()) / "TraceAI.txt"));
    EXPECT_EQ(dir.Read("TraceAI.txt"), "");
}

TEST_F(GameModeCommandsTest, GreetingWhispersEveryFriendAndPrintsTheLine) {
    GetGameState().SetCharName("Ressa Vale");
    for (const char* name : {"Tovin Marsh", "Ilka Brae"}) {
        PartyMemberInfo friendInfo;
        friendInfo.name = name;
        GetGameState().m_partyLists.friends.push_back(friendInfo);
    }
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // With an argument the greeting takes the whole chat text, trailing space included, and not
    // just the one word in the arguments. Without arguments the text left in the chat is ignored
    // and "*^_^*" is sent instead.
    struct Case {
        Args args;
        const char* chatText;
        const char* whisper;
        const char* line;
    } cases[] = {
        {{"fair", "", ""}, "fair winds ", "(Hi) fair winds ", "[ To Friends ] : (Hi) fair winds "},
        {{}, "left over", "(Hi) *^_^*", "[ To Friends ] : (Hi) *^_^*"},
    };
    int expectedPending = 0;
    for (const Case& c : cases) {
        // Each case gets its own connection, so the whispers read back are those of this case
        // alone.
        QueuedConnection connection;
        CGameMode greeter(connection.connection);
        SetGameMode(&greeter);
        windows.SetChatText(c.chatText);
        const size_t linesBefore = windows.PendingChatLines().size();
        greeter.ProcessCommand(149, c.args);
        EXPECT_EQ(Whispers(connection), (std::vector<Whisper>{{"Tovin Marsh", c.whisper}, {"Ilka Brae", c.whisper}}));
        const auto lines = windows.PendingChatLines();
        ASSERT_EQ(lines.size(), linesBefore + 1);
        EXPECT_EQ(lines.back().text, c.line);
        // Each whispered friend raises the counter by one. It is static and nothing lowers it
        // here, so it stands at 2 after the first case and at 4 after the second.
        expectedPending += 2;
        EXPECT_EQ(CGameMode::GetPendingGreetings(), expectedPending);
    }
}

TEST_F(GameModeCommandsTest, PendingGreetingsStayWithinZeroAndForty) {
    // Raising stops at 40, so the last five calls change nothing; of the 45 calls that lower it,
    // 40 bring it to 0 and the other five leave it there.
    for (int i = 0; i < 45; ++i) CGameMode::RaisePendingGreetings();
    EXPECT_EQ(CGameMode::GetPendingGreetings(), 40);
    for (int i = 0; i < 45; ++i) CGameMode::LowerPendingGreetings();
    EXPECT_EQ(CGameMode::GetPendingGreetings(), 0);
}

TEST_F(GameModeCommandsTest, WhispersNeedATextAndAnotherName) {
    GetGameState().SetCharName("Ressa Vale");
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    CMode& asMode = mode;
    windows.m_pendingWhisperText.clear();
    // Message 11 takes the name as a pointer in its first argument and the text from
    // m_pendingWhisperText. It returns 0 when it refuses: here for an empty text, then for the
    // character's own name and for a null name.
    EXPECT_EQ(asMode.SendMsg(11, reinterpret_cast<intptr_t>("Tovin Marsh"), 0, 0, 0), 0);
    windows.m_pendingWhisperText = "hello";
    EXPECT_EQ(asMode.SendMsg(11, reinterpret_cast<intptr_t>("Ressa Vale"), 0, 0, 0), 0);
    EXPECT_EQ(asMode.SendMsg(11, 0, 0, 0, 0), 0);
    EXPECT_TRUE(queued.Sent().empty());
    // A name longer than its field is cut to 24 bytes.
    EXPECT_EQ(asMode.SendMsg(11, reinterpret_cast<intptr_t>("Abcdefghijklmnopqrstuvwxyz"), 0, 0, 0), 1);
    // The 26 letters lose their last two, and the remaining 24 fill the name field completely. The
    // text set before the two refused calls is still there to be sent.
    EXPECT_EQ(Whispers(queued), (std::vector<Whisper>{{"Abcdefghijklmnopqrstuvwx", "hello"}}));
}

// Mode message 42 runs parsed commands; the hot keys send one without arguments.
TEST_F(GameModeCommandsTest, ParsedCommandsArriveAsModeMessage42) {
    CMode& asMode = mode;
    asMode.SendMsg(42, 8, 0, 0, 0);
    EXPECT_EQ(*CGameMode::GetCmdOnOff("/effect").second, 0);
    Args args{"", "", ""};
    // The arguments travel as the address of the array, so it has to live until the call returns.
    asMode.SendMsg(42, 227, reinterpret_cast<intptr_t>(&args), 0, 0);
    EXPECT_TRUE(CGameMode::IsMinEffectOn());
}

TEST_F(GameModeCommandsTest, SkillAttackRanges) {
    CSkillInfo known;
    known.InitLevelOne();
    known.m_id = 5;
    known.m_attackRange = 9;
    CSkillInfo zero = known;
    zero.m_id = 6;
    zero.m_attackRange = 0;
    auto& skills = GetGameState().m_skillLists.playerSkills.m_skills;
    skills = {known, zero};
    // Skill 10000 has range 5 without being in the list. Other skills use their own range if it is
    // not zero, then the script's answer, and 0 if there is no script.
    EXPECT_EQ(mode.GetSkillAttackRange(10000, 1), 5);
    EXPECT_EQ(mode.GetSkillAttackRange(5, 1), 9);
    EXPECT_EQ(mode.GetSkillAttackRange(77, 3), 0) << "unknown, and no script to ask";
    // Gives 4 for skill 6 and level + 10 for the others, so skill 77 at level 3 gets 13. For skill
    // 5 it would say 11, and the 9 below proves that the list is asked first.
    RunLua("function GetSkillAttackRange(id, level) return id == 6 and 4 or level + 10 end");
    EXPECT_EQ(mode.GetSkillAttackRange(5, 1), 9) << "the skill's own range first";
    EXPECT_EQ(mode.GetSkillAttackRange(6, 1), 4);
    EXPECT_EQ(mode.GetSkillAttackRange(77, 3), 13);
    tal::WorldHost& world = mode;  // as the player's pursuit asks
    EXPECT_EQ(world.GetSkillAttackRange(10000, 1), 5);
    skills.clear();
}

// Records what the two probe windows receive. It is global because the window manager creates the
// messenger window through a factory without arguments, which leaves no way to hand it a test's
// own record.
struct StatusProbe {
    std::vector<std::vector<intptr_t>> messenger;
    std::vector<std::vector<intptr_t>> icon;
};
StatusProbe g_probe;

class ProbeWindow : public UIWindow {
public:
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t) override {
        // The last argument is left out here; the icon window records it as well, since the second
        // status value arrives there.
        g_probe.messenger.push_back({msg, a, b, c});
        return 0;
    }
};

class ProbeIcon : public tal::ui::MiniPartySlotWindow {
public:
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        g_probe.icon.push_back({msg, a, b, c, d});
        return 0;
    }
};

TEST_F(GameModeCommandsTest, StatusDisplayMessengerAndTheAccountsSmallWindow) {
    g_probe = {};
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    CGameState& state = GetGameState();
    state.m_identity.accountId = 2001;
    state.m_identity.statusPair = {350, 900};
    mode.RefreshStatusDisplay();  // none of the windows: nothing to reach
    EXPECT_TRUE(g_probe.messenger.empty());

    UIWindowMgr::RegisterWindowClass(34, [] { return new ProbeWindow; });
    ASSERT_NE(windows.MakeWindow(34), nullptr);
    auto* icon = new ProbeIcon;
    icon->member.accountId = 2001;
    windows.AddIconWindow(icon);
    auto* display = new UIWindow;
    windows.AddWindow(display);
    // The mode keeps the window's serial number and no pointer, so a refresh after the window is
    // gone finds nothing and does nothing, as the last call of this test checks.
    mode.statusDisplaySerial = display->serial;
    display->dirty = 0;
    // Creating and adding the windows may have sent messages of its own, so the record starts
    // empty again before the refresh that is checked.
    g_probe = {};

    mode.RefreshStatusDisplay();
    EXPECT_EQ(display->dirty, 1);
    ASSERT_EQ(g_probe.messenger.size(), 1u);
    // Both windows get message 6 with 34 and the account id. The messenger then gets 0, while the
    // small window gets the status pair, 350 and 900.
    EXPECT_EQ(g_probe.messenger[0], (std::vector<intptr_t>{6, 34, 2001, 0}));
    ASSERT_EQ(g_probe.icon.size(), 1u);
    EXPECT_EQ(g_probe.icon[0], (std::vector<intptr_t>{6, 34, 2001, 350, 900}));

    // The game state's refresh reaches it through the host.
    g_probe = {};
    host.RefreshStatusDisplay();
    EXPECT_EQ(g_probe.messenger.size(), 1u);
    windows.RemoveAllIconWindows();
    windows.DeleteWindow(34);
    windows.RemoveWindow(display);
    mode.RefreshStatusDisplay();  // the kept serial is gone: nothing
}

TEST_F(GameModeCommandsTest, PetFoodIsLookedUpInTheInventory) {
    // The script maps the pet's class to its food: 41, set just below, gives item 7150, and any
    // other class gives -1.
    RunLua("function GetPetFood(job) return job == 41 and 7150 or -1 end");
    GetGameState().m_pet.classId = 41;
    GetGameState().ClearInventory();
    ItemTables().items[7150].identifiedName = "Moss Biscuit";
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    const size_t before = windows.PendingChatLines().size();
    // The inventory is empty, so the request stops at the client: no bytes go out, and a single
    // chat line names the missing food.
    mode.SendMsg(150, 1, 0, 0, 0);
    EXPECT_TRUE(queued.Sent().empty());
    const auto lines = windows.PendingChatLines();
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_EQ(lines.back().text, tal::FormatMessageText(MsgStr(591), {"Moss Biscuit"}));
    EXPECT_NE(lines.back().text.find("Moss Biscuit"), std::string::npos);

    ItemInfo food;
    food.SetItemId(7150);
    food.index = 12;
    food.count = 3;
    food.identified = 1;
    GetGameState().AddInventoryItem(food, false);
    mode.SendMsg(150, 1, 0, 0, 0);
    mode.SendMsg(150, 4, 0, 0, 0);
    // Each request has 3 bytes, the id 0x01A1 and then the message's argument, here 1 and 4.
    EXPECT_EQ(queued.Sent(), (std::vector<uint8_t>{0xA1, 0x01, 0x01, 0xA1, 0x01, 0x04}));
    // The inventory and the item tables are global, so the food and its made-up name are taken out
    // again for the tests that follow.
    GetGameState().ClearInventory();
    ItemTables().items.erase(7150);
}

// What the game state hands up reaches the current game mode, and nothing
// is sent without one.
TEST_F(GameModeCommandsTest, TheGameStatesRequestsGoThroughTheGameMode) {
    mode.actorNames[30001] = "Quillon the Keeper";
    EXPECT_EQ(host.GetActorName(30001), "Quillon the Keeper");
    EXPECT_EQ(host.GetActorName(30002), "");
    host.RequestStatUp(14, 1);
    host.RequestFriendDeletion(5, 6);
    // The stat request carries the stat, 14, in two bytes and the amount in one. The friend's two
    // ids take four bytes each, low byte first, in the order they were passed.
    EXPECT_EQ(queued.Sent(), (std::vector<uint8_t>{0xBB, 0x00, 0x0E, 0x00, 0x01,  // agility +1
                                                   0x03, 0x02, 5, 0, 0, 0, 6, 0, 0, 0}));
    host.SetChatText("kept for the next whisper");
    EXPECT_EQ(UIWindowMgr::GetInstance().m_chatText, "kept for the next whisper");
    // From here on the host has no mode to ask: requests are dropped without a byte sent, and even
    // the name known a moment ago comes back empty.
    SetGameMode(nullptr);
    const size_t sent = queued.Sent().size();
    host.RequestStatUp(14, 1);
    host.WhisperGreeting("Tovin Marsh");
    EXPECT_EQ(queued.Sent().size(), sent);
    EXPECT_EQ(host.GetActorName(30001), "");
}

}  // namespace
