/*
 * Runs the display device and the memory surfaces against a fake GPU whose render states, call log
 * and back buffer can be inspected. The device tests follow the path from attaching, through pixel
 * layout and capabilities, to creating the renderer, presenting and releasing. Several results
 * land in globals such as TextureMipFlags and SinglePassLightmaps, so these are checked as well as
 * the display's fields. The surface tests write pixels with Update or Fill, then look at either
 * the locked surface or the back buffer after a draw.
 */
#include "3dlib/CDisplayDevice.h"
#include "3dlib/renderer/CRenderer.h"
#include "FakeDisplay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

using namespace tal::platform::gpu;

class DisplayTest : public FakeDisplay {};

TEST_F(DisplayTest, AttachDescribesThe32BitDisplayAndSetsTheDefaultStates) {
    EXPECT_EQ(display.width, 800);
    EXPECT_EQ(display.height, 600);
    EXPECT_EQ(display.bitCount, 32u);
    EXPECT_EQ(display.redMask, 0xFF0000u);
    // The Left value is the shift that moves a channel into place, and the Right value is how many
    // low bits of an 8-bit component are dropped. An 8-bit red at bits 16 to 23 gives 16 and 0; a
    // channel with no bits drops all 8.
    EXPECT_EQ(display.redLeft, 16u);
    EXPECT_EQ(display.redRight, 0u);
    EXPECT_EQ(display.blueLeft, 0u);
    EXPECT_EQ(display.alphaRight, 8u);  // no alpha channel
    struct RenderCase {
        RS state;
        uint32_t value;
    };
    const RenderCase renderStates[] = {
        {RS::CullMode, CULL_NONE},          {RS::ZFunc, CMP_LESSEQUAL},          {RS::TexturePerspective, 1},
        {RS::AlphaFunc, CMP_GREATEREQUAL},  {RS::AlphaRef, 240},                 {RS::ColorKeyEnable, 1},
        {RS::ZEnable, 1},                   {RS::ZWriteEnable, 1},               {RS::SrcBlend, BLEND_SRCALPHA},
        {RS::DestBlend, BLEND_INVSRCALPHA},
    };
    for (const RenderCase& c : renderStates)
        EXPECT_EQ(gpu->GetRenderState(c.state), c.value) << tal::test::FakeGpuDevice::Name(c.state);
    struct StageCase {
        int stage;
        TSS state;
        uint32_t value;
    };
    const StageCase stageStates[] = {
        {0, TSS::TexCoordIndex, 0},        {0, TSS::ColorOp, TOP_MODULATE},   {0, TSS::ColorArg1, TA_TEXTURE},
        {0, TSS::ColorArg2, TA_DIFFUSE},   {0, TSS::AlphaOp, TOP_MODULATE},   {0, TSS::AlphaArg1, TA_TEXTURE},
        {0, TSS::AlphaArg2, TA_DIFFUSE},   {1, TSS::TexCoordIndex, 1},        {1, TSS::ColorArg1, TA_TEXTURE},
        {1, TSS::ColorOp, TOP_MODULATEALPHA_ADDCOLOR},                        {1, TSS::ColorArg2, TA_CURRENT},
        {1, TSS::AlphaOp, TOP_DISABLE},    {2, TSS::ColorOp, TOP_DISABLE},    {2, TSS::AlphaOp, TOP_DISABLE},
        {0, TSS::MinFilter, TFN_LINEAR},   {0, TSS::MagFilter, TFG_LINEAR},   {1, TSS::MinFilter, TFN_LINEAR},
        {1, TSS::MagFilter, TFG_LINEAR},   {0, TSS::Address, TADDRESS_CLAMP}, {1, TSS::Address, TADDRESS_BORDER},
        {1, TSS::BorderColor, 0xFF000000},
    };
    for (const StageCase& c : stageStates)
        EXPECT_EQ(gpu->GetTextureStageState(c.stage, c.state), c.value)
            << c.stage << " " << tal::test::FakeGpuDevice::Name(c.state);
    // The log must hold exactly as many entries as both tables together. A state set twice, or one
    // added to the device but not to a table, fails here even when the values above match.
    EXPECT_EQ(gpu->log.size(), std::size(renderStates) + std::size(stageStates));
}

TEST_F(DisplayTest, InitRefusesMissingArgumentsWithoutTouchingTheWindow) {
    const tal::platform::DisplayMode mode{1024, 768, 16, 0};
    EXPECT_EQ(display.Init(nullptr, &mode, 0), kDisplayInvalidArg);
    tal::platform::Window window;
    // The flags ask for full screen and a back buffer, yet the missing mode must be noticed before
    // the window is opened.
    EXPECT_EQ(display.Init(&window, nullptr, CDisplayDevice::kFullScreen | CDisplayDevice::kBackBuffer),
              kDisplayInvalidArg);
    EXPECT_FALSE(window.IsOpen());
    // The window is a local that dies with this test while the display belongs to the fixture, so
    // the display must not be left pointing at it.
    display.window = nullptr;
}

TEST_F(DisplayTest, PixelModeFromTheDisplayLayout) {
    struct Case {
        uint32_t bits, red, green, blue;
        int mode;
        const char* box;
    };
    // For 16 bits the masks decide between 565 and 555. Swapped red and blue still yield the 565
    // mode but raise a message box, while at 32 bits the swapped order is accepted silently. A
    // 24-bit layout is refused with a box.
    const Case cases[] = {
        {16, 0xF800, 0x07E0, 0x001F, kPixelMode565, nullptr},
        {16, 0x7C00, 0x03E0, 0x001F, kPixelMode555, nullptr},
        {16, 0x001F, 0x07E0, 0xF800, kPixelMode565, "BGR 565 MODE. NOT SUPPORTED"},
        {32, 0xFF0000, 0xFF00, 0xFF, kPixelMode32, nullptr},
        {32, 0xFF, 0xFF00, 0xFF0000, kPixelMode32, nullptr},
        {24, 0xFF0000, 0xFF00, 0xFF, kPixelModeUnsupported, "NOT SUPPORTED MODE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, red " << std::hex << c.red);
        // Boxes pile up in the fixture, so a message from one case would otherwise be counted
        // against the next.
        boxes.clear();
        display.SetPixelFormat(c.bits, c.red, c.green, c.blue, 0);
        EXPECT_EQ(display.DecidePixelMode(), c.mode);
        EXPECT_EQ(boxes, c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{});
    }
}

TEST_F(DisplayTest, ColourConversions) {
    display.SetPixelFormat(16, 0xF800, 0x07E0, 0x001F, 0);
    // 255 >> 3 is 31 for red and blue; 31 << 11 gives 0xF800, and adding 0x1F for blue makes
    // 0xF81F. Green has six bits here, hence a right shift of 2 instead of 3.
    EXPECT_EQ(display.ColorToPixel(255, 0, 255), 0xF81Fu);
    EXPECT_EQ(display.redRight, 3u);
    EXPECT_EQ(display.greenRight, 2u);
    display.SetPixelFormat(16, 0x7C00, 0x03E0, 0x001F, 0x8000);
    // In 555 red moves down to bit 10, so the same colour becomes 0x7C1F. The alpha mask does not
    // add its bit to the result, although its single bit at position 15 still gives shifts of 15
    // and 7.
    EXPECT_EQ(display.ColorToPixel(255, 0, 255), 0x7C1Fu);
    EXPECT_EQ(display.alphaLeft, 15u);
    EXPECT_EQ(display.alphaRight, 7u);
    display.SetPixelFormat(32, 0xFF0000, 0xFF00, 0xFF, 0);
    EXPECT_EQ(display.ColorToPixel(255, 0, 255), 0xFF00FFu);
    EXPECT_EQ(display.ColorToPixel(0x12, 0x34, 0x56), 0x123456u);

    // Four bytes per entry, with the fourth not affecting the result. Entries 0 and 1 count as the
    // magenta key and become 0x0421, whose alpha bit is clear. Entries 2 and 4 sit just outside
    // the tolerance, with 253 in the first byte or 4 in the second, and convert as ordinary opaque
    // colours to 0xFC1F.
    const uint8_t entries[] = {255, 0, 255, 9,  254, 3, 254, 0,  253, 0, 255, 0,
                               255, 255, 255, 0, 255, 4, 255, 0, 0, 0, 0, 0};
    uint32_t out[6] = {};
    display.ConvertToARGB1555(out, entries, 6);
    EXPECT_EQ(out[0], 0x0421u);
    EXPECT_EQ(out[1], 0x0421u);
    EXPECT_EQ(out[2], 0xFC1Fu);
    EXPECT_EQ(out[3], 0xFFFFu);
    EXPECT_EQ(out[4], 0xFC1Fu);
    // Black must come out as 0x8000, not 0, because the opaque bit is all that tells it apart from
    // a transparent texel.
    EXPECT_EQ(out[5], 0x8000u);
}

TEST_F(DisplayTest, CapabilitiesGiveLimitsLightmapPassAndMipmaps) {
    struct Case {
        const char* what;
        uint32_t stages, textureOps, filters;
        bool trilinear;
        uint8_t singlePass;
        uint32_t mipFlags, mipCaps;
    };
    // A single lightmap pass needs both two blend stages and the modulate-alpha-add-colour
    // operation; lacking either gives 0. Mipmapping likewise needs both the trilinear request and
    // the linear mip filter, and then sets flags and caps together.
    const Case cases[] = {
        {"all present, trilinear on", 2, kTexOpModulateAlphaAddColor, kFilterLinearMipLinear, true, 1, 0x20000,
         0x400008},
        {"trilinear off", 2, kTexOpModulateAlphaAddColor, kFilterLinearMipLinear, false, 1, 0, 0},
        {"no mip filtering", 2, kTexOpModulateAlphaAddColor, 0, true, 1, 0, 0},
        {"one stage", 1, kTexOpModulateAlphaAddColor, 0, false, 0, 0, 0},
        {"no modulate-alpha-add-colour", 3, 0, 0, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Attaching anew for each case gives the device fresh capabilities, edited by the
        // callback. ReadCaps then has to overwrite the globals left by the previous case.
        Attach(640, 480, [&](Caps& caps) {
            caps.minTextureWidth = 2;
            caps.maxTextureHeight = 1024;
            caps.maxTextureAspectRatio = 8;
            caps.maxTextureBlendStages = c.stages;
            caps.textureOpCaps = c.textureOps;
            caps.textureFilterCaps = c.filters;
        });
        display.ReadCaps(c.trilinear);
        EXPECT_EQ(display.minTextureWidth, 2u);
        EXPECT_EQ(display.maxTextureHeight, 1024u);
        EXPECT_EQ(display.maxTextureAspectRatio, 8u);
        EXPECT_EQ(SinglePassLightmaps, c.singlePass);
        EXPECT_EQ(TextureMipFlags, c.mipFlags);
        EXPECT_EQ(TextureMipCaps, c.mipCaps);
    }
    // The settings window switches mipmapping with the capabilities held.
    display.SetMipmapFlags(true);
    EXPECT_EQ(TextureMipFlags, 0u);
}

TEST_F(DisplayTest, CheckPixelFormatCreatesTheRenderer) {
    // Starts from a value other than zero, so the checks further down prove that CheckPixelFormat
    // resets the offsets.
    TexelOffsetU = TexelOffsetV = 0.75f;
    std::unique_ptr<CRenderer> renderer(display.CheckPixelFormat(true));
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->pixelFormat, kPixelMode32);
    EXPECT_EQ(renderer->width, 800);
    EXPECT_EQ(renderer->height, 600);
    // The guard band reaches 640 pixels past the left and right edges and 480 past the top and
    // bottom: 800 + 640 is 1440 and 600 + 480 is 1080.
    EXPECT_EQ(renderer->guardBand.left, -640.0f);
    EXPECT_EQ(renderer->guardBand.top, -480.0f);
    EXPECT_EQ(renderer->guardBand.right, 1440.0f);
    EXPECT_EQ(renderer->guardBand.bottom, 1080.0f);
    EXPECT_EQ(TextureMipFlags, 0x20000u);
    EXPECT_EQ(SinglePassLightmaps, 1);
    // Sharp one-to-one sampling needs no sub-texel offset on this device.
    EXPECT_EQ(TexelOffsetU, 0.0f);
    EXPECT_EQ(TexelOffsetV, 0.0f);
    // release() gives up ownership first, so the unique_ptr does not delete the renderer a second
    // time after DestroyRenderer has been handed it.
    display.DestroyRenderer(renderer.release());
}

TEST_F(DisplayTest, ProjectionMatrix) {
    float m[16];
    ASSERT_EQ(CDisplayDevice::SetProjectionMatrix(m, 0.2617994f, 0.75f, 10.0f, 1500.0f), 0);
    const float c = std::cos(0.1308997f) / std::sin(0.1308997f);
    const float q = 1500.0f / 1490.0f;
    // The field of view is 15 degrees, halved for the cotangent c, about 7.596. The aspect is
    // height over width and scales x only. With w taken from z, depth 10 maps to 10q - 10q = 0,
    // and depth 1500 maps to 1490q / 1500 = 1.
    const float expected[16] = {0.75f * c, 0, 0, 0, 0, c, 0, 0, 0, 0, q, 1, 0, 0, -q * 10.0f, 0};
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(m[i], expected[i]) << i;
    EXPECT_NEAR(m[5], 7.5957541f, 1e-4f);

    float untouched[16] = {};
    // A marker that must survive: bad arguments have to be rejected before anything is written to
    // the matrix.
    untouched[0] = 42.0f;
    // Near and far only 0.005 apart would make the depth divisor almost zero. The two calls after
    // this use angles of 0 and a full turn, where the sine of the half angle vanishes and the
    // cotangent has no usable value.
    EXPECT_EQ(CDisplayDevice::SetProjectionMatrix(untouched, 0.26f, 1.0f, 10.0f, 10.005f), kDisplayInvalidArg);
    EXPECT_EQ(CDisplayDevice::SetProjectionMatrix(untouched, 0.0f, 1.0f, 10.0f, 1500.0f), kDisplayInvalidArg);
    EXPECT_EQ(CDisplayDevice::SetProjectionMatrix(untouched, 6.2831853f, 1.0f, 10.0f, 1500.0f), kDisplayInvalidArg);
    EXPECT_EQ(untouched[0], 42.0f);
}

TEST_F(DisplayTest, PresentClearsAndTheFrameCopyGoToTheDevice) {
    // Drops the state calls logged while attaching, so that the list compared below starts with
    // the first clear.
    gpu->log.clear();
    EXPECT_EQ(display.ClearAll(0xFF102030), 0);
    EXPECT_EQ(display.ClearDepth(), 0);
    display.SaveFrame();
    display.RestoreFrame();
    EXPECT_EQ(display.Present(true), 0);
    // A failing present still reaches the device and is logged; only the return value changes, to
    // kDisplayFail.
    gpu->failPresent = true;
    EXPECT_EQ(display.Present(false), kDisplayFail);
    EXPECT_EQ(gpu->log, (std::vector<std::string>{"Clear 3 ff102030 1", "Clear 2 0 1", "SaveFrame", "RestoreFrame",
                                                  "Present 1", "Present 0"}));
    // Once released, calls answer kDisplayNoPrimary, which callers can tell apart from a present
    // that failed on a live device.
    display.Release();
    EXPECT_EQ(display.Present(true), kDisplayNoPrimary);
    EXPECT_EQ(display.ClearAll(0), kDisplayNoPrimary);
}

TEST_F(DisplayTest, WallpaperForPicturesBeyondTheLargestTexture) {
    Attach(800, 600, [](Caps& caps) { caps.maxTextureWidth = caps.maxTextureHeight = 256; });
    // The limit itself still fits: 256 gives an ordinary texture, while 257 switches to a
    // wallpaper surface that takes the 800 x 600 screen size instead of the picture's.
    std::unique_ptr<CSurface> small(display.CreateWallpaper(256, 200));
    auto* texture = dynamic_cast<CTexture*>(small.get());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->format, kTexARGB1555);
    EXPECT_EQ(CTexMgr::GetInstance().Count(), 0u);  // not cached
    std::unique_ptr<CSurface> large(display.CreateWallpaper(257, 200));
    ASSERT_NE(dynamic_cast<CSurfaceWallpaper*>(large.get()), nullptr);
    EXPECT_EQ(large->width, 800u);
    EXPECT_EQ(large->height, 600u);
}

// ---- Memory surfaces -------------------------------------------------------

class SurfaceTest : public FakeDisplay {
protected:
    // The row length of 800 is fixed here, so this works only while the fixture keeps its
    // 800-pixel-wide display with unpadded rows.
    uint32_t Screen(int x, int y) {
        uint32_t v;
        std::memcpy(&v, gpu->backBuffer.data() + (static_cast<size_t>(y) * 800 + x) * 4, 4);
        return v;
    }
    // Steps by the byte pitch that Lock reports instead of the surface width, since rows may be
    // padded. The value is copied out before Unlock, after which the pointer must not be used.
    static uint32_t Texel(const CSurface& s, uint32_t x, uint32_t y) {
        uint32_t pitch = 0;
        const uint8_t* p = s.surface->Lock(nullptr, pitch);
        uint32_t v;
        std::memcpy(&v, p + y * pitch + x * 4, 4);
        s.surface->Unlock();
        return v;
    }
};

TEST_F(SurfaceTest, SidesRoundUpToFourAndAbsurdSizesAreRefused) {
    CSurface surface(5, 3);
    EXPECT_EQ(surface.width, 8u);
    EXPECT_EQ(surface.height, 4u);
    ASSERT_NE(surface.surface, nullptr);
    EXPECT_EQ(surface.surface->Width(), 8u);
    // 2^60 pixels of four bytes each would wrap to 0 in 32-bit arithmetic, so the size has to be
    // checked before it is used. The object still exists, only with a null surface that Update and
    // Draw must tolerate.
    CSurface huge(1u << 30, 1u << 30);
    EXPECT_EQ(huge.surface, nullptr);
    CSurface empty(0, 4);
    EXPECT_EQ(empty.surface, nullptr);
    const uint32_t pixel = 1;
    huge.Update(0, 0, 1, 1, &pixel, 0, 0);
    huge.Draw(0, 0, 1, 1, 0);
}

TEST_F(SurfaceTest, UpdateSkipsMagentaAndChecksItsArguments) {
    CSurface surface(4, 4);
    surface.Fill(nullptr, 0x00332211);  // 0x00BBGGRR
    EXPECT_EQ(Texel(surface, 0, 0), 0x112233u);
    // The source fills columns 1 and 2 of rows 2 and 3. The second value is magenta with another
    // alpha and is skipped; the third differs from magenta by one in blue and is copied. Values
    // that are copied keep their alpha byte unchanged.
    const uint32_t pixels[4] = {0xFF0000FF, 0x12FF00FF, 0x00FF00FE, 0x80808080};
    surface.Update(1, 2, 2, 2, pixels, 0, 0);
    EXPECT_EQ(Texel(surface, 1, 2), 0xFF0000FFu);
    EXPECT_EQ(Texel(surface, 2, 2), 0x112233u);  // magenta at any alpha keeps what was there
    EXPECT_EQ(Texel(surface, 1, 3), 0x00FF00FEu);
    EXPECT_EQ(Texel(surface, 2, 3), 0x80808080u);
    // The block is refused whole, not clipped: texel (3, 3) lies inside the surface and still
    // keeps the fill colour.
    surface.Update(3, 3, 2, 2, pixels, 0, 0);   // beyond the surface
    surface.Update(0, 0, 2, 2, nullptr, 0, 0);  // no pixels
    surface.Update(0, 0, 0, 2, pixels, 0, 0);
    EXPECT_EQ(Texel(surface, 3, 3), 0x112233u);
    EXPECT_EQ(Texel(surface, 0, 0), 0x112233u);
}

TEST_F(SurfaceTest, DrawClipsToTheScreenAndSkipsTheKey) {
    CSurface surface(4, 4);
    std::vector<uint32_t> pixels(16);
    // Texel (x, y) holds y * 4 + x + 1, so a value found on the screen tells which source texel it
    // came from.
    for (uint32_t i = 0; i < 16; ++i) pixels[i] = 0xFF000000 | (i + 1);
    surface.Update(0, 0, 4, 4, pixels.data(), 0, 0);
    // The key colour put straight into texel (1, 1), as Update would skip it.
    const uint32_t key = 0xFFFF00FF;
    uint32_t pitch = 0;
    std::memcpy(surface.surface->Lock(nullptr, pitch) + pitch + 4, &key, 4);
    surface.surface->Unlock();

    // 0xEE in every byte marks pixels that no draw has touched.
    std::fill(gpu->backBuffer.begin(), gpu->backBuffer.end(), 0xEE);
    surface.Draw(-1, -2, 4, 4, 0);
    // One column and two rows are cut off, so source (1, 2) appears in the corner: 2 * 4 + 1 + 1 =
    // 10. Only 3 x 2 pixels remain visible, which leaves (3, 0) and (0, 2) untouched.
    EXPECT_EQ(Screen(0, 0), 0xFF000000u | 10);  // source (1, 2)
    EXPECT_EQ(Screen(2, 1), 0xFF000000u | 16);  // source (3, 3)
    EXPECT_EQ(Screen(3, 0), 0xEEEEEEEEu);
    EXPECT_EQ(Screen(0, 2), 0xEEEEEEEEu);

    // The first draw put source (2, 3) on pixel (1, 1), so the buffer must be reset before that
    // pixel can show that the key was skipped.
    std::fill(gpu->backBuffer.begin(), gpu->backBuffer.end(), 0xEE);
    surface.Draw(0, 0, 4, 4, 0);
    EXPECT_EQ(Screen(1, 1), 0xEEEEEEEEu);  // the key is not drawn
    EXPECT_EQ(Screen(0, 0), 0xFF000001u);

    // Only two columns of the first row fit in the bottom right corner, so the last pixel shows
    // source (1, 0), which holds 2.
    surface.Draw(798, 599, 4, 4, 0);
    EXPECT_EQ(Screen(799, 599), 0xFF000002u);
    // Wider than the picture: only the picture is drawn.
    surface.Draw(10, 10, 100, 4, 0);
    EXPECT_EQ(Screen(13, 10), 0xFF000004u);
    EXPECT_EQ(Screen(14, 10), 0xEEEEEEEEu);
    // Both draws miss the screen by exactly one edge: one starts at column 800, the other ends at
    // column 0. They must return without writing outside the buffer.
    surface.Draw(800, 0, 4, 4, 0);
    surface.Draw(-4, 0, 4, 4, 0);
}

TEST_F(SurfaceTest, StretchedDrawAndWallpaperScaleTheWholePicture) {
    CSurface surface(2, 2);  // 4 x 4 after rounding
    std::vector<uint32_t> pixels(16);
    for (uint32_t i = 0; i < 16; ++i) pixels[i] = 0xFF000000 | i;
    surface.Update(0, 0, 4, 4, pixels.data(), 0, 0);
    // The picture starts at screen (0, 0) whatever the first two arguments say. At twice the size
    // each texel covers 2 x 2 pixels, so pixel (2, 5) shows source (1, 2), which holds 2 * 4 + 1 =
    // 9.
    surface.DrawStretched(123, 456, 8, 8);
    EXPECT_EQ(Screen(0, 0), 0xFF000000u);
    EXPECT_EQ(Screen(7, 7), 0xFF000000u | 15);
    EXPECT_EQ(Screen(2, 5), 0xFF000000u | (2 * 4 + 1));

    // The wallpaper takes the screen's size and stretches any picture over it.
    std::unique_ptr<CSurface> wallpaper(display.CreateWallpaper(5000, 10));
    const uint32_t picture[4] = {0xFF0000AA, 0xFF0000BB, 0xFF0000CC, 0xFFFF00FF};
    // The position (7, 7) does not shift the picture either. The 2 x 2 source is spread over 800 x
    // 600, so each of its texels reaches one corner.
    wallpaper->Update(7, 7, 2, 2, picture, 0, 99);
    EXPECT_EQ(Texel(*wallpaper, 0, 0), 0xFF0000AAu);
    EXPECT_EQ(Texel(*wallpaper, 799, 0), 0xFF0000BBu);
    EXPECT_EQ(Texel(*wallpaper, 0, 599), 0xFF0000CCu);
    EXPECT_EQ(Texel(*wallpaper, 799, 599), 0u);  // magenta is not copied into the picture
}

}  // namespace
