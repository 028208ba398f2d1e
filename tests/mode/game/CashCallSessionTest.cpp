// The cash-shop icon end to end: the map set-up shows it, and its click asks
// the practice server, which keeps no shop, without losing the player.
#include "GameModeSessionFixture.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UInCash_CallWnd.h"

#include <gtest/gtest.h>

namespace cash_call_session_test {

using tal::test::GameModeSession;

class CashCallSession : public GameModeSession {
protected:
    void SetUp() override {
        GameModeSession::SetUp();
        UIWindowMgr::ResetInstance();
        RegisterCommonWindows();
    }
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        GameModeSession::TearDown();
    }
};

TEST_F(CashCallSession, TheIconsRequestLeavesThePlayerOnTheMap) {
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    auto* icon = dynamic_cast<UInCash_CallWnd*>(UIWindowMgr::GetInstance().GetWindow(UInCash_CallWnd::kWindowId));
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->shown);
    ASSERT_EQ(f.server.PlayersOnMap(), 1u);
    // What the icon's click asks of the game mode (the mode is no current mode here).
    static_cast<CMode&>(*game).SendMsg(UInCash_CallWnd::kModeMsgOpenShop, 0, 0, 0, 0);
    for (int i = 0; i < 30; ++i) Frame(*game);
    EXPECT_EQ(f.server.PlayersOnMap(), 1u) << "the request is one the server takes";
}

}  // namespace cash_call_session_test
