// The sample data a player starts on, against every window and practice
// command: each window the client registers drawn once, each "!" command
// of the practice server said once and the practice skills used, with every
// file that could not be loaded and every box collected (a missing colour
// chip paints window bodies red, a missing button picture leaves the button
// invisible, a missing script function raises a box); and a new player's
// first chat line, opened and sent with Enter.
#include "support/SentIdRows.h"
#include "GameModeSessionFixture.h"
#include "ProgramStartUp.h"
#include "mode/login/PracticeBot.h"
#include "PracticeWhispers.h"
#include "SampleData.h"
#include "actor/CPlayer.h"
#include "3dlib/CDCBitmap.h"
#include "app/CMode.h"
#include "app/ClientInfo.h"
#include "app/MainWindow.h"
#include "app/ShellHost.h"
#include "app/ShellHosts.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CEffectMgr.h"
#include "effect/object/EffectToolHooks.h"
#include "effect/skill/TalEffectHost.h"
#include "foundation/UserNotice.h"
#include "gamestate/CGameState.h"
#include "mode/login/LoginWindows.h"
#include "network/GamePackets.h"
#include "platform/MessageBox.h"
#include "platform/WindowMessages.h"
#include "script/CChampionMonsterMgr.h"
#include "script/CTownInfoMgr.h"
#include "support/HeadlessFrame.h"
#include "support/NoticeCapture.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIShellHost.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/booking/BookingWindows.h"
#include "ui/windows/chat/UIBattleMsgOptionWnd.h"
#include "ui/windows/chat/UINewChatWnd.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UITipboxWnd.h"
#include "ui/windows/common/UIWhisperWnd.h"
#include "ui/controls/UIChatEditCtrl.h"
#include "ui/controls/UIChatHisBox.h"
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/occasions/OccasionWindows.h"
#include "ui/windows/navigation/NavigationWindows.h"
#include "ui/windows/progress_events_options/ProgressWindows.h"
#include "ui/windows/shortcut/ShortcutWindows.h"
#include "ui/windows/worldmap/WorldMapWindows.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <typeinfo>
#include <string>
#include <vector>

namespace sample_files_test {

using tal::test::GameModeSession;

// Boxes shown through the platform layer directly.
std::vector<std::string> g_platformBoxes;

int CollectPlatformBox(const std::string& caption, const std::string& text, int) {
    g_platformBoxes.push_back(caption + ": " + text);
    return tal::platform::IDOK;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += "  " + line + "\n";
    return out;
}

// Every file the client could not load while `capture` listened: the
// resource manager reports each as three chat lines (the notice, the name
// as asked, the path), once per path.
std::vector<std::string> FailedLoads(const tal::test::NoticeCapture& capture) {
    std::vector<std::string> failed;
    for (size_t i = 0; i + 2 < capture.chat.size(); ++i)
        if (capture.chat[i] == "Resource File Loading fail") failed.push_back(capture.chat[i + 2]);
    return failed;
}

// Shown windows whose canvas blends by alpha (a picture with alpha was drawn
// last) and still holds the colour key: there the key is not see-through but
// solid magenta on the screen.
std::vector<std::string> MagentaShown(const UIWindowMgr& windows) {
    std::vector<std::string> shown;
    for (const UIWindow* window : windows.Windows()) {
        const CDCBitmap* canvas = window->canvas;
        if (!window->shown || !canvas || !canvas->pixels || canvas->alphaMode != 1) continue;
        const size_t count = size_t(canvas->width) * canvas->height;
        const size_t keyed = size_t(std::count(canvas->pixels, canvas->pixels + count, UIWindow::kColourKey));
        if (keyed > 0)
            shown.push_back("window " + std::to_string(window->windowId) + " " + typeid(*window).name() + ": " +
                            std::to_string(keyed) + " magenta pixels");
    }
    return shown;
}

class SampleFiles : public GameModeSession {
protected:
    SampleFiles() : SampleFiles(1024, 768) {}
    SampleFiles(int width, int height) : screen{width, height} {}

    void SetUp() override {
        GameModeSession::SetUp();
        const tal::tools::SampleDataSet set = tal::tools::BuildSampleData();
        for (const auto& [name, bytes] : set.archive) dir.Write(name, bytes);
        for (const auto& [name, bytes] : set.disk) dir.Write(name, bytes);
        // The service ./run.sh's start-up configuration names.
        GetClientInfo().serviceType = tal::tools::kPracticeServiceType;
        GetClientInfo().serverType = 0;
        tal::InstallShellHosts();
        g_platformBoxes.clear();
        tal::platform::SetMessageBoxHandler(CollectPlatformBox);
        tal::SetNoticeBoxHandler([this](const std::string& caption, const std::string& text, int) {
            notices.push_back(caption + ": " + text);
            return 1;
        });
        ASSERT_TRUE(screen.Open());
        // Every window family, as the client's start registers them.
        tal::ui::InstallControlKit();
        RegisterLoginWindows();
        RegisterChatWindows();
        RegisterBattleMsgOptionWindow();
        RegisterShortcutWindows();
        RegisterOccasionWindows();
        RegisterNavigationWindows();
        RegisterItemFamilyWindows();
        RegisterGuildPartyMailWindows();
        RegisterProgressWindows();
        RegisterWorldMapWindows();
        RegisterBookingWindows();
        RegisterCommonWindows();
    }
    void TearDown() override {
        LeaveProgramConnection();
        tal::ui::UninstallControlKit();
        startUp.End();
        GameModeSession::TearDown();
        screen.Close();
    }

    // What start-up loads from the data before the first mode runs.
    void StartUp() { startUp.Begin(); }

    // Frames drawn as the running client draws them.
    void DrawnFrames(CGameMode& game, int count) {
        for (int i = 0; i < count; ++i) {
            Frame(game);
            UIWindowMgr::GetInstance().ProcessWindows();
            game.Draw();
        }
    }

    // The tip box the first map entry opens redraws every frame while its
    // marks move; once its start-up frames are checked, tests that are not
    // about it close it (the window loop makes it again in its turn).
    static void CloseStartupTips() { UIWindowMgr::GetInstance().DeleteWindow(UITipboxWnd::kWindowId); }

    // Frames of the windows alone: what they draw, without the world under them.
    void WindowFrames(CGameMode& game, int count) {
        for (int i = 0; i < count; ++i) {
            Frame(game);
            UIWindowMgr::GetInstance().ProcessWindows();
            UIWindowMgr::GetInstance().Draw();
            screen.renderer->ClearRenderLists();
        }
    }

    tal::test::HeadlessDisplay screen;
    tal::test::ProgramStartUp startUp;
    std::vector<std::string> notices;
};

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
        const uintptr_t key = c == ' ' ? pf::VK_SPACE : static_cast<uintptr_t>(c - 'a' + 'A');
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

}  // namespace sample_files_test
