// Repaint and composition of window trees, the canvas drawing operations and
// the money colours.
#include "3dlib/CDCBitmap.h"
#include "3dlib/CTexture.h"
#include "3dlib/QuadComposer.h"
#include "3dlib/renderer/RenderPrimitives.h"
#include "UITestSupport.h"
#include "platform/FontCatalog.h"
#include "support/CanvasPixels.h"

#include <algorithm>
#include <memory>

namespace {

// Magenta as background. ClearDC takes GDI order, with blue above red, while Rgb reads red above
// blue; with both at FF the value is the same either way.
constexpr uint32_t kKey = 0xFFFF00FF;

using tal::test::Rgb;

// Compares the low 24 bits in RGB order, so a GDI colour has to be turned round first: 0x000000FF
// is looked for as 0xFF0000. Background pixels are left out by their full 32-bit value.
size_t CountRgb(const UIWindow& w, uint32_t rgb) {
    return static_cast<size_t>(std::count_if(w.canvas->pixels, w.canvas->pixels + w.canvas->width * w.canvas->height,
                                             [&](uint32_t p) { return p != kKey && (p & 0xFFFFFF) == rgb; }));
}

// Paints itself one GDI colour and counts its paints.
class Painter : public UIWindow {
public:
    explicit Painter(uint32_t gdi, uint8_t mode = 0) : UIWindow(mode), colour(gdi) {}
    void OnDraw() override {
        ++paints;
        ClearDC(colour);
    }
    // Setting this does not mark the window dirty; a test has to call Invalidate for the new
    // colour to be painted.
    uint32_t colour;
    int paints = 0;
};

using UIWindowDrawTest = UITest;

TEST_F(UIWindowDrawTest, AChildRepaintedAloneBlitsIntoItsParentsCanvas) {
    Painter root(0x000000FF);  // red
    root.Create(20, 10);
    auto* child = new Painter(0x00FF0000);  // blue
    child->Create(4, 4);
    child->UIWindow::Move(2, 3);
    root.AddChild(child);
    EXPECT_FALSE(root.DoDraw(false)) << "a top-level window answers false";
    // The child is 4 x 4 at (2, 3) and so covers columns 2 to 5: (2, 3) must be its blue, and (6,
    // 3) is the root's red again.
    EXPECT_EQ(Rgb(root, 2, 3), 0x0000FFu);
    EXPECT_EQ(Rgb(root, 6, 3), 0xFF0000u);
    EXPECT_EQ(root.paints + child->paints, 2);

    // Nothing dirty: nothing painted, nothing blitted.
    root.canvas->changed = 0;
    EXPECT_FALSE(root.DoDraw(false));
    EXPECT_EQ(root.canvas->changed, 0);
    EXPECT_EQ(root.paints + child->paints, 2);

    // The child alone: it blits over the parent's pixels, the parent is not painted.
    child->colour = 0x0000FF00;
    child->Invalidate();
    EXPECT_FALSE(root.DoDraw(false));
    EXPECT_EQ(root.paints, 1);
    EXPECT_EQ(Rgb(root, 3, 4), 0x00FF00u);
    // The parent repainted: every shown child blits again on the fresh canvas.
    root.Invalidate();
    // The root's paint fills the whole canvas with red, the child's area included. If a child that
    // is not dirty were skipped, (3, 4) would read red.
    root.DoDraw(false);
    EXPECT_EQ(child->paints, 2) << "forced, not repainted";
    EXPECT_EQ(Rgb(root, 3, 4), 0x00FF00u);
}

TEST_F(UIWindowDrawTest, AHiddenChildIsNeitherPaintedNorComposedAndStaysDirty) {
    Painter root(0x000000FF);
    root.Create(10, 10);
    auto* child = new Painter(0x00FF0000);
    child->Create(4, 4);
    child->SetShow(0);
    root.AddChild(child);
    root.DoDraw(false);
    EXPECT_EQ(child->paints, 0);
    // The pending paint has to survive the skipped draw, so that the child is painted once shown,
    // without the test calling Invalidate.
    EXPECT_EQ(child->dirty, 1);
    EXPECT_EQ(Rgb(root, 1, 1), 0xFF0000u);
    child->SetShow(1);
    root.DoDraw(false);
    EXPECT_EQ(child->paints, 1);
    EXPECT_EQ(Rgb(root, 1, 1), 0x0000FFu);
}

TEST_F(UIWindowDrawTest, AComposedWindowRendersItsQueueAndChildrenIntoItsTexture) {
    // The second argument, 1, makes this a window that composes into a texture of its own; with
    // the default 0, as in the tests above, children blit into the parent's canvas.
    Painter composed(0, 1);
    composed.Create(16, 8);
    auto* child = new Painter(0x0000FF00);  // green
    child->Create(4, 4);
    child->UIWindow::Move(8, 2);
    composed.AddChild(child);
    composed.SetQuad(16, 8, 0xFF202020);
    EXPECT_FALSE(composed.DoDraw(false));
    ASSERT_NE(composed.ownedTexture, nullptr);
    ASSERT_NE(composed.ownedTexture->surface, nullptr);
    EXPECT_EQ(composed.ownedTexture->format, kTexARGB8888);
    // Held by reference across both compositions: the last check reads the new pixels through it,
    // which works because the texture is kept and not made anew.
    const auto& texels = Surface(*composed.ownedTexture);
    EXPECT_EQ(texels.Texel(0, 0), 0xFF202020u) << "the queued background";
    // The child's canvas went through its 16-bit texture: 5 bits a channel.
    EXPECT_EQ(texels.Texel(9, 3), 0xFF00F800u) << "the child, opaque, in the parent's coordinates";
    EXPECT_EQ(texels.Texel(12, 3), 0xFF202020u);
    ASSERT_NE(child->ownedTexture, nullptr) << "the child's canvas was uploaded for its quad";

    // A change inside recomposes; nothing changed composes nothing.
    CTexture* before = composed.ownedTexture;
    EXPECT_FALSE(composed.DoDraw(false));
    child->colour = 0x000000FF;
    child->Invalidate();
    EXPECT_EQ(composed.dirty, 1) << "a child of a composing window invalidates it";
    composed.SetQuad(16, 8, 0xFF202020);
    composed.DoDraw(false);
    EXPECT_EQ(composed.ownedTexture, before) << "the texture is made once";
    // Red 255 becomes 31 in five bits, and 31 x 8 = 248, hence F8 and not FF.
    EXPECT_EQ(texels.Texel(9, 3), 0xFFF80000u);
}

TEST_F(UIWindowDrawTest, QuadOfAWindowCarriesItsRectangleAndAlpha) {
    UIWindow w;
    w.Create(30, 20);
    w.UIWindow::Move(5, 7);
    w.StartFade(128);
    // 160 clock units lower the alpha by 10, one for each 16: 255 - 10 = 245, still well above the
    // target of 128.
    clock.Advance(16 * 10);
    w.StepFade(clock.Now());
    RPQuad* quad = w.GetQuad();
    ASSERT_NE(quad, nullptr);
    ASSERT_NE(quad->texture, nullptr);
    EXPECT_EQ(quad->quadVertices[0].x, 5.0f);
    // Vertex 0 is the top left corner and vertex 3 the bottom right: 5 + 30 = 35 across, 7 + 20 =
    // 27 down.
    EXPECT_EQ(quad->quadVertices[3].x, 35.0f);
    EXPECT_EQ(quad->quadVertices[3].y, 27.0f);
    // The texture can be wider than the window, so the right edge is 30 over the texture's width,
    // not 1.
    EXPECT_EQ(quad->quadVertices[3].tu, (30.0f + TexelOffsetU) / static_cast<float>(quad->texture->width));
    for (const TLVertex& v : quad->quadVertices) EXPECT_EQ(v.diffuse, 245u << 24 | 0xFFFFFF);
}

TEST_F(UIWindowDrawTest, FillsAndOutlinesClipToTheWindow) {
    UIWindow w;
    w.Create(12, 8);
    w.ClearDC(kKey);
    // Clipping cuts the box and does not shift it: from -5 with a width of 10 it ends before
    // column 5, so columns 0 to 4 are filled.
    w.FillBox(-5, 0, 10, 1, 0x000000FF);
    for (int x = 0; x < 12; ++x) EXPECT_EQ(Rgb(w, x, 0), x < 5 ? 0xFF0000u : 0xFF00FFu) << x;

    w.ClearDC(kKey);
    // The left and right edges fall on the same column here, so a height of 4 gives four pixels,
    // not eight.
    w.DrawRect(3, 1, 1, 4, 0x0000FF00);
    EXPECT_EQ(CountRgb(w, 0x00FF00), 4u) << "w = 1: one column (drawn twice)";

    // An 8 x 8 rounded frame: edges of two pixels, three-pixel corners.
    w.ClearDC(kKey);
    w.DrawRoundBoxFrame(0, 0, 8, 8, 0x00FFFFFF);
    const char* expected[8] = {"...##...", ".##..##.", ".#....#.", "#......#",
                               "#......#", ".#....#.", ".##..##.", "...##..."};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(Rgb(w, x, y) == 0xFFFFFF, expected[y][x] == '#') << x << "," << y;
    w.ClearDC(kKey);
    w.DrawRoundBox(0, 0, 8, 8, 0x00FFFFFF);
    EXPECT_EQ(Rgb(w, 1, 1), 0xFFFFFFu);
    EXPECT_EQ(Rgb(w, 0, 0), 0xFF00FFu) << "the cut corner stays";
}

TEST_F(UIWindowDrawTest, TrianglesFillTheirInside) {
    UIFrameWnd w;
    w.Create(10, 10);
    w.ClearDC(kKey);
    w.FillTriangle(0, 0, 8, 0, 0, 8, 0x00FF0000);
    EXPECT_EQ(Rgb(w, 0, 0), 0x0000FFu);
    EXPECT_EQ(Rgb(w, 6, 0), 0x0000FFu);
    EXPECT_EQ(Rgb(w, 7, 7), 0xFF00FFu);
    // Half of 8 x 8 is 32. Row by row, 8 + 7 + ... + 1 = 36 pixels with the slanted edge and 7 +
    // ... + 1 = 28 without it, so either rule for the edge is accepted.
    const size_t area = CountRgb(w, 0x0000FF);
    EXPECT_GE(area, 28u);
    EXPECT_LE(area, 36u);
}

TEST_F(UIWindowDrawTest, TextMeasuresAndPlacements) {
    ASSERT_TRUE(tal::platform::FontEngineAvailable());
    UIWindow a, b;
    a.Create(120, 20);
    b.Create(120, 20);
    EXPECT_EQ(a.GetTextWidth("", 0, 0, 12, false, false), 0);
    EXPECT_EQ(a.GetTextWidth(nullptr, 0, 0, 12, false, false), 0);
    const int width = a.GetTextWidth("Mirelda", 0, 0, 12, false, false);
    EXPECT_GT(width, 0);
    // The second argument is a length: 3 measures only the first three characters, while 0 takes
    // the whole string.
    EXPECT_EQ(a.GetTextWidth("Mirelda", 3, 0, 12, false, false), a.GetTextWidth("Mir", 0, 0, 12, false, false));
    a.canvas->changed = 0;
    a.GetTextWidth("Mirelda", 0, 0, 12, false, false);
    EXPECT_EQ(a.canvas->changed, 0) << "measuring does not count as drawing";

    a.ClearDC(kKey);
    b.ClearDC(kKey);
    a.DrawTextCentered(7, 2, "Mirelda", 0, 0, 12, 0x00FFFFFF, false);
    b.TextOut(7, 2, "Mirelda", 0, 0, 12, 0x00FFFFFF, false, false);
    EXPECT_TRUE(std::equal(a.canvas->pixels, a.canvas->pixels + 120 * 20, b.canvas->pixels)) << "width 0 draws at x";
    a.ClearDC(kKey);
    b.ClearDC(kKey);
    // The 100 is the right edge, so the text must match a plain TextOut begun at 100 - width.
    a.DrawTextRight(100, 2, "Mirelda", 0, 0, 12, 0x00FFFFFF, false);
    b.TextOut(100 - width, 2, "Mirelda", 0, 0, 12, 0x00FFFFFF, false, false);
    EXPECT_TRUE(std::equal(a.canvas->pixels, a.canvas->pixels + 120 * 20, b.canvas->pixels));
    a.ClearDC(kKey);
    // The first colour is the text and the second the outline, both in GDI order: 0x000000FF is
    // counted as red, 0x00FF0000 as blue.
    a.DrawTextOutlined(10, 4, "Mirelda", 0, 0x000000FF, 0x00FF0000, 0, 12, false, false);
    EXPECT_GT(CountRgb(a, 0xFF0000), 0u) << "the text";
    EXPECT_GT(CountRgb(a, 0x0000FF), 0u) << "its outline";
}

TEST_F(UIWindowDrawTest, MoneyBands) {
    // The powers of ten probe the lower limits of the bands. A second colour of 0 is black and is
    // drawn; 0xFFFFFFFF means no second pass, as the two DrawMoney calls below show.
    struct Case {
        int64_t amount;
        uint32_t main, second;
    } cases[] = {
        {5000000000LL, 0x7F00FF, 0x0000FF}, {1000000000, 0x7F00FF, 0x0000FF}, {999999999, 0x64C8C8, 0},
        {100000000, 0x64C8C8, 0},           {10000000, 0x0000FF, 0xFFFFFFFF}, {9999999, 0x00FF00, 0},
        {1000000, 0x00FF00, 0},             {100000, 0xFF0000, 0xFFFFFFFF},   {10000, 0xFF1EFF, 0xFFFFFFFF},
        {1000, 0x00FFFF, 0x0000FF},         {100, 0xFFFF00, 0xFF0000},        {10, 0xC800C8, 0xFF0000},
        {9, 0xFFFF00, 0},                   {0, 0xFFFF00, 0},                 {-1, 0xFFFF00, 0},
    };
    for (const Case& c : cases) {
        uint32_t main = 1, second = 1;
        UIFrameWnd::GetMoneyColor(c.amount, main, second);
        EXPECT_EQ(main, c.main) << c.amount;
        EXPECT_EQ(second, c.second) << c.amount;
    }
    UIFrameWnd w;
    w.Create(120, 20);
    w.ClearDC(kKey);
    w.DrawMoney(9999999, "9,999,999", 10, 2);
    EXPECT_GT(CountRgb(w, 0x00FF00), 0u);
    EXPECT_GT(CountRgb(w, 0x000000), 0u) << "the second pass";
    w.ClearDC(kKey);
    w.DrawMoney(10000000, "10,000,000", 10, 2);
    EXPECT_GT(CountRgb(w, 0xFF0000), 0u) << "GDI 0x0000FF is red";
    EXPECT_EQ(CountRgb(w, 0x000000), 0u) << "one pass only";
}

TEST_F(UIWindowDrawTest, QueuedQuadsFollowTheCropAndStretchRules) {
    UIRPData data;
    CTexture texture(64, 32, kTexARGB1555);
    // Only 40 x 20 of the 64 x 32 texture counts as image, so the sizes expected below come from
    // the used part.
    texture.usedWidth = 40;
    texture.usedHeight = 20;
    data.AddQuad(0, 0, &texture, 0xFFFFFFFF, 0, 0, 0);   // image at 1:1
    data.AddQuad(0, 0, &texture, 0xFFFFFFFF, 80, 0, 0);  // twice as wide: stretched across
    data.AddQuad(0, 0, &texture, 0xFFFFFFFF, 10, 5, 0);  // smaller: its top-left part
    data.AddStretchedQuad(0, 0, &texture, 0xFFFFFFFF, 10, 5);
    data.AddQuad(0, 0, nullptr, 0xFFFFFFFF, 10, 5, 0);
    ASSERT_EQ(data.quadQueue.size(), 4u) << "a null texture queues nothing";
    auto corner = [&](size_t i) {
        const TLVertex& v = data.quadQueue[i]->quadVertices[3];
        return std::make_tuple(v.x, v.y, v.tu * 64.0f - TexelOffsetU, v.tv * 32.0f - TexelOffsetV);
    };
    EXPECT_EQ(corner(0), std::make_tuple(40.0f, 20.0f, 40.0f, 20.0f));
    EXPECT_EQ(corner(1), std::make_tuple(80.0f, 20.0f, 40.0f, 20.0f));
    // The same 10 x 5 on screen as the next case, but this one shows 10 x 5 texels of the image
    // and the stretched one all 40 x 20.
    EXPECT_EQ(corner(2), std::make_tuple(10.0f, 5.0f, 10.0f, 5.0f));
    EXPECT_EQ(corner(3), std::make_tuple(10.0f, 5.0f, 40.0f, 20.0f));
    for (RPQuad* quad : data.quadQueue) {
        EXPECT_EQ(quad->quadVertices[0].z, 0.000001f);
        EXPECT_EQ(quad->quadVertices[0].rhw, 0.999999f);
    }
    // SetQuad starts the queue over: the four quads give way to one that has a colour and no
    // texture.
    data.SetQuad(8, 8, 0xFF000000);
    ASSERT_EQ(data.quadQueue.size(), 1u);
    EXPECT_EQ(data.quadQueue[0]->texture, nullptr);

    // A texture name nothing can load: the cache's 1 x 1 placeholder.
    data.AddTextureQuad(0, 0, "nowhere\\missing.bmp", 0xFFFFFFFF, 0, 0);
    ASSERT_EQ(data.quadQueue.size(), 2u);
    ASSERT_NE(data.quadQueue[1]->texture, nullptr);
    EXPECT_EQ(data.quadQueue[1]->texture->usedWidth, 1u);

    UIWindow w;
    w.FlushSpritePrimitives();
    EXPECT_EQ(renderer->KeyedList(5).size(), 0u) << "an empty direct list adds nothing";
    w.directPrims.push_back(data.quadQueue[0]);
    // Flushing hands the quad to the renderer's list and empties directPrims, so a second flush
    // would not add it again.
    w.FlushSpritePrimitives();
    EXPECT_EQ(renderer->KeyedList(5).size(), 1u) << "flag word 513: the screen layer";
    EXPECT_TRUE(w.directPrims.empty());
}

}  // namespace
