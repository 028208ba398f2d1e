/*
 * Runs CTexture on a fake display whose surfaces can be read back texel by texel and record which
 * rectangles were locked. A test sets the device limits with Attach before it creates a texture,
 * because the constructor settles size and format from them. Pictures then go in through the
 * upload, fill and copy calls, and the stored values are compared with results worked out by hand.
 * The quad tests also install a renderer in the global g_renderer and read back the face that a
 * draw call queued there.
 */
#include "3dlib/CTexture.h"
#include "3dlib/renderer/CRenderer.h"
#include "FakeDisplay.h"
#include "foundation/UserNotice.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using tal::platform::gpu::Caps;
using tal::platform::gpu::Rect;
using tal::platform::gpu::TexFormat;

class TextureTest : public FakeDisplay {};

TEST_F(TextureTest, SizesFollowTheDeviceLimits) {
    struct Case {
        uint32_t minSide, maxSide, aspect;
        uint32_t requestW, requestH;
        uint32_t width, height, usedW, usedH;
    };
    // Each side is rounded up to a power of two and then held within the limits. 600 needs 1024,
    // four times the limit of 256, so its used size is 600 / 4 = 150. An aspect limit of 2 raises
    // the short side of 256 x 16 to 128 but leaves the used 16 alone; a limit of 0 sets no bound,
    // as 2048 x 8 shows.
    const Case cases[] = {
        {1, 2048, 0, 300, 200, 512, 256, 300, 200},
        {1, 256, 0, 1024, 1024, 256, 256, 256, 256},
        {1, 256, 0, 600, 600, 256, 256, 150, 150},
        {1, 2048, 2, 256, 16, 256, 128, 256, 16},
        {1, 2048, 2, 16, 256, 128, 256, 16, 256},
        {8, 2048, 0, 1, 3, 8, 8, 1, 3},
        {1, 2048, 0, 0, 1, 1, 1, 0, 1},
        // A request beyond any power of two that fits 32 bits is still bounded.
        {1, 2048, 0, 0xFFFFFFFF, 5, 2048, 8, 2047, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.requestW << "x" << c.requestH << " max " << c.maxSide);
        // The limits have to be in force before the texture exists, since its size is fixed in the
        // constructor.
        Attach(800, 600, [&](Caps& caps) {
            caps.minTextureWidth = caps.minTextureHeight = c.minSide;
            caps.maxTextureWidth = caps.maxTextureHeight = c.maxSide;
            caps.maxTextureAspectRatio = c.aspect;
        });
        CTexture texture(c.requestW, c.requestH, kTexARGB1555);
        EXPECT_EQ(texture.width, c.width);
        EXPECT_EQ(texture.height, c.height);
        EXPECT_EQ(texture.usedWidth, c.usedW);
        EXPECT_EQ(texture.usedHeight, c.usedH);
        ASSERT_NE(texture.surface, nullptr);
        EXPECT_EQ(texture.surface->Width(), c.width);
        EXPECT_EQ(texture.surface->Height(), c.height);
    }
}

TEST_F(TextureTest, MipMapCount) {
    // The count is the base-two logarithm of the smaller side, but at least 1: for 256 x 64 the
    // side 64 is 2 to the 6th, giving 6.
    EXPECT_EQ(CTexture::MipMapCount(256, 256), 8u);
    EXPECT_EQ(CTexture::MipMapCount(256, 64), 6u);
    EXPECT_EQ(CTexture::MipMapCount(2, 512), 1u);
    EXPECT_EQ(CTexture::MipMapCount(1, 1), 1u);
}

TEST_F(TextureTest, UnsupportedFormatIsReportedAndLeavesNoSurface) {
    // The constructor reports the format in a message box and returns normally, so callers find
    // out from the null surface.
    CTexture texture(16, 16, 3);
    EXPECT_EQ(texture.surface, nullptr);
    EXPECT_EQ(boxes, std::vector<std::string>{"Create Texture::Unsupported pixelformat"});
    // Without a surface every write is skipped but the object stays usable.
    const uint32_t pixel = 0xFFFFFFFF;
    texture.Update(0, 0, 1, 1, &pixel, 0, 0);
    texture.Fill(nullptr, 0xFF);
    EXPECT_FALSE(texture.BltFrom(nullptr, Rect{0, 0, 1, 1}));
}

TEST_F(TextureTest, WiderSourceIsPointSampled) {
    Attach(800, 600, [](Caps& caps) { caps.maxTextureWidth = caps.maxTextureHeight = 256; });
    CTexture texture(256, 4, kTexARGB8888);
    std::vector<uint32_t> source(600 * 2);
    // Each pixel carries its own index under an opaque alpha, so a texel tells which source pixel
    // it came from.
    for (uint32_t i = 0; i < source.size(); ++i) source[i] = 0xFF000000 | i;
    // 600 pixels do not fit into 256 texels; 600 / 256 rounded up gives the step of 3, and 600 / 3
    // = 200 texels per row.
    texture.Update(0, 0, 600, 2, source.data(), 0, 0);
    auto& texels = Surface(texture);
    // Step 3: texel c of row r is source pixel (3c, r); 200 texels are written.
    EXPECT_EQ(texels.Texel(0, 0), 0xFF000000u);
    EXPECT_EQ(texels.Texel(1, 0), 0xFF000003u);
    EXPECT_EQ(texels.Texel(199, 0), 0xFF000000u | 597);
    EXPECT_EQ(texels.Texel(200, 0), 0u);
    EXPECT_EQ(texels.Texel(1, 1), 0xFF000000u | (600 + 3));
    // The used width follows the rule for a requested size, 600 / 4 = 150, and is not the count of
    // texels written.
    EXPECT_EQ(texture.usedWidth, 150u);
    EXPECT_EQ(texture.usedHeight, 2u);
}

TEST_F(TextureTest, PitchAndOffsetPlaceThePixels) {
    CTexture texture(8, 8, kTexARGB8888);
    // A 2 x 2 window of a 5-pixel-wide image, written at (3, 4).
    std::vector<uint32_t> image = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // The last argument is the source pitch in pixels, so the second row starts at image[1 + 5],
    // which holds 7. A pitch of 0, as in the other tests, means rows as wide as the rectangle.
    texture.Update(3, 4, 2, 2, image.data() + 1, 0, 5);
    auto& texels = Surface(texture);
    EXPECT_EQ(texels.Texel(3, 4), 2u);
    EXPECT_EQ(texels.Texel(4, 4), 3u);
    EXPECT_EQ(texels.Texel(3, 5), 7u);
    EXPECT_EQ(texels.Texel(4, 5), 8u);
    EXPECT_EQ(texels.Texel(2, 4), 0u);
}

TEST_F(TextureTest, UpdateWithoutPixelsOrSizeChangesNothing) {
    CTexture texture(4, 4, kTexARGB8888);
    const std::vector<uint32_t> picture(6, 0xFF123456);
    // Sets a used size of 3 x 2 and key flag 1. The refused calls below pass other sizes and flag
    // 0, so any state they touched would show.
    texture.Update(0, 0, 3, 2, picture.data(), 1, 0);
    ASSERT_EQ(texture.usedWidth, 3u);
    const uint32_t pixel = 0xFF654321;
    texture.Update(0, 0, 2, 2, nullptr, 0, 0);
    texture.Update(0, 0, 0, 2, &pixel, 0, 0);
    texture.Update(0, 0, 2, -1, &pixel, 0, 0);
    EXPECT_EQ(texture.usedWidth, 3u);
    EXPECT_EQ(texture.usedHeight, 2u);
    EXPECT_EQ(texture.keyFlag, 1);
    // A rectangle outside the texture is not written.
    texture.Update(3, 0, 2, 1, &pixel, 0, 0);
    texture.Update(-1, 0, 1, 1, &pixel, 0, 0);
    EXPECT_EQ(Surface(texture).Texel(3, 0), 0u);
}

TEST_F(TextureTest, OnlyTheTexelsThatChangeAreLocked) {
    // A canvas repainted whole with one number changed sends only that part.
    for (int format : {kTexARGB1555, kTexARGB4444, kTexRGB565Key, kTexARGB8888}) {
        SCOPED_TRACE(format);
        CTexture texture(16, 8, format);
        std::vector<uint32_t> picture(16 * 8);
        // The factor gives neighbouring pixels different colours, so a misplaced row or column
        // would count as a change.
        for (size_t i = 0; i < picture.size(); ++i) picture[i] = 0xFF000000 | static_cast<uint32_t>(i * 0x010203);
        texture.Update(0, 0, 16, 8, picture.data(), 0, 0);
        auto& texels = Surface(texture);
        const uint32_t corner = texels.Texel(15, 7);
        // The first upload locks texels as well, so the record is emptied before each step that is
        // checked.
        texels.locked.clear();
        texture.Update(0, 0, 16, 8, picture.data(), 0, 0);
        EXPECT_TRUE(texels.locked.empty()) << "the same picture again";
        picture[2 * 16 + 5] = 0xFFFFFFFF;
        picture[4 * 16 + 9] = 0xFF00FF00;
        texture.Update(0, 0, 16, 8, picture.data(), 0, 0);
        // The changed pixels are (5, 2) and (9, 4). One lock covers the box around both, with
        // right and bottom one past the last changed texel: 5 to 10 and 2 to 5.
        ASSERT_EQ(texels.locked.size(), 1u);
        const Rect r = texels.locked[0];
        EXPECT_EQ(r.left, 5);
        EXPECT_EQ(r.top, 2);
        EXPECT_EQ(r.right, 10);
        EXPECT_EQ(r.bottom, 5);
        EXPECT_NE(texels.Texel(5, 2), 0u);
        EXPECT_EQ(texels.Texel(15, 7), corner);
        // Placed at an offset, with the pitch of a wider image.
        texels.locked.clear();
        // This pixel is column 4 of the window that starts at column 8. The lock is given in
        // texture coordinates, so its left side is 8 + 4 = 12.
        picture[3 * 16 + 12] = 0xFF0000FF;
        texture.Update(8, 0, 8, 8, picture.data() + 8, 0, 16);
        ASSERT_EQ(texels.locked.size(), 1u);
        EXPECT_EQ(texels.locked[0].left, 12);
        EXPECT_EQ(texels.locked[0].top, 3);
        EXPECT_EQ(texels.locked[0].right, 13);
        EXPECT_EQ(texels.locked[0].bottom, 4);
    }
}

TEST_F(TextureTest, ConversionToEachFormat) {
    struct Case {
        int format;
        uint8_t key;
        uint32_t pixel;
        uint32_t expected;
    };
    // ARGB1555 keeps the top bit of alpha and the top five bits of each colour: 0x80FF0000 becomes
    // 0x8000 + 0x7C00 = 0xFC00. ARGB4444 keeps the top four bits of each byte, so 0x80112233
    // becomes 0x8123. RGB565 drops alpha, and ARGB8888 passes the pixel on unchanged whatever the
    // key flag says.
    const Case cases[] = {
        {kTexARGB1555, 0, 0xFFFFFFFF, 0xFFFF},
        {kTexARGB1555, 0, 0x80FF0000, 0xFC00},
        {kTexARGB1555, 0, 0x7F123456, 0x0000 | (0x12 >> 3) << 10 | (0x34 >> 3) << 5 | (0x56 >> 3)},
        {kTexARGB1555, 0, 0xFFFF00FF, 0},       // opaque magenta is the colour key
        {kTexARGB1555, 1, 0xFFFF00FF, 0},
        {kTexARGB1555, 0, 0x7FFF00FF, 0x7C1F},  // magenta below alpha 128 is a colour
        {kTexARGB1555, 1, 0xFF000000, 0},       // black is transparent under the key flag
        {kTexARGB1555, 0, 0xFF000000, 0x8000},
        {kTexARGB1555, 1, 0xFF070707, 0},       // black after the cut to 5 bits
        {kTexARGB4444, 0, 0x80112233, 0x8123},
        {kTexARGB4444, 0, 0xFFFF00FF, 0},       // magenta at any alpha
        {kTexARGB4444, 0, 0x10FF00FF, 0},
        {kTexARGB4444, 1, 0xFF000000, 0},
        {kTexARGB4444, 0, 0xFF000000, 0xF000},
        {kTexRGB565Key, 0, 0xFFFF00FF, 0xF81F},  // left for the device's colour key
        {kTexRGB565Key, 0, 0x00FFFFFF, 0xFFFF},
        {kTexRGB565Key, 1, 0xFF000000, 0x0000},
        {kTexARGB8888, 1, 0x12345678, 0x12345678},
        {kTexARGB8888, 0, 0xFFFF00FF, 0xFFFF00FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << c.format << " key " << int(c.key) << " pixel " << std::hex
                                        << c.pixel);
        CTexture texture(1, 1, c.format);
        texture.Update(0, 0, 1, 1, &c.pixel, c.key, 0);
        EXPECT_EQ(Surface(texture).Texel(0, 0), c.expected);
    }
}

TEST_F(TextureTest, KeyedMagentaLeavesRgb565TexelsUntouched) {
    CTexture texture(2, 1, kTexRGB565Key);
    // Colours are stored first because only a texture with earlier content tells a skipped texel
    // from one written as 0. Under the key flag magenta is skipped, so the green 0x07E0 survives
    // while its neighbour turns white.
    const uint32_t first[2] = {0xFF00FF00, 0xFF0000FF};
    texture.Update(0, 0, 2, 1, first, 0, 0);
    const uint32_t second[2] = {0xFFFF00FF, 0xFFFFFFFF};
    texture.Update(0, 0, 2, 1, second, 1, 0);
    EXPECT_EQ(Surface(texture).Texel(0, 0), 0x07E0u);
    EXPECT_EQ(Surface(texture).Texel(1, 0), 0xFFFFu);
}

// In a stream, 0 is followed by a count of transparent pixels, and any other byte is an index into
// palette. The palette already holds values in the texture's 16-bit layout. Its entries have the
// alpha bit set, so a drawn texel is distinct from a cleared 0 and from the white the texture
// starts with.
class RleUpload : public TextureTest {
protected:
    void SetUp() override {
        // The base prepares the display, which must be there before the texture is created.
        TextureTest::SetUp();
        texture = std::make_unique<CTexture>(8, 8, kTexARGB1555);
        texture->Fill(nullptr, 0x00FFFFFF);  // 0xFFFF everywhere, so cleared texels show
        palette[1] = 0x8001;
        palette[2] = 0x8002;
    }
    uint32_t At(uint32_t x, uint32_t y) { return Surface(*texture).Texel(x, y); }
    // The slot's texels row by row.
    std::vector<uint32_t> Slot(int x, int y, int w, int h) {
        std::vector<uint32_t> out;
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) out.push_back(At(static_cast<uint32_t>(x + c), static_cast<uint32_t>(y + r)));
        return out;
    }
    std::unique_ptr<CTexture> texture;
    uint32_t palette[256] = {};
};

TEST_F(RleUpload, RunsCrossRowEndsAndTheSlotIsCleared) {
    // 3 x 2 image: 1, 0, 0 / 0, 2, 1 with one run of three transparent pixels.
    const uint8_t rle[] = {1, 0, 3, 2, 1};
    // The slot's position and size come first, then the image size. The 4 x 3 slot is larger than
    // the 3 x 2 image, and its spare column and row are cleared too.
    texture->UploadRleSprite(2, 1, 4, 3, 3, 2, rle, sizeof rle, palette);
    EXPECT_EQ(Slot(2, 1, 4, 3), (std::vector<uint32_t>{0x8001, 0, 0, 0,  //
                                                       0, 0x8002, 0x8001, 0,  //
                                                       0, 0, 0, 0}));
    // Outside the slot nothing changed.
    EXPECT_EQ(At(1, 1), 0xFFFFu);
    EXPECT_EQ(At(6, 1), 0xFFFFu);
    EXPECT_EQ(At(2, 0), 0xFFFFu);
    EXPECT_EQ(At(2, 4), 0xFFFFu);
}

TEST_F(RleUpload, DamagedStreams) {
    struct Case {
        const char* what;
        std::vector<uint8_t> rle;
        std::vector<uint32_t> expected;  // the 3 x 1 image row
    };
    // Whatever the stream lacks stays transparent, and a run past the last pixel is cut there: a
    // count of 255 clears just the three pixels of the row.
    const Case cases[] = {
        {"count 0 stands for one texel", {0, 0, 1, 2}, {0, 0x8001, 0x8002}},
        {"stream ends early", {1}, {0x8001, 0, 0}},
        {"stream ends before the count", {1, 0}, {0x8001, 0, 0}},
        {"empty stream", {}, {0, 0, 0}},
        {"run longer than the image", {0, 255}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one slot. Each upload clears it first, so the 0x8002 left by the first
        // case must not show in the second.
        texture->UploadRleSprite(0, 0, 3, 1, 3, 1, c.rle.data(), c.rle.size(), palette);
        EXPECT_EQ(Slot(0, 0, 3, 1), c.expected);
    }
}

TEST_F(RleUpload, ImageLargerThanItsSlotOrSlotOutsideIsRefused) {
    // Nine indices fill a 3 x 3 image completely, so the refusals below are due to the rectangles
    // and not to a short stream.
    const uint8_t rle[] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    // Here the image exceeds its slot, next the slot would end at 6 + 3 = 9 on a side of 8, and
    // last it starts at a negative column. The check comes before the clearing, so the white must
    // survive everywhere.
    texture->UploadRleSprite(0, 0, 2, 2, 3, 3, rle, sizeof rle, palette);
    texture->UploadRleSprite(6, 6, 3, 3, 3, 3, rle, sizeof rle, palette);
    texture->UploadRleSprite(-1, 0, 3, 3, 3, 3, rle, sizeof rle, palette);
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x) ASSERT_EQ(At(x, y), 0xFFFFu) << x << "," << y;
    // A 32-bit texture has no room for palette values.
    CTexture wide(4, 4, kTexARGB8888);
    wide.UploadRleSprite(0, 0, 1, 1, 1, 1, rle, 1, palette);
    EXPECT_EQ(Surface(wide).Texel(0, 0), 0u);
}

TEST_F(TextureTest, FillWritesTheTexturesOwnLayout) {
    struct Case {
        int format;
        uint32_t expected;
    };
    // The colour has no alpha of its own and is stored opaque: full red is 0x7C00 in ARGB1555, and
    // the alpha bit makes it 0xFC00.
    const Case cases[] = {{kTexARGB1555, 0xFC00}, {kTexARGB4444, 0xFF00}, {kTexRGB565Key, 0xF800},
                          {kTexARGB8888, 0xFFFF0000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        CTexture texture(4, 4, c.format);
        // right and bottom lie one past the filled area, so this covers texels (1, 1) and (2, 1)
        // only.
        Rect rect{1, 1, 3, 2};
        texture.Fill(&rect, 0x000000FF);  // red in the low byte
        EXPECT_EQ(Surface(texture).Texel(1, 1), c.expected);
        EXPECT_EQ(Surface(texture).Texel(2, 1), c.expected);
        EXPECT_EQ(Surface(texture).Texel(3, 1), 0u);
        EXPECT_EQ(Surface(texture).Texel(1, 2), 0u);
    }
}

// Colour 0 clears to transparent in every format (sprite sheets are cleared
// so); black that is not 0 stays opaque where the format has alpha.
TEST_F(TextureTest, FillWithColourZeroClearsToTransparent) {
    struct Case {
        int format;
        uint32_t nearBlack;  // colour 0x00010101
    };
    // A channel of 1 vanishes when cut to four, five or six bits. Only the alpha bits are left in
    // the 16-bit formats, and nothing in RGB565.
    const Case cases[] = {{kTexARGB1555, 0x8000}, {kTexARGB4444, 0xF000}, {kTexRGB565Key, 0x0000},
                          {kTexARGB8888, 0xFF010101}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        CTexture texture(4, 4, c.format);
        // A null rectangle fills the whole texture. The white outside the later rectangle shows
        // that clearing stays within its bounds.
        texture.Fill(nullptr, 0x00FFFFFF);
        Rect rect{0, 0, 2, 4};
        texture.Fill(&rect, 0);
        EXPECT_EQ(Surface(texture).Texel(0, 0), 0u);
        EXPECT_EQ(Surface(texture).Texel(1, 3), 0u);
        EXPECT_NE(Surface(texture).Texel(2, 0), 0u);
        texture.Fill(&rect, 0x00010101);
        EXPECT_EQ(Surface(texture).Texel(1, 1), c.nearBlack);
    }
}

TEST_F(TextureTest, RecreateKeepsTheUsedSize) {
    CTexture texture(300, 200, kTexARGB1555);
    // Only the surface is replaced. The used size may then exceed the new sides, as 300 against 64
    // does here, until an Update sets it again.
    EXPECT_TRUE(texture.Recreate(64, 32, kTexARGB4444));
    EXPECT_EQ(texture.width, 64u);
    EXPECT_EQ(texture.height, 32u);
    EXPECT_EQ(texture.surface->Format(), TexFormat::ARGB4444);
    EXPECT_EQ(texture.usedWidth, 300u);
    EXPECT_EQ(texture.usedHeight, 200u);
}

TEST_F(TextureTest, LockCountsHoldersAndStampsTheTime) {
    CTexture texture(1, 1, kTexARGB1555);
    // Lock and Unlock both answer the number of holders after the call, so two locks and one
    // unlock give 1, 2, 1.
    EXPECT_EQ(texture.Lock(), 1);
    EXPECT_EQ(texture.Lock(), 2);
    EXPECT_NE(texture.lastUse.load(), 0u);
    EXPECT_EQ(texture.Unlock(), 1);
}

TEST_F(TextureTest, BltAndCopyBetweenTextures) {
    CTexture source(4, 4, kTexARGB8888), target(4, 4, kTexARGB8888), other(4, 4, kTexARGB1555);
    std::vector<uint32_t> pixels(16);
    for (uint32_t i = 0; i < 16; ++i) pixels[i] = 0xFF000000 | i;
    source.Update(0, 0, 4, 4, pixels.data(), 0, 0);

    // One rectangle serves both textures, so texels keep their position: (1, 1) arrives as pixel 1
    // * 4 + 1 = 5 and (2, 2) as 10.
    EXPECT_TRUE(target.BltFrom(source.surface, Rect{1, 1, 3, 3}));
    EXPECT_EQ(Surface(target).Texel(1, 1), 0xFF000005u);
    EXPECT_EQ(Surface(target).Texel(2, 2), 0xFF00000Au);
    EXPECT_EQ(Surface(target).Texel(0, 0), 0u);
    EXPECT_FALSE(target.BltFrom(source.surface, Rect{2, 2, 5, 3}));  // outside
    EXPECT_FALSE(other.BltFrom(source.surface, Rect{0, 0, 1, 1}));    // other format

    // The source's top-left 2 x 2 stretched over the whole target.
    EXPECT_TRUE(target.CopyFrom(&source, 0, 0, 2, 2, 0, 0, 4, 4));
    EXPECT_EQ(Surface(target).Texel(0, 0), 0xFF000000u);
    EXPECT_EQ(Surface(target).Texel(3, 0), 0xFF000001u);
    EXPECT_EQ(Surface(target).Texel(3, 3), 0xFF000005u);
    EXPECT_FALSE(target.CopyFrom(&other, 0, 0, 2, 2, 0, 0, 4, 4));
    // The source rectangle would end at 3 + 2 = 5 on a side of 4.
    EXPECT_FALSE(target.CopyFrom(&source, 3, 3, 2, 2, 0, 0, 4, 4));
}

TEST_F(TextureTest, WaterBumpMapVariesByRowOnly) {
    // Without a height surface the constructor computes the map itself and sets the name too. A
    // texel holds du in its low byte and dv in the next one.
    CTexture bump(4, 8, kTexBumpDuDv);
    ASSERT_NE(bump.surface, nullptr);
    EXPECT_EQ(bump.surface->Format(), TexFormat::BumpDuDv);
    EXPECT_STREQ(bump.name, "WATERBUMPMAP");
    EXPECT_TRUE(boxes.empty());
    auto& texels = Surface(bump);
    // Row H / 2 has u = 0: du = 32 + 16 + 7, dv = 0.
    EXPECT_EQ(texels.Texel(0, 4), 55u);
    for (uint32_t row = 0; row < 8; ++row)
        for (uint32_t col = 1; col < 4; ++col) EXPECT_EQ(texels.Texel(col, row), texels.Texel(0, row));
    EXPECT_NE(texels.Texel(0, 0), texels.Texel(0, 4));
}

// Kept outside the test because the handler below captures nothing and needs somewhere to store
// the texts.
std::vector<std::string> g_shownBoxes;

TEST_F(TextureTest, MissingBumpCapabilitiesAreShownAndTheMapIsStillMade) {
    // With no texture operations reported, both bump capabilities count as absent. Each gets a
    // message of its own, and creation carries on after them.
    Attach(800, 600, [](Caps& caps) { caps.textureOpCaps = 0; });
    g_shownBoxes.clear();
    tal::SetNoticeBoxHandler([](const std::string& caption, const std::string& text, int) {
        g_shownBoxes.push_back(caption + ": " + text);
        return 1;
    });
    CTexture bump(4, 4, kTexBumpDuDv);
    // The handler is shared state, so it is removed before the checks.
    tal::SetNoticeBoxHandler(nullptr);
    EXPECT_EQ(g_shownBoxes, (std::vector<std::string>{"notsuppot: D3DTEXOPCAPS_BUMPENVMAP",
                                                      "notsuppot: D3DTEXOPCAPS_BUMPENVMAPLUMINANCE"}));
    EXPECT_NE(bump.surface, nullptr);
}

TEST_F(TextureTest, BumpMapFromHeights) {
    // Heights in the blue byte of a 3 x 3 picture.
    const uint32_t heights[9] = {1, 2, 3,  //
                                 9, 5, 7,  //
                                 4, 6, 8};
    // ARGB8888 stores pixels unchanged, so the heights reach the bump map exactly as written.
    CTexture source(3, 3, kTexARGB8888);
    ASSERT_NE(source.surface, nullptr);
    source.Update(0, 0, 3, 3, heights, 0, 0);
    CTexture bump(4, 4, kTexBumpDuDv, source.surface);
    ASSERT_NE(bump.surface, nullptr);
    EXPECT_EQ(bump.surface->Width(), 4u);  // the source texture's own size
    EXPECT_STREQ(bump.name, "WATERBUMPMAP");
    // Both parts are signed bytes, so the casts are needed to read a slope downwards: -4 is stored
    // as 0xFC.
    auto du = [&](uint32_t x, uint32_t y) { return static_cast<int8_t>(Surface(bump).Texel(x, y) & 0xFF); };
    auto dv = [&](uint32_t x, uint32_t y) { return static_cast<int8_t>(Surface(bump).Texel(x, y) >> 8); };
    // Centre: lower than both neighbours, so du = L - h; dv = above - below.
    EXPECT_EQ(du(1, 1), 9 - 5);
    EXPECT_EQ(dv(1, 1), 2 - 6);
    // Left edge repeats its own height; top row uses its own row above.
    EXPECT_EQ(du(0, 1), 9 - 5);
    EXPECT_EQ(dv(0, 0), 1 - 9);
    // A texel higher than a neighbour: du = L - R.
    EXPECT_EQ(du(1, 0), 1 - 3);
    EXPECT_NE(source.surface, nullptr);  // the source stays the caller's
}

// Draw calls find the renderer through g_renderer, so a real one is installed for each test.
// TearDown clears the pointer before it destroys the renderer, and lets the base finish last.
class QuadTest : public TextureTest {
protected:
    void SetUp() override {
        TextureTest::SetUp();
        renderer.reset(display.CheckPixelFormat(false));
        g_renderer = renderer.get();
    }
    void TearDown() override {
        g_renderer = nullptr;
        renderer.reset();
        TextureTest::TearDown();
    }
    // Throws because the fatal gtest checks work only in functions that return void. The reference
    // leads to what the renderer queued, so it is read before the lists are cleared again.
    const RPFace& OnlyQuad() {
        const auto& list = renderer->KeyedList(5);  // flags 0x201: translucent, no depth test
        if (list.size() != 1) throw std::runtime_error("expected one quad");
        return *list[0].rp;
    }
    std::unique_ptr<CRenderer> renderer;
};

TEST_F(QuadTest, DrawCornersAndTextureCoordinates) {
    CTexture texture(300, 200, kTexARGB1555);  // 512 x 256, 300 x 200 used
    struct Case {
        const char* what;
        int kind;  // 0 Draw, 1 DrawStretched, 2 DrawTinted
        uint32_t colour;
        float u1, v1;
    };
    // Coordinates are divided by the surface size of 512 x 256. Draw covers as many texels as it
    // has pixels, 30 x 40, while the other two span the used 300 x 200 whatever the target size.
    const Case cases[] = {
        {"Draw maps texels one to one", 0, 0x80112233, 30.0f / 512, 40.0f / 256},
        {"DrawStretched shows the used picture", 1, 0xFFFFFFFF, 300.0f / 512, 200.0f / 256},
        {"DrawTinted carries the tint", 2, 0x80FF0000, 300.0f / 512, 200.0f / 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the list so that OnlyQuad finds just the quad of this case.
        renderer->ClearRenderLists();
        if (c.kind == 0) texture.Draw(10, 20, 30, 40, c.colour);
        if (c.kind == 1) texture.DrawStretched(10, 20, 30, 40);
        if (c.kind == 2) texture.DrawTinted(10, 20, 30, 40, c.colour);
        const RPFace& quad = OnlyQuad();
        EXPECT_EQ(quad.texture, &texture);
        ASSERT_EQ(quad.vertexCount, 4);
        // Corners run top left, top right, bottom left, bottom right. The size is added to the
        // position: 10 + 30 = 40 and 20 + 40 = 60.
        const float expected[4][4] = {{10, 20, 0, 0}, {40, 20, c.u1, 0}, {10, 60, 0, c.v1}, {40, 60, c.u1, c.v1}};
        for (int i = 0; i < 4; ++i) {
            const TLVertex& v = quad.vertices[i];
            EXPECT_EQ(v.x, expected[i][0]) << i;
            EXPECT_EQ(v.y, expected[i][1]) << i;
            EXPECT_FLOAT_EQ(v.tu, expected[i][2]) << i;
            EXPECT_FLOAT_EQ(v.tv, expected[i][3]) << i;
            EXPECT_EQ(v.diffuse, c.colour) << i;
            EXPECT_EQ(v.specular, 0xFFFFFFFFu) << i;
            // Depth and rhw are compared by their bits, so even a difference in rounding fails.
            EXPECT_EQ(tal::platform::gpu::FloatBits(v.z), 0x3727C5ACu) << i;
            EXPECT_EQ(tal::platform::gpu::FloatBits(v.rhw), 0x3F7FFF58u) << i;
        }
    }
}

TEST_F(QuadTest, TexelOffsetShiftsTheCoordinates) {
    CTexture texture(4, 4, kTexARGB1555);
    TexelOffsetU = 0.5f;
    TexelOffsetV = 0.25f;
    texture.Draw(0, 0, 4, 4, 0xFFFFFFFF);
    // The offsets are global, so they are reset at once, before a failing check can leave them
    // set. The queued vertices already contain them.
    TexelOffsetU = TexelOffsetV = 0.0f;
    const RPFace& quad = OnlyQuad();
    EXPECT_FLOAT_EQ(quad.vertices[0].tu, 0.5f / 4);
    EXPECT_FLOAT_EQ(quad.vertices[0].tv, 0.25f / 4);
    // The offset is counted in texels and added before the division by the side: (4 + 0.5) / 4.
    EXPECT_FLOAT_EQ(quad.vertices[3].tu, 4.5f / 4);
    EXPECT_FLOAT_EQ(quad.vertices[3].tv, 4.25f / 4);
}

}  // namespace
