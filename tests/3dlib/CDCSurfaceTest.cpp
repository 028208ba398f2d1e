/*
 * Checks drawing on a CDCSurface by running one operation at a time and reading the surface's own
 * memory back as 32-bit words. The surface is filled with a known colour before most drawing, so a
 * skipped or clipped pixel shows up as the fill colour left in place. The cases cover sizing,
 * direct canvas access, copying with magenta left out, filling, blending from another surface and
 * drawing texture regions, along with input that must leave the surface unchanged.
 */
#include "3dlib/CDCSurface.h"

#include "3dlib/CDCBitmap.h"
#include "CanvasTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

namespace {

using tal::platform::gpu::Rect;

class CDCSurfaceTest : public CanvasTest {
protected:
    // Finds the pixel at y * width + x, which relies on rows being packed with no padding. The
    // copy through memcpy avoids reading bytes through a uint32_t pointer.
    static uint32_t At(const CDCSurface& dc, int x, int y) {
        uint32_t v;
        std::memcpy(&v, dc.surface.surface->Pixels() + (static_cast<size_t>(y) * dc.surface.width + x) * 4, 4);
        return v;
    }
    static std::vector<uint32_t> Row(const CDCSurface& dc, int y) {
        std::vector<uint32_t> out;
        for (uint32_t x = 0; x < dc.surface.width; ++x) out.push_back(At(dc, static_cast<int>(x), y));
        return out;
    }
};

TEST_F(CDCSurfaceTest, ResizeGrowsOnlyToSidesOfFour) {
    CDCSurface dc(10, 10);
    ASSERT_NE(dc.surface.surface, nullptr);
    EXPECT_EQ(dc.surface.width, 12u);
    EXPECT_EQ(dc.surface.height, 12u);
    tal::platform::gpu::Texture* before = dc.surface.surface;
    // 12 x 12 is already the rounded size, so Resize returns false and keeps the same texture; a
    // pointer taken earlier stays usable.
    EXPECT_FALSE(dc.Resize(12, 12));
    EXPECT_EQ(dc.surface.surface, before);
    // Each side rounds up by itself: 13 becomes 16 and 5 becomes 8, so the height drops from 12
    // while the width grows.
    EXPECT_TRUE(dc.Resize(13, 5));
    EXPECT_EQ(dc.surface.width, 16u);
    EXPECT_EQ(dc.surface.height, 8u);
    EXPECT_EQ(dc.surface.surface->Width(), 16u);
}

TEST_F(CDCSurfaceTest, GetDCHandsOutTheSurfacePixels) {
    CDCSurface dc(8, 4);
    tal::platform::PixelCanvas canvas;
    ASSERT_TRUE(dc.GetDC(&canvas));
    // The pitch counts pixels, not bytes: 8 for a surface 8 wide. The write below therefore lands
    // at index 10, which is column 2 of row 1.
    EXPECT_EQ(std::make_tuple(canvas.width, canvas.height, canvas.pitch), std::make_tuple(8, 4, 8));
    canvas.pixels[1 * canvas.pitch + 2] = 0x00123456;
    dc.ReleaseDC(canvas);
    EXPECT_EQ(At(dc, 2, 1), 0x00123456u);

    // Without a surface there is nothing to draw into, and nothing breaks.
    CDCSurface none(0, 5);
    EXPECT_EQ(none.surface.surface, nullptr);
    EXPECT_FALSE(none.GetDC(&canvas));
    const uint32_t pixel = 1;
    none.PutPixels(0, 0, 1, 1, &pixel, false);
    none.Fill(nullptr, 0);
    none.Draw(0, 0, 4, 4, 0);
    none.BlendFrom(0, 0, 4, 4, &dc);
}

TEST_F(CDCSurfaceTest, PutPixelsLeavesMagentaAndStaysInside) {
    CDCSurface dc(4, 4);
    dc.Fill(nullptr, 0x00000000);
    // The two middle values are magenta with different top bytes. Both must be skipped, so the
    // comparison has to ignore that byte.
    const uint32_t source[4] = {0x00000001, 0xFFFF00FF, 0x00FF00FF, 0x00000004};
    dc.PutPixels(0, 1, 4, 1, source, true);
    EXPECT_EQ(Row(dc, 1), (std::vector<uint32_t>{1, 0, 0, 4}));
    // Unscaled even when asked to scale.
    dc.PutPixelsScaled(0, 2, 2, 1, 8, 4, source, 0);
    EXPECT_EQ(Row(dc, 2), (std::vector<uint32_t>{1, 0, 0, 0}));
    EXPECT_EQ(Row(dc, 3), (std::vector<uint32_t>{0, 0, 0, 0}));
    // A rectangle reaching outside is refused whole.
    dc.PutPixels(2, 0, 4, 1, source, true);
    EXPECT_EQ(Row(dc, 0), (std::vector<uint32_t>{0, 0, 0, 0}));
}

TEST_F(CDCSurfaceTest, FillClipsTheRectangle) {
    CDCSurface dc(4, 4);
    dc.Fill(nullptr, 0x000000FF);
    // Clipped to the 4 x 4 surface this leaves columns 0 and 1 of rows 2 and 3. Fill takes
    // 0x00BBGGRR while memory holds 0x00RRGGBB, so 0x00FF0000 reads back as 0x0000FF.
    const Rect corner{-2, 2, 2, 9};
    dc.Fill(&corner, 0x00FF0000);
    EXPECT_EQ(Row(dc, 1), (std::vector<uint32_t>(4, 0xFF0000)));
    EXPECT_EQ(Row(dc, 3), (std::vector<uint32_t>{0x0000FF, 0x0000FF, 0xFF0000, 0xFF0000}));
}

TEST_F(CDCSurfaceTest, BlendFromSkipsTheKeyAndClips) {
    CDCSurface source(4, 4);
    source.Fill(nullptr, 0x00FF00FF);  // magenta, the surface key
    const uint32_t dot = 0x00000077;
    source.PutPixels(1, 0, 1, 1, &dot, false);
    CDCSurface dc(4, 4);
    dc.Fill(nullptr, 0);
    // Source column 0 falls off the left edge, so the dot at source (1, 0) lands at (0, 2). The
    // third row would be row 4 and is cut off.
    dc.BlendFrom(-1, 2, 3, 3, &source);
    EXPECT_EQ(Row(dc, 2), (std::vector<uint32_t>{0x77, 0, 0, 0}));
    EXPECT_EQ(Row(dc, 3), (std::vector<uint32_t>{0, 0, 0, 0}));
    // A bitmap canvas is not a surface source.
    CDCBitmap bitmap(4, 4);
    dc.BlendFrom(0, 0, 4, 4, &bitmap);
    EXPECT_EQ(Row(dc, 0), (std::vector<uint32_t>{0, 0, 0, 0}));
}

TEST_F(CDCSurfaceTest, DrawTextureRegionWritesArgb1555TexelsInTheDisplayLayout) {
    CTexture texture(2, 1, kTexARGB1555);
    SetTexel(texture, 0, 0, 0xFC00);  // opaque red
    SetTexel(texture, 1, 0, 0x7C00);  // transparent
    CDCSurface dc(4, 4);
    dc.Fill(nullptr, 0);
    // Each texel covers a 2 x 2 block. Mirroring puts the transparent texel at columns 2 and 3 and
    // the red one at columns 4 and 5.
    dc.DrawTextureRegion(2, 3, &texture, 0, 0, 2, 1, true, 2, 2);
    // Mirrored: the red texel goes to the second block, past the right edge.
    EXPECT_EQ(Row(dc, 3), (std::vector<uint32_t>{0, 0, 0, 0}));
    dc.DrawTextureRegion(0, 2, &texture, 0, 0, 2, 1, false, 2, 2);
    // Five-bit red 31 is shifted left by three to 0xF8, without filling the low bits. The
    // transparent texel leaves columns 2 and 3 at zero.
    EXPECT_EQ(Row(dc, 2), (std::vector<uint32_t>{0xF80000, 0xF80000, 0, 0}));
    EXPECT_EQ(Row(dc, 3), (std::vector<uint32_t>{0xF80000, 0xF80000, 0, 0}));

    // A region far larger than the texture reads only the texture's texels.
    CDCSurface big(4, 4);
    big.Fill(nullptr, 0);
    // Region and target both start at -3, so texel (0, 0) lands on pixel (0, 0). The region must
    // be cut down to the texture before looping, as its sides are about two billion texels.
    big.DrawTextureRegion(-3, -3, &texture, -3, -3, 0x7FFFFFFF, 0x7FFFFFFF, false, 1, 1);
    EXPECT_EQ(Row(big, 0), (std::vector<uint32_t>{0xF80000, 0, 0, 0}));
    EXPECT_EQ(Row(big, 1), (std::vector<uint32_t>{0, 0, 0, 0}));

    // Other formats are not drawn here.
    CTexture argb4444(1, 1, kTexARGB4444);
    SetTexel(argb4444, 0, 0, 0xFFFF);
    dc.DrawTextureRegion(0, 0, &argb4444, 0, 0, 1, 1, false, 1, 1);
    EXPECT_EQ(At(dc, 0, 0), 0u);
}

}  // namespace
