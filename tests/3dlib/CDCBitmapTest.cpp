/*
 * Exercises a canvas of 32-bit pixels held in main memory: a test sets up pixels, calls a blitter
 * or Draw, then compares the pixel buffer, the texels uploaded from it or the quads queued in the
 * renderer. Data runs from the buffer to textures to quads, and the changed flag joins the steps:
 * drawing into the buffer raises it, and Draw uploads on a raised flag and clears it. A keyed
 * canvas is cut into ARGB1555 tiles of at most 256 x 256, an alpha canvas goes into one ARGB8888
 * texture. The sprite tests add a fixture with a small indexed image and draw it by motion,
 * straight into the pixels or by way of the renderer's sprite sheets. Expected values are mostly
 * literals worked out by hand, so a change in rounding, clipping or channel order shows up here.
 */
#include "3dlib/CDCBitmap.h"

#include "3dlib/CTexMgr.h"
#include "CanvasTestSupport.h"
#include "resource/CActRes.h"
#include "resource/CSprRes.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

namespace {

using tal::platform::gpu::Rect;

// Opaque magenta, alpha included: 0x00FF00FF is an ordinary pixel, as the BlendFrom cases show.
// Red and blue are equal, so the value reads the same in either channel order.
constexpr uint32_t kColorKey = 0xFFFF00FF;

class CDCBitmapTest : public CanvasTest {
protected:
    // Overwrites whatever the constructor left, so a test starts from a known colour. The size
    // must be one the canvas accepts, since the fill writes through pixels without a check. The
    // changed flag is left alone; tests that examine it set it to 0 first.
    static std::unique_ptr<CDCBitmap> Canvas(int w, int h, uint32_t fill) {
        auto canvas = std::make_unique<CDCBitmap>(w, h);
        std::fill(canvas->pixels, canvas->pixels + static_cast<size_t>(w) * h, fill);
        return canvas;
    }
    // Copies the row, so the result does not follow later drawing. Rows lie width elements apart
    // with no padding, and y must be below height.
    static std::vector<uint32_t> Row(const CDCBitmap& c, int y) {
        return {c.pixels + static_cast<size_t>(y) * c.width, c.pixels + static_cast<size_t>(y + 1) * c.width};
    }
    static uint32_t At(const CDCBitmap& c, int x, int y) { return c.pixels[static_cast<size_t>(y) * c.width + x]; }
    // A texture of w x h in format with every texel set by texel(x, y).
    template <class F>
    static std::unique_ptr<CTexture> TextureOf(int w, int h, int format, F texel) {
        // The callback returns raw texels already in the given format; nothing is converted here.
        auto texture = std::make_unique<CTexture>(w, h, format);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) SetTexel(*texture, x, y, texel(x, y));
        return texture;
    }
};

// ---- Showing a canvas -------------------------------------------------------

TEST_F(CDCBitmapTest, KeyedCanvasShowsAsTwoTransparentTiles) {
    // The caller owns what CreateDCBitmap returns, hence the unique_ptr.
    std::unique_ptr<CDCBitmap> canvas(CreateDCBitmap(300, 100));
    ASSERT_NE(canvas->pixels, nullptr);
    // A new canvas is wholly key-coloured and already marked changed, so its first Draw uploads
    // even if nothing was drawn into it.
    EXPECT_TRUE(std::all_of(canvas->pixels, canvas->pixels + 300 * 100, [](uint32_t p) { return p == kColorKey; }));
    EXPECT_EQ(canvas->changed, 1);

    canvas->Draw(10, 20, 300, 100, 0xFFFFFFFF);
    // 300 columns need two tiles, 256 + 44, and 100 rows need one.
    ASSERT_EQ(canvas->textures.size(), 2u);
    CTexture& left = *canvas->textures[0];
    CTexture& right = *canvas->textures[1];
    EXPECT_EQ(left.format, kTexARGB1555);
    EXPECT_EQ(std::make_pair(left.usedWidth, left.usedHeight), std::make_pair(256u, 100u));
    EXPECT_EQ(std::make_pair(right.usedWidth, right.usedHeight), std::make_pair(44u, 100u));
    // The key turns into texel 0, whose clear top bit means transparent in ARGB1555. ASSERT stops
    // at the first wrong texel instead of reporting up to 30000 of them.
    for (CTexture* tile : canvas->textures)
        for (uint32_t y = 0; y < tile->usedHeight; ++y)
            for (uint32_t x = 0; x < tile->usedWidth; ++x) ASSERT_EQ(Texel(*tile, x, y), 0u) << x << "," << y;
    // The tiles must meet without a gap: the left one ends at 10 + 256 = 266, where the right one
    // begins, and that ends at 266 + 44 = 310.
    EXPECT_EQ(Quads(), (std::vector<Quad>{{&left, 10, 20, 266, 120, 0xFFFFFFFF},
                                          {&right, 266, 20, 310, 120, 0xFFFFFFFF}}));
    EXPECT_EQ(canvas->changed, 0);
}

// 600 x 300 gives three columns and two rows of tiles, numbered left to right and then down. A
// mix-up of rows and columns would put a wrong colour in some tile.
TEST_F(CDCBitmapTest, TilesFollowTheCanvasRowByRow) {
    auto canvas = std::make_unique<CDCBitmap>(600, 300);
    // Each 256 x 256 block in a colour of its own: tile i must hold block i.
    const uint32_t colours[6] = {0x0000F8, 0x00F800, 0xF80000, 0x0000A0, 0x00A000, 0xA00000};  // 0x00BBGGRR
    int i = 0;
    for (int r = 0; r < 300; r += 256)
        for (int c = 0; c < 600; c += 256, ++i) {
            // The blocks at the right and bottom edges reach to 768 and 512, so this also leans on
            // Fill clipping its rectangle.
            Rect block{c, r, c + 256, r + 256};
            canvas->Fill(&block, colours[i]);
        }
    canvas->Draw(0, 0, 600, 300, 0xFFFFFFFF);
    ASSERT_EQ(canvas->textures.size(), 6u);
    // The remainders are 600 - 512 = 88 columns and 300 - 256 = 44 rows, so the last tile is 88 x
    // 44.
    const uint32_t sizes[6][2] = {{256, 256}, {256, 256}, {88, 256}, {256, 44}, {256, 44}, {88, 44}};
    const float origins[6][2] = {{0, 0}, {256, 0}, {512, 0}, {0, 256}, {256, 256}, {512, 256}};
    const std::vector<Quad> quads = Quads();
    ASSERT_EQ(quads.size(), 6u);
    for (int t = 0; t < 6; ++t) {
        SCOPED_TRACE(t);
        const CTexture& tile = *canvas->textures[t];
        EXPECT_EQ(tile.usedWidth, sizes[t][0]);
        EXPECT_EQ(tile.usedHeight, sizes[t][1]);
        const uint32_t c = colours[t];
        // The fill colour holds red in its low byte and blue in the third, so 0xF80000 must arrive
        // as pure blue.
        const uint32_t expected = To1555(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        EXPECT_EQ(Texel(tile, 0, 0), expected);
        // The last used texel, (87, 43) in the corner tile, shows that a partial tile is filled
        // right up to its edge.
        EXPECT_EQ(Texel(tile, sizes[t][0] - 1, sizes[t][1] - 1), expected);
        EXPECT_EQ(quads[t].texture, &tile);
        EXPECT_EQ(quads[t].left, origins[t][0]);
        EXPECT_EQ(quads[t].top, origins[t][1]);
        EXPECT_EQ(quads[t].right - quads[t].left, static_cast<float>(sizes[t][0]));
        EXPECT_EQ(quads[t].bottom - quads[t].top, static_cast<float>(sizes[t][1]));
    }
}

TEST_F(CDCBitmapTest, UploadsOnlyAfterAChange) {
    std::unique_ptr<CDCBitmap> canvas(CreateDCBitmap(40, 30));
    canvas->Draw(0, 0, 40, 30, 0xFFFFFFFF);
    CTexture& tile = *canvas->textures.at(0);
    // A mark put into the texture behind the canvas's back. It survives as long as nothing is
    // uploaded, which makes an upload visible.
    SetTexel(tile, 5, 5, 0x1234);
    canvas->Draw(0, 0, 40, 30, 0xFFFFFFFF);
    EXPECT_EQ(Texel(tile, 5, 5), 0x1234u) << "an unchanged canvas is uploaded again";

    // Text drawn through the buffer counts as a change, and its alpha 0 is made opaque.
    tal::platform::PixelCanvas dc;
    ASSERT_TRUE(canvas->GetDC(&dc));
    EXPECT_EQ(dc.pixels, canvas->pixels);
    // The pitch counts pixels, not bytes: 40 for a canvas 40 wide. The write below indexes with it
    // in that unit.
    EXPECT_EQ(std::make_tuple(dc.width, dc.height, dc.pitch), std::make_tuple(40, 30, 40));
    dc.pixels[6 * dc.pitch + 7] = 0x00FF0000;
    // The drawing surface is handed back before Draw, the order in which a caller is expected to
    // use the pair.
    canvas->ReleaseDC(dc);
    canvas->Draw(0, 0, 40, 30, 0xFFFFFFFF);
    EXPECT_EQ(&tile, canvas->textures.at(0)) << "tiles are kept across uploads";
    EXPECT_EQ(Texel(tile, 7, 6), To1555(255, 0, 0));
    // The new upload replaces the mark with the transparent texel of the untouched key pixel.
    EXPECT_EQ(Texel(tile, 5, 5), 0u);
    // The alpha of 255 is stored in the canvas too, not just in the uploaded texel.
    EXPECT_EQ(At(*canvas, 7, 6), 0xFFFF0000u);
}

TEST_F(CDCBitmapTest, DrawCropsToTheSizeGivenAndNeverBeyondTheCanvas) {
    struct Case {
        int w, h;
        std::vector<std::array<float, 4>> quads;  // left, top, right, bottom
    };
    // The size given is a crop, not a scale: 280 columns show the first tile whole and 280 - 256 =
    // 24 columns of the second. At 100 columns the second tile lies outside and yields no quad,
    // and 1000 x 1000 is cut back to the canvas. Zero or negative widths queue nothing.
    const Case cases[] = {
        {300, 100, {{0, 0, 256, 100}, {256, 0, 300, 100}}},
        {100, 50, {{0, 0, 100, 50}}},
        {280, 10, {{0, 0, 256, 10}, {256, 0, 280, 10}}},
        {1000, 1000, {{0, 0, 256, 100}, {256, 0, 300, 100}}},
        {0, 100, {}},
        {-5, 100, {}},
    };
    // One canvas serves all cases, so a small crop must leave the tiles fit for the larger draw
    // that follows.
    std::unique_ptr<CDCBitmap> canvas(CreateDCBitmap(300, 100));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        // Quads pile up in the renderer from one Draw to the next, so without this a case would
        // also see those of the cases before it.
        renderer->ClearRenderLists();
        canvas->Draw(0, 0, c.w, c.h, 0xFFFFFFFF);
        std::vector<std::array<float, 4>> got;
        for (const Quad& q : Quads()) got.push_back({q.left, q.top, q.right, q.bottom});
        EXPECT_EQ(got, c.quads);
    }
}

TEST_F(CDCBitmapTest, AlphaModeKeepsEachPixelsAlphaInOneTexture) {
    // The width of 300 would take two tiles in keyed mode, so a single texture shows that the mode
    // was honoured.
    auto canvas = Canvas(300, 100, 0x80102030);
    // In alpha mode the key has no special meaning and must be uploaded as plain opaque magenta.
    canvas->pixels[1] = kColorKey;
    canvas->alphaMode = 1;
    canvas->Draw(4, 5, 300, 100, 0xFF808080);
    ASSERT_EQ(canvas->textures.size(), 1u);
    CTexture& texture = *canvas->textures[0];
    EXPECT_EQ(texture.format, kTexARGB8888);
    EXPECT_EQ(Texel(texture, 0, 0), 0x80102030u);
    EXPECT_EQ(Texel(texture, 1, 0), kColorKey);
    EXPECT_EQ(Texel(texture, 299, 99), 0x80102030u);
    EXPECT_EQ(At(*canvas, 0, 0), 0x80102030u) << "the canvas keeps its alpha";
    EXPECT_EQ(Quads(), (std::vector<Quad>{{&texture, 4, 5, 304, 105, 0xFF808080}}));

    // A change of mode after the first Draw makes the list the new mode needs.
    canvas->alphaMode = 0;
    // Fill also marks the canvas changed. The tiles are then read from the list afresh, because
    // the single ARGB8888 texture no longer serves this mode.
    canvas->Fill(nullptr, 0);
    canvas->Draw(0, 0, 300, 100, 0xFFFFFFFF);
    ASSERT_EQ(canvas->textures.size(), 2u);
    EXPECT_EQ(canvas->textures[0]->format, kTexARGB1555);
}

TEST_F(CDCBitmapTest, UploadToMakesOrRefillsAFullSizeTexture) {
    auto canvas = Canvas(20, 10, 0x00112233);
    CTexture* texture = nullptr;
    // The pointer goes in by reference: a null one is replaced by a new texture, which the caller
    // then owns, and a non-null one is refilled in place.
    canvas->UploadTo(texture);
    ASSERT_NE(texture, nullptr);
    std::unique_ptr<CTexture> owned(texture);
    EXPECT_EQ(std::make_pair(texture->usedWidth, texture->usedHeight), std::make_pair(20u, 10u));
    // The last texel shows that the whole canvas was copied, here into one texture instead of
    // tiles.
    EXPECT_EQ(Texel(*texture, 19, 9), To1555(0x11, 0x22, 0x33));
    // UploadTo makes the pixels opaque in the canvas itself, as happens on the way through Draw.
    EXPECT_EQ(At(*canvas, 0, 0), 0xFF112233u);

    canvas->Fill(nullptr, 0x000000FF);
    canvas->UploadTo(texture);
    // The pointer must be unchanged; a replacement would leave the owner above holding a different
    // texture from the one in use.
    EXPECT_EQ(texture, owned.get());
    EXPECT_EQ(Texel(*texture, 3, 3), To1555(255, 0, 0));
}

// ---- Size -----------------------------------------------------------------

TEST_F(CDCBitmapTest, ResizeOnlyGrows) {
    struct Case {
        int w, h;
        uint32_t width, height;
        bool remade;
    };
    // One side growing is enough to remake the canvas, and both sides then take the requested
    // values. So 300 x 50 on a 200 x 200 canvas cuts the height to 50 instead of keeping 200.
    const Case cases[] = {
        {100, 50, 200, 200, false},
        {200, 200, 200, 200, false},
        {300, 50, 300, 50, true},
        {50, 201, 50, 201, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        std::unique_ptr<CDCBitmap> canvas(CreateDCBitmap(200, 200));
        // Drawing first gives the canvas textures and clears the flag, so that a remake can be
        // told from a resize that did nothing.
        canvas->Draw(0, 0, 200, 200, 0xFFFFFFFF);
        // Kept for comparing addresses, not for reading: a remake may free this block. It is not
        // compared in that case either, because a new block may land at the same address.
        uint32_t* before = canvas->pixels;
        EXPECT_TRUE(canvas->Resize(c.w, c.h));
        EXPECT_EQ(canvas->width, c.width);
        EXPECT_EQ(canvas->height, c.height);
        EXPECT_EQ(canvas->textures.empty(), c.remade);
        EXPECT_EQ(canvas->changed, c.remade ? 1 : 0);
        if (!c.remade) {
            EXPECT_EQ(canvas->pixels, before);
        }
    }
}

TEST_F(CDCBitmapTest, RefusedSizesLeaveACanvasThatDrawsNothing) {
    // Zero and negative sides, one past the limit in each direction, and a pair whose product
    // overflows a 32-bit int.
    const int sizes[][2] = {{0, 10}, {10, 0}, {-5, 10}, {10, -1}, {CDCBitmap::kMaxSide + 1, 1},
                            {1, CDCBitmap::kMaxSide + 1}, {0x7FFFFFFF, 0x7FFFFFFF}};
    // The sources are valid, so that a call below does nothing because of the refused canvas and
    // not because of what it is given.
    std::unique_ptr<CDCBitmap> other(CreateDCBitmap(4, 4));
    auto texture = TextureOf(4, 4, kTexARGB1555, [](int, int) { return 0xFFFF; });
    const uint32_t source[16] = {};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size[0] << "x" << size[1]);
        std::unique_ptr<CDCBitmap> canvas(CreateDCBitmap(size[0], size[1]));
        // A refused size still returns an object; the refusal shows in its null pixels and zero
        // width and height.
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->pixels, nullptr);
        EXPECT_EQ(canvas->width, 0u);
        EXPECT_EQ(canvas->height, 0u);
        tal::platform::PixelCanvas dc;
        EXPECT_FALSE(canvas->GetDC(&dc));
        EXPECT_EQ(dc.pixels, nullptr);
        // These calls have no result to check. Getting through them shows that each blitter copes
        // with a canvas that has no pixels.
        canvas->PutPixels(0, 0, 4, 4, source, false);
        canvas->PutPixelsScaled(0, 0, 4, 4, 8, 8, source, 0);
        canvas->BlendFrom(0, 0, 4, 4, other.get());
        canvas->DrawTextureRegion(0, 0, texture.get(), 0, 0, 4, 4, false, 1, 1);
        canvas->DrawTextureScaled(0, 0, 0, 0, texture.get(), 4, 4, 1, 1, 0xFFFFFFFF, false, 0, 0, 0, 0);
        canvas->AdjustBrightness(0, 0, 4, 4, 10);
        canvas->AlphaFromBrightness(10);
        canvas->CopyRectFrom(0, 0, 0, 0, 4, 4, *other);
        CTexture* uploaded = nullptr;
        canvas->UploadTo(uploaded);
        EXPECT_EQ(uploaded, nullptr);
        canvas->Draw(0, 0, 4, 4, 0xFFFFFFFF);
        EXPECT_TRUE(canvas->textures.empty());
        EXPECT_TRUE(Quads().empty());
        // Growing to a usable size makes the pixels.
        EXPECT_TRUE(canvas->Resize(8, 8));
        // A refused canvas can still be put to use, since any usable size is growth from 0 x 0.
        EXPECT_NE(canvas->pixels, nullptr);
    }
}

// ---- Software blitters ----------------------------------------------------

TEST_F(CDCBitmapTest, FillSwapsRedAndBlueAndClipsTheRectangle) {
    std::unique_ptr<CDCBitmap> canvas(CreateDCBitmap(4, 3));
    canvas->Fill(nullptr, 0x000000FF);
    EXPECT_TRUE(std::all_of(canvas->pixels, canvas->pixels + 12, [](uint32_t p) { return p == 0x00FF0000; }));

    // Creating the canvas and the first Fill have already raised the flag, so it is cleared to
    // show that this Fill raises it again.
    canvas->changed = 0;
    // Right and bottom are exclusive: clipped to the canvas, the rectangle covers columns 0 and 1
    // of rows 0 and 1.
    const Rect corner{-5, -5, 2, 2};
    // Red and blue trade places while alpha and green stay: 0x80332211 is stored as 0x80112233.
    canvas->Fill(&corner, 0x80332211);
    EXPECT_EQ(canvas->changed, 1);
    EXPECT_EQ(Row(*canvas, 0), (std::vector<uint32_t>{0x80112233, 0x80112233, 0x00FF0000, 0x00FF0000}));
    EXPECT_EQ(Row(*canvas, 2), (std::vector<uint32_t>(4, 0x00FF0000)));
    const Rect beyond{3, 2, 100, 100};
    canvas->Fill(&beyond, 0);
    EXPECT_EQ(At(*canvas, 3, 2), 0u);
    EXPECT_EQ(At(*canvas, 2, 2), 0x00FF0000u);
}

TEST_F(CDCBitmapTest, PutPixelsStopsAtAZeroTargetAndStaysInside) {
    auto canvas = Canvas(4, 4, 0x11111111);
    // A zero in the target at column 1 of row 2, the first pixel that the copy would write in that
    // row.
    canvas->pixels[2 * 4 + 1] = 0;
    const uint32_t source[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Rows 0 and 1 take 1 to 4. The zero then ends the whole copy, not just its row, so 5 to 8 are
    // dropped and row 3 stays as it was.
    canvas->PutPixels(1, 0, 2, 4, source, false);
    EXPECT_EQ(Row(*canvas, 0), (std::vector<uint32_t>{0x11111111, 1, 2, 0x11111111}));
    EXPECT_EQ(Row(*canvas, 1), (std::vector<uint32_t>{0x11111111, 3, 4, 0x11111111}));
    EXPECT_EQ(Row(*canvas, 2), (std::vector<uint32_t>{0x11111111, 0, 0x11111111, 0x11111111}));
    EXPECT_EQ(Row(*canvas, 3), (std::vector<uint32_t>(4, 0x11111111)));

    // The key is left out on request; rows and columns outside are dropped.
    auto clipped = Canvas(4, 4, 0x11111111);
    const uint32_t keyed[9] = {1, kColorKey, 3, 4, 5, 6, 7, 8, 9};
    // The source row 1, key, 3 falls on columns -1, 0 and 1: the first is outside, the key leaves
    // column 0 alone, and 3 lands on column 1. The other two source rows are below the canvas.
    clipped->PutPixels(-1, 3, 3, 3, keyed, true);
    EXPECT_EQ(Row(*clipped, 3), (std::vector<uint32_t>{0x11111111, 3, 0x11111111, 0x11111111}));
    // Two source rows are above the canvas, so row 0 takes 7, 8, 9 from column 2 on, and 9 falls
    // off the right edge. Clipping must still advance the source by its full width.
    clipped->PutPixels(2, -2, 3, 3, keyed, false);
    EXPECT_EQ(Row(*clipped, 0), (std::vector<uint32_t>{0x11111111, 0x11111111, 7, 8}));
}

TEST_F(CDCBitmapTest, PutPixelsScaledPicksNearestSourceElements) {
    const uint32_t s[4] = {0xA, 0xB, 0xC, 0xD};
    struct Case {
        int srcW, dstW;
        std::vector<uint32_t> row;  // the canvas row (8 wide, 0 where untouched)
    };
    // The rows fit rounding i * srcW / dstW to the nearest index, with halves going down. For 3 to
    // 5 the positions 0, 0.6, 1.2, 1.8, 2.4 give 0, 1, 1, 2, 2; for 2 to 4, 0.5 gives 0 and 1.5
    // gives 1. The width of a billion must cost no more than the eight columns that exist.
    const Case cases[] = {
        {2, 4, {0xA, 0xA, 0xB, 0xB, 0, 0, 0, 0}},
        {4, 2, {0xA, 0xC, 0, 0, 0, 0, 0, 0}},
        {3, 5, {0xA, 0xB, 0xB, 0xC, 0xC, 0, 0, 0}},
        {4, 4, {0xA, 0xB, 0xC, 0xD, 0, 0, 0, 0}},
        {2, 1000000000, {0xA, 0xA, 0xA, 0xA, 0xA, 0xA, 0xA, 0xA}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.srcW << " -> " << c.dstW);
        auto canvas = Canvas(8, 2, 0);
        canvas->PutPixelsScaled(0, 0, c.srcW, 1, c.dstW, 1, s, 0);
        EXPECT_EQ(Row(*canvas, 0), c.row);
        // A target height of 1 must leave the second row alone.
        EXPECT_EQ(Row(*canvas, 1), std::vector<uint32_t>(8, 0));
    }

    // Two directions, partly off the canvas: a 2 x 2 source doubled at (-1, 1).
    auto canvas = Canvas(3, 4, 0);
    // Output column 0 is off the left edge, so canvas columns 0 to 2 show output columns 1 to 3,
    // which sample source columns 0, 1, 1. Output rows 0 and 1 both take source row 0, and the
    // fourth output row is below the canvas.
    canvas->PutPixelsScaled(-1, 1, 2, 2, 4, 4, s, 0);
    EXPECT_EQ(Row(*canvas, 0), (std::vector<uint32_t>{0, 0, 0}));
    EXPECT_EQ(Row(*canvas, 1), (std::vector<uint32_t>{0xA, 0xB, 0xB}));
    EXPECT_EQ(Row(*canvas, 2), (std::vector<uint32_t>{0xA, 0xB, 0xB}));
    EXPECT_EQ(Row(*canvas, 3), (std::vector<uint32_t>{0xC, 0xD, 0xD}));
}

TEST_F(CDCBitmapTest, BlendFromKeyedSourceMakesGdiPixelsOpaque) {
    struct Case {
        uint32_t source, canvas, expected;
    };
    // The alpha comes out one lower, wrapping round: 0 gives 0xFF, 0xFF gives 0xFE and 0x80 gives
    // 0x7F. The colour is copied and not mixed, since 0x123456 arrives whole even with alpha 0x80
    // over black.
    const Case cases[] = {
        {0x00123456, 0x00000000, 0xFF123456},  // GDI's alpha 0 becomes 255
        {0xFF123456, 0x00000000, 0xFE123456},
        {0x80123456, 0x00000000, 0x7F123456},
        {kColorKey, 0x01020304, 0x01020304},   // the key is skipped
        {0x00FF00FF, 0x01020304, 0xFFFF00FF},  // GDI magenta is not the key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.source);
        auto source = Canvas(1, 1, c.source);
        auto canvas = Canvas(1, 1, c.canvas);
        canvas->BlendFrom(0, 0, 1, 1, source.get());
        EXPECT_EQ(At(*canvas, 0, 0), c.expected);
    }
}

TEST_F(CDCBitmapTest, BlendFromAlphaSourceMixesByItsAlpha) {
    auto source = Canvas(1, 1, 0x40FF8000);
    // The mode of the source selects mixing; the target canvas stays in keyed mode.
    source->alphaMode = 1;
    auto canvas = Canvas(1, 1, 0x80204060);
    // Each product is cut to a whole number before the sum: green is 64 * 191 / 255 = 47 plus 128
    // * 64 / 255 = 32, making 79 = 0x4F, and blue is 96 * 191 / 255 = 71 = 0x47 plus 0.
    canvas->BlendFrom(0, 0, 1, 1, source.get());
    // a = 0x40, t = 0xBF: red 0x20 * t / 255 + 0xFF * a / 255 = 23 + 64, and so on;
    // alpha is the larger of the two.
    EXPECT_EQ(At(*canvas, 0, 0), 0x80574F47u);
}

TEST_F(CDCBitmapTest, BlendFromIsClippedToBothCanvases) {
    auto source = Canvas(2, 2, 0x00000001);
    source->pixels[1] = 2;
    source->pixels[2] = 3;
    auto canvas = Canvas(4, 4, 0);
    // Only the source's first pixel falls on the canvas, at its last corner, so one pixel changes
    // and 15 stay 0.
    canvas->BlendFrom(3, 3, 10, 10, source.get());
    EXPECT_EQ(At(*canvas, 3, 3), 0xFF000001u);
    EXPECT_EQ(std::count(canvas->pixels, canvas->pixels + 16, 0u), 15);

    // A larger rectangle than the source reads only the source.
    canvas->BlendFrom(0, 0, 4, 4, source.get());
    EXPECT_EQ(Row(*canvas, 0), (std::vector<uint32_t>{0xFF000001, 0xFF000002, 0, 0}));
    EXPECT_EQ(Row(*canvas, 2), (std::vector<uint32_t>(4, 0)));

    // Negative positions and other kinds of canvas draw nothing.
    auto fresh = Canvas(4, 4, 0);
    // Unlike PutPixels, a negative position is not clipped: the call is refused even though part
    // of the source would overlap the canvas.
    fresh->BlendFrom(-1, 0, 2, 2, source.get());
    fresh->BlendFrom(0, -1, 2, 2, source.get());
    fresh->BlendFrom(4, 0, 2, 2, source.get());
    fresh->BlendFrom(0, 0, 2, 2, nullptr);
    EXPECT_EQ(std::count(fresh->pixels, fresh->pixels + 16, 0u), 16);
}

TEST_F(CDCBitmapTest, AdjustBrightnessShiftsAndClampsButKeepsTheKey) {
    auto canvas = Canvas(4, 2, 0x00F01020);
    canvas->pixels[1] = kColorKey;
    // The shift of -300 drives the channels to 0 instead of wrapping, and the adjusted pixels
    // become opaque. The height of 1 leaves row 1 for the next check.
    canvas->AdjustBrightness(0, 0, 4, 1, -300);
    EXPECT_EQ(Row(*canvas, 0), (std::vector<uint32_t>{0xFF000000, kColorKey, 0xFF000000, 0xFF000000}));
    // The size is cut to columns 2 and 3 of row 1. There 0xF0 + 100 stops at 0xFF, 0x10 + 100 =
    // 0x74 and 0x20 + 100 = 0x84.
    canvas->AdjustBrightness(2, 1, 100, 100, 100);
    EXPECT_EQ(Row(*canvas, 1), (std::vector<uint32_t>{0x00F01020, 0x00F01020, 0xFFFF7484, 0xFFFF7484}));

    // Outside or empty rectangles change nothing.
    auto same = Canvas(4, 2, 0x00F01020);
    // A negative start is refused and not clipped, whereas an oversized width or height was
    // clipped above. Column 4 is the first one past the edge.
    const int refused[][4] = {{-1, 0, 2, 2}, {0, -1, 2, 2}, {5, 0, 2, 2}, {4, 0, 2, 2}, {0, 0, 0, 2}, {0, 0, 2, -1}};
    for (const auto& r : refused) same->AdjustBrightness(r[0], r[1], r[2], r[3], 50);
    EXPECT_EQ(std::count(same->pixels, same->pixels + 8, 0x00F01020u), 8);
}

TEST_F(CDCBitmapTest, CopyRectFromIsClippedToBothCanvases) {
    auto source = Canvas(4, 4, 0);
    // Each pixel holds its own index, 4 * y + x, so a copied value tells where it came from.
    for (uint32_t i = 0; i < 16; ++i) source->pixels[i] = i;
    auto canvas = Canvas(3, 3, 0xEE);
    // Clipping the target by one row and column moves the source start as well: canvas (0, 0)
    // takes source (1, 1) = 5. The rectangle ends at column 1, so column 2 keeps 0xEE.
    canvas->CopyRectFrom(-1, -1, 0, 0, 3, 3, *source);
    EXPECT_EQ(Row(*canvas, 0), (std::vector<uint32_t>{5, 6, 0xEE}));
    EXPECT_EQ(Row(*canvas, 1), (std::vector<uint32_t>{9, 10, 0xEE}));
    EXPECT_EQ(Row(*canvas, 2), (std::vector<uint32_t>(3, 0xEE)));
    // From source (2, 2) just 2 x 2 pixels remain, and the canvas has the same room from (1, 1):
    // 10, 11 and 14, 15.
    canvas->CopyRectFrom(1, 1, 2, 2, 100, 100, *source);
    EXPECT_EQ(Row(*canvas, 1), (std::vector<uint32_t>{9, 10, 11}));
    EXPECT_EQ(Row(*canvas, 2), (std::vector<uint32_t>{0xEE, 14, 15}));
}

TEST_F(CDCBitmapTest, AlphaFromBrightness) {
    struct Case {
        int maximum;
        uint32_t expected;
    };
    // Mean brightness of (30, 60, 90) is 60.
    const Case cases[] = {{120, 0x7F1E3C5A}, {60, 0xFF1E3C5A}, {30, 0xFE1E3C5A}, {0, 0x001E3C5A}, {-4, 0x001E3C5A}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maximum);
        auto canvas = Canvas(1, 1, 0x001E3C5A);
        // The alpha is mean * 255 / maximum: 60 * 255 / 120 = 127 = 0x7F. With a maximum of 30 the
        // result is 510 = 0x1FE, of which the low byte 0xFE is expected, so it wraps and is not
        // held at 255. A maximum of zero or below gives alpha 0 with no division. The colour stays
        // as it was.
        canvas->AlphaFromBrightness(c.maximum);
        EXPECT_EQ(At(*canvas, 0, 0), c.expected);
    }
}

TEST_F(CDCBitmapTest, DrawTextureRegionFromArgb1555) {
    // Texel (x, y) of a 4 x 2 texture: opaque blue at x = 0, opaque red at
    // x = 1, transparent at x = 2, opaque green at x = 3.
    const uint32_t row[4] = {0x801F, 0xFC00, 0x7FFF, 0x83E0};
    // The transparent texel 0x7FFF is white with its top bit clear, so a blitter that looked at
    // the colour and not at that bit would draw it.
    auto texture = TextureOf(4, 2, kTexARGB1555, [&](int x, int) { return row[x]; });
    auto canvas = Canvas(7, 3, 0x11);
    // At scale 2 each texel covers two columns and two rows: blue on 1 and 2, red on 3 and 4, a
    // gap on 5 and 6, and green begins at 7, just off the canvas.
    canvas->DrawTextureRegion(1, 0, texture.get(), 0, 0, 4, 1, false, 2, 2);
    // Five-bit channels are widened by a shift alone, so the maximum is 31 * 8 = 0xF8 and not
    // 0xFF.
    const uint32_t blue = 0xFF0000F8, red = 0xFFF80000, green = 0xFF00F800;
    EXPECT_EQ(Row(*canvas, 0), (std::vector<uint32_t>{0x11, blue, blue, red, red, 0x11, 0x11}));
    EXPECT_EQ(Row(*canvas, 1), Row(*canvas, 0));
    EXPECT_EQ(Row(*canvas, 2), std::vector<uint32_t>(7, 0x11));

    // Mirrored, and partly outside both the texture and the canvas.
    auto mirrored = Canvas(4, 1, 0x11);
    // Source columns 2 to 4 are read backwards: 4 is outside the texture, 3 is green and lands on
    // column 1, and 2 is transparent.
    mirrored->DrawTextureRegion(0, 0, texture.get(), 2, 0, 3, 2, true, 1, 1);
    EXPECT_EQ(Row(*mirrored, 0), (std::vector<uint32_t>{0x11, green, 0x11, 0x11}));
    // Columns 0 and 1 of the texture fall off the left edge, transparent 2 lands on column 0 and
    // green 3 on column 1 again, so the row must look the same as before.
    mirrored->DrawTextureRegion(-2, 0, texture.get(), 0, 0, 4, 1, false, 1, 1);
    EXPECT_EQ(Row(*mirrored, 0), (std::vector<uint32_t>{0x11, green, 0x11, 0x11}));

    // A region far larger than the texture reads only the texture's texels.
    auto huge = Canvas(7, 3, 0x11);
    // Target and region both start at -5, so texel (x, y) lands on canvas (x, y). Adding the huge
    // size to a start must not upset the clipping.
    huge->DrawTextureRegion(-5, -5, texture.get(), -5, -5, 0x7FFFFFFF, 0x7FFFFFFF, false, 1, 1);
    EXPECT_EQ(Row(*huge, 0), (std::vector<uint32_t>{blue, red, 0x11, green, 0x11, 0x11, 0x11}));
    EXPECT_EQ(Row(*huge, 1), Row(*huge, 0));
    EXPECT_EQ(Row(*huge, 2), std::vector<uint32_t>(7, 0x11));

    // Other formats draw nothing.
    auto wide = TextureOf(2, 2, kTexARGB8888, [](int, int) { return 0xFFFFFFFF; });
    auto untouched = Canvas(2, 2, 0x11);
    untouched->DrawTextureRegion(0, 0, wide.get(), 0, 0, 2, 2, false, 1, 1);
    EXPECT_EQ(std::count(untouched->pixels, untouched->pixels + 4, 0x11u), 4);
}

TEST_F(CDCBitmapTest, DrawTextureRegionBlendsArgb4444ByItsAlpha) {
    // Alpha nibble 15 covers, 0 is skipped, 8 mixes about half and half;
    // the written pixels get alpha 0.
    const uint32_t row[3] = {0xFF00, 0x0F00, 0x80F0};
    auto texture = TextureOf(3, 1, kTexARGB4444, [&](int x, int) { return row[x]; });
    // The shifts bind tighter than the ors, so this is 0xFF102030.
    auto canvas = Canvas(3, 1, 0xFF000000 | 0x10 << 16 | 0x20 << 8 | 0x30);
    canvas->DrawTextureRegion(0, 0, texture.get(), 0, 0, 3, 1, false, 1, 1);
    EXPECT_EQ(At(*canvas, 0, 0), 0x00F00000u);
    EXPECT_EQ(At(*canvas, 1, 0), 0xFF102030u);
    const uint32_t mixed = At(*canvas, 2, 0);
    EXPECT_EQ(mixed >> 24, 0u);
    // The canvas keeps 7/15 of its colour and the texel adds 8/15 of its own; green comes to (32 *
    // 7 + 240 * 8) / 15, about 142. The tolerance of 1 leaves the rounding of the blend open.
    EXPECT_NEAR(static_cast<int>((mixed >> 16) & 0xFF), 0x10 * 7 / 15, 1);
    EXPECT_NEAR(static_cast<int>((mixed >> 8) & 0xFF), (0x20 * 7 + 0xF0 * 8) / 15, 1);
    EXPECT_NEAR(static_cast<int>(mixed & 0xFF), 0x30 * 7 / 15, 1);
}

TEST_F(CDCBitmapTest, DrawTextureScaledSamplesTheTextureAroundItsOrigin) {
    // Texel (x, y) of an 8 x 8 ARGB1555 texture carries x in red and y in blue.
    auto texture = TextureOf(8, 8, kTexARGB1555, [](int x, int y) { return To1555(x * 8, 0, y * 8); });
    // Steps of 8 fill the five-bit channels exactly, so each texel has a colour of its own and a
    // wrong coordinate cannot pass unnoticed.
    auto texelColour = [](int x, int y) { return Widened(To1555(x * 8, 0, y * 8)); };

    // Doubled from origin (2, 1): output (i, j) shows texel (2 + i / 2, 1 + j / 2).
    auto canvas = Canvas(10, 10, 0);
    // The position (1, 2) counts from the clip corner (1, 1), so drawing starts at canvas (2, 3).
    // The 2 x 2 region doubled covers 4 x 4, which is the 16 changed pixels counted below.
    canvas->DrawTextureScaled(1, 1, 8, 8, texture.get(), 2, 2, 2.0f, 2.0f, 0xFFFFFFFF, false, 1, 2, 2, 1);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) EXPECT_EQ(At(*canvas, 2 + i, 3 + j), texelColour(2 + i / 2, 1 + j / 2)) << i << j;
    EXPECT_EQ(std::count(canvas->pixels, canvas->pixels + 100, 0u), 100 - 16);

    // Mirrored: the row is read from its right end.
    auto mirrored = Canvas(3, 1, 0);
    // The region is columns 4 to 6 of the texture; mirroring shows them as 6, 5, 4 without moving
    // the region.
    mirrored->DrawTextureScaled(0, 0, 3, 1, texture.get(), 3, 1, 1.0f, 1.0f, 0xFFFFFFFF, true, 0, 0, 4, 0);
    EXPECT_EQ(Row(*mirrored, 0), (std::vector<uint32_t>{texelColour(6, 0), texelColour(5, 0), texelColour(4, 0)}));

    // The clip rectangle cuts the output; an origin near the texture's end
    // never reads beyond it.
    auto clipped = Canvas(4, 4, 0);
    // Position (-1, -1) from clip corner (1, 1) puts origin texel (6, 6) on canvas (0, 0), outside
    // the clip. Canvas (1, 1) shows texel (7, 7), and the next pixel would need texel 8, which
    // does not exist, so exactly one pixel is written.
    clipped->DrawTextureScaled(1, 1, 2, 2, texture.get(), 8, 8, 1.0f, 1.0f, 0xFFFFFFFF, false, -1, -1, 6, 6);
    EXPECT_EQ(At(*clipped, 1, 1), texelColour(7, 7));
    EXPECT_EQ(std::count(clipped->pixels, clipped->pixels + 16, 0u), 15);

    // Colour alpha and channels weigh the texel against the canvas.
    auto tinted = Canvas(1, 1, 0xFF000000 | 100 << 16);
    auto white = TextureOf(1, 1, kTexARGB1555, [](int, int) { return 0xFFFF; });
    // The colour's alpha of 0x80 weighs texel and canvas about half each, and its zero green and
    // blue remove those channels from the white texel.
    tinted->DrawTextureScaled(0, 0, 1, 1, white.get(), 1, 1, 1.0f, 1.0f, 0x80FF0000, false, 0, 0, 0, 0);
    const uint32_t p = At(*tinted, 0, 0);
    EXPECT_EQ(p >> 24, 0xFFu);
    // White widens to 248, so red is about 50 + 124 = 174.
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 100 / 2 + 248 / 2, 1);
    EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 0, 1);
}

TEST_F(CDCBitmapTest, DrawTextureScaledRefusals) {
    auto texture = TextureOf(2, 2, kTexARGB1555, [](int, int) { return 0xFFFF; });
    struct Case {
        const char* what;
        int clipX, clipY, clipW, clipH;
        float sx, sy;
        uint32_t colour;
    };
    // Here a clip rectangle that leaves the canvas, even by one column (1 + 4 > 4), makes the
    // whole call draw nothing; it is not trimmed. The scales and the colour are refused in the
    // same way.
    const Case cases[] = {
        {"colour 0", 0, 0, 4, 4, 1, 1, 0},
        {"clip left of the canvas", -1, 0, 4, 4, 1, 1, 0xFFFFFFFF},
        {"clip past the right edge", 1, 0, 4, 4, 1, 1, 0xFFFFFFFF},
        {"clip past the bottom", 0, 1, 4, 4, 1, 1, 0xFFFFFFFF},
        {"negative clip size", 0, 0, -1, 4, 1, 1, 0xFFFFFFFF},
        {"zero scale", 0, 0, 4, 4, 0, 1, 0xFFFFFFFF},
        {"negative scale", 0, 0, 4, 4, 1, -2, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto canvas = Canvas(4, 4, 0);
        canvas->DrawTextureScaled(c.clipX, c.clipY, c.clipW, c.clipH, texture.get(), 2, 2, c.sx, c.sy, c.colour,
                                  false, 0, 0, 0, 0);
        EXPECT_EQ(std::count(canvas->pixels, canvas->pixels + 16, 0u), 16);
    }
}

// ---- Sprite motions -------------------------------------------------------

class CDCBitmapMotionTest : public CDCBitmapTest {
protected:
    void SetUp() override {
        CDCBitmapTest::SetUp();
        // The argument picks the set of colours; another test asks for a different set to tell a
        // given palette from the sprite's own.
        const auto colours = ConvertedPalette(3);
        std::copy(colours.begin(), colours.end(), sprite.palette);
        // A 3 x 2 image: 1 0 2 / 0 0 3.
        sprite.images[CSprRes::kIndexed].push_back(IndexedImage(3, 2, {1, 0, 2, 0, 0, 3}));
    }
    CActMotion Motion(std::vector<CActClip> clips) {
        CActMotion motion;
        // The count is a field of its own and must be taken before the move, which leaves the
        // vector without its clips.
        motion.clipCount = static_cast<int32_t>(clips.size());
        motion.clips = std::move(clips);
        return motion;
    }
    // The remaining fields keep their defaults. Flag value 1 mirrors the image, as the DrawMotion
    // cases show.
    static CActClip Clip(int spriteIndex, uint32_t flags = 0) {
        CActClip clip;
        clip.spriteIndex = spriteIndex;
        clip.flags = flags;
        return clip;
    }
    // The colour a canvas pixel should have for a palette index: the stored 16-bit entry widened
    // to 32 bits.
    uint32_t Colour(int index) const { return Widened(sprite.palette[index]); }

    // Built anew for each test, so a test may change its images or palette freely.
    CSprRes sprite;
};

TEST_F(CDCBitmapMotionTest, DrawMotionCentresEachImage) {
    constexpr uint32_t B = 0x11111111;
    struct Case {
        const char* what;
        int x, y;
        uint32_t flags;
        std::vector<std::vector<uint32_t>> rows;  // canvas rows 0..2 of a 5 x 3 canvas
    };
    // The 3 x 2 image starts at x - 3 / 2 and y - 2 / 2 in whole numbers, so (2, 1) puts its
    // corner on (1, 0). At (0, 0) the corner is (-1, -1) and just the 3 remains in view; at (5, 3)
    // it is (4, 2) and just the 1 does. Index 0 leaves the background B showing.
    const Case cases[] = {
        {"centred", 2, 1, 0, {{B, Colour(1), B, Colour(2), B}, {B, B, B, Colour(3), B}, {B, B, B, B, B}}},
        {"mirrored", 2, 1, 1, {{B, Colour(2), B, Colour(1), B}, {B, Colour(3), B, B, B}, {B, B, B, B, B}}},
        {"cut at the top left", 0, 0, 0, {{B, Colour(3), B, B, B}, {B, B, B, B, B}, {B, B, B, B, B}}},
        {"cut at the bottom right", 5, 3, 0, {{B, B, B, B, B}, {B, B, B, B, B}, {B, B, B, B, Colour(1)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto canvas = Canvas(5, 3, B);
        // Cleared so that the check after the call sees a flag raised by DrawMotion itself.
        canvas->changed = 0;
        const CActMotion motion = Motion({Clip(0, c.flags)});
        // With a null palette the sprite's own palette is used.
        canvas->DrawMotion(c.x, c.y, &sprite, &motion, nullptr);
        for (int r = 0; r < 3; ++r) EXPECT_EQ(Row(*canvas, r), c.rows[r]) << "row " << r;
        EXPECT_EQ(canvas->changed, 1) << "a motion drawn alone must still be uploaded";
    }
}

TEST_F(CDCBitmapMotionTest, DrawMotionSkipsEmptyClipsAndTakesTheGivenPalette) {
    const auto other = ConvertedPalette(90);
    // Clip 0 is empty, clip 1 names no image, clip 2 names the true-colour
    // list (no indices), and the declared count runs past the clips.
    CActClip trueColour = Clip(0);
    trueColour.spriteType = CSprRes::kTrueColour;
    // The drawable clip stands last, so a loop that gave up at the first unusable one would leave
    // the canvas blank.
    CActMotion motion = Motion({Clip(-1), Clip(7), trueColour, Clip(0)});
    // Nine clips are declared but four exist; the loop has to be bounded by the vector as well.
    motion.clipCount = 9;
    auto canvas = Canvas(3, 2, 0);
    // Centred on (1, 1), the image covers the 3 x 2 canvas exactly, so each index has its own
    // pixel to check.
    canvas->DrawMotion(1, 1, &sprite, &motion, other.data());
    EXPECT_EQ(Row(*canvas, 0), (std::vector<uint32_t>{Widened(other[1]), 0, Widened(other[2])}));
    EXPECT_EQ(Row(*canvas, 1), (std::vector<uint32_t>{0, 0, Widened(other[3])}));
}

TEST_F(CDCBitmapMotionTest, DrawMotionStopsAtTheEndOfAShortStream) {
    // Two pixels' worth of stream for a 3 x 2 image: the rest stays untouched.
    sprite.images[CSprRes::kIndexed][0]->pixels = {5, 6};
    const CActMotion motion = Motion({Clip(0)});
    auto canvas = Canvas(3, 2, 0);
    // The image still claims 3 x 2 but holds two indices, so reading must end with the data, after
    // the second pixel of the first row.
    canvas->DrawMotion(1, 1, &sprite, &motion, nullptr);
    EXPECT_EQ(Row(*canvas, 0), (std::vector<uint32_t>{Colour(5), Colour(6), 0}));
    EXPECT_EQ(Row(*canvas, 1), (std::vector<uint32_t>{0, 0, 0}));
}

TEST_F(CDCBitmapMotionTest, DrawMotionTexturedGoesThroughTheSpriteSheets) {
    // Replaces the time before the first draw, because the sprite sheets record when they were
    // last used.
    tal::test::ManualMillisecondClock clock(100000);
    CActClip clip = Clip(0);
    clip.x = 1;
    clip.y = 2;
    const CActMotion motion = Motion({clip});
    auto canvas = Canvas(8, 8, 0);
    // The clip position plus the origin gives the image's top left corner here; unlike DrawMotion,
    // nothing is centred.
    canvas->DrawMotionTextured(0, 0, 8, 8, &sprite, &motion, 2, 1, 1.0f, nullptr);
    // At (clip x + origin x, clip y + origin y) = (3, 3); transparent index 0 leaves the canvas.
    EXPECT_EQ(Row(*canvas, 3), (std::vector<uint32_t>{0, 0, 0, Colour(1), 0, Colour(2), 0, 0}));
    EXPECT_EQ(Row(*canvas, 4), (std::vector<uint32_t>{0, 0, 0, 0, 0, Colour(3), 0, 0}));
    EXPECT_EQ(std::count(canvas->pixels, canvas->pixels + 64, 0u), 64 - 3);

    // The second time the image comes from the same cell.
    const std::vector<SprSheet>& sheets = renderer->SprSheets(0);
    ASSERT_EQ(sheets.size(), 1u);
    // Moves the time on so that a refreshed lastUsed can be told from the one set by the first
    // draw.
    clock.Advance(10);
    // The scale applies to the clip position as well: (1, 2) becomes (2, 4), with an origin of (0,
    // 0).
    canvas->DrawMotionTextured(0, 0, 8, 8, &sprite, &motion, 0, 0, 2.0f, nullptr);
    ASSERT_EQ(renderer->SprSheets(0).size(), 1u);
    // One occupied cell means the second draw found the image already in the sheet and did not
    // store it again.
    EXPECT_EQ(std::count_if(sheets[0].cells.begin(), sheets[0].cells.end(),
                            [](const SprCell& c) { return c.image != nullptr; }),
              1);
    EXPECT_EQ(sheets[0].lastUsed, 100010u);
    // Scaled by 2 from (2, 4): texel (0, 0) covers (2..3, 4..5).
    EXPECT_EQ(At(*canvas, 2, 4), Colour(1));
    // The far corner of the doubled texel, a pixel the first draw left at 0.
    EXPECT_EQ(At(*canvas, 3, 5), Colour(1));
}

TEST_F(CDCBitmapMotionTest, DrawMotionTexturedDrawsTrueColourImagesFromTheirTexture) {
    auto image = std::make_unique<CSprImage>();
    image->width = 2;
    image->height = 1;
    // One opaque green texel and one white texel with alpha 0, which must not show.
    auto texture = TextureOf(2, 1, kTexARGB4444, [](int x, int) { return x == 0 ? 0xF0F0u : 0x0FFFu; });
    // A plain pointer to a texture local to this test. The sprite belongs to the fixture and
    // outlives it, so the pointer has to be cleared before the test ends.
    image->texture = texture.get();
    sprite.images[CSprRes::kTrueColour].push_back(std::move(image));
    CActClip clip = Clip(0);
    clip.spriteType = CSprRes::kTrueColour;
    const CActMotion motion = Motion({clip});
    auto canvas = Canvas(3, 1, 0);
    canvas->DrawMotionTextured(0, 0, 3, 1, &sprite, &motion, 1, 0, 1.0f, nullptr);
    // The origin moves the green texel to column 1. The pixel is written with alpha 255, where
    // DrawTextureRegion writes 0 for the same format.
    EXPECT_EQ(Row(*canvas, 0), (std::vector<uint32_t>{0, 0xFF00F000, 0}));
    // The texture belongs to the test, not to the image.
    sprite.images[CSprRes::kTrueColour][0]->texture = nullptr;
}

}  // namespace

// Draws one image part without a motion around it and follows its rows as the top edge cuts them.
// With screenSize the three kept texels stand for six rows, and clipping must count those screen
// rows: at y = -3 both blue rows and one red row are lost, leaving red, green, green. Without it
// the texels are drawn one to one.
TEST_F(CDCBitmapTest, SpritePartClipsAtTheTopAndDoublesAHalvedImageOnlyWhenAsked) {
    // A true-colour image of 1 x 3 kept texels, halved both ways: blue, red,
    // green from the top.
    const uint32_t texels[3] = {0x801F, 0xFC00, 0x83E0};
    auto texture = TextureOf(1, 3, kTexARGB1555, [&](int, int y) { return texels[y]; });
    CSprImage image;
    image.width = 1;
    image.height = 3;
    // Marks the image as stored at half size in both directions, so at screen size it measures 2 x
    // 6.
    image.halvedX = image.halvedY = 1;
    image.texture = texture.get();
    CActClip clip;
    clip.spriteType = CSprRes::kTrueColour;
    clip.spriteIndex = 0;
    const uint32_t k = 0x11, blue = 0xFF0000F8, red = 0xFFF80000, green = 0xFF00F800;
    const struct {
        int y;
        bool screenSize;
        uint32_t column[5];  // canvas column 0, rows 0..4
        uint32_t right;      // canvas column 1, row 0: doubled or not
    } cases[] = {
        {0, true, {blue, blue, red, red, green}, blue},
        // Above the top: only the rows that stand above it are lost.
        {-2, true, {red, red, green, green, k}, red},
        {-3, true, {red, green, green, k, k}, red},
        {-6, true, {k, k, k, k, k}, k},
        {0, false, {blue, red, green, k, k}, k},
        {-1, false, {red, green, k, k, k}, k},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "y " << c.y << (c.screenSize ? " screen size" : " kept size"));
        // Two columns let a doubled texel show beside itself, and five rows cut the second green
        // row when drawing starts at y = 0.
        auto canvas = Canvas(2, 5, k);
        // The palette is null because this image takes its colours from a texture and not from
        // indices.
        canvas->CopySpritePart(0, c.y, &image, clip, nullptr, {.screenSize = c.screenSize});
        for (int y = 0; y < 5; ++y) EXPECT_EQ(At(*canvas, 0, y), c.column[y]) << "row " << y;
        EXPECT_EQ(At(*canvas, 1, 0), c.right);
    }
    image.texture = nullptr;  // the test owns it
}
