// The copy of a child list.
#include "UITestSupport.h"

namespace {

class UISmallWindowOpsTest : public UITest {};

TEST_F(UISmallWindowOpsTest, ChildListCopy) {
    UIFrameWnd parent;
    parent.Create(50, 50);
    auto* a = new UIFrameWnd;
    auto* b = new UIFrameWnd;
    parent.AddChild(a);
    parent.AddChild(b);
    // Held by value, not by reference: the removal below shortens the parent's list to one entry
    // while this one must keep both. Only its size is checked afterwards.
    std::list<UIWindow*> copy = parent.GetChildren();
    EXPECT_EQ(copy, (std::list<UIWindow*>{a, b}));
    parent.RemoveChild(a, 1);
    EXPECT_EQ(copy.size(), 2u) << "a copy, not the list itself";
    EXPECT_EQ(parent.GetChildren(), (std::list<UIWindow*>{b}));
}

}  // namespace
