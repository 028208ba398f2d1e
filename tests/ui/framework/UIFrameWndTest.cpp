// The frame window through the manager's input pass: drags with the fade,
// snapping on every placement, activation, and the default and cancel controls.
#include "UITestSupport.h"
#include "script/ItemInfo.h"

namespace {

using namespace tal::platform;

// Drives windows through whole mouse frames, with a clock that moves only when a test advances it,
// so that the fades can be checked exactly.
class UIFrameWndTest : public UITest {
protected:
    // Steps the fade as the draw pass does once a frame.
    uint32_t AlphaAfter(UIWindow* w, uint32_t ms) {
        // The clock has to move before the step, since StepFade works from the time it is given.
        // The alpha is the top byte of the window's colour.
        clock.Advance(ms);
        w->StepFade(clock.Now());
        return w->GetColor() >> 24;
    }
};

TEST_F(UIFrameWndTest, DragFadesToHalfAndBackAndMovesByThePointer) {
    auto* w = Listed<RecordingWnd>(100, 100, 200, 100);
    w->windowId = 8;
    MouseFrame(150, 120);
    MouseFrame(150, 120, {WM_LBUTTONDOWN});
    EXPECT_EQ(mgr().GetCapture(), w);
    // The press only sets the target; the visible alpha follows as the fade is stepped.
    EXPECT_EQ(w->targetAlpha, 128u);
    EXPECT_EQ(mgr().GetLastActiveId(), 8);
    MouseFrame(190, 150);
    // The pointer went 40 right and 30 down from the press, and the window moves by the same
    // amount from (100, 100).
    EXPECT_EQ(std::make_pair(w->x, w->y), std::make_pair(140, 130));
    EXPECT_LT(AlphaAfter(w, 16 * 200), 255u);
    EXPECT_EQ(w->curAlpha, 128u);
    MouseFrame(190, 150, {WM_LBUTTONUP});
    EXPECT_EQ(mgr().GetCapture(), nullptr);
    // The release resets the last clicked id, so that the next press on the same window activates
    // it again.
    EXPECT_EQ(mgr().m_lastClickedId, -1);
    EXPECT_EQ(AlphaAfter(w, 16 * 200), 255u);
    EXPECT_EQ(std::make_pair(w->x, w->y), std::make_pair(140, 130)) << "the release position is not used";
}

TEST_F(UIFrameWndTest, PressAndReleaseWithoutMovingLeavesThePlace) {
    auto* w = Listed<RecordingWnd>(100, 100, 200, 100);
    w->windowId = 10;
    MouseFrame(150, 120, {WM_LBUTTONDOWN});
    MouseFrame(150, 120, {WM_LBUTTONUP});
    EXPECT_EQ(std::make_pair(w->x, w->y), std::make_pair(100, 100));
    EXPECT_EQ(AlphaAfter(w, 5000), 255u);
    EXPECT_EQ(mgr().GetLastActiveId(), 10);
}

TEST_F(UIFrameWndTest, ActivationOnlyWhenTheLastClickedIdChanges) {
    auto* w = Listed<RecordingWnd>(100, 100, 200, 100);
    w->windowId = 10;
    // Called directly rather than through MouseFrame, to reach two presses without a release
    // between them. The first press records id 10 as last clicked.
    w->OnLBtnDown(5, 5);
    // Makes 11 active without changing the last clicked id, so the press that follows still sees
    // its own id there.
    mgr().ActivateId(11);
    w->OnLBtnDown(5, 5);
    EXPECT_EQ(mgr().GetLastActiveId(), 11) << "the second press did not activate again";
    w->OnLBtnUp(5, 5);
    w->OnLBtnDown(5, 5);
    EXPECT_EQ(mgr().GetLastActiveId(), 10) << "after a release the next press activates";
}

TEST_F(UIFrameWndTest, MovingOverAWindowWithoutCaptureMovesNothing) {
    auto* w = Listed<RecordingWnd>(100, 100, 200, 100);
    MouseFrame(150, 120);
    MouseFrame(180, 140);
    EXPECT_EQ(std::make_pair(w->x, w->y), std::make_pair(100, 100));
}

TEST_F(UIFrameWndTest, EveryPlacementSnapsWithinTenPixels) {
    UIFrameWnd* w = Listed(0, 0, 200, 100);
    struct Case {
        int x, y, expectX, expectY;
    } cases[] = {
        {594, 300, 600, 300},  // 6 px from the right edge
        {588, 488, 588, 488},  // 12 px from the right and bottom
        {4, 495, 0, 500},      // left and bottom
        {-9, -10, 0, 0},       // outside by up to 10
        {-11, 40, -11, 40},
    };
    // The window is 200 x 100 and rests at (600, 500) in the lower right, so the limits are 800
    // and 600. At x = 594 its right edge is 6 short and snaps, while at x = 588 it is 12 short and
    // stays. At -11 it is one pixel too far out.
    for (const Case& c : cases) {
        w->Move(c.x, c.y);
        EXPECT_EQ(std::make_pair(w->x, w->y), std::make_pair(c.expectX, c.expectY)) << c.x << "," << c.y;
    }
    // Dragged near the edge it lands on it too.
    w->Move(300, 300);
    MouseFrame(310, 310, {WM_LBUTTONDOWN});
    MouseFrame(603, 315);
    // The pointer moves by (293, 5), which would put the window at (593, 305). Its right edge
    // would then be 7 short of 800, so x snaps to 600.
    EXPECT_EQ(std::make_pair(w->x, w->y), std::make_pair(600, 305));
    MouseFrame(603, 315, {WM_LBUTTONUP});
}

TEST_F(UIFrameWndTest, PlacedWindowsSnapToEachOthersEdges) {
    UIFrameWnd* a = Listed(100, 100, 200, 100);
    a->Move(100, 100);  // recorded for the others
    UIFrameWnd* b = Listed(0, 0, 120, 80);
    b->Move(305, 108);
    // The right edge of a is at 300 and its top at 100. b is placed 5 and 8 pixels away from them,
    // so both axes snap.
    EXPECT_EQ(std::make_pair(b->x, b->y), std::make_pair(300, 100)) << "beside a, tops aligned";
    b->Move(150, 207);
    // Only y is near an edge, 7 below a's bottom at 200. On x, b's sides at 150 and 270 are far
    // from a's at 100 and 300, so x is kept.
    EXPECT_EQ(std::make_pair(b->x, b->y), std::make_pair(150, 200)) << "below a";
}

TEST_F(UIFrameWndTest, DefaultAndCancelPressTheirControls) {
    auto* w = Listed<RecordingWnd>(0, 0, 100, 100);
    w->defaultControlId = 172;
    w->cancelControlId = 173;
    w->SendMsg(nullptr, 0);
    w->SendMsg(nullptr, 1);
    w->defaultControlId = 0;
    EXPECT_EQ(w->SendMsg(nullptr, 0), 0);
    // Messages 0 and 1 each make the window send itself message 6 with the control's id. The last
    // message 0 stands alone because the default id was set to 0 by then.
    const std::vector<std::pair<int, intptr_t>> expected = {{0, 0}, {6, 172}, {1, 0}, {6, 173}, {0, 0}};
    EXPECT_EQ(w->messages, expected) << "id 0 presses nothing";
    EXPECT_EQ(w->GetWindowKind(), 1);
    EXPECT_TRUE(w->RaiseOnClick());
}

TEST_F(UIFrameWndTest, AnItemLinkWithoutAnItemOpensNothing) {
    auto* w = Listed<RecordingWnd>(0, 0, 100, 100);
    // The item travels as an address in the fifth argument, so 0 there means no item and window 12
    // must not open.
    w->SendMsg(nullptr, 98, 0, 0, 0, 0);
    EXPECT_EQ(mgr().GetWindow(12), nullptr);
    ItemInfo item;
    w->SendMsg(nullptr, 98, 0, 0, reinterpret_cast<intptr_t>(&item), 1);
    EXPECT_NE(mgr().GetWindow(12), nullptr) << "the item information window";
    EXPECT_EQ(mgr().GetWindow(234), nullptr) << "d = 1: no comparison";
}

}  // namespace
