// The window manager's data model and its per-frame passes.
#include "3dlib/CDCBitmap.h"
#include "UITestSupport.h"
#include "network/CReplayMgr.h"

#include <algorithm>

namespace {

using namespace tal::platform;

// Accepts the focus and counts how often it gets and loses it, so a test can tell a repeated
// notification from a single one.
class Focusable : public UIWindow {
public:
    bool CanGetFocus() override { return true; }
    int OnSetFocus() override { return ++focused; }
    int OnKillFocus() override { return ++lost; }
    int focused = 0;
    int lost = 0;
};

// Over such a window MouseFrame returns 2, where an ordinary window gives 1 and empty screen 0.
class Transparent : public RecordingWnd {
public:
    bool IsInputTransparent() override { return true; }
};

class OutLog : public RecordingWnd {
public:
    void OnMouseOut(int x, int y) override { Note("out", x, y); }
};

using DropLog = DropLogWnd<UIWindow>;

using UIWindowMgrTest = UITest;

// The ids come in list order from bottom to top, so the last one belongs to the topmost window.
std::vector<int> ListIds(UIWindowMgr& m) { return m.GetWindowIds(); }

TEST_F(UIWindowMgrTest, FlagTableAndUntrackedIds) {
    EXPECT_EQ(mgr().GetWindowFlag(3, 15), 1) << "flag 3 reads 1 while no replay plays";
    EXPECT_EQ(mgr().GetWindowFlag(5, 8), 1);
    EXPECT_EQ(mgr().GetWindowFlag(5, 9), 0);
    EXPECT_EQ(mgr().GetWindowFlag(5, 346), 0);
    EXPECT_EQ(mgr().GetWindowFlag(8, 1), 0);
    EXPECT_EQ(mgr().GetWindowFlag(6, 203), 1);
    EXPECT_EQ(mgr().GetWindowFlag(7, 322), 1);
    g_replayPlaying = 1;
    // Only the flag of certain windows depends on the replay: id 15 drops to 0 while id 8 keeps
    // its 1. The variable is global and is set back right after these two checks.
    EXPECT_EQ(mgr().GetWindowFlag(3, 15), 0) << "one of the 46 cleared";
    EXPECT_EQ(mgr().GetWindowFlag(3, 8), 1);
    g_replayPlaying = 0;

    mgr().ActivateId(2);
    EXPECT_TRUE(mgr().m_activeIdList.empty()) << "2 is untracked";
    mgr().ActivateId(8);
    mgr().ActivateId(10);
    // Activating an id that is already listed neither adds it again nor moves it, so the order
    // stays 8, 10.
    mgr().ActivateId(8);
    EXPECT_EQ(mgr().m_activeIdList, (std::list<int>{8, 10}));
    mgr().RemoveActiveId(10);
    EXPECT_EQ(mgr().m_activeIdList, (std::list<int>{8}));
    EXPECT_TRUE(mgr().IsUntrackedId(145)) << "145 counts only while shown";
    EXPECT_TRUE(mgr().IsUntrackedId(551));
}

TEST_F(UIWindowMgrTest, BringToTopRules) {
    UIFrameWnd* a = Listed(0, 0, 10, 10);
    UIFrameWnd* comparison = Listed(0, 0, 10, 10);
    UIFrameWnd* info = Listed(0, 0, 10, 10);
    UIFrameWnd* b = Listed(0, 0, 10, 10);
    // The ids are set by hand on plain frames, since BringToTop goes by the id. The starting order
    // from the bottom is 8, 234, 12, 10.
    a->windowId = 8;
    comparison->windowId = 234;
    info->windowId = 12;
    b->windowId = 10;
    // Raising 12 alone would give 8, 234, 10, 12. Its companion 234 is lifted out as well and set
    // just under it.
    mgr().BringToTop(info);
    EXPECT_EQ(ListIds(mgr()), (std::vector<int>{8, 10, 234, 12})) << "12 brings 234 directly below it";
    mgr().BringToTop(a);
    EXPECT_EQ(ListIds(mgr()).back(), 8);
    ASSERT_NE(mgr().MakeWindow(4), nullptr);  // character creation blocks raising
    // Taken after window 4 was made, so the new window is part of the order that must not change.
    const std::vector<int> before = ListIds(mgr());
    mgr().BringToTop(b);
    EXPECT_EQ(ListIds(mgr()), before);
}

TEST_F(UIWindowMgrTest, HoverTellsEnterAndLeaveOncePerChange) {
    auto* a = Listed<RecordingWnd>(0, 0, 100, 100);
    auto* b = Listed<RecordingWnd>(200, 0, 100, 100);
    MouseFrame(50, 50);
    MouseFrame(250, 50);
    // Still inside b, so this move must not tell it "enter" a second time.
    MouseFrame(260, 50);
    EXPECT_EQ(std::count(a->calls.begin(), a->calls.end(), "enter"), 1);
    EXPECT_EQ(std::count(a->calls.begin(), a->calls.end(), "leave"), 1);
    EXPECT_EQ(std::count(b->calls.begin(), b->calls.end(), "enter"), 1);
    EXPECT_EQ(std::count(b->calls.begin(), b->calls.end(), "leave"), 0);
    MouseFrame(500, 500);
    EXPECT_EQ(std::count(b->calls.begin(), b->calls.end(), "leave"), 1);
}

TEST_F(UIWindowMgrTest, InputPassDeliversButtonsWheelAndHoverRelativeToTheWindow) {
    auto* w = Listed<RecordingWnd>(100, 50, 200, 100);
    EXPECT_EQ(MouseFrame(500, 500), 0) << "over no window";
    EXPECT_EQ(MouseFrame(110, 60), 1);
    MouseFrame(110, 60, {}, 1);
    MouseFrame(110, 60, {WM_RBUTTONDOWN});
    MouseFrame(110, 60, {WM_RBUTTONUP});
    // The pointer at 110, 60 is 10, 10 within a window placed at 100, 50. Each pass gives one move
    // or hover. A press is delivered before it, the wheel and a release after it, and one wheel
    // notch counts as 120.
    const std::vector<std::string> expected = {"move 10,10", "hover 10,10", "wheel 120", "rdown 10,10",
                                               "hover 10,10", "hover 10,10", "rup 10,10"};
    std::vector<std::string> got;
    for (const std::string& c : w->calls)
        if (c != "enter" && c != "leave") got.push_back(c);
    EXPECT_EQ(got, expected) << "a pointer that stays gets hover instead of move";
    auto* glass = Listed<Transparent>(400, 400, 50, 50);
    EXPECT_EQ(MouseFrame(410, 410), 2) << "input-transparent";
    (void)glass;
}

TEST_F(UIWindowMgrTest, DoubleClickWithAndWithoutCapture) {
    auto* w = Listed<RecordingWnd>(0, 0, 100, 100);
    MouseFrame(10, 10, {WM_LBUTTONDOWN});
    MouseFrame(10, 10, {WM_LBUTTONUP});
    w->calls.clear();
    MouseFrame(10, 10, {WM_LBUTTONDOWN});  // the second press within 500 ms: a double click
    EXPECT_EQ(w->calls, (std::vector<std::string>{"dbl 10,10", "hover 10,10"})) << "no capture: the double click only";
    MouseFrame(10, 10, {WM_LBUTTONUP});

    // With a capture window the second click also presses it.
    auto* other = Listed<RecordingWnd>(200, 0, 100, 100);
    // The pointer stays over w at 10, 10, so whatever reaches the other window does so only
    // through the capture.
    mgr().SetCapture(other);
    MouseFrame(10, 10, {WM_LBUTTONDOWN});
    MouseFrame(10, 10, {WM_LBUTTONUP});
    // Set again just before the press under test, so the outcome does not depend on what the click
    // before it did to the capture.
    mgr().SetCapture(other);
    other->calls.clear();
    MouseFrame(10, 10, {WM_LBUTTONDOWN});
    ASSERT_GE(other->calls.size(), 2u);
    // Positions are relative to the capture window even when the pointer is outside it: 10 - 200 =
    // -190. The press comes before the double click.
    EXPECT_EQ(other->calls[0], "down -190,10");
    EXPECT_EQ(other->calls[1], "dbl -190,10");
}

TEST_F(UIWindowMgrTest, ACaptureWindowGetsNoRightButtonAndPopupsStayOpen) {
    auto* w = Listed<RecordingWnd>(0, 0, 100, 100);
    UIWindow* combo = mgr().MakeWindow(26);
    ASSERT_NE(combo, nullptr);
    mgr().SetCapture(w);
    MouseFrame(500, 500, {WM_RBUTTONDOWN});
    // The left press is sent while the capture is still set. It lands away from the popup, and yet
    // the popup stays open.
    MouseFrame(500, 500, {WM_RBUTTONUP, WM_LBUTTONDOWN});
    EXPECT_EQ(std::count_if(w->calls.begin(), w->calls.end(), [](const std::string& c) { return c[0] == 'r'; }), 0);
    EXPECT_EQ(mgr().GetWindow(26), combo);
    mgr().ReleaseCapture();
    // The left button is still down from the captured press and must be released before a new
    // press can count.
    MouseFrame(500, 500, {WM_LBUTTONUP});
    clock.Advance(600);  // not a double click
    MouseFrame(500, 500, {WM_LBUTTONDOWN});
    EXPECT_EQ(mgr().GetWindow(26), nullptr) << "a press elsewhere closes the combo popup";
}

TEST_F(UIWindowMgrTest, ClosedWindowsGoAtTheNextInputPassAndTakeTheirReferences) {
    auto* w = Listed<RecordingWnd>(0, 0, 100, 100);
    auto* edit = new Focusable;
    edit->Create(20, 10);
    edit->UIWindow::Move(5, 5);
    w->AddChild(edit);
    // Focus and capture go to the child while the parent is the one closed, so clearing them has
    // to look through the closed window's descendants.
    mgr().SetFocus(edit);
    mgr().SetCapture(edit);
    const UIWindowHandle handle(w);
    mgr().RemoveWindow(w);
    // If the window were queued twice, the next input pass would free it a second time.
    mgr().RemoveWindow(w);  // twice: freed once
    EXPECT_EQ(handle.Get(), w) << "still listed until the next input pass";
    EXPECT_EQ(mgr().WindowCount(), 1u);
    MouseFrame(500, 500);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(mgr().WindowCount(), 0u);
    EXPECT_EQ(mgr().GetFocus(), nullptr) << "a descendant's focus is cleared";
    EXPECT_EQ(mgr().GetCapture(), nullptr);
}

TEST_F(UIWindowMgrTest, RestoreFocusPicksTheFirstFocusableChildInside) {
    UIFrameWnd* hidden = Listed(0, 0, 100, 100);
    UIFrameWnd* edgy = Listed(0, 0, 100, 100);
    UIFrameWnd* good = Listed(0, 0, 100, 100);
    hidden->SetShow(0);
    auto add = [](UIWindow* parent, int x, int y) {
        auto* child = new Focusable;
        child->UIWindow::Move(x, y);
        parent->AddChild(child);
        return child;
    };
    add(hidden, 5, 5);
    // The child must lie strictly inside its window: x 0 rules out this one, while 3, 4 in the
    // next window is accepted. The first child is passed over because its window is hidden.
    add(edgy, 0, 5);  // x 0 does not count
    Focusable* chosen = add(good, 3, 4);
    mgr().RestoreFocus();
    EXPECT_EQ(mgr().GetFocus(), chosen);
    EXPECT_EQ(chosen->focused, 1);
    good->SetShow(0);
    mgr().RestoreFocus();
    // The old focus is kept even though its window is now hidden; it is not cleared for want of a
    // better candidate.
    EXPECT_EQ(mgr().GetFocus(), chosen) << "nothing qualifies: the focus stays";
}

TEST_F(UIWindowMgrTest, SnapOffsetsAgainstTheScreen) {
    UIFrameWnd* w = Listed(0, 0, 100, 50);
    int dx = 0, dy = 0;
    // The right edge is at 694 + 100 = 794, 6 px short of the 800 px screen, so the offset that
    // closes the gap is 6. No horizontal edge is near, so dy is 0.
    w->UIWindow::Move(694, 300);
    mgr().ComputeSnapOffset(w, dx, dy, false);
    EXPECT_EQ(std::make_pair(dx, dy), std::make_pair(6, 0));
    w->UIWindow::Move(12, 12);
    // 12 px from the left and top is too far to snap. dx still holds 6 from the first call, so the
    // zeros show that the function resets both values when nothing is in reach.
    mgr().ComputeSnapOffset(w, dx, dy, false);
    EXPECT_EQ(std::make_pair(dx, dy), std::make_pair(0, 0));
    w->UIWindow::Move(688, 538);
    mgr().ComputeSnapOffset(w, dx, dy, false);
    EXPECT_EQ(std::make_pair(dx, dy), std::make_pair(0, 0)) << "12 px from the right and bottom";
}

TEST_F(UIWindowMgrTest, MouseOutReachesEveryWindow) {
    auto* w = Listed<OutLog>(0, 0, 100, 100);
    auto* other = Listed<OutLog>(200, 0, 100, 100);
    MouseFrame(10, 10);
    EXPECT_EQ(w->calls.back(), "out 10,10");
    // The second window is told although the pointer is not over it. A relative position would
    // have been -190, 10.
    EXPECT_EQ(other->calls.back(), "out 10,10") << "every window, with the absolute position";
}

TEST_F(UIWindowMgrTest, DrawPassQueuesShownWindowsInOrderAndUploadsOnlyWhatChanged) {
    auto* a = Listed<RecordingWnd>(0, 0, 100, 40);
    auto* b = Listed<RecordingWnd>(50, 20, 100, 40);
    auto* hidden = Listed<RecordingWnd>(0, 0, 10, 10);
    hidden->SetShow(0);
    mgr().Draw();
    EXPECT_EQ(a->draws + b->draws, 2);
    EXPECT_EQ(hidden->draws, 0);
    const auto& list = renderer->KeyedList(5);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].rp->vertices[0].x, 0.0f) << "bottom first";
    EXPECT_EQ(list[1].rp->vertices[0].x, 50.0f);
    // Without this the second Draw would add to the first one's entries and the list would hold
    // four instead of two.
    renderer->ClearRenderLists();
    auto uploads = [&] {
        int n = 0;
        for (UIWindow* w : {static_cast<UIWindow*>(a), static_cast<UIWindow*>(b)})
            for (CTexture* t : w->canvas->textures) n += Surface(*t).unlocks;
        return n;
    };
    const int before = uploads();
    mgr().Draw();
    EXPECT_EQ(a->draws + b->draws, 2) << "nothing dirty, nothing painted";
    EXPECT_EQ(uploads(), before) << "and nothing uploaded";
    // Both windows are queued again in each pass from the textures they already have. Being clean
    // saves the painting and the upload, not the drawing.
    EXPECT_EQ(renderer->KeyedList(5).size(), 2u);
}

TEST_F(UIWindowMgrTest, ADropGoesToTheDeepestWindowUnderThePointAtItsOwnPoint) {
    auto* root = Listed<UIFrameWnd>(100, 50, 300, 200);
    auto* panel = new DropLog;
    panel->Create(120, 80);
    panel->Move(10, 20);
    root->AddChild(panel);
    auto* slot = new DropLog;
    slot->Create(32, 32);
    slot->Move(5, 6);
    panel->AddChild(slot);
    auto* hidden = new DropLog;
    hidden->Create(40, 40);
    hidden->Move(60, 6);
    hidden->SetShow(0);
    panel->AddChild(hidden);

    UIDragRecord drag;
    drag.sourceKind = UIDragRecord::kInventory;
    drag.itemIndex = 8;
    // The panel's corner is at 110, 70 on the screen and the slot's at 115, 76, so the point 118,
    // 80 is 3, 4 in the slot. The point 150, 120 misses the slot and is 40, 50 in the panel. The
    // point 172, 78 lies on the hidden child, which is passed over, so the panel gets it at 62, 8.
    struct Case {
        int x, y;
        DropLog* target;
        int localX, localY;
    } cases[] = {
        {100 + 10 + 5 + 3, 50 + 20 + 6 + 4, slot, 3, 4},
        {100 + 10 + 40, 50 + 20 + 50, panel, 40, 50},
        {100 + 10 + 60 + 2, 50 + 20 + 6 + 2, panel, 62, 8},  // under a hidden child
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // The panel is the target of two cases, so the count is compared with the one before each
        // drop.
        const size_t before = c.target->drops.size();
        EXPECT_TRUE(mgr().DropOnWindow(c.x, c.y, &drag));
        ASSERT_EQ(c.target->drops.size(), before + 1);
        EXPECT_EQ(c.target->drops.back().x, c.localX);
        EXPECT_EQ(c.target->drops.back().y, c.localY);
        EXPECT_EQ(c.target->drops.back().record, &drag);
        // The manager writes the receiving window into the record, where the source of the drag
        // can find it.
        EXPECT_EQ(drag.dropTarget, c.target);
    }
    EXPECT_TRUE(hidden->drops.empty());

    // Nothing under the point: no window is told and the record stays.
    drag.dropTarget = nullptr;
    // The root window ends at 400, 250, so this point is outside it.
    EXPECT_FALSE(mgr().DropOnWindow(500, 400, &drag));
    EXPECT_EQ(drag.dropTarget, nullptr);
    EXPECT_EQ(drag.itemIndex, 8);
    // A drop without a record is still delivered, with the null passed on, so a window's drop
    // handler has to expect it.
    EXPECT_TRUE(mgr().DropOnWindow(118, 80, nullptr));
    EXPECT_EQ(slot->drops.back().record, nullptr);
}

}  // namespace
