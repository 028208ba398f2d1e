#pragma once
// The client on the sample data a player starts on, against the practice
// server: every window family registered as the client's start registers
// them, on a screen of a chosen size, with every file that could not be
// loaded and every box collected.
#include "GameModeSessionFixture.h"
#include "ProgramStartUp.h"
#include "SampleData.h"
#include "3dlib/CDCBitmap.h"
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "app/CMouse.h"
#include "app/ClientInfo.h"
#include "app/ShellHosts.h"
#include "foundation/UserNotice.h"
#include "mode/login/LoginWindows.h"
#include "platform/MessageBox.h"
#include "platform/WindowMessages.h"
#include "support/HeadlessFrame.h"
#include "support/NoticeCapture.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/booking/BookingWindows.h"
#include "ui/windows/chat/UIBattleMsgOptionWnd.h"
#include "ui/windows/chat/UINewChatWnd.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UITipboxWnd.h"
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/occasions/OccasionWindows.h"
#include "ui/windows/navigation/NavigationWindows.h"
#include "ui/windows/progress_events_options/ProgressWindows.h"
#include "ui/windows/shortcut/ShortcutWindows.h"
#include "ui/windows/worldmap/WorldMapWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <typeinfo>
#include <string>
#include <vector>

namespace sample_files_test {

using tal::test::GameModeSession;

// Boxes shown through the platform layer directly.
inline std::vector<std::string> g_platformBoxes;

inline int CollectPlatformBox(const std::string& caption, const std::string& text, int) {
    g_platformBoxes.push_back(caption + ": " + text);
    return tal::platform::IDOK;
}

inline std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += "  " + line + "\n";
    return out;
}

// Every file the client could not load while `capture` listened: the
// resource manager reports each as three chat lines (the notice, the name
// as asked, the path), once per path.
inline std::vector<std::string> FailedLoads(const tal::test::NoticeCapture& capture) {
    std::vector<std::string> failed;
    for (size_t i = 0; i + 2 < capture.chat.size(); ++i)
        if (capture.chat[i] == "Resource File Loading fail") failed.push_back(capture.chat[i + 2]);
    return failed;
}

// Shown windows whose canvas blends by alpha (a picture with alpha was drawn
// last) and still holds the colour key: there the key is not see-through but
// solid magenta on the screen.
inline std::vector<std::string> MagentaShown(const UIWindowMgr& windows) {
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

// A window's or a shown child's canvas holding a block of pure red: what a
// fill takes where a picture or a colour is missing, or a light colour whose
// sum carried into the red channel. Red text and small marks are no block.
inline bool HasRedBlock(const CDCBitmap& canvas) {
    constexpr int kSide = 12;
    const int w = static_cast<int>(canvas.width), h = static_cast<int>(canvas.height);
    if (!canvas.pixels || w < kSide || h < kSide) return false;
    const auto red = [](uint32_t argb) {
        return (argb >> 16 & 0xFF) >= 0xE0 && (argb >> 8 & 0xFF) <= 0x30 && (argb & 0xFF) <= 0x30;
    };
    // Per column, how many red pixels end at this row; a block is kSide
    // neighbouring columns that each reach kSide.
    std::vector<int> down(static_cast<size_t>(w), 0);
    for (int y = 0; y < h; ++y) {
        int across = 0;
        for (int x = 0; x < w; ++x) {
            int& run = down[static_cast<size_t>(x)];
            run = red(canvas.pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]) ? run + 1 : 0;
            across = run >= kSide ? across + 1 : 0;
            if (across >= kSide) return true;
        }
    }
    return false;
}

inline void CollectRedBlocks(const UIWindow& window, std::vector<std::string>& found) {
    if (window.canvas && HasRedBlock(*window.canvas))
        found.push_back("window " + std::to_string(window.windowId) + " " + typeid(window).name());
    for (const UIWindow* child : window.GetChildren())
        if (child && child->shown) CollectRedBlocks(*child, found);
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
        // The screen's size and the layout of an empty settings folder, as
        // the client's start sets them up.
        UIWindowMgr::GetInstance().SetScreenSize(screen.frameWidth, screen.frameHeight);
        UIWindowMgr::GetInstance().SetDefaultLayout();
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

    // Start-up and the map entered on the program's connection, the
    // windows' first frames drawn and the start's tips closed; null when
    // the way failed (with the failure reported).
    std::unique_ptr<CGameMode> EnterForWindows() {
        StartUp();
        if (HasFatalFailure()) return nullptr;
        std::unique_ptr<CGameMode> game = EnterMapOnProgramConnection();
        if (!game || !game->IsMapEntered()) {
            ADD_FAILURE() << "the map was not entered";
            return nullptr;
        }
        WindowFrames(*game, 5);
        CloseStartupTips();
        return game;
    }

    // A chat word of the practice server, as the chat line sends it.
    static void Say(CGameMode& game, const char* word) {
        static_cast<CMode&>(game).SendMsg(6, reinterpret_cast<intptr_t>(word), 0, 0, 0);
    }

    // A left click at a screen point: press and release, each with the
    // mode's input pass and the windows' frame.
    static void MouseClick(CGameMode& game, int x, int y) {
        using namespace tal::platform;
        for (uint32_t message : {WM_LBUTTONDOWN, WM_LBUTTONUP}) {
            GetMouse().OnMessage(nullptr, WM_MOUSEMOVE, 0, PointLParam(x, y));
            GetMouse().OnMessage(nullptr, message, 0, PointLParam(x, y));
            GetMouse().Update();
            game.ProcessInput();
            UIWindowMgr::GetInstance().ProcessWindows();
        }
    }

    // The warp word, and the next map entered on the program's connection as
    // the running client enters it; null when the way failed.
    std::unique_ptr<CGameMode> ChangeMap(std::unique_ptr<CGameMode> game) {
        Say(*game, "!warp");
        if (!RunUntil(*game, [&] { return game->m_isRunning == 0; })) return nullptr;
        game->Exit();
        SetGameMode(nullptr);
        GetModeMgr().SetCurMode(nullptr, 0);
        game.reset();
        auto next = std::make_unique<CGameMode>(CTalConnection::GetInstance());
        GetModeMgr().SetCurMode(next.get(), 1);
        SetGameMode(next.get());
        next->Init(tal::GetLoginSession().mapName.c_str());
        if (!RunUntil(*next, [&] { return next->IsMapEntered(); })) return nullptr;
        return next;
    }

    tal::test::HeadlessDisplay screen;
    tal::test::ProgramStartUp startUp;
    std::vector<std::string> notices;
};

}  // namespace sample_files_test
