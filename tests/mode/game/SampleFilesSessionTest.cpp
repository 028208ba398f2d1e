// The sample data a player starts on, against every window and practice
// command: each window the client registers drawn once, each "!" command
// of the practice server said once and the practice skills used, with every
// file that could not be loaded and every box collected (a missing colour
// chip paints window bodies red, a missing button picture leaves the button
// invisible, a missing script function raises a box); and a new player's
// first chat line, opened and sent with Enter.
#include "SampleFilesFixture.h"
#include "support/SentIdRows.h"
#include "mode/login/PracticeBot.h"
#include "PracticeWhispers.h"
#include "PracticeStorage.h"
#include "actor/CPlayer.h"
#include "app/MainWindow.h"
#include "app/ShellHost.h"
#include "network/GamePackets.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CEffectMgr.h"
#include "effect/object/EffectToolHooks.h"
#include "effect/skill/TalEffectHost.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "network/StoragePackets.h"
#include "platform/WindowMessages.h"
#include "ui/framework/UIShellHost.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/UIWhisperWnd.h"
#include "ui/controls/UIChatEditCtrl.h"
#include "ui/controls/UIChatHisBox.h"
#include "3dlib/renderer/CRenderer.h"
#include "platform/KeyState.h"
#include "script/LuaCall.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UITab.h"
#include "ui/windows/common/UIHotkeyGuideWnd.h"
#include "world/CActorPickNode.h"
#include "world/CView.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace sample_files_test {

// Each window the client registers, made once on the map and drawn, then in
// the states that draw other pictures: no picture it reads is missing from
// the sample data (a missing colour chip paints window bodies red, a
// missing button picture leaves the button invisible), no window shows
// solid magenta, and no box comes up.
TEST_F(SampleFiles, EveryRegisteredWindowFindsThePicturesItDraws) {
    tal::test::NoticeCapture capture;
    StartUp();
    ASSERT_FALSE(HasFatalFailure());
    std::unique_ptr<CGameMode> game = EnterMapOnProgramConnection();
    ASSERT_TRUE(game && game->IsMapEntered());
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    WindowFrames(*game, 5);
    std::vector<std::string> failedBy;
    size_t reported = 0;
    std::vector<std::string> magenta;
    std::set<std::string> magentaSeen;
    auto note = [&](const std::string& what) {
        const std::vector<std::string> failed = FailedLoads(capture);
        for (size_t i = reported; i < failed.size(); ++i) failedBy.push_back(what + ": " + failed[i]);
        reported = failed.size();
        for (const std::string& line : MagentaShown(windows))
            if (magentaSeen.insert(line).second) magenta.push_back(what + ": " + line);
    };
    note("map entry");
    CloseStartupTips();
    for (int id = 0; id < UIWindowMgr::kWindowIdCount; ++id) {
        if (!UIWindowMgr::HasWindowClass(id)) continue;
        UIWindow* window = windows.GetWindow(id) ? windows.GetWindow(id) : windows.MakeWindow(id);
        if (!window) continue;
        window->SetShow(1);
        WindowFrames(*game, 2);
        note(std::to_string(id) + " " + UIWindowMgr::WindowClassName(id));
        windows.DeleteWindow(id);
        WindowFrames(*game, 1);
    }
    // The chat line open and closed draws the chat-mode icon either way.
    for (int mode : {1, 0}) {
        windows.m_chatMode = mode;
        if (UIWindow* chat = windows.GetWindow(1)) chat->Invalidate();
        WindowFrames(*game, 2);
        note("chat mode " + std::to_string(mode));
    }
    game->Exit();
    EXPECT_TRUE(failedBy.empty()) << Joined(failedBy);
    EXPECT_TRUE(magenta.empty()) << Joined(magenta);
    EXPECT_TRUE(capture.boxes.empty()) << Joined(capture.boxes);
    EXPECT_TRUE(notices.empty()) << Joined(notices);
    EXPECT_TRUE(g_platformBoxes.empty()) << Joined(g_platformBoxes);
}

// The practice words draw some 560 frames, most of their time spent in the
// software rasteriser, which goes with the pixels; what they open loads the
// same files on the smallest screen the windows are laid out for.
class SampleWords : public SampleFiles {
protected:
    SampleWords() : SampleFiles(640, 480) {}
};

// Every "!" command of the practice server said once, and the practice
// skills used: the windows they open and the effects they start find their
// files, and no box comes up.
TEST_F(SampleWords, EveryPracticeCommandFindsItsFilesWithoutABox) {
    tal::test::NoticeCapture capture;
    StartUp();
    ASSERT_FALSE(HasFatalFailure());
    std::unique_ptr<CGameMode> game = EnterMapOnProgramConnection();
    ASSERT_TRUE(game && game->IsMapEntered());
    DrawnFrames(*game, 5);
    std::vector<std::string> failedBy;
    size_t reported = 0;
    auto note = [&](const std::string& what) {
        const std::vector<std::string> failed = FailedLoads(capture);
        for (size_t i = reported; i < failed.size(); ++i) failedBy.push_back(what + ": " + failed[i]);
        reported = failed.size();
    };
    note("map entry");
    CloseStartupTips();
    // "!buyshop" is left out: its set-up waits in a modal box for the player's answer.
    for (const char* word : {"!levelup", "!fall", "!gift", "!appraise", "!link", "!quest", "!probe", "!storesearch",
                             "!memorial", "!slots", "!navi", "!barter", "!barter2", "!captcha", "!captchapreview",
                             "!house", "!tool", "!shop", "!illust", "!illustoff", "!warplist", "!dressroom"}) {
        static_cast<CMode&>(*game).SendMsg(6, reinterpret_cast<intptr_t>(word), 0, 0, 0);
        DrawnFrames(*game, 20);
        note(word);
        ASSERT_EQ(game->m_isRunning, 1) << word;
    }
    // The practice skills: the strike on a monster, the ward on a cell.
    CWorld& world = *game->world;
    ASSERT_TRUE(RunUntil(*game, [&] { return world.GetActorByAID(20001) != nullptr; }));
    CPlayer* player = world.GetPlayer();
    ASSERT_NE(player, nullptr);
    CMode& asMode = *game;
    asMode.SendMsg(69, 5, 20001, 1, 0);  // the strike on the monster (message 69: skill, target, level)
    DrawnFrames(*game, 60);
    note("the strike");
    struct {
        int32_t skillId, x, y, level;
    } ward{12, player->cellX, player->cellY, 1};
    asMode.SendMsg(70, reinterpret_cast<intptr_t>(&ward), 0, 0, 0);
    DrawnFrames(*game, 60);
    note("the ward");
    tal::test::ExpectTableRowsSent(f.server, "guild skills and castles; \"!house\"");
    game->Exit();
    EXPECT_TRUE(failedBy.empty()) << Joined(failedBy);
    EXPECT_TRUE(capture.boxes.empty()) << Joined(capture.boxes);
    EXPECT_TRUE(notices.empty()) << Joined(notices);
    EXPECT_TRUE(g_platformBoxes.empty()) << Joined(g_platformBoxes);
}

// A new player's first words: Enter opens the chat line (the sample key
// table binds it), the typed letters go into it, and Enter sends them; the
// other player on the map hears the line. The hermit's whisper at entry, as
// ./run.sh's practice server sends it, opens his window without taking
// the keys: neither that Enter nor the typed letters go to him.
TEST_F(SampleFiles, EnterOpensTheChatLineAndSendsWhatThePlayerTypes) {
    namespace pf = tal::platform;
    StartUp();
    ASSERT_FALSE(HasFatalFailure());
    UIShellHost shell;  // the window manager's side of the shell, as the client's start installs it
    tal::SetShellHost(&shell);
    f.server.SetHermit(true);
    std::unique_ptr<CGameMode> game = EnterMapOnProgramConnection();
    ASSERT_TRUE(game && game->IsMapEntered());
    auto hermit = [] {
        return dynamic_cast<UIWhisperWnd*>(UIWindowMgr::GetInstance().GetWhisperWindow(tal::practice::kHermitName));
    };
    ASSERT_TRUE(RunUntil(*game, [&] { return hermit() && !hermit()->history->sourceTexts.empty(); }))
        << "the hermit's greeting opens his window";
    tal::test::PracticeBot listener(f.server);
    ASSERT_TRUE(f.server.Store().AddAccount("brindle", "mossgate4", 0));
    ASSERT_TRUE(listener.EnterMap("brindle", "mossgate4", "Orrin Dusk"));
    DrawnFrames(*game, 10);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    ASSERT_NE(windows.GetWindow(0), nullptr) << "the basic window stands from the start of play";
    ASSERT_NE(windows.GetWindow(1), nullptr) << "the chat window";
    EXPECT_EQ(windows.m_chatMode, 0) << "the line starts closed";
    auto press = [&](int key) {
        WndProc({pf::WM_KEYDOWN, static_cast<uintptr_t>(key), 1});
        DrawnFrames(*game, 1);
        WndProc({pf::WM_KEYUP, static_cast<uintptr_t>(key), static_cast<intptr_t>(1 | 1 << 30 | 1u << 31)});
        DrawnFrames(*game, 1);
    };
    press(pf::VK_RETURN);
    EXPECT_EQ(windows.m_chatMode, 1) << "Enter opens the chat line";
    // As a keyboard types: each key's press, its character, its release.
    for (const char c : std::string("well met")) {
        const uintptr_t key = c == ' ' ? uintptr_t{pf::VK_SPACE} : static_cast<uintptr_t>(c - 'a' + 'A');
        WndProc({pf::WM_KEYDOWN, key, 1});
        WndProc({pf::WM_CHAR, static_cast<uintptr_t>(static_cast<unsigned char>(c)), 1});
        WndProc({pf::WM_KEYUP, key, static_cast<intptr_t>(1 | 1 << 30 | 1u << 31)});
    }
    DrawnFrames(*game, 1);
    press(pf::VK_RETURN);
    std::vector<uint8_t> heard;
    ASSERT_TRUE(listener.Take(heard, tal::net::kChatOther, [&] { DrawnFrames(*game, 1); }))
        << "the line reaches the server";
    uint32_t speaker = 0;
    std::string line;
    ASSERT_TRUE(tal::net::ReadChatOther(heard.data(), static_cast<int>(heard.size()), speaker, line));
    EXPECT_EQ(line, "Ressa Vale : well met");
    ASSERT_NE(hermit(), nullptr);
    EXPECT_EQ(hermit()->edit->GetText(), "") << "nothing typed went to the hermit";
    game->Exit();
    tal::SetShellHost(nullptr);
}

// What a new player's keys and clicks do on the map, with the practice set-up's
// windows and key scripts: the frames, the keyboard and the mouse of the client.
class FirstPlay : public SampleFiles {
protected:
    void SetUp() override {
        SampleFiles::SetUp();
        if (HasFatalFailure()) return;
        StartUp();
        tal::SetShellHost(&shell);
        f.server.SetHermit(true);
    }
    void TearDown() override {
        tal::platform::ReleaseAllKeys();
        if (game) game->Exit();
        game.reset();
        tal::SetShellHost(nullptr);
        SampleFiles::TearDown();
    }
    // On the map, the hermit's whisper window open with his greeting.
    bool Enter() {
        game = EnterMapOnProgramConnection();
        if (!game || !game->IsMapEntered()) return false;
        if (!RunUntil(*game, [&] { return Hermit() && !Hermit()->history->sourceTexts.empty(); })) return false;
        DrawnFrames(*game, 10);
        CloseStartupTips();
        DrawnFrames(*game, 2);
        return true;
    }
    // The start's windows that Esc and the interface key close (the
    // calendar, the tips: they come as the server answers) closed until none
    // comes for a while.
    bool SettleStartWindows() {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        int quiet = 0;
        for (int frame = 0; frame < 600 && quiet < 60; ++frame) {
            bool closed = false;
            for (UIWindow* window : std::vector<UIWindow*>(windows.Windows().begin(), windows.Windows().end()))
                if (window->shown && window->RaiseOnClick() && !windows.IsUntrackedId(window->windowId))
                    closed = windows.DeleteWindow(window->windowId) || closed;
            quiet = closed ? 0 : quiet + 1;
            DrawnFrames(*game, 1);
        }
        return quiet >= 60;
    }
    static UIWhisperWnd* Hermit() {
        return dynamic_cast<UIWhisperWnd*>(UIWindowMgr::GetInstance().GetWhisperWindow(tal::practice::kHermitName));
    }
    static UINewChatWnd* Chat() {
        return dynamic_cast<UINewChatWnd*>(UIWindowMgr::GetInstance().GetWindow(UINewChatWnd::kWindowId));
    }
    // A key's press and release, a frame after each; held modifiers come first.
    void Press(int key, int modifier = 0) {
        namespace pf = tal::platform;
        if (modifier) pf::SetKeyHeld(modifier, true);
        WndProc({modifier == pf::VK_MENU ? pf::WM_SYSKEYDOWN : pf::WM_KEYDOWN, static_cast<uintptr_t>(key), 1});
        DrawnFrames(*game, 1);
        WndProc({pf::WM_KEYUP, static_cast<uintptr_t>(key), static_cast<intptr_t>(1 | 1 << 30 | 1u << 31)});
        if (modifier) pf::SetKeyHeld(modifier, false);
        DrawnFrames(*game, 1);
    }
    // As a keyboard types: each key's press, its character, its release.
    void Type(const std::string& text) {
        namespace pf = tal::platform;
        for (const char c : text) {
            const uintptr_t key = c == ' ' ? uintptr_t{pf::VK_SPACE} : static_cast<uintptr_t>(c - 'a' + 'A');
            WndProc({pf::WM_KEYDOWN, key, 1});
            WndProc({pf::WM_CHAR, static_cast<uintptr_t>(static_cast<unsigned char>(c)), 1});
            WndProc({pf::WM_KEYUP, key, static_cast<intptr_t>(1 | 1 << 30 | 1u << 31)});
        }
        DrawnFrames(*game, 1);
    }
    // The pointer moved to (x, y) in one frame, the button pressed and
    // released in the next ones, each taken by the game mode's input step.
    // With `quick` the move and the press come in one frame, as a quick
    // hand's (or xdotool's) click does.
    void Click(int x, int y, bool quick = false) {
        namespace pf = tal::platform;
        for (const uint32_t message : {pf::WM_MOUSEMOVE, pf::WM_LBUTTONDOWN, pf::WM_LBUTTONUP}) {
            WndProc({message, message == pf::WM_LBUTTONDOWN ? uintptr_t{pf::MK_LBUTTON} : 0, pf::PointLParam(x, y)});
            if (quick && message == pf::WM_MOUSEMOVE) continue;
            InputFrame();
        }
    }
    // A press at (x, y), the pointer led to (toX, toY) over some frames, the release there.
    void Drag(int x, int y, int toX, int toY) {
        namespace pf = tal::platform;
        WndProc({pf::WM_MOUSEMOVE, 0, pf::PointLParam(x, y)});
        InputFrame();
        WndProc({pf::WM_LBUTTONDOWN, pf::MK_LBUTTON, pf::PointLParam(x, y)});
        InputFrame();
        constexpr int kSteps = 8;
        for (int step = 1; step <= kSteps; ++step) {
            WndProc({pf::WM_MOUSEMOVE, pf::MK_LBUTTON,
                     pf::PointLParam(x + (toX - x) * step / kSteps, y + (toY - y) * step / kSteps)});
            InputFrame();
        }
        WndProc({pf::WM_LBUTTONUP, 0, pf::PointLParam(toX, toY)});
        InputFrame();
    }
    void InputFrame() {
        GetMouse().Update();
        game->ProcessInput();
        DrawnFrames(*game, 1);
    }
    void ClickOn(const UIWindow* window) {
        int x = 0, y = 0;
        UIWindowMgr::GetAbsoluteWindowPos(window, x, y);
        Click(x + 5, y + 5);
    }
    // A point of the ground that no window covers.
    static std::pair<int, int> OpenGround() {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        for (int y = 600; y >= 200; y -= 50)
            for (int x = 980; x >= 500; x -= 40)
                if (!windows.FindWindowAt(x, y)) return {x, y};
        return {-1, -1};
    }

    UIShellHost shell;  // the window manager's side of the shell, as the client's start installs it
    std::unique_ptr<CGameMode> game;
};

// The whisper window opens without the keys and keeps them only while the
// player uses it: after a line is sent, Enter on its empty line opens the
// chat line; after a click anywhere else (the ground included) Enter opens
// the chat line too, and nothing half typed in the whisper line is sent.
TEST_F(FirstPlay, AfterAWhisperOrAClickElsewhereEnterOpensTheChatLine) {
    ASSERT_TRUE(Enter());
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    ASSERT_NE(Chat(), nullptr);
    EXPECT_NE(windows.GetFocus(), Hermit()->edit) << "the window opened without taking the keys";
    const auto [groundX, groundY] = OpenGround();
    ASSERT_GE(groundX, 0);

    ClickOn(Hermit()->edit);
    ASSERT_EQ(windows.GetFocus(), Hermit()->edit);
    const size_t rows = Hermit()->history->sourceTexts.size();
    Type("hello there");
    Press(tal::platform::VK_RETURN);
    ASSERT_TRUE(RunUntil(*game, [&] { return Hermit()->history->sourceTexts.size() >= rows + 2; }))
        << "the line went out and the hermit answered";
    EXPECT_EQ(windows.GetFocus(), Hermit()->edit) << "the next whisper can follow at once";
    Press(tal::platform::VK_RETURN);
    EXPECT_EQ(windows.m_chatMode, 1) << "Enter on the empty whisper line opens the chat line";
    EXPECT_EQ(windows.GetFocus(), Chat()->edit);
    Press(tal::platform::VK_ESCAPE);
    EXPECT_EQ(windows.m_chatMode, 0);

    ClickOn(Hermit()->edit);
    Type("half");
    Click(groundX, groundY);
    EXPECT_EQ(windows.GetFocus(), nullptr) << "the click on the ground took the keys from the whisper window";
    const size_t before = Hermit()->history->sourceTexts.size();
    Press(tal::platform::VK_RETURN);
    EXPECT_EQ(windows.m_chatMode, 1) << "Enter opens the chat line";
    EXPECT_EQ(windows.GetFocus(), Chat()->edit);
    DrawnFrames(*game, 20);
    EXPECT_EQ(Hermit()->history->sourceTexts.size(), before) << "nothing was whispered";
    EXPECT_EQ(Hermit()->edit->GetText(), "half");

    // The chat line still open while the whisper window had the keys: the
    // click elsewhere gives them back to it, and what is typed goes there.
    ClickOn(Hermit()->edit);
    ASSERT_EQ(windows.GetFocus(), Hermit()->edit);
    Click(groundX, groundY);
    EXPECT_EQ(windows.m_chatMode, 1);
    EXPECT_EQ(windows.GetFocus(), Chat()->edit);
    Type("still here");
    EXPECT_EQ(Chat()->edit->GetText(), "still here");
    EXPECT_EQ(Hermit()->edit->GetText(), "half");
}

// The interface key three times: the basic window folds and the rest closes,
// everything hides, and the third press brings back every window that showed
// before, the basic window in its layout.
TEST_F(FirstPlay, TheInterfaceKeyThreeTimesBringsBackWhatShowed) {
    ASSERT_TRUE(Enter());
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // The frame windows the cycle hides and brings back: gauges and name
    // plates come and go with the actors, and the first press closes the
    // windows of the tracked ids for good.
    auto shown = [&] {
        std::set<int> ids;
        for (UIWindow* window : windows.Windows())
            if (window->shown && window->RaiseOnClick() && windows.IsUntrackedId(window->windowId))
                ids.insert(window->windowId);
        return ids;
    };
    // The start's windows closed, or the first presses would only close them.
    ASSERT_TRUE(SettleStartWindows()) << "the start's windows settle";
    // The shortcut bar, as a first start shows it.
    if (!windows.GetWindow(36)) windows.MakeWindow(36);
    windows.ShowWindowById(36, 1);
    DrawnFrames(*game, 2);
    for (int id : {0, 36, 182, 307})
        ASSERT_EQ(shown().count(id), 1u) << "window " << id << " shows at the start: " << testing::PrintToString(shown());
    const std::set<int> before = shown();
    const int basicHeight = windows.GetWindow(0)->height;
    Press(tal::platform::VK_F1 + 10);
    EXPECT_EQ(windows.m_hideUiState, 1);
    EXPECT_EQ(windows.GetWindow(36)->shown, 0) << "the first press folds the basic window and hides the bar";
    Press(tal::platform::VK_F1 + 10);
    EXPECT_EQ(windows.m_hideUiState, 2);
    EXPECT_EQ(windows.GetWindow(0)->shown, 0);
    Press(tal::platform::VK_F1 + 10);
    EXPECT_EQ(windows.m_hideUiState, 1);
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(windows.GetWindow(0)->height, basicHeight);
}

// Every action of the shortcut guide shows the keys that run it, or "Non";
// Alt+O, the mailbox's key there, opens the mailbox and closes it again.
TEST_F(FirstPlay, TheShortcutGuideShowsTheKeysThatRunEachAction) {
    ASSERT_TRUE(Enter());
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    auto* guide = dynamic_cast<UIHotkeyGuideWnd*>(windows.MakeWindow(UIHotkeyGuideWnd::kWindowId));
    ASSERT_NE(guide, nullptr);
    auto text = [&](int labelMsg) {
        for (const HotkeyAction& action : guide->actions)
            if (action.labelMsg == labelMsg) return UIHotkeyGuideWnd::KeyText(guide->keyTable, action);
        return std::string("(no action)");
    };
    const std::pair<int, const char*> expected[] = {
        {105, "Alt + A"}, {104, "Alt + Q"}, {283, "Alt + S"}, {106, "Alt + E"}, {103, "Alt + Z"},
        {3134, "Alt + G"}, {1317, "Alt + U"}, {2859, "Ctrl + `"}, {2353, "Alt + N"}, {265, "Esc"},
        {3135, "Non"}, {3136, "Alt + O"}, {2646, "Alt + F"}, {3225, "Alt + C"}, {574, "Alt + M"}, {3138, "Non"},
    };
    for (const auto& [labelMsg, keys] : expected) EXPECT_EQ(text(labelMsg), keys) << labelMsg;
    // Whatever the keys, they run the action's behaviour.
    CGameState& state = GetGameState();
    for (const UIHotkeyGuideWnd::ActionRow& row : UIHotkeyGuideWnd::kActions) {
        const auto action = std::find_if(guide->actions.begin(), guide->actions.end(),
                                         [&](const HotkeyAction& a) { return a.labelMsg == row.labelMsg; });
        ASSERT_NE(action, guide->actions.end());
        if (row.behaviour < 0 || action->firstKey == 0) continue;
        int behaviour = -2;
        ASSERT_TRUE(CallLuaFunction(state.GetLuaMgr(), "GetBehaviorOfHotKey", "ddd>d", state.GetKeyedOption(10),
                                    action->firstKey, action->secondKey, &behaviour));
        EXPECT_EQ(behaviour, row.behaviour) << row.labelMsg;
    }
    for (const UIBasicButton* button : guide->actionButtons)
        EXPECT_FALSE(MsgStr(button->windowId).empty()) << "button " << button->windowId << " has its label";
    windows.DeleteWindow(UIHotkeyGuideWnd::kWindowId);
    DrawnFrames(*game, 1);

    constexpr int kMailbox = 263;
    ASSERT_EQ(windows.GetWindow(kMailbox), nullptr);
    Press('O', tal::platform::VK_MENU);
    EXPECT_NE(windows.GetWindow(kMailbox), nullptr) << "Alt+O opens the mailbox";
    Press('O', tal::platform::VK_MENU);
    DrawnFrames(*game, 1);
    EXPECT_EQ(windows.GetWindow(kMailbox), nullptr) << "and closes it";
}

// The gate the navigation guide leads to is an unseen townsman: a click on it
// walks onto its cell, and the practice server's gate takes the player on.
TEST_F(FirstPlay, AClickOnTheGateWalksOntoIt) {
    ASSERT_TRUE(Enter());
    using Server = tal::practice::PracticeServer;
    CPlayer* player = game->world->GetPlayer();
    ASSERT_NE(player, nullptr);
    CGameActor* gate = nullptr;
    for (CGameObject* object : game->world->actors)
        if (auto* actor = dynamic_cast<CGameActor*>(object);
            actor && actor->cellX == Server::kPortalX && actor->cellY == Server::kPortalY)
            gate = actor;
    ASSERT_NE(gate, nullptr) << "the gate stands on its cell";
    // Near enough for the gate to be drawn and picked.
    player->SendMsg(nullptr, 91, Server::kPortalX - 3, Server::kPortalY - 3);
    ASSERT_TRUE(RunUntil(*game, [&] { return player->cellX == Server::kPortalX - 3; }));
    float x = 0.0f, y = 0.0f;
    ASSERT_TRUE(RunUntil(*game, [&] {
        DrawnFrames(*game, 1);
        float rhw = 0.0f;
        g_renderer->ProjectPoint(gate->pos, game->view->viewMatrix, &x, &y, &rhw);
        const PickEntry* picked = GetActorPickRoot().FindAt(x, y);
        // The camera follows the player over some frames.
        const bool onScreen = x >= 0.0f && y >= 0.0f && x < 1024.0f && y < 768.0f;
        return onScreen && picked && picked->gid == gate->gid &&
               !UIWindowMgr::GetInstance().FindWindowAt(int(x), int(y));
    })) << "the gate is drawn where it can be clicked";
    Click(static_cast<int>(x), static_cast<int>(y));
    EXPECT_TRUE(RunUntil(*game, [&] { return game->m_isRunning == 0; })) << "the player walked through the gate";
}

// The storage window never becomes the last active window, yet Esc closes
// it (the server is asked, as its close button asks) before the menu opens.
TEST_F(FirstPlay, EscClosesTheStorageBeforeTheMenuOpens) {
    ASSERT_TRUE(Enter());
    ASSERT_TRUE(SettleStartWindows());
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    constexpr int kStorage = 33, kEscapeMenu = 155;
    tal::ByteWriter talk;  // a click on the keeper asks to talk to her
    talk.U16(0x0090);
    talk.U32(tal::practice::kStorageKeeperGid);
    talk.U8(1);
    game->GetConnection().Send(static_cast<int>(talk.Bytes().size()), talk.Bytes().data());
    ASSERT_TRUE(RunUntil(*game, [&] { return windows.GetWindow(kStorage) != nullptr; })) << "the keeper opens it";
    DrawnFrames(*game, 5);
    Press(tal::platform::VK_ESCAPE);
    EXPECT_TRUE(RunUntil(*game, [&] { return windows.GetWindow(kStorage) == nullptr; })) << "Esc closes the storage";
    EXPECT_TRUE(f.server.HasSent(tal::net::kStorageClosed)) << "the server closed it";
    EXPECT_EQ(windows.GetWindow(kEscapeMenu), nullptr) << "no menu over it";
    Press(tal::platform::VK_ESCAPE);
    EXPECT_NE(windows.GetWindow(kEscapeMenu), nullptr) << "with the storage gone the next Esc opens the menu";
}

// A click on a chat tab selects it, however quickly the pointer came; only
// a drag tears it off into a window of its own.
TEST_F(FirstPlay, AClickSelectsAChatTabAndADragTearsItOff) {
    ASSERT_TRUE(Enter());
    ASSERT_TRUE(SettleStartWindows());
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    UINewChatWnd* chat = Chat();
    ASSERT_NE(chat, nullptr);
    ChatTabLists& lists = GetGameState().m_chatTabs;
    ASSERT_EQ(lists.ChatTabList.size(), 2u) << "Talk and Battle";
    ASSERT_EQ(lists.ChatTabList[1].TabName, "Battle");
    int x = 0, y = 0;
    UIWindowMgr::GetAbsoluteWindowPos(chat->tabs, x, y);
    const int battleX = x + chat->tabs->TabStart(1) + 10, battleY = y + chat->tabs->height / 2;
    ASSERT_EQ(windows.FindWindowAt(battleX, battleY), chat->tabs) << "nothing covers the tab";
    // A pointer led off the strip between clicks: two presses at one point are a double click.
    auto away = [&] {
        WndProc({tal::platform::WM_MOUSEMOVE, 0, tal::platform::PointLParam(battleX + 300, battleY - 300)});
        InputFrame();
    };
    for (const bool quick : {false, true}) {
        chat->SendMsg(nullptr, UINewChatWnd::kMsgTabChosen, 0);
        ASSERT_EQ(chat->GetCurTab(), 0);
        away();
        Click(battleX, battleY, quick);
        DrawnFrames(*game, 2);
        EXPECT_EQ(chat->GetCurTab(), 1) << (quick ? "a quick click" : "a click") << " selects Battle";
        EXPECT_EQ(lists.ChatTabList.size(), 2u) << "and leaves it a tab";
        EXPECT_TRUE(windows.SubChatWnds().empty());
    }
    away();
    Drag(battleX, battleY, battleX + 10, battleY - 120);
    DrawnFrames(*game, 2);
    EXPECT_EQ(lists.ChatTabList.size(), 1u) << "the drag tore Battle off";
    ASSERT_EQ(lists.SubChatWndList.size(), 1u);
    EXPECT_EQ(lists.SubChatWndList[0].TabName, "Battle");
    EXPECT_NE(windows.GetSubChatWnd(0), nullptr);
}

// The experience line the server sends when the player gains: a text the
// player can read, in both of the tabs a first start opens with (the player
// watches Talk; Battle gathers the fight).
TEST_F(FirstPlay, TheExperienceLineShowsInTheTabsOfAFirstStart) {
    ASSERT_TRUE(Enter());
    UINewChatWnd* chat = Chat();
    ASSERT_NE(chat, nullptr);
    ASSERT_EQ(chat->Boxes().size(), 2u) << "Talk and Battle";
    const std::string line = "Base 120 and job 80 experience gained.";
    static_cast<CMode&>(*game).SendMsg(6, reinterpret_cast<intptr_t>("!gain"), 0, 0, 0);
    auto shows = [&](size_t tab) {
        const std::vector<std::string>& rows = chat->Boxes()[tab]->sourceTexts;
        return std::find(rows.begin(), rows.end(), line) != rows.end();
    };
    EXPECT_TRUE(RunUntil(*game, [&] { return shows(0); })) << "Talk shows \"" << line << "\"";
    EXPECT_TRUE(shows(1)) << "and so does Battle";
}

}  // namespace sample_files_test
