// On the practice map, as a player does it: Esc opens the menu, its graphics
// button opens the options window, and a box there switches the game mode's
// own toggle at once; the camera box widens the outdoor camera.
#include "GameModeSessionFixture.h"
#include "app/ShellHosts.h"
#include "gamestate/CGameState.h"
#include "gamestate/ViewLimits.h"
#include "mode/game/CGameMode.h"
#include "mode/game/GameModeServices.h"
#include "platform/WindowMessages.h"
#include "support/RecordingGameMode.h"
#include "ui/controls/ControlKit.h"
#include "ui/controls/UICheckBox.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/ProgressWindows.h"
#include "ui/windows/progress_events_options/options/UIGraphicSettingWnd.h"
#include "ui/windows/shortcut/ShortcutWindows.h"
#include "ui/windows/shortcut/UIEscOptionWnd.h"

#include <gtest/gtest.h>

namespace graphic_settings_session_test {

// Drives the real option windows over a live practice session and checks that a box press reaches
// the game mode's own state. The fixture adds the services, shell hosts, control kit and window
// registrations to the base session, and the test then enters the map and works the windows inside
// RunInGameMode, whose handler passes their messages on to the mode. The window manager, view
// distance and zoom option are global, so teardown puts them back before the base session ends.
class GraphicSettingsSession : public tal::test::GameModeSession {
protected:
    void SetUp() override {
        GameModeSession::SetUp();
        tal::InstallGameModeServices();
        tal::InstallShellHosts();
        tal::ui::InstallControlKit();
        UIWindowMgr::ResetInstance();
        RegisterShortcutWindows();
        RegisterProgressWindows();
        // The command words, as the game state's start-up builds them.
        GetGameState().BuildChatCommandTable();
    }
    // Windows are dropped while the control kit and hosts are still installed, and the installs
    // are then undone in reverse order. The camera box leaves 480 and 1 behind, hence the resets
    // to 400 and 0.
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        g_outdoorViewMaxDistance = 400.0f;
        GetGameState().m_options.zoomOut = 0;
        tal::ui::UninstallControlKit();
        tal::UninstallShellHosts();
        tal::UninstallGameModeServices();
        GameModeSession::TearDown();
    }
};

TEST_F(GraphicSettingsSession, TheEscapeMenuOpensTheOptionsAndABoxSwitchesTheGameModesToggle) {
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    // The second member points at the toggle itself, so later reads through it see what the box
    // changed.
    int32_t* fog = CGameMode::GetCmdOnOff("/fog").second;
    ASSERT_NE(fog, nullptr);
    *fog = 1;

    // A failed ASSERT inside the first lambda leaves only that lambda, so the lines after this
    // call still run.
    tal::test::RunInGameMode(
        [&] {
            UIWindowMgr& windows = UIWindowMgr::GetInstance();
            windows.HandleKey(tal::platform::VK_ESCAPE, 1);
            UIWindow* menu = windows.GetWindow(UIEscOptionWnd::kWindowId);
            ASSERT_NE(menu, nullptr) << "Esc opens the menu";
            menu->SendMsg(nullptr, 6, UIEscOptionWnd::kGraphicSettingsId);
            auto* options = dynamic_cast<UIGraphicSettingWnd*>(windows.GetWindow(UIGraphicSettingWnd::kWindowId));
            ASSERT_NE(options, nullptr) << "its graphics button opens the options";
            // The box reads 1 because the toggle was set before the window opened; the press below
            // takes it to 0.
            UICheckBox* fogBox = options->switches[3];
            EXPECT_EQ(fogBox->state, 1) << "the box shows the toggle";
            fogBox->OnLBtnDown(2, 2);
            EXPECT_EQ(*fog, 0) << "the game mode's toggle follows the box";
            options->switches[12]->OnLBtnDown(2, 2);
            EXPECT_EQ(g_outdoorViewMaxDistance, 480.0f);
            EXPECT_EQ(GetGameState().m_options.zoomOut, 1);
            // Several frames pass to show that running the game does not switch the toggle back.
            for (int i = 0; i < 5; ++i) Frame(*game);
            EXPECT_EQ(*fog, 0);
            options->SendMsg(nullptr, 6, UIFrameWnd::kCloseId);
        },
        [&](int msg, intptr_t a, intptr_t b) { return static_cast<CMode&>(*game).SendMsg(msg, a, b, 0, 0); },
        game.get());
    EXPECT_EQ(UIWindowMgr::GetInstance().GetWindow(UIGraphicSettingWnd::kWindowId), nullptr) << "closed";
    game->Exit();
}

}  // namespace graphic_settings_session_test
