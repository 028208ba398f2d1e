// The window base: serials, the child tree, hit tests, invalidation, the
// fade by elapsed time and the shared messages.
#include "UITestSupport.h"

#include <memory>

namespace {

// Builds small window trees by hand and checks what the base class does with them, using
// subclasses that change a single answer or keep a log of messages. Most roots live on the stack,
// while children are made with new and handed over by AddChild, after which the test does not
// delete them itself. Time comes from the fixture's clock, which moves only when a test advances
// it, so fade values are exact.
class FocusableWindow : public UIWindow {
public:
    bool CanGetFocus() override { return true; }
};

class Untestable : public UIWindow {
public:
    bool IsHitTestable() override { return false; }
};

class MessageLog : public UIWindow {
public:
    // The message is logged before the base handles it, so the log holds what arrived here,
    // whatever the base then does with it.
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override {
        received.push_back({sender, msg});
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    }
    std::vector<std::pair<UIWindow*, int>> received;
};

using UIWindowTest = UITest;

TEST_F(UIWindowTest, SerialsRiseAndNeverRepeatAndHandlesSeeOnlyTheirOwnWindow) {
    auto* first = new UIWindow;
    auto* second = new UIWindow;
    // Holds only while no other window is made between the two, because each construction takes
    // the next serial.
    EXPECT_EQ(second->serial, first->serial + 1);
    EXPECT_EQ(first->windowId, UIWindow::kNoId);
    EXPECT_EQ(first->drawLayer, 4);
    const UIWindowHandle handle(first);
    EXPECT_EQ(handle.Get(), first);
    delete first;
    EXPECT_EQ(handle.Get(), nullptr);
    auto* third = new UIWindow;  // may reuse the freed address
    EXPECT_EQ(handle.Get(), nullptr) << "a later window at the same address is not the old one";
    EXPECT_GT(third->serial, second->serial);
    // These windows were never given to a parent, so the test has to delete them itself.
    delete second;
    delete third;
}

TEST_F(UIWindowTest, HitTestEdgesAndChildOrder) {
    UIWindow root;
    root.Create(100, 50);
    root.UIWindow::Move(10, 20);
    auto* a = new UIWindow;
    a->Create(40, 20);
    a->UIWindow::Move(5, 5);
    auto* b = new UIWindow;  // overlaps a, added later: on top
    b->Create(40, 20);
    b->UIWindow::Move(20, 5);
    // On the screen the root covers x 10 to 109 and y 20 to 69, a covers x 15 to 54 and b covers x
    // 30 to 69, both with y 25 to 44. The cases below probe these edges.
    root.AddChild(a);
    root.AddChild(b);
    struct Case {
        int x, y;
        UIWindow* expected;
    } cases[] = {
        {10, 20, &root},     // top-left corner hits
        {109, 69, &root},    // last pixel inside
        {110, 20, nullptr},  // right edge is outside
        {10, 70, nullptr},   // bottom edge is outside
        {9, 20, nullptr},
        {15, 25, a},         // a alone
        {30, 25, b},         // a and b: the later child wins
        {69, 44, b},         // b's last pixel
        {70, 44, &root},     // just right of b
    };
    for (const Case& c : cases) EXPECT_EQ(root.HitTest(c.x, c.y), c.expected) << c.x << "," << c.y;
    b->SetShow(0);
    EXPECT_EQ(root.HitTest(30, 25), a) << "a hidden child and its subtree are never hit";
    auto* blind = new Untestable;
    blind->Create(100, 50);
    // Added last and as large as the root, this window would win at every point if it could be
    // hit; instead the search goes on to the children below it.
    root.AddChild(blind);
    EXPECT_EQ(root.HitTest(15, 25), a) << "a window that is not hit-testable hides its subtree";
}

TEST_F(UIWindowTest, InvalidationReachesAComposingParentOnly) {
    // The constructor argument decides whether a child's invalidation also marks the parent: 1 for
    // a parent that composes its children, 0 for one that does not.
    UIWindow composed(1), plain(0);
    auto* inComposed = new UIWindow;
    auto* inPlain = new UIWindow;
    composed.AddChild(inComposed);
    plain.AddChild(inPlain);
    // Cleared after the tree is built, so that marks left from construction or AddChild cannot
    // pass for the effect of Invalidate.
    composed.dirty = plain.dirty = inComposed->dirty = inPlain->dirty = 0;
    inComposed->Invalidate();
    inPlain->Invalidate();
    EXPECT_EQ(composed.dirty, 1);
    EXPECT_EQ(plain.dirty, 0);
    EXPECT_EQ(inPlain->dirty, 1);

    auto* hidden = new UIWindow;
    plain.AddChild(hidden);
    plain.dirty = inPlain->dirty = hidden->dirty = 0;
    hidden->SetShow(0);
    plain.InvalidateTree();
    EXPECT_EQ(plain.dirty + inPlain->dirty, 2);
    EXPECT_EQ(hidden->dirty, 0) << "InvalidateTree skips hidden subtrees";
    plain.ResetStateTree();
    EXPECT_EQ(hidden->dirty, 1) << "ResetStateTree reaches every child";
}

TEST_F(UIWindowTest, FadeMovesByElapsedTimeNotByHowOftenItIsAsked) {
    UIWindow w;
    w.StartFade(128);  // from 255
    // 160 ms at 16 ms a unit are 10 units, so the alpha falls from 255 to 245. It sits in the top
    // byte of the colour, above white.
    clock.Advance(160);
    w.StepFade(clock.Now());
    EXPECT_EQ(w.GetColor(), 245u << 24 | 0xFFFFFF);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(w.GetColor() >> 24, 245u) << "asking again changes nothing";
    clock.Advance(16);
    w.StepFade(clock.Now());
    EXPECT_EQ(w.GetColor() >> 24, 244u) << "one unit per 16 ms since the fade began";
    w.StepFade(clock.Now());
    EXPECT_EQ(w.GetColor() >> 24, 244u) << "stepping twice in one frame adds nothing";
    // 10000 ms would be 625 units, far more than the way to 128, so this checks that the fade
    // stops at its target and does not run past it.
    clock.Advance(10000);
    w.StepFade(clock.Now());
    EXPECT_EQ(w.curAlpha, 128u) << "ends at the target";
    w.StartFade(255);
    // The way back up is 127 units and the clock gives 200, so the rising fade must stop at 255 as
    // well.
    clock.Advance(16 * 200);
    w.StepFade(clock.Now());
    EXPECT_EQ(w.curAlpha, 255u);
}

TEST_F(UIWindowTest, DefaultAndCancelGoToTheParentOtherMessagesStop) {
    MessageLog parent;
    auto* child = new UIWindow;
    parent.AddChild(child);
    EXPECT_EQ(child->SendMsg(nullptr, 0), 0);
    EXPECT_EQ(child->SendMsg(nullptr, 1), 0);
    EXPECT_EQ(child->SendMsg(nullptr, 6, 5), 0);
    ASSERT_EQ(parent.received.size(), 2u);
    // The parent sees the child as the sender, although the child itself was sent the message with
    // a null sender.
    EXPECT_EQ(parent.received[0], std::make_pair(child, 0));
    EXPECT_EQ(parent.received[1], std::make_pair(child, 1));
    UIWindow top;
    EXPECT_EQ(top.SendMsg(nullptr, 0), 0) << "no parent: nothing happens";
}

TEST_F(UIWindowTest, FocusableSiblingsWithoutWrapAround) {
    UIWindow parent;
    auto* plain = new UIWindow;
    auto* first = new FocusableWindow;
    auto* middle = new UIWindow;
    auto* last = new FocusableWindow;
    for (UIWindow* w : std::initializer_list<UIWindow*>{plain, first, middle, last}) parent.AddChild(w);
    // The search steps over middle, which takes no focus, and ends at last.
    EXPECT_EQ(parent.NextFocusable(first), last);
    EXPECT_EQ(parent.NextFocusable(last), nullptr);
    EXPECT_EQ(parent.PreviousFocusable(last), first);
    EXPECT_EQ(parent.PreviousFocusable(first), nullptr);
    EXPECT_EQ(parent.NextFocusable(middle), nullptr) << "a control that takes no focus is never found";
}

TEST_F(UIWindowTest, TreeQueriesAndScreenPositions) {
    UIWindow root;
    root.UIWindow::Move(100, 50);
    auto* mid = new UIWindow;
    mid->UIWindow::Move(10, 5);
    auto* leaf = new UIWindow;
    leaf->UIWindow::Move(1, 2);
    root.AddChild(mid);
    mid->AddChild(leaf);
    auto* front = new UIWindow;
    // The result is the number of children after the insertion, not the index of the new one,
    // which would be 0.
    EXPECT_EQ(root.AddChildAtFront(front), 2);
    EXPECT_EQ(root.children.front(), front);
    int x = 3, y = 4;
    // The point is changed in place by adding each window's offset up to the root: 3 + 1 + 10 +
    // 100 = 114 and 4 + 2 + 5 + 50 = 61.
    leaf->ToScreen(x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(114, 61));
    EXPECT_EQ(leaf->GetRoot(), &root);
    EXPECT_TRUE(leaf->IsDescendantOf(&root));
    EXPECT_FALSE(root.IsDescendantOf(&root));
    EXPECT_TRUE(root.Contains(leaf));
    EXPECT_EQ(root.FindChildBySerial(mid->serial), mid);
    EXPECT_EQ(root.FindChildBySerial(leaf->serial), nullptr) << "direct children only";
}

TEST_F(UIWindowTest, RemoveChildWithDeleteNeverLeavesAQueuedEntryBehind) {
    UIWindow parent;
    auto* child = new UIWindow;
    parent.AddChild(child);
    // Taken before the removal, because the plain pointer cannot tell afterwards whether the
    // window still exists.
    const UIWindowHandle handle(child);
    parent.RemoveChild(child, 1);
    EXPECT_TRUE(parent.children.empty());
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_FALSE(mgr().IsRemovalQueued(child)) << "the deleted child's queue entry goes with it";
    // A window that is not a child is still deleted (and unlinked from its own parent).
    UIWindow other;
    auto* stranger = new UIWindow;
    other.AddChild(stranger);
    // Here the parent asked is not the real one. The stranger must also leave other's child list,
    // or that list would keep a pointer to a deleted window.
    parent.RemoveChild(stranger, 1);
    EXPECT_TRUE(other.children.empty());
}

}  // namespace
