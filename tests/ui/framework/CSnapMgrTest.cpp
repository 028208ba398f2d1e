// Snap groups: which windows are linked, the anchor's drag taking its group
// along, members leaving and joining when their own drag ends, and the
// stacks pushed by a member's change of height.
#include "UITestSupport.h"
#include "gamestate/CGameState.h"
#include "ui/framework/CSnapMgr.h"

namespace {

using Place = std::tuple<int, int>;
Place At(const UIWindow* w) { return {w->x, w->y}; }

class CSnapMgrTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        CSnapMgr::GetInstance().Clear();
        GetGameState().m_options.windowSnapping = 1;
    }
    void TearDown() override {
        CSnapMgr::GetInstance().Clear();
        UITest::TearDown();
    }
    static CSnapMgr& snap() { return CSnapMgr::GetInstance(); }
    // A frame window listed and placed, its snap rectangle known.
    UIFrameWnd* Frame(int x, int y, int w, int h) {
        UIFrameWnd* window = Listed(x, y, w, h);
        mgr().UpdateSnapRect(window);
        return window;
    }
    void Drag(UIWindow* w, int fromX, int fromY, int dx, int dy) {
        MouseFrame(fromX, fromY, {tal::platform::WM_LBUTTONDOWN});
        MouseFrame(fromX + dx, fromY + dy);
        MouseFrame(fromX + dx, fromY + dy, {tal::platform::WM_LBUTTONUP});
        (void)w;
    }
};

TEST_F(CSnapMgrTest, TouchingTable) {
    struct Case {
        int bx, by;
        int side;
    };
    // a is 100 x 50 at (100, 100); b is 40 x 30.
    const Case cases[] = {
        {60, 110, 0},   // on the left
        {200, 110, 2},  // on the right
        {120, 70, 1},   // on top
        {120, 150, 3},  // below
        {60, 70, 0},    // corner to corner (closed intervals)
        {59, 110, -1},  // one pixel apart
        {120, 151, -1},
        {60, 151, -1},  // the corner point just missed
    };
    UIFrameWnd a, b;
    a.Create(100, 50);
    a.UIWindow::Move(100, 100);
    b.Create(40, 30);
    for (const Case& c : cases) {
        b.UIWindow::Move(c.bx, c.by);
        EXPECT_EQ(CSnapMgr::Touching(&a, &b), c.side) << c.bx << "," << c.by;
    }
}

TEST_F(CSnapMgrTest, AnchorDragMovesItsWholeGroup) {
    UIFrameWnd* anchor = Frame(300, 100, 100, 50);
    UIFrameWnd* below = Frame(300, 150, 100, 60);      // touches the anchor
    UIFrameWnd* further = Frame(400, 170, 80, 40);     // touches only "below"
    UIFrameWnd* apart = Frame(600, 400, 80, 40);       // touches nothing
    snap().SetAnchor(anchor);
    snap().AddMember(below);
    snap().AddMember(further);
    snap().AddMember(apart);
    EXPECT_TRUE(snap().IsLinkedToAnchor(below));
    EXPECT_TRUE(snap().IsLinkedToAnchor(further));
    EXPECT_FALSE(snap().IsLinkedToAnchor(apart));
    Drag(anchor, 350, 120, -60, 30);
    EXPECT_EQ(At(anchor), Place(240, 130));
    EXPECT_EQ(At(below), Place(240, 180));
    EXPECT_EQ(At(further), Place(340, 200));
    EXPECT_EQ(At(apart), Place(600, 400));
}

TEST_F(CSnapMgrTest, AMemberDraggedAloneLeavesAndJoins) {
    UIFrameWnd* anchor = Frame(300, 100, 100, 50);
    UIFrameWnd* member = Frame(300, 150, 100, 60);
    snap().SetAnchor(anchor);
    snap().AddMember(member);
    ASSERT_TRUE(snap().IsLinkedToAnchor(member));
    Drag(member, 350, 180, 150, 150);
    EXPECT_EQ(At(anchor), Place(300, 100)) << "the anchor stays";
    EXPECT_FALSE(snap().IsLinkedToAnchor(member)) << "links worked out again on release";
    // Put back against the anchor's right edge: linked again when the drag ends.
    member->UIWindow::Move(400, 100);
    mgr().UpdateSnapRect(member);
    snap().EndDrag(member);
    EXPECT_TRUE(snap().IsLinkedToAnchor(member));
}

TEST_F(CSnapMgrTest, GrowingMemberPushesTheStackBelowOrLiftsTheOneAbove) {
    // A stack in the middle of the screen: anchor, a (grows), b below it.
    UIFrameWnd* anchor = Frame(0, 0, 200, 50);
    UIFrameWnd* a = Frame(0, 50, 200, 100);
    UIFrameWnd* b = Frame(0, 150, 200, 100);
    snap().SetAnchor(anchor);
    snap().AddMember(a);
    snap().AddMember(b);
    a->height += 20;
    snap().OnMemberResized(a, 0, 20, 3);
    EXPECT_EQ(At(b), Place(0, 170)) << "pushed down";
    EXPECT_EQ(At(a), Place(0, 50));

    // A stack resting on the bottom edge of the 600-high screen: c grows, so
    // c and the window above it move up instead.
    snap().Clear();
    UIFrameWnd* top = Frame(400, 0, 200, 50);
    UIFrameWnd* d = Frame(400, 400, 200, 100);
    UIFrameWnd* c = Frame(400, 500, 200, 100);
    snap().SetAnchor(top);
    snap().AddMember(d);
    snap().AddMember(c);
    d->height += 20;  // d rests on c, which rests on the bottom
    snap().OnMemberResized(d, 0, 20, 3);
    EXPECT_EQ(At(d), Place(400, 380)) << "lifted by 20";
    EXPECT_EQ(At(c), Place(400, 500));
}

TEST_F(CSnapMgrTest, RegisteringTwiceOrASecondAnchorChangesNothing) {
    UIFrameWnd* anchor = Frame(0, 0, 100, 50);
    UIFrameWnd* other = Frame(0, 50, 100, 50);
    snap().SetAnchor(anchor);
    snap().SetAnchor(other);
    EXPECT_TRUE(snap().IsAnchorWindow(anchor));
    snap().AddMember(other);
    snap().AddMember(other);
    snap().AddMember(anchor);
    EXPECT_EQ(snap().MemberCount(), 2u);
    // A freed window leaves the group and every link.
    mgr().RemoveWindow(other);
    mgr().DeleteRemovedWindows();
    EXPECT_EQ(snap().MemberCount(), 1u);
    EXPECT_TRUE(snap().FindObject(anchor)->Links(3).empty());
}

}  // namespace
