// The panels end to end through the practice server: windows 0 and 307 stand
// from the start of play with the server's values, a level rise shows its
// notice whose click opens the status window expanded, and a raise is
// answered with the new value and the points it cost; on the second map the
// experience comes in the older 32-bit form and fills the same bars.
#include "support/SentIdRows.h"
#include "GameModeSessionFixture.h"
#include "app/CMode.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "ui/controls/UIBarGraph.h"
#include "ui/controls/UIButton.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIBasicInfoWnd.h"
#include "ui/windows/common/UIStatusWnd.h"

#include <gtest/gtest.h>

#include <memory>

namespace panel_session_test {

using tal::test::GameModeSession;

// Three tests follow status values from the practice server into the shared identity state and on
// to the panels that show them. The fixture gives each test a fresh window manager with the common
// windows registered, and afterwards drops the windows and blanks the identity, so that a wait for
// a value above zero cannot pass on what an earlier test left. Each test first waits for the entry
// values, notes them, and then checks changes against those notes rather than against fixed
// numbers.
class PanelSession : public GameModeSession {
protected:
    void SetUp() override {
        GameModeSession::SetUp();
        UIWindowMgr::ResetInstance();
        RegisterCommonWindows();
    }
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        GetGameState().m_identity = IdentityState{};
        GameModeSession::TearDown();
    }
    static UIWindowMgr& Mgr() { return UIWindowMgr::GetInstance(); }
    static const IdentityState& Id() { return GetGameState().m_identity; }
};

TEST_F(PanelSession, ALevelRiseShowsItsNoticeWhoseClickOpensTheStatusWindowExpanded) {
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    // Until both values are in, the bar's maximum has nothing meaningful to be compared with.
    ASSERT_TRUE(RunUntil(*game, [&] { return Id().statusParams[9] > 0 && Id().baseExpNext > 0; }));
    auto* basic = dynamic_cast<UIBasicInfoWnd*>(Mgr().GetWindow(0));
    ASSERT_NE(basic, nullptr) << "window 0 stands from the start of play";
    EXPECT_NE(Mgr().GetWindow(307), nullptr);
    EXPECT_EQ(basic->BaseExpBar()->Maximum(), Id().baseExpNext);
    EXPECT_EQ(Mgr().GetWindow(21), nullptr) << "the first level of the session is no rise";

    // Parameter 11 is the level. It is noted before the command, so the test holds for whatever
    // level the character starts at.
    const int level = Id().statusParams[11];
    // The mode receives the typed line as a pointer passed through an integer; a string literal
    // outlives the call, so nothing has to be kept alive for it.
    static_cast<CMode&>(*game).SendMsg(6, reinterpret_cast<intptr_t>("!levelup"), 0, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return Id().statusParams[11] == level + 1; }));
    UIWindow* notice = Mgr().GetWindow(21);
    ASSERT_NE(notice, nullptr);
    notice->SendMsg(nullptr, 6, 177);
    // One frame runs after the click, so that the opening and closing it sets off are done before
    // the windows are looked up.
    Frame(*game);
    auto* status = dynamic_cast<UIStatusWnd*>(Mgr().GetWindow(11));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->height, UIStatusWnd::kExpandedHeight);
    EXPECT_EQ(Mgr().GetWindow(21), nullptr) << "opening the status window closed the notice";
}

TEST_F(PanelSession, ARaiseIsAnsweredWithTheNewValueAndItsCost) {
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    ASSERT_TRUE(RunUntil(*game, [&] { return Id().statusParams[9] > 0 && Id().statusSent[0] > 0; }));
    // The window is made only after the points and the cost have arrived, because the place of its
    // raise buttons depends on both.
    auto* status = dynamic_cast<UIStatusWnd*>(Mgr().MakeWindow(11));
    ASSERT_NE(status, nullptr);
    // A raise button is shown or hidden by its x position, so the test compares x instead of a
    // visibility flag.
    EXPECT_EQ(status->RaiseButton(0)->x, UIStatusWnd::kRaiseShownX);
    // All three are copied before the raise. The cost above all must be read now, since
    // statusSent[0] may hold the price of the following raise once the answer is in.
    const int points = Id().statusParams[9], value = Id().statusBase[0], cost = Id().statusSent[0];
    const int agility = Id().statusBase[1];
    // What the raise button asks the current mode (the status window's own tests press it).
    static_cast<CMode&>(*game).SendMsg(UIStatusWnd::kModeRaiseMsg, 13, 1, 0, 0);
    // The flag is set within the call itself, before any frame can bring an answer; that is what
    // makes the second request come too early.
    EXPECT_EQ(game->statRaisePending, 1);
    // 13 stands for statusBase[0] and 14 for statusBase[1]. With the first raise still pending
    // this one is dropped, so statusBase[1] must come out unchanged.
    static_cast<CMode&>(*game).SendMsg(UIStatusWnd::kModeRaiseMsg, 14, 1, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return Id().statusBase[0] == value + 1 && game->statRaisePending == 0; }));
    // The points get a wait of their own, as they need not arrive together with the new value.
    // With 10 points and a cost of 2, it waits for 8.
    ASSERT_TRUE(RunUntil(*game, [&] { return Id().statusParams[9] == points - cost; }));
    EXPECT_EQ(Id().statusBase[1], agility) << "the second press waited for the first answer and was dropped";
    // The expected place follows from the values after the raise: the button stays shown only
    // while the points left cover the new cost.
    EXPECT_EQ(status->RaiseButton(0)->x, Id().statusParams[9] >= Id().statusSent[0] ? UIStatusWnd::kRaiseShownX
                                                                                    : UIStatusWnd::kRaiseHiddenX);
    tal::test::ExpectTableRowsSent(f.server, "the status window: raising parameters; \"!levelup\"");
}

TEST_F(PanelSession, TheSecondMapsOlderExperienceFormFillsTheBars) {
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    ASSERT_TRUE(RunUntil(*game, [&] { return Id().baseExpNext > 0; }));
    const int64_t need = Id().baseExpNext;
    // Blanks the client's copy, which would otherwise still equal the noted value and let the wait
    // after the gate pass before the second map had sent anything.
    GetGameState().m_identity.baseExpNext = 0;
    // The old mode is handed over and another comes back, so the window is looked up only after
    // the crossing.
    game = ThroughTheGate(std::move(game));
    ASSERT_TRUE(game);
    ASSERT_TRUE(RunUntil(*game, [&] { return Id().baseExpNext == need; })) << "restated at the entry";
    const int level = Id().statusParams[11];
    static_cast<CMode&>(*game).SendMsg(6, reinterpret_cast<intptr_t>("!levelup"), 0, 0, 0);
    // Level and experience need may change in different frames; waiting for both keeps the bar
    // from being compared with the old need.
    ASSERT_TRUE(RunUntil(*game, [&] { return Id().statusParams[11] == level + 1 && Id().baseExpNext != need; }));
    auto* basic = dynamic_cast<UIBasicInfoWnd*>(Mgr().GetWindow(0));
    ASSERT_NE(basic, nullptr);
    EXPECT_EQ(basic->BaseExpBar()->Maximum(), Id().baseExpNext);
    tal::test::ExpectTableRowsSent(f.server, "the status values on the second map: its entry, \"!levelup\" (the older form)");
}

}  // namespace panel_session_test
