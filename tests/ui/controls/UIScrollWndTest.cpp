/*
 * Tests a scrolling pane in its two ways of drawing. Children are added at content positions; the
 * pane measures their extent, decides which bars to show and shifts the children by the scroll
 * position when it draws. In the plain mode children outside the window are skipped, while in draw
 * mode 1 the whole content goes into one texture and a quad picks out the visible part. Bars
 * scroll the pane through messages that answer the signed distance moved.
 */
#include "ui/controls/UIScrollWnd.h"

#include "3dlib/CDCBitmap.h"
#include "3dlib/CTexture.h"
#include "3dlib/FakeDisplay.h"
#include "3dlib/QuadComposer.h"
#include "3dlib/renderer/RenderPrimitives.h"
#include "resource/CResMgr.h"
#include "support/CanvasPixels.h"
#include "support/ChromeFixtures.h"
#include "support/ImageWriters.h"
#include "support/TempDir.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using tal::test::GdiColor;

// A content child painted in one colour, counting its paints.
class Swatch : public UIWindow {
public:
    explicit Swatch(uint32_t c) : colour(c) {}
    void OnDraw() override {
        ClearDC(colour);
        // Lets a test tell a real repaint from a draw call that found nothing to do.
        ++paints;
    }
    uint32_t colour;
    int paints = 0;
};

Swatch* AddSwatch(UIScrollWnd& pane, int cx, int cy, int w, int h, uint32_t colour) {
    auto* s = new Swatch(colour);
    // Size and position are set before AddChild because the pane takes the child's current
    // position as its content position and updates its bars at once.
    s->Create(w, h);
    s->Move(cx, cy);
    pane.AddChild(s);
    return s;
}

class UIScrollWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIWindowMgr::ResetInstance();
        frame.Create(300, 300);
        pane = new UIScrollWnd(100, 80);
        frame.AddChild(pane);
    }
    void TearDown() override {
        // The pane goes while the window manager it lived under is still the same instance.
        frame.DeleteAllChildren();
        UIWindowMgr::ResetInstance();
    }
    Swatch* Add(int cx, int cy, int w, int h, uint32_t colour) { return AddSwatch(*pane, cx, cy, w, h, colour); }
    UIWindow frame;
    UIScrollWnd* pane = nullptr;
};

TEST_F(UIScrollWndTest, ContentThatFitsShowsNoBars) {
    Add(0, 0, 60, 40, 0x0000FF);
    EXPECT_EQ(pane->hShown, 0);
    EXPECT_EQ(pane->vShown, 0);
    EXPECT_EQ(pane->hBar->shown, 0);
    // Without a range, scroll and page messages answer 0, meaning nothing moved.
    for (int msg : {7, 8, 9, 10, 11, 12}) EXPECT_EQ(pane->SendMsg(nullptr, msg, 5), 0) << msg;
    EXPECT_EQ(pane->vPos, 0);
    pane->OnWheel(-1);
    EXPECT_EQ(pane->vPos, 0) << "no wheel without the bar";
    EXPECT_EQ(pane->children.back(), pane->vBar) << "the bars stay on top";
}

TEST_F(UIScrollWndTest, OneBarCanCallForTheOther) {
    Add(0, 0, 150, 70, 0x0000FF);  // wider, and 10 px less tall than the window
    EXPECT_EQ(pane->hShown, 1);
    // The horizontal bar leaves 80 - 13 = 67 px, less than the 70 px of content, so the vertical
    // bar appears as well and cuts the width to 100 - 13 = 87.
    EXPECT_EQ(pane->vShown, 1) << "the horizontal bar takes 13 px of height";
    EXPECT_EQ(pane->viewWidth, 87);
    EXPECT_EQ(pane->viewHeight, 67);
    EXPECT_EQ(pane->contentWidth, 150);
    EXPECT_EQ(pane->contentHeight, 70);
    EXPECT_EQ(pane->hBar->width, 87);
    EXPECT_EQ(pane->vBar->height, 67);
    // The furthest position is 150 - 87 = 63, so a request for 1000 is cut to that and the answer
    // reports what was moved. Paging left from there is a step of one pixel, to 62.
    EXPECT_EQ(pane->SendMsg(pane->hBar, UIScrollBar::kMsgScrollH, 1000), 63);
    EXPECT_EQ(pane->SendMsg(pane->hBar, UIScrollBar::kMsgPageRight), 0) << "already at the end";
    EXPECT_EQ(pane->SendMsg(pane->hBar, UIScrollBar::kMsgPageLeft), -1);
    EXPECT_EQ(pane->hBar->position, 62);
}

TEST_F(UIScrollWndTest, ScrolledChildrenMoveAndAreCutToTheWindow) {
    Swatch* top = Add(0, 10, 50, 15, 0x0000FF);
    Swatch* mid = Add(0, 50, 50, 20, 0x00FF00);
    Add(0, 190, 50, 10, 0xFF0000);
    // Content reaches down to 190 + 10 = 200 in a view of 80, so positions up to 120 are possible
    // and 30 is taken in full.
    EXPECT_EQ(pane->SendMsg(pane->vBar, UIScrollBar::kMsgScrollV, 30), 30);
    EXPECT_TRUE(pane->DoDraw(false));
    // A child's y becomes its content position less the scroll: 10 - 30 = -20. At 15 px tall it
    // ends above row 0 and is skipped, while the middle one lands at 50 - 30 = 20.
    EXPECT_EQ(top->y, -20);
    EXPECT_EQ(mid->y, 20);
    EXPECT_EQ(top->paints, 0) << "above the window: not drawn";
    EXPECT_EQ(GdiColor(*pane, 10, 20), 0x00FF00u);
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
    // 300 px of content in a view of 80 allows positions up to 220, so 200 is not cut.
    pane->SendMsg(pane->vBar, UIScrollBar::kMsgScrollV, 200);
    EXPECT_EQ(pane->vPos, 200);
    tall->SetShow(0);
    pane->UpdateScrollBars();
    EXPECT_EQ(pane->vShown, 0);
    // With the tall child hidden, the other 40 px fit, so the bar goes and the position falls back
    // to 0 with it.
    EXPECT_EQ(pane->vPos, 0);
    tall->SetShow(1);
    pane->UpdateScrollBars();
    EXPECT_EQ(pane->vShown, 1);

    pane->SendMsg(pane->vBar, UIScrollBar::kMsgScrollV, 200);
    pane->SetChildPos(tall, 0, 0);
    tall->Resize(50, 120);
    pane->UpdateScrollBars();
    // The tall child now ends at 120, which leaves 120 - 80 = 40 as the furthest position.
    EXPECT_EQ(pane->vPos, 40) << "limited to the smaller range";

    pane->RemoveChild(tall, 1);
    int cx = 0, cy = 0;
    EXPECT_EQ(pane->contentPos.size(), 1u);
    // Removing a child also drops its stored content position; the bars wait for UpdateScrollBars.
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
    // Both bar pointers are null from here on, so updating, scrolling, resizing and drawing must
    // all cope without them. The last two calls have no expectation and pass by returning.
    pane->UpdateScrollBars();
    EXPECT_EQ(pane->SendMsg(nullptr, UIScrollBar::kMsgScrollV, 10), 0);
    pane->Resize(120, 90);
    pane->DoDraw(true);
}

// --- Texture composition (draw mode 1) ---------------------------------------

class UIScrollWndComposedTest : public FakeRendererTest {
protected:
    // Channels are multiples of 8: the children's 16-bit textures keep them.
    static constexpr uint32_t kRed = 0xFFF80000, kGreen = 0xFF00F800, kBlue = 0xFF0000F8;
    // The tracks of the horizontal and the vertical bar.
    static constexpr uint32_t kHTrack = 0xFFF8F800, kVTrack = 0xFF00F8F8;

    void SetUp() override {
        FakeRendererTest::SetUp();
        UIWindowMgr::ResetInstance();
        // Forgets the bar pictures earlier tests in this process found missing.
        CResMgr::GetInstance().UnloadAll();
        const std::string ui = std::string("data/texture/") + tal::test::kUiDiskFolder;
        // Different track colours let a texel tell which bar it came from: scroll1mid is the
        // horizontal one and scroll0mid the vertical one.
        dir.Write(ui + "scroll1mid.bmp", tal::test::WriteBmp24(13, 13, std::vector<uint32_t>(13 * 13, kHTrack)));
        dir.Write(ui + "scroll0mid.bmp", tal::test::WriteBmp24(13, 13, std::vector<uint32_t>(13 * 13, kVTrack)));
        frame.Create(300, 200);
        pane = new UIScrollWnd(100, 80, 1);
        // This offset shows up later in the corners of the quad, which run from (30, 20) to (130,
        // 100).
        pane->Move(30, 20);
        frame.AddChild(pane);
        // GDI colours: 0x00BBGGRR.
        red = Add(0, 30, 60, 40, 0x0000F8);
        green = Add(0, 100, 50, 30, 0x00F800);
        blue = Add(120, 10, 30, 20, 0xF80000);
    }
    void TearDown() override {
        // The offsets are globals that a test here changes, so they go back to 0 for the tests
        // that follow.
        TexelOffsetU = TexelOffsetV = 0.0f;
        // The pane and the texture it composed into must go before the fake renderer is taken down
        // at the end.
        frame.DeleteAllChildren();
        CResMgr::GetInstance().UnloadAll();
        UIWindowMgr::ResetInstance();
        FakeRendererTest::TearDown();
    }
    Swatch* Add(int cx, int cy, int w, int h, uint32_t colour) { return AddSwatch(*pane, cx, cy, w, h, colour); }
    // A composed texel at content position (cx, cy).
    uint32_t Content(int cx, int cy) const {
        return Surface(*pane->ownedTexture).Texel(static_cast<uint32_t>(cx), static_cast<uint32_t>(cy));
    }

    tal::test::TempDir dir{true};
    UIWindow frame;
    UIScrollWnd* pane = nullptr;
    Swatch *red = nullptr, *green = nullptr, *blue = nullptr;
};

TEST_F(UIScrollWndComposedTest, ChildrenComposeAtTheirContentPositionsAndTheBarsStayOnScreen) {
    // Content 150 x 130 in a view of 87 x 67.
    ASSERT_EQ(pane->contentWidth, 150);
    // The blue child ends at 120 + 30 = 150 across and the green one at 100 + 30 = 130 down;
    // together they set the extent.
    ASSERT_EQ(pane->contentHeight, 130);
    pane->SendMsg(pane->hBar, UIScrollBar::kMsgScrollH, 20);
    pane->SendMsg(pane->vBar, UIScrollBar::kMsgScrollV, 40);
    ASSERT_EQ(pane->hPos, 20);
    ASSERT_EQ(pane->vPos, 40);
    EXPECT_TRUE(pane->DoDraw(false));
    ASSERT_NE(pane->ownedTexture, nullptr);
    // The vertical bar is composed at scroll position + 87. At the furthest position, 63, it
    // starts at 150 and needs 13 px more, so the texture has room for it without growing while
    // scrolling.
    EXPECT_EQ(pane->ownedTexture->usedWidth, 150u + 13u) << "content and the bar's width";
    EXPECT_EQ(pane->ownedTexture->usedHeight, 130u + 13u);

    // The horizontal bar sits at (20, 40 + 67), the vertical one at (20 + 87, 40).
    const struct {
        // These are content coordinates. The horizontal bar covers x 20..106 and y 107..119, so
        // (10, 110) still shows the green child and (40, 112) the bar drawn over it.
        int cx, cy;
        uint32_t texel;
        const char* what;
    } cases[] = {
        {0, 30, kRed, "first child's corner, not scrolled"},
        {59, 69, kRed, "its far corner"},
        {60, 30, 0, "right of it: nothing"},
        {10, 110, kGreen, "second child left of the horizontal bar"},
        {40, 112, kHTrack, "the horizontal bar over the second child"},
        {112, 70, kVTrack, "the vertical bar"},
        {125, 15, kBlue, "a child outside the view is composed all the same"},
        {5, 5, 0, "above everything"},
    };
    for (const auto& c : cases) EXPECT_EQ(Content(c.cx, c.cy), c.texel) << c.what;

    // Back where the screen shows them, for the pointer.
    EXPECT_EQ(std::make_pair(red->x, red->y), std::make_pair(-20, -10));
    EXPECT_EQ(std::make_pair(blue->x, blue->y), std::make_pair(100, -30));
    EXPECT_FALSE(pane->DoDraw(false)) << "nothing changed: nothing composed";
}

TEST_F(UIScrollWndComposedTest, TheWindowsQuadShowsTheContentFromTheScrollPosition) {
    pane->SendMsg(pane->hBar, UIScrollBar::kMsgScrollH, 20);
    pane->SendMsg(pane->vBar, UIScrollBar::kMsgScrollV, 40);
    pane->DoDraw(false);
    RPQuad* quad = pane->GetQuad();
    ASSERT_NE(quad, nullptr);
    ASSERT_EQ(quad->texture, pane->ownedTexture);
    // Texture coordinates divide by the texture's full size, which may be larger than the used
    // part.
    const float tw = static_cast<float>(quad->texture->width), th = static_cast<float>(quad->texture->height);
    // Order is top left, top right, bottom left, bottom right. The quad spans the whole 100 x 80
    // window, bars included, so u runs from 20 to 120 and v from 40 to 120.
    const float corners[4][4] = {{30, 20, 20 / tw, 40 / th},
                                 {130, 20, 120 / tw, 40 / th},
                                 {30, 100, 20 / tw, 120 / th},
                                 {130, 100, 120 / tw, 120 / th}};
    for (int i = 0; i < 4; ++i) {
        const TLVertex& v = quad->quadVertices[i];
        EXPECT_EQ(v.x, corners[i][0]) << i;
        EXPECT_EQ(v.y, corners[i][1]) << i;
        EXPECT_FLOAT_EQ(v.tu, corners[i][2]) << i;
        EXPECT_FLOAT_EQ(v.tv, corners[i][3]) << i;
        EXPECT_FLOAT_EQ(v.z, 0.000001f);
        EXPECT_FLOAT_EQ(v.rhw, 0.999999f);
        EXPECT_EQ(v.diffuse, pane->GetColor());
    }

    // Put on a screen: the view starts at content (20, 40) and is cut there.
    CTexture* screen = nullptr;
    ASSERT_TRUE(RenderListToTexture({quad}, screen, 300, 200));
    // Takes window coordinates; the window sits at (30, 20) on the screen. A negative sx is fine,
    // since 30u + -1 wraps round to 29.
    auto at = [&](int sx, int sy) { return Surface(*screen).Texel(30u + sx, 20u + sy); };
    EXPECT_EQ(at(0, 0), kRed) << "content (20, 40): inside the first child, whose top 10 rows are cut";
    EXPECT_EQ(at(39, 29), kRed);
    EXPECT_EQ(at(40, 0), 0u);
    EXPECT_EQ(at(0, 30), 0u);
    // Window (5, 62) is content (25, 102), inside the green child and above the bar, which starts
    // at window row 67.
    EXPECT_EQ(at(5, 62), kGreen);
    EXPECT_EQ(at(20, 72), kHTrack) << "the bar at the window's bottom edge";
    EXPECT_EQ(at(92, 30), kVTrack) << "the bar at the window's right edge";
    EXPECT_EQ(at(-1, 0), 0u) << "nothing outside the window";
    EXPECT_EQ(at(100, 0), 0u);
    int blues = 0;
    for (int sy = 0; sy < 80; ++sy)
        for (int sx = 0; sx < 100; ++sx) blues += at(sx, sy) == kBlue;
    EXPECT_EQ(blues, 0) << "the child right of the view shows nowhere";
    // The texture was made for the caller through the reference, so the test deletes it.
    delete screen;

    // The device's texel offset moves every texture coordinate by it.
    TexelOffsetU = TexelOffsetV = 0.5f;
    // The offset goes in when the quad is built, so the quad has to be fetched again to show it.
    quad = pane->GetQuad();
    ASSERT_NE(quad, nullptr);
    EXPECT_FLOAT_EQ(quad->quadVertices[0].tu, 20.5f / tw);
    EXPECT_FLOAT_EQ(quad->quadVertices[0].tv, 40.5f / th);
    EXPECT_FLOAT_EQ(quad->quadVertices[3].tu, 120.5f / tw);
    EXPECT_FLOAT_EQ(quad->quadVertices[3].tv, 120.5f / th);
}

}  // namespace
