/*
 * Checks how a resize grip turns a drag into a requested window size, and how an image menu maps
 * points to items and keeps flags for them. The grip sends the wanted size to its parent as a
 * message and holds the mouse capture from press to release. The menu is set up through messages
 * too, then asked directly with mouse positions. The window manager is one shared instance, so the
 * tests that use it reset it at both ends.
 */
#include "ui/controls/UIResizer.h"

#include "ControlTestSupport.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

namespace {

using tal::test::MsgRecorder;

TEST(UIResizer, SizeFollowsTheKindOfGrip) {
    // Rows start from 200 x 100. Left and top grips subtract the movement, so kind 4 with (30, 10)
    // gives 170 x 90; right and bottom grips add it. Kinds outside 0..7 leave the size as it was.
    const struct {
        int kind, dx, dy, w, h;
    } cases[] = {
        {0, 30, 0, 170, 100},  {1, 30, 0, 230, 100},  {2, 0, 10, 200, 90},   {3, 0, 10, 200, 110},
        {4, 30, 10, 170, 90},  {5, 30, -10, 230, 110}, {6, -30, 10, 230, 110}, {7, 30, -10, 230, 90},
        {8, 30, 10, 200, 100}, {-1, 30, 10, 200, 100},
    };
    for (const auto& c : cases) {
        int w = 0, h = 0;
        UIResizer::SizeFor(c.kind, 200, 100, c.dx, c.dy, w, h);
        EXPECT_EQ(w, c.w) << "kind " << c.kind;
        EXPECT_EQ(h, c.h) << "kind " << c.kind;
    }
}

TEST(UIResizer, DragAsksTheWindowAndKeepsTheCaptureOutside) {
    UIWindowMgr::ResetInstance();
    MsgRecorder window;
    window.Create(200, 100);
    window.UIWindow::Move(50, 40);
    auto* grip = new UIResizer;
    grip->Create(12, 12);
    grip->UIWindow::Move(188, 88);
    grip->SetKind(UIResizer::kBottomRight);
    window.AddChild(grip);

    grip->OnMouseMove(5, 5);  // no capture yet: asks nothing
    EXPECT_TRUE(window.sent.empty());
    grip->OnLBtnDown(5, 5);
    EXPECT_EQ(UIWindowMgr::GetInstance().GetCapture(), grip);
    grip->OnMouseMove(35, -5);  // 30 right, 10 up, far outside the grip
    ASSERT_EQ(window.sent.size(), 1u);
    EXPECT_EQ(window.sent[0].msg, UIResizer::kMsgResize);
    EXPECT_EQ(window.sent[0].a, 7);
    EXPECT_EQ(window.sent[0].b, 230);
    EXPECT_EQ(window.sent[0].c, 90);
    grip->OnLBtnUp(35, -5);
    EXPECT_EQ(window.adjusted, 1);
    EXPECT_EQ(UIWindowMgr::GetInstance().GetCapture(), nullptr);
    // The first release gave up the capture, so a second one must not adjust the window again.
    grip->OnLBtnUp(35, -5);
    EXPECT_EQ(window.adjusted, 1);
    UIWindowMgr::ResetInstance();
}

TEST(UIImgMenu, HitTestAndFlags) {
    UIWindowMgr::ResetInstance();
    UIImgMenu menu;
    menu.Create(103, 30);
    EXPECT_EQ(menu.HitItem(10, 10), -1);  // no items yet
    menu.SendMsg(nullptr, UIImgMenu::kMsgSetup, 1, 4, reinterpret_cast<intptr_t>("menu_emote"));
    EXPECT_EQ(menu.baseName, "menu_emote.bmp");
    const struct {
        // With four items 25 px wide, x / 25 gives the item: 24 is item 0 and 25 is item 1. The
        // edge at x = 0 and everything from 100 on belong to no item.
        int x, y, item;
    } cases[] = {{0, 5, -1}, {1, 5, 0}, {24, 5, 0}, {25, 5, 1}, {99, 5, 3}, {100, 5, -1}, {50, 0, -1}, {50, 27, -1}};
    for (const auto& c : cases) EXPECT_EQ(menu.HitItem(c.x, c.y), c.item) << c.x << "," << c.y;
    EXPECT_EQ(menu.itemWidth, 25);
    // Items in these messages count from 1, so 2 marks index 1, and 0 is as much out of range as
    // 9.
    menu.SendMsg(nullptr, UIImgMenu::kMsgDisabled, 2, 1);
    menu.SendMsg(nullptr, UIImgMenu::kMsgDisabled, 9, 1);  // past the items: ignored
    menu.SendMsg(nullptr, UIImgMenu::kMsgShifted, 0, 1);
    // The explicit length is needed because the flags are raw bytes and the first is a NUL.
    EXPECT_EQ(menu.disabled, std::string("\0\1\0\0", 4));
    EXPECT_EQ(menu.shifted, std::string(4, '\0'));
    UIWindowMgr::ResetInstance();
}

TEST(UIImgMenu, ClickReportsToTheTargetWindow) {
    UIWindowMgr::ResetInstance();
    UIImgMenu menu;
    menu.Create(13, 43);
    menu.SendMsg(nullptr, UIImgMenu::kMsgSetup, 0, 2, reinterpret_cast<intptr_t>("menu_side"));
    menu.SendMsg(nullptr, UIImgMenu::kMsgControlId, 66);
    menu.SendMsg(nullptr, UIImgMenu::kMsgDisabled, 1, 1);
    menu.OnLBtnUp(5, 25);  // target not open: nothing sent, nothing breaks
    EXPECT_EQ(menu.hotItem, 1);
    menu.OnLBtnUp(5, 5);    // disabled item
    EXPECT_EQ(menu.hotItem, 0);
    UIWindowMgr::ResetInstance();
}

}  // namespace
