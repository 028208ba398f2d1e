#include "ui/controls/UIScrollWnd.h"

#include "3dlib/CDCBitmap.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

namespace {

uint32_t Rgb(const UIWindow& w, int x, int y) {
    const uint32_t p = w.canvas->pixels[y * w.canvas->width + x];
    return (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
}

// A content child painted in one colour, counting its paints.
class Swatch : public UIWindow {
public:
    explicit Swatch(uint32_t c) : colour(c) {}
    void OnDraw() override {
        ClearDC(colour);
        ++paints;
    }
    uint32_t colour;
    int paints = 0;
};

class UIScrollWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIWindowMgr::ResetInstance();
        frame.Create(300, 300);
        pane = new UIScrollWnd(100, 80);
        frame.AddChild(pane);
    }
    void TearDown() override {
        frame.DeleteAllChildren();
        UIWindowMgr::ResetInstance();
    }
    Swatch* Add(int cx, int cy, int w, int h, uint32_t colour) {
        auto* s = new Swatch(colour);
        s->Create(w, h);
        s->Move(cx, cy);
        pane->AddChild(s);
        return s;
    }
    UIWindow frame;
    UIScrollWnd* pane = nullptr;
};

TEST_F(UIScrollWndTest, ContentThatFitsShowsNoBars) {
    Add(0, 0, 60, 40, 0x0000FF);
    EXPECT_EQ(pane->hShown, 0);
    EXPECT_EQ(pane->vShown, 0);
    EXPECT_EQ(pane->hBar->shown, 0);
    for (int msg : {7, 8, 9, 10, 11, 12}) EXPECT_EQ(pane->SendMsg(nullptr, msg, 5), 0) << msg;
    EXPECT_EQ(pane->vPos, 0);
    pane->OnWheel(-1);
    EXPECT_EQ(pane->vPos, 0) << "no wheel without the bar";
    EXPECT_EQ(pane->children.back(), pane->vBar) << "the bars stay on top";
}

TEST_F(UIScrollWndTest, OneBarCanCallForTheOther) {
    Add(0, 0, 150, 70, 0x0000FF);  // wider, and 10 px less tall than the window
    EXPECT_EQ(pane->hShown, 1);
    EXPECT_EQ(pane->vShown, 1) << "the horizontal bar takes 13 px of height";
    EXPECT_EQ(pane->viewWidth, 87);
    EXPECT_EQ(pane->viewHeight, 67);
    EXPECT_EQ(pane->contentWidth, 150);
    EXPECT_EQ(pane->contentHeight, 70);
    EXPECT_EQ(pane->hBar->width, 87);
    EXPECT_EQ(pane->vBar->height, 67);
    EXPECT_EQ(pane->SendMsg(pane->hBar, UIScrollBar::kMsgScrollH, 1000), 63);
    EXPECT_EQ(pane->SendMsg(pane->hBar, UIScrollBar::kMsgPageRight), 0) << "already at the end";
    EXPECT_EQ(pane->SendMsg(pane->hBar, UIScrollBar::kMsgPageLeft), -1);
    EXPECT_EQ(pane->hBar->position, 62);
}

TEST_F(UIScrollWndTest, ScrolledChildrenMoveAndAreCutToTheWindow) {
    Swatch* top = Add(0, 10, 50, 15, 0x0000FF);
    Swatch* mid = Add(0, 50, 50, 20, 0x00FF00);
    Add(0, 190, 50, 10, 0xFF0000);
    EXPECT_EQ(pane->SendMsg(pane->vBar, UIScrollBar::kMsgScrollV, 30), 30);
    EXPECT_TRUE(pane->DoDraw(false));
    EXPECT_EQ(top->y, -20);
    EXPECT_EQ(mid->y, 20);
    EXPECT_EQ(top->paints, 0) << "above the window: not drawn";
    EXPECT_EQ(Rgb(*pane, 10, 20), 0x00FF00u);
    EXPECT_EQ(mid->paints, 1);
    EXPECT_FALSE(pane->DoDraw(false)) << "nothing changed";
    EXPECT_EQ(mid->paints, 1);

    pane->OnWheel(1);
    EXPECT_EQ(pane->vPos, 27) << "three pixels a notch";
    pane->OnWheel(-1);
    EXPECT_EQ(pane->vPos, 30);
}

TEST_F(UIScrollWndTest, HiddenChildrenDoNotCountAndShrinkingLimits) {
    Add(0, 0, 50, 40, 0x0000FF);
    Swatch* tall = Add(0, 0, 50, 300, 0x00FF00);
    EXPECT_EQ(pane->vShown, 1);
    pane->SendMsg(pane->vBar, UIScrollBar::kMsgScrollV, 200);
    EXPECT_EQ(pane->vPos, 200);
    tall->SetShow(0);
    pane->UpdateScrollBars();
    EXPECT_EQ(pane->vShown, 0);
    EXPECT_EQ(pane->vPos, 0);
    tall->SetShow(1);
    pane->UpdateScrollBars();
    EXPECT_EQ(pane->vShown, 1);

    pane->SendMsg(pane->vBar, UIScrollBar::kMsgScrollV, 200);
    pane->SetChildPos(tall, 0, 0);
    tall->Resize(50, 120);
    pane->UpdateScrollBars();
    EXPECT_EQ(pane->vPos, 40) << "limited to the smaller range";

    pane->RemoveChild(tall, 1);
    int cx = 0, cy = 0;
    EXPECT_EQ(pane->contentPos.size(), 1u);
    EXPECT_FALSE(pane->ContentPos(tall, cx, cy));
    EXPECT_EQ(pane->vShown, 1) << "unchanged until the next update";
    pane->UpdateScrollBars();
    EXPECT_EQ(pane->vShown, 0);
}

TEST_F(UIScrollWndTest, ClearedWindowScrollsNoMore) {
    Add(0, 0, 50, 300, 0x0000FF);
    pane->ClearContent();
    EXPECT_EQ(pane->hBar, nullptr);
    EXPECT_EQ(pane->vBar, nullptr);
    EXPECT_TRUE(pane->children.empty());
    pane->UpdateScrollBars();
    EXPECT_EQ(pane->SendMsg(nullptr, UIScrollBar::kMsgScrollV, 10), 0);
    pane->Resize(120, 90);
    pane->DoDraw(true);
}

}  // namespace
