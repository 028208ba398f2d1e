// The hot-key behaviours that reach the chat window, the bank and the
// shortcut sets; the channels of the chat macros; the replay's display
// options; the first steps of the Esc rule; the player effect of the
// interface-hiding cycle; and what closing a window by id cleans up.
#include "UITestSupport.h"

#include "app/ClientInfo.h"
#include "foundation/Log.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "gamestate/GuildRoster.h"
#include "network/CReplayMgr.h"
#include "script/CClanInfoMgr.h"
#include "script/CLuaMgr.h"
#include "support/TempDir.h"
#include "ui/framework/ChatWindowAccess.h"

#include <array>
#include <string>
#include <vector>

namespace {

class ChatEdit : public UIWindow {
public:
    bool CanGetFocus() override { return true; }
    int GetWindowKind() override { return 2; }
};

// The chat window as the manager sees it: what it was asked to do, in order.
class ChatStandIn : public UIFrameWnd, public tal::ui::ChatWindowAccess {
public:
    void OnCreate(int w, int) override {
        edit = new ChatEdit;
        edit->Create(w, 18);
        AddChild(edit);
    }
    void ClearInput() override { calls.push_back("clear"); }
    void LayoutInput() override {
        calls.push_back(UIWindowMgr::GetInstance().m_chatMode ? "layout open" : "layout closed");
    }
    void ToggleInput() override {
        UIWindowMgr& mgr = UIWindowMgr::GetInstance();
        mgr.m_chatMode = mgr.m_chatMode ? 0 : 1;
        calls.push_back("toggle");
    }
    void AddWhisperName(const std::string& name) override { calls.push_back("partner " + name); }
    void StoreInfo() override { calls.push_back("store"); }
    int SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        if (msg == 2 || msg == 16) calls.push_back("message " + std::to_string(msg));
        if (msg == 37) calls.push_back(std::string("line ") + reinterpret_cast<const char*>(a));
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
    ChatEdit* edit = nullptr;
    std::vector<std::string> calls;
};

class HotKeyMessageLog : public UIFrameWnd {
public:
    int SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        got.push_back({msg, static_cast<int>(a), static_cast<int>(b)});
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
    std::vector<std::array<int, 3>> got;
};

// The server and the player actor, as the game state reaches them.
class BehaviourHost : public tal::GameStateHost {
public:
    BehaviourHost() { tal::SetGameStateHost(this); }
    ~BehaviourHost() override { tal::SetGameStateHost(nullptr); }
    void SendPacket(const std::vector<uint8_t>& packet) override { packets.push_back(packet); }
    void LaunchPlayerEffect(int id) override { effects.push_back("launch " + std::to_string(id)); }
    void EndPlayerEffect(int id) override { effects.push_back("end " + std::to_string(id)); }
    std::vector<std::vector<uint8_t>> packets;
    std::vector<std::string> effects;
};

struct ModeMessage {
    int msg;
    std::string text;
    bool operator==(const ModeMessage&) const = default;
};

// A mode that keeps the messages the manager sends it; the body runs in its loop.
class MessageMode : public CMode {
public:
    MessageMode(std::function<void()> body, std::vector<ModeMessage>& log) : body_(std::move(body)), log_(log) {}
    int Run() override {
        body_();
        GetModeMgr().Quit();
        return 0;
    }
    int SendMsg(int msg, intptr_t a1, intptr_t, intptr_t, intptr_t) override {
        const bool text = msg == 6 || msg == 66 || msg == 129 || msg == 289;
        log_.push_back({msg, text && a1 ? reinterpret_cast<const char*>(a1) : std::to_string(a1)});
        return 0;
    }

private:
    std::function<void()> body_;
    std::vector<ModeMessage>& log_;
};

class HotKeyBehavioursTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        UIWindowMgr::RegisterWindowClass(1, [] { return new ChatStandIn; });
        UIWindowMgr::RegisterWindowClass(36, [] { return new HotKeyMessageLog; });
        UIWindowMgr::RegisterWindowClass(307, [] { return new HotKeyMessageLog; });
        // The key table answers the key's number as the behaviour.
        dir_.Write("keys.lua",
                   "function GetBehaviorOfHotKey(option, key, modifier) return key end\n"
                   "function ReqEmotionByMsgStr(word) if word == '/wave' then return 3 end return -1 end\n");
        CGameState& state = GetGameState();
        state.m_luaMgr = std::make_unique<CLuaMgr>();
        state.m_luaMgr->Init();
        ASSERT_TRUE(state.m_luaMgr->LoadFile("keys", false, true));
        state.SetKeyedOption(5, 0, 0);
    }
    void TearDown() override {
        for (int id : {1, 36, 307}) UIWindowMgr::RegisterWindowClass(id, nullptr);
        CGameState& state = GetGameState();
        state.CloseLuaMgr();
        state.ClearParty();
        state.m_chatWindowMaps.sendMode = 0;
        state.m_pingAndEmotions.emotionKeys.clear();
        GetGuildRoster().guildId = 0;
        CClanInfoMgr::DestroyInstance();
        StopReplay();
        UITest::TearDown();
    }

    bool Press(int behaviour) {
        mgr().m_capturedKey = behaviour;
        mgr().m_capturedModifier = 0;
        return mgr().RunHotKeyBehaviour(4);
    }
    ChatStandIn* Chat() { return dynamic_cast<ChatStandIn*>(mgr().GetWindow(1)); }

    void RunWithMode(std::function<void()> body) {
        GetModeMgr() = CModeMgr();
        GetModeMgr().SetModeFactory([&](int) -> CMode* { return new MessageMode(std::move(body), modeLog); });
        GetModeMgr().Run(0, "frost_fild01");
        GetModeMgr() = CModeMgr();
    }

    // A replay plays whose recording kept only the option boxes given as on.
    static void PlayReplayWith(std::initializer_list<int> on) {
        std::array<uint8_t, 10> options{};
        for (int option : on) options[static_cast<size_t>(option)] = 1;
        CReplayMgr::GetInstance().SetExtraData(options.data(), options.size());
        CReplayMgr::GetInstance().SetState(CReplayMgr::kPlaying);
    }
    static void StopReplay() {
        CReplayMgr::GetInstance().SetState(CReplayMgr::kIdle);
        std::array<uint8_t, 10> all;
        all.fill(1);
        CReplayMgr::GetInstance().SetExtraData(all.data(), all.size());
    }

    tal::test::TempDir dir_{true};
    BehaviourHost host;
    std::vector<ModeMessage> modeLog;
};

TEST(MacroChatMessage, TheChosenChannelWhenItExists) {
    struct Case {
        int sendMode;
        bool guild, party, clan;
        int msg;
    };
    const Case cases[] = {
        {0, true, true, true, 6},    {1, false, true, false, 66}, {1, true, false, true, 6},
        {2, true, false, false, 129}, {2, false, true, true, 6},  {3, false, false, true, 289},
        {3, true, true, false, 6},   {7, true, true, true, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UIWindowMgr::MacroChatMessage(c.sendMode, c.guild, c.party, c.clan), c.msg)
            << c.sendMode << c.guild << c.party << c.clan;
}

// The channel is the player's choice of chat mode, not whether the input line is open.
TEST_F(HotKeyBehavioursTest, MacrosGoOutOnTheChosenChatMode) {
    CGameState& state = GetGameState();
    state.m_pingAndEmotions.emotionKeys.assign(10, std::string());
    state.m_pingAndEmotions.emotionKeys[0] = "hello all";
    state.m_pingAndEmotions.emotionKeys[3] = "/bv 50";
    state.m_pingAndEmotions.emotionKeys[4] = "/wave to all";
    PartyMemberInfo member;
    member.name = "Mirelda";
    state.AddPartyMember(member);
    RunWithMode([&] {
        mgr().m_chatMode = 1;  // the line is open, the mode is normal
        state.m_chatWindowMaps.sendMode = 0;
        EXPECT_TRUE(Press(200));
        mgr().m_chatMode = 0;
        state.m_chatWindowMaps.sendMode = 1;
        EXPECT_TRUE(Press(200));
        state.m_chatWindowMaps.sendMode = 2;
        Press(200);  // no guild: normal chat
        GetGuildRoster().guildId = 7;
        Press(200);
        state.m_chatWindowMaps.sendMode = 3;
        Press(200);  // no clan
        ASSERT_TRUE(CClanInfoMgr::CreateInstance());
        CClanInfoMgr::GetInstance()->m_inClan = true;
        Press(200);
        Press(203);  // a command word goes as a command, not as chat
        Press(204);  // an emotion's word sends nothing
    });
    ASSERT_EQ(modeLog.size(), 7u);
    const std::vector<ModeMessage> chat(modeLog.begin(), modeLog.begin() + 6);
    EXPECT_EQ(chat, (std::vector<ModeMessage>{{6, "hello all"},
                                              {66, "hello all"},
                                              {6, "hello all"},
                                              {129, "hello all"},
                                              {6, "hello all"},
                                              {289, "hello all"}}));
    EXPECT_EQ(modeLog[6].msg, 42);
}

TEST_F(HotKeyBehavioursTest, ChatWindowShowAndInputKeys) {
    RunWithMode([&] {
        ChatStandIn* chat = dynamic_cast<ChatStandIn*>(mgr().MakeWindow(1));
        ASSERT_NE(chat, nullptr);
        chat->calls.clear();
        // 119: a shown chat window hides and keeps its place; shown again, its input line is laid out.
        EXPECT_TRUE(Press(119));
        EXPECT_EQ(chat->shown, 0);
        EXPECT_EQ(mgr().m_chatWndShow, 0);
        EXPECT_TRUE(Press(119));
        EXPECT_EQ(chat->shown, 1);
        EXPECT_EQ(chat->calls, (std::vector<std::string>{"message 2", "store", "layout closed"}));
        // A window in a state of its own is told, but stays.
        chat->calls.clear();
        chat->state = 1;
        Press(119);
        EXPECT_EQ(chat->shown, 1);
        EXPECT_EQ(chat->calls, (std::vector<std::string>{"message 2"}));
        chat->state = 0;

        // 131 needs the basic window and a focus in the chat input or none.
        chat->calls.clear();
        Press(131);
        EXPECT_TRUE(chat->calls.empty()) << "no basic window";
        ASSERT_NE(mgr().MakeWindow(0), nullptr);
        auto* other = Listed(0, 0, 50, 50);
        auto* otherEdit = new ChatEdit;
        otherEdit->Create(40, 18);
        other->AddChild(otherEdit);
        mgr().SetFocus(otherEdit);
        chat = Chat();
        chat->calls.clear();
        Press(131);
        EXPECT_TRUE(chat->calls.empty()) << "the focus is elsewhere";
        mgr().SetFocus(chat->edit);
        const uint8_t before = mgr().m_chatMode;
        Press(131);
        EXPECT_EQ(chat->calls, (std::vector<std::string>{"toggle"}));
        EXPECT_NE(mgr().m_chatMode, before);
        mgr().m_bCanSetChatMode = 0;
        Press(131);
        EXPECT_EQ(chat->calls.size(), 1u) << "the chat mode cannot be set";
    });
}

TEST_F(HotKeyBehavioursTest, BankAndShortcutSetRequests) {
    CGameState& state = GetGameState();
    state.m_identity.accountId = 0x01020304;
    state.SetKeyedOption(10, 1, 0);
    state.SetShortcutPageOffset(0, 2);
    state.SetShortcutPageOffset(1, 3);
    RunWithMode([&] {
        EXPECT_TRUE(Press(146));
        mgr().MakeWindow(275);
        EXPECT_TRUE(Press(146));  // the bank is open: it closes, nothing is asked
        EXPECT_EQ(mgr().GetWindow(275), nullptr);
        auto* bar = dynamic_cast<HotKeyMessageLog*>(mgr().MakeWindow(36));
        ASSERT_NE(bar, nullptr);
        bar->got.clear();
        EXPECT_TRUE(Press(148));
        ASSERT_EQ(bar->got.size(), 1u);
        EXPECT_EQ(bar->got[0], (std::array<int, 3>{143, 1, 1})) << "one row on the active set";
        state.SetKeyedOption(10, 4, 0);
        Press(148);
    });
    ASSERT_EQ(host.packets.size(), 3u);
    EXPECT_EQ(host.packets[0], (std::vector<uint8_t>{0xAB, 0x09, 0x04, 0x03, 0x02, 0x01}));
    EXPECT_EQ(host.packets[1], (std::vector<uint8_t>{0x22, 0x0B, 0x01, 0x00, 0x03}));
    EXPECT_EQ(host.packets[2], (std::vector<uint8_t>{0x22, 0x0B, 0x04, 0x00, 0x00})) << "no such set: no page";
    state.SetKeyedOption(10, 0, 0);
    state.SetShortcutPageOffset(0, 0);
    state.SetShortcutPageOffset(1, 0);
}

std::vector<std::string> g_log;

TEST_F(HotKeyBehavioursTest, ABehaviourWithoutAnActionIsToldOnce) {
    g_log.clear();
    tal::SetLogSink([](const std::string& line) {
        if (line.rfind("hot-key", 0) == 0) g_log.push_back(line);
    });
    RunWithMode([&] {
        EXPECT_FALSE(Press(130));
        EXPECT_FALSE(Press(130));
        EXPECT_FALSE(Press(153));
    });
    tal::SetLogSink(nullptr);
    EXPECT_EQ(g_log, (std::vector<std::string>{"hot-key behaviour 130 has no action here",
                                               "hot-key behaviour 153 has no action here"}));
    EXPECT_TRUE(modeLog.empty());
    EXPECT_TRUE(host.packets.empty());
}

// The replay's option boxes say what its recording holds: the chat and the
// shortcut bar stay out when theirs were off, and so do their hot keys.
TEST_F(HotKeyBehavioursTest, ReplayDisplayOptionsHaveOneSource) {
    RunWithMode([&] {
        ChatStandIn* chat = dynamic_cast<ChatStandIn*>(mgr().MakeWindow(1));
        ASSERT_NE(chat, nullptr);
        chat->SetShow(0);
        mgr().m_chatWndShow = 0;
        chat->calls.clear();
        PlayReplayWith({CReplayMgr::kOptionBasicInfo, CReplayMgr::kOptionStatus, CReplayMgr::kOptionParty});
        mgr().SendMsg(1, "played line", 0xFFFFFF);
        mgr().SendMsg(3);
        EXPECT_FALSE(mgr().ShowWindowById(1, 1));
        EXPECT_FALSE(mgr().ShowWindowById(36, 1));
        EXPECT_EQ(chat->shown, 0);
        EXPECT_EQ(mgr().m_chatWndShow, 0);
        EXPECT_EQ(mgr().GetWindow(36), nullptr);
        EXPECT_EQ(chat->calls, (std::vector<std::string>{"message 16"}));
        EXPECT_FALSE(Press(119));
        const struct {
            int behaviour;
            bool allowed;
        } cases[] = {{100, true}, {147, true}, {104, true}, {105, true}, {118, false}, {119, false}, {117, false},
                     {101, false}, {109, false}, {102, false}, {108, true}, {139, true}, {110, false}};
        for (const auto& c : cases) EXPECT_EQ(mgr().IsReplayBehaviourAllowed(c.behaviour), c.allowed) << c.behaviour;

        PlayReplayWith({CReplayMgr::kOptionChat});
        chat->calls.clear();
        mgr().SendMsg(1, "played line", 0xFFFFFF);
        mgr().SendMsg(3);
        EXPECT_EQ(chat->shown, 1);
        EXPECT_EQ(chat->calls, (std::vector<std::string>{"line played line", "message 16"}));
        EXPECT_TRUE(mgr().IsReplayBehaviourAllowed(119));
        StopReplay();
        EXPECT_TRUE(mgr().ShowWindowById(36, 1)) << "no replay: nothing refused";
    });
}

TEST_F(HotKeyBehavioursTest, EscapeFirstStepsAndTheChatServices) {
    RunWithMode([&] {
        ChatStandIn* chat = dynamic_cast<ChatStandIn*>(mgr().MakeWindow(1));
        ASSERT_NE(chat, nullptr);
        mgr().MakeWindow(12);
        mgr().ActivateId(12);
        // 1: the auto-reply box open, Esc closes nothing.
        mgr().MakeWindow(116);
        mgr().HandleKey(27, 1);
        EXPECT_NE(mgr().GetWindow(12), nullptr);
        mgr().DeleteWindow(116);
        // 2: the chat input line closes and is laid out for it.
        mgr().SetFocus(chat->edit);
        mgr().m_chatMode = 1;
        mgr().m_bCanSetChatMode = 1;
        chat->calls.clear();
        mgr().HandleKey(27, 1);
        EXPECT_EQ(mgr().m_chatMode, 0);
        EXPECT_EQ(chat->calls, (std::vector<std::string>{"layout closed"}));
        EXPECT_NE(mgr().GetWindow(12), nullptr);

        chat->calls.clear();
        mgr().ClearChatInput();
        mgr().SendMsg(14, "Mirelda");  // a whisper window names its partner to the chat window
        EXPECT_EQ(chat->calls, (std::vector<std::string>{"clear", "partner Mirelda"}));
    });
}

TEST_F(HotKeyBehavioursTest, HidingTheInterfaceEndsThePlayersEffectShowingItBringsItBack) {
    RunWithMode([&] {
        mgr().m_hideUiState = 1;
        mgr().ToggleInterface();
        EXPECT_EQ(mgr().m_hideUiState, 2);
        mgr().ToggleInterface();
        EXPECT_EQ(mgr().m_hideUiState, 1);
    });
    EXPECT_EQ(host.effects, (std::vector<std::string>{"end 164", "launch 164"}));
}

// The mail and replay keys name a button that the menu bar and the basic
// buttons both have, each toggling the same window: one of them takes the
// press, the menu bar first, or the window would open and close at once.
TEST_F(HotKeyBehavioursTest, TheMailAndReplayKeysPressOneButton) {
    UIWindowMgr::RegisterWindowClass(182, [] { return new HotKeyMessageLog; });
    // The basic buttons take their place from the scripts.
    dir_.Write("places.lua", "function GetWindowInfo(id) return 300, 40, 10, 10 end\n");
    ASSERT_TRUE(GetGameState().m_luaMgr->LoadFile("places", false, true));
    struct Case {
        bool menuBar, basicButtons;
        int behaviour, control;
    };
    const Case cases[] = {
        {true, true, 151, 461}, {true, true, 138, 384}, {false, true, 151, 461}, {true, false, 138, 384},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.behaviour) + (c.menuBar ? " bar" : "") + (c.basicButtons ? " buttons" : ""));
        RunWithMode([&] {
            auto* bar = c.menuBar ? dynamic_cast<HotKeyMessageLog*>(mgr().MakeWindow(307)) : nullptr;
            auto* buttons = c.basicButtons ? dynamic_cast<HotKeyMessageLog*>(mgr().MakeWindow(182)) : nullptr;
            ASSERT_EQ(bar != nullptr, c.menuBar);
            ASSERT_EQ(buttons != nullptr, c.basicButtons);
            if (bar) bar->got.clear();
            if (buttons) buttons->got.clear();
            EXPECT_TRUE(Press(c.behaviour));
            const std::vector<std::array<int, 3>> pressed = {{6, c.control, 0}};
            const std::vector<std::array<int, 3>> none;
            if (bar) {
                EXPECT_EQ(bar->got, pressed);
            }
            if (buttons) {
                EXPECT_EQ(buttons->got, bar ? none : pressed);
            }
            mgr().RemoveAllWindows();
        });
    }
    UIWindowMgr::RegisterWindowClass(182, nullptr);
}

TEST_F(HotKeyBehavioursTest, ClosingByIdCleansUpAfterTheWindow) {
    CGameState& state = GetGameState();
    RunWithMode([&] {
        auto* menu = dynamic_cast<HotKeyMessageLog*>(mgr().MakeWindow(307));
        ASSERT_NE(menu, nullptr);
        ItemInfo item;
        item.newMark = 1;
        state.m_itemLists.inventory.push_back(item);
        menu->got.clear();
        mgr().DeleteWindow(8);
        EXPECT_TRUE(menu->got.empty()) << "no inventory open: nothing seen";
        EXPECT_EQ(state.m_itemLists.inventory.back().newMark, 1);
        mgr().MakeWindow(8);
        mgr().DeleteWindow(8);
        EXPECT_EQ(state.m_itemLists.inventory.back().newMark, 0);
        EXPECT_EQ(menu->got, (std::vector<std::array<int, 3>>{{6, 271, 179}}));
        state.m_itemLists.inventory.clear();

        state.m_achievements.newTitles = {5, 9};
        mgr().MakeWindow(10);
        mgr().DeleteWindow(10);
        EXPECT_TRUE(state.m_achievements.newTitles.empty());

        mgr().ShowWindowById(46, 1);
        EXPECT_EQ(mgr().m_show46, 1);
        mgr().DeleteWindow(46);
        EXPECT_EQ(mgr().m_show46, 0);

        UIWindow* detector = mgr().MakeWindow(285);
        ASSERT_NE(detector, nullptr);
        mgr().m_macroAnswerEdit = detector;
        mgr().DeleteWindow(285);
        EXPECT_EQ(mgr().m_macroAnswerEdit, nullptr);
    });
}

TEST_F(HotKeyBehavioursTest, EmotionKeysByService) {
    const int service = GetClientInfo().serviceType;
    struct Case {
        int behaviour, serviceType, emotion;  // -1: nothing sent
    };
    const Case cases[] = {
        {210, 0, 13},  {210, 12, 51}, {210, 14, 66}, {210, 11, 64}, {210, 3, -1}, {211, 20, 67}, {212, 7, 48},
        {213, 8, 49},  {214, 8, 50},  {215, 0, 51},  {215, 6, -1},  {216, 4, 64}, {217, 14, 51}, {218, 0, 67},
        {218, 20, 64}, {219, 0, -1},  {219, 14, -1},
    };
    for (const Case& c : cases) {
        modeLog.clear();
        GetClientInfo().serviceType = c.serviceType;
        RunWithMode([&] { EXPECT_TRUE(Press(c.behaviour)); });
        const std::vector<ModeMessage> expected =
            c.emotion < 0 ? std::vector<ModeMessage>{} : std::vector<ModeMessage>{{31, std::to_string(c.emotion)}};
        EXPECT_EQ(modeLog, expected) << c.behaviour << " on service " << c.serviceType;
    }
    GetClientInfo().serviceType = service;
}

// A letter the input method took still picks a shortcut slot in key-shortcut
// mode: its scan code names the row and the column.
TEST_F(HotKeyBehavioursTest, InputMethodLettersPickShortcutSlots) {
    auto* bar = dynamic_cast<HotKeyMessageLog*>(mgr().MakeWindow(36));
    ASSERT_NE(bar, nullptr);
    ShortcutKeyMode& mode = GetGameState().m_shortcutKeyMode;
    const struct {
        int on, suspended;
        intptr_t lParam;
        std::vector<std::array<int, 3>> got;
    } cases[] = {
        {1, 0, 0x00100001, {{41, 0, 1}}},  // Q: first column of the top letter row
        {1, 0, 0x00260001, {{41, 8, 2}}},  // L
        {1, 0, 0x00340001, {{41, 8, 0}}},  // the period key ends the bottom row
        {1, 0, 0x00190001, {}},            // P lies beyond the ninth column
        {1, 0, 0x40100001, {}},            // a repeat's key data is not a plain press
        {1, 1, 0x00100001, {}},            // paused
        {0, 0, 0x00100001, {}},
    };
    for (const auto& c : cases) {
        bar->got.clear();
        mode.on = c.on;
        mode.suspended = c.suspended;
        EXPECT_FALSE(mgr().OnImeShortcutKey(229, c.lParam));
        EXPECT_EQ(bar->got, c.got) << std::hex << c.lParam;
    }
    mode = {};
}

}  // namespace

// Behaviours 124 and 125 toggle the homunculus and mercenary windows, and only
// while the companion exists.
// The guild key: the guild window for a member, the guide for anyone else.
TEST_F(HotKeyBehavioursTest, TheGuildKeyOpensTheGuildOrItsGuide) {
    for (int id : {61, 212}) UIWindowMgr::RegisterWindowClass(id, [] { return new UIFrameWnd; });
    ASSERT_NE(mgr().MakeWindow(0), nullptr);
    GuildRoster& roster = GetGuildRoster();
    roster.Reset();
    Press(110);
    EXPECT_NE(mgr().GetWindow(212), nullptr) << "not in a guild";
    Press(110);
    EXPECT_EQ(mgr().GetWindow(212), nullptr);
    roster.guildId = 7001;
    mgr().GetWndInfo("GUILDWNDINFO") = {0, 34, 400, 317, 0, {1}};
    Press(110);
    EXPECT_NE(mgr().GetWindow(61), nullptr) << "the saved tab";
    Press(110);
    EXPECT_EQ(mgr().GetWindow(61), nullptr);
    roster.Reset();
    for (int id : {61, 212}) UIWindowMgr::RegisterWindowClass(id, nullptr);
}

TEST_F(HotKeyBehavioursTest, CompanionWindowKeysNeedTheirCompanion) {
    for (int id : {113, 125}) UIWindowMgr::RegisterWindowClass(id, [] { return new UIFrameWnd; });
    CGameState& state = GetGameState();
    ASSERT_NE(mgr().MakeWindow(0), nullptr);
    const struct {
        int behaviour, window;
        int32_t* classId;
    } cases[] = {{124, 113, &state.m_companions.homun.values[HomunculusBlock::kClassId]},
                 {125, 125, &state.m_companions.merc.values[MercenaryBlock::kClassId]}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behaviour);
        const int32_t before = *c.classId;
        *c.classId = -1;
        Press(c.behaviour);
        EXPECT_EQ(mgr().GetWindow(c.window), nullptr);
        *c.classId = c.window == 113 ? 6003 : 6027;
        Press(c.behaviour);
        EXPECT_NE(mgr().GetWindow(c.window), nullptr);
        Press(c.behaviour);
        EXPECT_EQ(mgr().GetWindow(c.window), nullptr) << "the second press closes it";
        // The factory test makes every window, companions' included, from the state as it was.
        *c.classId = before;
    }
    for (int id : {113, 125}) UIWindowMgr::RegisterWindowClass(id, nullptr);
}
