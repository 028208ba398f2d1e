// The menu bar against the practice server: unfolded by the game's key
// action, its bank and attendance icons send their requests without costing
// the connection, and its keyboard icon opens the shortcut guide.
#include "GameModeSessionFixture.h"
#include "SessionPacketHost.h"
#include "gamestate/GameStateHost.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIMenuIconWnd.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace menubar_session_test {

using tal::test::GameModeSession;
using tal::test::SessionPacketHost;

TEST_F(GameModeSession, TheMenuBarsRequestsKeepThePlayerOnline) {
    UIWindowMgr::ResetInstance();
    // The unfolded state is static and outlives the window, so it is set to 0 before the test, for
    // the toggle to give 1, and again at the end for the tests that follow.
    UIMenuIconWnd::expanded = 0;
    RegisterCommonWindows();
    SessionPacketHost host(f.connection);
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    // Entering the map may already have opened the bar; that one is used then, and a new one is
    // made only if there is none.
    auto* bar = dynamic_cast<UIMenuIconWnd*>(mgr.GetWindow(UIMenuIconWnd::kWindowId)
                                                 ? mgr.GetWindow(UIMenuIconWnd::kWindowId)
                                                 : mgr.MakeWindow(UIMenuIconWnd::kWindowId));
    ASSERT_NE(bar, nullptr);

    bar->SendMsg(nullptr, UIMenuIconWnd::kMsgToggle);
    EXPECT_EQ(UIMenuIconWnd::expanded, 1);
    bar->SendMsg(nullptr, 6, UIMenuIconWnd::kBank);
    bar->SendMsg(nullptr, 6, UIMenuIconWnd::kAttendance);
    // No reply is waited for, so a fixed 30 frames give the server time to handle both requests; a
    // player dropped over either would make the count below 0.
    for (int i = 0; i < 30; ++i) Frame(*game);
    EXPECT_EQ(f.server.PlayersOnMap(), 1u) << "the server takes both requests";

    bar->SendMsg(nullptr, 6, UIMenuIconWnd::kKeyboard);
    EXPECT_NE(mgr.GetWindow(303), nullptr) << "the shortcut guide";
    // The same icon closes the guide again. Opening is expected at once, closing within some
    // frames.
    bar->SendMsg(nullptr, 6, UIMenuIconWnd::kKeyboard);
    EXPECT_TRUE(RunUntil(*game, [&] { return mgr.GetWindow(303) == nullptr; }));

    // The game goes first, while the windows and the packet host it ran with still exist.
    game.reset();
    UIWindowMgr::ResetInstance();
    UIMenuIconWnd::expanded = 0;
}

}  // namespace menubar_session_test
