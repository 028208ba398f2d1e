/*
 * Draws small shapes through the device, reads single pixels back and compares them with fixed
 * colours or with colours worked out on the CPU by the small colour type below. The inherited
 * fixture supplies the device and the helpers that draw quads, make textures and read pixels.
 * States stay set from one case to the next within a test, so loops set again whatever an earlier
 * case may have changed. Vertex buffer tests use a derived fixture that adds the three matrices.
 * Results are compared exactly where no rounding can differ, and within two or three steps a
 * channel where blending or filtering rounds.
 */
#include "support/GlTestDevice.h"

#include "platform/GlDeviceStats.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace tal::test {
namespace {

using namespace platform::gpu;

// The three channels differ and none is 0 or 255, so a blend that mixes up or loses a channel of
// the background shows. The top byte is clear because Pixel gives colours without alpha.
constexpr uint32_t kBackground = 0x406080;

// Clamps before packing, so a channel out of range cannot spill into its neighbour: Rgb(300, 0, 0)
// gives 0xFF0000.
uint32_t Rgb(int r, int g, int b) {
    auto c = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    return c(r) << 16 | c(g) << 8 | c(b);
}

// A colour in 0..1 per channel, as the reference the device is checked against.
struct C {
    float r, g, b, a;
};
// Divides by 255, not 256, so that 255 becomes exactly 1. Alpha 0x80 therefore becomes 128 / 255,
// about 0.502, and not one half.
C Of(uint32_t argb) {
    return {((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
            (argb >> 24) / 255.0f};
}
// Applies one function to the four channels, alpha included. It takes a plain function pointer, so
// a lambda passed here must capture nothing.
C Map(C x, C y, float (*f)(float, float)) { return {f(x.r, y.r), f(x.g, y.g), f(x.b, y.b), f(x.a, y.a)}; }
C operator*(C x, C y) {
    return Map(x, y, [](float p, float q) { return p * q; });
}
// Stops at 1 in each channel, as a sum written to an 8-bit target does. The limit applies at once,
// so subtracting from a sum afterwards is right only if the sum stayed below 1.
C operator+(C x, C y) {
    return Map(x, y, [](float p, float q) { return std::min(p + q, 1.0f); });
}
// Does not clamp, so a factor above 1 can push channels past 1; they are cut when the colour is
// packed.
C operator*(C x, float k) { return {x.r * k, x.g * k, x.b * k, x.a * k}; }
// Inverts alpha as well, so callers that need another alpha put it in afterwards.
C Inv(C x) { return {1 - x.r, 1 - x.g, 1 - x.b, 1 - x.a}; }
C Splat(float v) { return {v, v, v, v}; }
// Rounds to the nearest step after clamping: 0.5 is 127.5 and becomes 128. Values below 0 or above
// 1 from the unclamped operators end here at 0 or 255.
uint32_t Rgb(C c) {
    auto q = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return Rgb(q(c.r), q(c.g), q(c.b));
}

TEST_F(GlDeviceTest, ScreenVerticesAreInPixelsFromTheTopLeft) {
    device->Clear(CLEAR_TARGET, kBackground, 1.0f);
    ASSERT_TRUE(device->BeginScene());
    ASSERT_TRUE(DrawQuad({0, 0, 16, 8}, 0xFFFF0000));
    // The second quad sits in the bottom right corner, so a picture turned upside down would fail.
    // Left and top edges belong to a quad, right and bottom edges do not: 48 to 64 fills pixels 48
    // to 63.
    ASSERT_TRUE(DrawQuad({48, 56, 64, 64}, 0xFF00FF00));
    device->EndScene();
    EXPECT_EQ(Pixel(0, 0), 0xFF0000u);
    EXPECT_EQ(Pixel(15, 7), 0xFF0000u);
    EXPECT_EQ(Pixel(16, 0), kBackground);
    EXPECT_EQ(Pixel(0, 8), kBackground);
    EXPECT_EQ(Pixel(48, 56), 0x00FF00u);
    EXPECT_EQ(Pixel(63, 63), 0x00FF00u);
    EXPECT_EQ(Pixel(47, 63), kBackground);
}

TEST_F(GlDeviceTest, IntegerQuadsSampleTexelCentresOneToOne) {
    // Bilinear filtering is on by default: any half-texel shift would mix neighbours.
    std::vector<uint32_t> texels;
    // Red rises by 16 and green falls by 16 from texel to texel, so even a small share of a
    // neighbour changes the result. The largest index, 15, gives 240, 15 and 105, all within a
    // byte.
    for (uint32_t i = 0; i < 16; ++i) texels.push_back(0xFF000000 | (i * 16) << 16 | (255 - i * 16) << 8 | (i * 7));
    auto texture = MakeTexture(4, 4, TexFormat::ARGB8888, texels);
    device->SetTexture(0, texture.get());
    // Four pixels cover four texels: pixel 10 has its centre at 10.5, which is 0.5 texels into the
    // texture and so exactly the centre of texel 0.
    ASSERT_TRUE(DrawQuad({10, 20, 14, 24}, 0xFFFFFFFF));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(Pixel(10 + x, 20 + y), texels[y * 4 + x] & 0xFFFFFF) << x << "," << y;
}

TEST_F(GlDeviceTest, BlendFactorsCombineSourceAndBackBuffer) {
    const uint32_t source = 0x80602010;  // alpha 128
    const C s = Of(source), d = Of(kBackground);
    // The back buffer has no alpha: destination alpha reads as 1.
    auto factor = [&](uint32_t blend) -> C {
        // Gives the factor each blend value stands for, as a colour, worked out apart from the
        // device.
        switch (blend) {
        case BLEND_ZERO: return Splat(0);
        case BLEND_ONE: return Splat(1);
        case BLEND_SRCCOLOR: return s;
        case BLEND_INVSRCCOLOR: return Inv(s);
        case BLEND_SRCALPHA: return Splat(s.a);
        case BLEND_INVSRCALPHA: return Splat(1 - s.a);
        case BLEND_DESTALPHA: return Splat(1);
        case BLEND_INVDESTALPHA: return Splat(0);
        case BLEND_DESTCOLOR: return d;
        case BLEND_INVDESTCOLOR: return Inv(d);
        // This factor is the lesser of source alpha and one minus destination alpha. With
        // destination alpha read as 1 that is 0.
        case BLEND_SRCALPHASAT: return Splat(0);
        }
        return Splat(-1);
    };
    struct Case {
        uint32_t src, dst;
        C expected;
    };
    std::vector<Case> cases;
    // Each factor is tried alone: once on the source with the back buffer dropped, once on the
    // back buffer with the source added whole. The loop relies on the blend values being
    // consecutive from BLEND_ZERO to BLEND_SRCALPHASAT.
    for (uint32_t f = BLEND_ZERO; f <= BLEND_SRCALPHASAT; ++f) {
        cases.push_back({f, BLEND_ZERO, s * factor(f)});
        cases.push_back({BLEND_ONE, f, s + d * factor(f)});
    }
    // These two values set both factors and override the one given beside them. With BLEND_ZERO as
    // destination the background still counts: red is 96 * 0.502 + 64 * 0.498, about 80. The last
    // case shows that the destination place works the same way.
    cases.push_back({BLEND_BOTHSRCALPHA, BLEND_ZERO, s * s.a + d * (1 - s.a)});
    cases.push_back({BLEND_BOTHINVSRCALPHA, BLEND_ONE, s * (1 - s.a) + d * s.a});
    cases.push_back({BLEND_ONE, BLEND_BOTHSRCALPHA, s * s.a + d * (1 - s.a)});

    device->SetRenderState(RS::AlphaBlendEnable, 1);
    for (const Case& c : cases) {
        // Each case blends over the plain background, not over the result of the case before.
        device->Clear(CLEAR_TARGET, kBackground, 1.0f);
        device->SetRenderState(RS::SrcBlend, c.src);
        device->SetRenderState(RS::DestBlend, c.dst);
        ASSERT_TRUE(DrawQuad({0, 0, 8, 8}, source));
        EXPECT_TRUE(ColorNear(Pixel(4, 4), Rgb(c.expected), 2)) << "src " << c.src << " dst " << c.dst;
    }
}

TEST_F(GlDeviceTest, AlphaTestComparesTheAlphaByteWithTheReference) {
    // Alphas equal to the reference and one below it are paired, such as 240 and 239 against 240,
    // so a comparison that is off by one step fails. The last row has the test switched off and is
    // drawn although its function is CMP_NEVER.
    struct Case {
        uint32_t enable, func, ref, alpha;
        bool drawn;
    } cases[] = {
        {1, CMP_GREATEREQUAL, 240, 240, true}, {1, CMP_GREATEREQUAL, 240, 239, false},
        {1, CMP_LESS, 240, 239, true},         {1, CMP_LESS, 240, 240, false},
        {1, CMP_GREATEREQUAL, 1, 0, false},    {1, CMP_GREATEREQUAL, 1, 1, true},
        {1, CMP_GREATEREQUAL, 207, 207, true}, {1, CMP_EQUAL, 100, 100, true},
        {1, CMP_NOTEQUAL, 100, 100, false},    {1, CMP_GREATER, 100, 100, false},
        {1, CMP_LESSEQUAL, 100, 100, true},    {1, CMP_NEVER, 0, 255, false},
        {1, CMP_ALWAYS, 255, 0, true},         {0, CMP_NEVER, 0, 0, true},
    };
    for (const Case& c : cases) {
        device->Clear(CLEAR_TARGET, kBackground, 1.0f);
        device->SetRenderState(RS::AlphaTestEnable, c.enable);
        device->SetRenderState(RS::AlphaFunc, c.func);
        device->SetRenderState(RS::AlphaRef, c.ref);
        // The quad is white whatever its alpha, so the pixel is either exactly white or untouched;
        // a mixed colour would mean that alpha did more than decide the test.
        ASSERT_TRUE(DrawQuad({0, 0, 8, 8}, c.alpha << 24 | 0xFFFFFF));
        EXPECT_EQ(Pixel(4, 4), c.drawn ? 0xFFFFFFu : kBackground)
            << "func " << c.func << " ref " << c.ref << " alpha " << c.alpha;
    }
}

// A test that drops only clear fragments is left out of the program where
// those fragments could change nothing; wherever they could, it stays.
TEST_F(GlDeviceTest, AlphaTestOfClearFragmentsIsLeftOutOnlyWhereItChangesNothing) {
    // The first two rows name the same set of alphas, since at least 1 and above 0 agree for whole
    // bytes. The others each break a condition: depth is written, blending is off, the source is
    // added whatever its alpha, or the test also drops alpha 1.
    struct Case {
        uint32_t blend, src, dst, zWrite, func, ref;
        bool leftOut;
    } cases[] = {
        {1, BLEND_SRCALPHA, BLEND_INVSRCALPHA, 0, CMP_GREATEREQUAL, 1, true},
        {1, BLEND_SRCALPHA, BLEND_ONE, 0, CMP_GREATER, 0, true},
        {1, BLEND_SRCALPHA, BLEND_INVSRCALPHA, 1, CMP_GREATEREQUAL, 1, false},  // it would write depth
        {0, BLEND_SRCALPHA, BLEND_INVSRCALPHA, 0, CMP_GREATEREQUAL, 1, false},  // it would show
        {1, BLEND_ONE, BLEND_ONE, 0, CMP_GREATEREQUAL, 1, false},
        {1, BLEND_SRCALPHA, BLEND_INVSRCALPHA, 0, CMP_GREATEREQUAL, 2, false},  // drops alpha 1 too
    };
    for (const Case& c : cases) {
        device->Clear(CLEAR_TARGET | CLEAR_ZBUFFER, kBackground, 1.0f);
        device->SetRenderState(RS::AlphaBlendEnable, c.blend);
        device->SetRenderState(RS::SrcBlend, c.src);
        device->SetRenderState(RS::DestBlend, c.dst);
        device->SetRenderState(RS::ZEnable, 1);
        device->SetRenderState(RS::ZFunc, CMP_LESSEQUAL);
        device->SetRenderState(RS::ZWriteEnable, c.zWrite);
        device->SetRenderState(RS::AlphaFunc, c.func);
        device->SetRenderState(RS::AlphaRef, c.ref);
        device->SetRenderState(RS::AlphaTestEnable, 0);
        // Puts the program for this state without the test in use, on a pixel away from those read
        // later. The count taken next is the mark to compare with.
        ASSERT_TRUE(DrawQuad({8, 8, 9, 9}, 0xFFFFFFFF));
        const uint64_t untested = StatsOf(*device).programChanges;
        device->SetRenderState(RS::AlphaTestEnable, 1);
        // Same states but for the test, with alpha 0 and depth 0.2. If the device keeps the test
        // it needs another program and the count moves; if it leaves the test out, the count
        // stands still.
        ASSERT_TRUE(DrawQuad({0, 0, 8, 8}, 0x00FFFFFF, 0.2f));
        // Left out, the draw keeps the program of the untested one.
        EXPECT_EQ(StatsOf(*device).programChanges == untested, c.leftOut) << "case " << (&c - cases);
        EXPECT_EQ(Pixel(4, 4), kBackground) << "case " << (&c - cases);
        // The clear quad left the depth buffer as it was.
        device->SetRenderState(RS::AlphaBlendEnable, 0);
        device->SetRenderState(RS::ZFunc, CMP_LESS);
        // At depth 0.5 this quad passes CMP_LESS only if the buffer still holds 1.0. Had the clear
        // quad written its 0.2, the pixel would stay the background. The alpha test is still on,
        // and alpha 255 passes it in every row.
        ASSERT_TRUE(DrawQuad({0, 0, 8, 8}, 0xFF00FF00, 0.5f));
        EXPECT_EQ(Pixel(4, 4), 0x00FF00u) << "case " << (&c - cases);
    }
}

TEST_F(GlDeviceTest, DepthClearsHoldForDrawsThatTestDepth) {
    // Quads at depth 0.5 over a buffer cleared in steps: drawn where the
    // depth ended at 1, left out where an earlier quad or a clear left 0.2.
    device->SetRenderState(RS::ZFunc, CMP_LESSEQUAL);
    // Fills the screen with black at depth 0.2, so the 0.5 quad further down fails wherever no
    // clear to 1.0 took effect.
    ASSERT_TRUE(DrawQuad({0, 0, 64, 64}, 0xFF000000, 0.2f));
    device->Clear(CLEAR_ZBUFFER, 0, 0.2f);
    device->Clear(CLEAR_ZBUFFER, 0, 1.0f);  // the later full clear wins
    // Untested draws in between neither read nor write depth.
    device->SetRenderState(RS::ZEnable, 0);
    // Leaves a blue band along the top at depth 0.0. If it wrote that depth, the green quad could
    // not cover its left half.
    ASSERT_TRUE(DrawQuad({0, 0, 64, 8}, 0xFF0000FF, 0.0f));
    device->SetRenderState(RS::ZEnable, 1);
    const Rect part{32, 0, 64, 64};
    device->Clear(CLEAR_ZBUFFER, 0, 0.2f, &part);  // after the full clear, not instead of it
    // Depth is now 1.0 on the left half and 0.2 on the right, so green at 0.5 covers the left
    // only. On the right the earlier colours remain: blue in the top band, black below.
    ASSERT_TRUE(DrawQuad({0, 0, 64, 64}, 0xFF00FF00, 0.5f));
    EXPECT_EQ(Pixel(8, 4), 0x00FF00u);
    EXPECT_EQ(Pixel(8, 40), 0x00FF00u);
    EXPECT_EQ(Pixel(40, 4), 0x0000FFu);
    EXPECT_EQ(Pixel(40, 40), 0x000000u);
    // Across frames too: a clear no draw tested holds for the next that does.
    device->Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0, 1.0f);
    ASSERT_TRUE(device->Present(false));
    // The green quad left 0.5 at this place. Red at 0.7 passes only if the clear made before the
    // present is still carried out.
    ASSERT_TRUE(DrawQuad({0, 0, 8, 8}, 0xFFFF0000, 0.7f));
    EXPECT_EQ(Pixel(4, 4), 0xFF0000u);
}

TEST_F(GlDeviceTest, DepthTestUsesTheFunctionAndTheWriteSwitch) {
    struct Case {
        uint32_t zEnable, zWrite, func;
        float firstZ, secondZ;
        bool secondDrawn;
    } cases[] = {
        {1, 1, CMP_LESSEQUAL, 0.5f, 0.5f, true},  {1, 1, CMP_LESS, 0.5f, 0.5f, false},
        {1, 1, CMP_LESS, 0.5f, 0.4f, true},       {1, 1, CMP_GREATER, 0.5f, 0.6f, true},
        {1, 1, CMP_LESS, 0.5f, 0.6f, false},      {1, 1, CMP_NEVER, 0.5f, 0.1f, false},
        {1, 1, CMP_ALWAYS, 0.5f, 0.9f, true},     {0, 1, CMP_LESS, 0.5f, 0.9f, true},
        // Without depth writes the first quad leaves the cleared depth 1.0.
        {1, 0, CMP_LESS, 0.5f, 0.9f, true},
    };
    // A case may switch the depth test off, so it is switched on again with CMP_LESSEQUAL. The
    // first quad is then drawn in every row, and the row's function applies to the second quad
    // alone.
    for (const Case& c : cases) {
        device->Clear(CLEAR_TARGET | CLEAR_ZBUFFER, kBackground, 1.0f);
        device->SetRenderState(RS::ZEnable, 1);
        device->SetRenderState(RS::ZFunc, CMP_LESSEQUAL);
        // The write switch is set before the first quad: it decides whether the second is compared
        // with 0.5 or with the cleared 1.0.
        device->SetRenderState(RS::ZWriteEnable, c.zWrite);
        ASSERT_TRUE(DrawQuad({0, 0, 8, 8}, 0xFFFF0000, c.firstZ));
        device->SetRenderState(RS::ZEnable, c.zEnable);
        device->SetRenderState(RS::ZFunc, c.func);
        ASSERT_TRUE(DrawQuad({0, 0, 8, 8}, 0xFF00FF00, c.secondZ));
        EXPECT_EQ(Pixel(4, 4), c.secondDrawn ? 0x00FF00u : 0xFF0000u)
            << "func " << c.func << " z " << c.firstZ << " then " << c.secondZ << " write " << c.zWrite;
    }
}

TEST_F(GlDeviceTest, CullModesDropTrianglesByScreenWinding) {
    // Top-left, top-right, bottom-left: clockwise on a screen whose y runs down.
    const ScreenVertex clockwise[3] = {{0, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0},
                                       {32, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0},
                                       {0, 32, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0}};
    // Swapping the last two corners turns the winding and keeps the same area, so one pixel serves
    // for both triangles.
    const ScreenVertex counter[3] = {clockwise[0], clockwise[2], clockwise[1]};
    struct Case {
        uint32_t cull;
        bool clockwiseDrawn, counterDrawn;
    } cases[] = {{CULL_NONE, true, true}, {CULL_CW, false, true}, {CULL_CCW, true, false}};
    // The cull value names the winding that is dropped, not the one that is kept: CULL_CW leaves
    // the counter-clockwise triangle.
    for (const Case& c : cases) {
        device->SetRenderState(RS::CullMode, c.cull);
        for (int winding = 0; winding < 2; ++winding) {
            device->Clear(CLEAR_TARGET, kBackground, 1.0f);
            ASSERT_TRUE(device->DrawPrimitive(PT_TRIANGLELIST, kFvfScreen, winding ? counter : clockwise, 3));
            EXPECT_EQ(Pixel(4, 4) != kBackground, winding ? c.counterDrawn : c.clockwiseDrawn)
                << "cull " << c.cull << (winding ? " counter-clockwise" : " clockwise");
        }
    }
}

TEST_F(GlDeviceTest, ColourKeyDropsMagentaTexelsOfKeyedTexturesOnly) {
    // The first texel is magenta and the second green in both textures, each in its own 16-bit
    // layout. The key belongs to the format: the same magenta in the other format is drawn even
    // with keying on.
    auto keyed = MakeTexture(2, 1, TexFormat::RGB565Key, {0xF81F, 0x07E0});
    auto plain = MakeTexture(2, 1, TexFormat::ARGB1555, {0xFC1F, 0x83E0});
    // Linear filtering would mix magenta with green between the texels, and the pixels read would
    // no longer be one or the other.
    device->SetTextureStageState(0, TSS::MagFilter, TFG_POINT);
    struct Case {
        Texture* texture;
        uint32_t keyOn;
        uint32_t left, right;
    } cases[] = {
        {keyed.get(), 1, kBackground, 0x00FF00},
        {keyed.get(), 0, 0xFF00FF, 0x00FF00},
        {plain.get(), 1, 0xFF00FF, 0x00FF00},
    };
    for (const Case& c : cases) {
        device->Clear(CLEAR_TARGET, kBackground, 1.0f);
        device->SetRenderState(RS::ColorKeyEnable, c.keyOn);
        device->SetTexture(0, c.texture);
        // Eight pixels cover two texels, so pixel 1 lies in the left one and pixel 6 in the right.
        ASSERT_TRUE(DrawQuad({0, 0, 8, 4}, 0xFFFFFFFF));
        EXPECT_EQ(Pixel(1, 1), c.left) << "key " << c.keyOn;
        EXPECT_EQ(Pixel(6, 1), c.right) << "key " << c.keyOn;
    }
}

TEST_F(GlDeviceTest, AddressModesDecideTexelsOutsideZeroToOne) {
    // 2x1 texture, red then green; the quad spans u = 0..2 over 16 pixels.
    auto texture = MakeTexture(2, 1, TexFormat::ARGB8888, {0xFFFF0000, 0xFF00FF00});
    device->SetTexture(0, texture.get());
    device->SetTextureStageState(0, TSS::MagFilter, TFG_POINT);
    device->SetTextureStageState(0, TSS::MinFilter, TFN_POINT);
    device->SetTextureStageState(0, TSS::BorderColor, 0xFF0000FF);
    struct Case {
        uint32_t address;
        uint32_t at10, at14;  // u = 1.31 and 1.81
    } cases[] = {
        {TADDRESS_WRAP, 0xFF0000, 0x00FF00},
        {TADDRESS_MIRROR, 0x00FF00, 0xFF0000},
        {TADDRESS_CLAMP, 0x00FF00, 0x00FF00},
        {TADDRESS_BORDER, 0x0000FF, 0x0000FF},
    };
    for (const Case& c : cases) {
        device->SetTextureStageState(0, TSS::Address, c.address);
        ASSERT_TRUE(DrawQuad({0, 0, 16, 4, 0, 0, 2, 1}, 0xFFFFFFFF));
        // Pixel 2 has u of about 0.31, inside the texture, where the address mode must make no
        // difference.
        EXPECT_EQ(Pixel(2, 1), 0xFF0000u) << "address " << c.address;
        EXPECT_EQ(Pixel(10, 1), c.at10) << "address " << c.address;
        EXPECT_EQ(Pixel(14, 1), c.at14) << "address " << c.address;
    }
}

TEST_F(GlDeviceTest, PointFilterKeepsTexelsAndLinearFilterBlendsThem) {
    auto texture = MakeTexture(2, 1, TexFormat::ARGB8888, {0xFF000000, 0xFFFFFFFF});
    device->SetTexture(0, texture.get());
    // Magnified 4 times: pixel 3's centre lies at texel coordinate 0.375 from texel 0's centre.
    device->SetTextureStageState(0, TSS::MagFilter, TFG_POINT);
    ASSERT_TRUE(DrawQuad({0, 0, 8, 1}, 0xFFFFFFFF));
    EXPECT_EQ(Pixel(3, 0), 0x000000u);
    EXPECT_EQ(Pixel(4, 0), 0xFFFFFFu);
    device->SetTextureStageState(0, TSS::MagFilter, TFG_LINEAR);
    ASSERT_TRUE(DrawQuad({0, 0, 8, 1}, 0xFFFFFFFF));
    // The weight of 0.375 on the white texel gives 0.375 * 255, about 96 or 0x60. Pixel 4 lies at
    // 0.625 and gives about 159 or 0x9F.
    EXPECT_TRUE(ColorNear(Pixel(3, 0), 0x606060, 2));
    EXPECT_TRUE(ColorNear(Pixel(4, 0), 0x9F9F9F, 2));
    EXPECT_EQ(Pixel(0, 0), 0x000000u);  // clamped at the edge
}

TEST_F(GlDeviceTest, MipmapsAverageMinifiedTextures) {
    // Columns white, black, black, black: the 1x1 level averages to a quarter
    // grey, while the top level sampled at the centre is black.
    std::vector<uint32_t> texels;
    for (int i = 0; i < 16; ++i) texels.push_back(i % 4 == 0 ? 0xFFFFFFFF : 0xFF000000);
    auto mipmapped = MakeTexture(4, 4, TexFormat::ARGB8888, texels, true);
    auto single = MakeTexture(4, 4, TexFormat::ARGB8888, texels, false);
    device->SetTextureStageState(0, TSS::MipFilter, TFP_LINEAR);
    device->SetTexture(0, mipmapped.get());
    // Four texels across fall on one pixel, a reduction by 4, which selects the level two steps
    // down, the 1x1 one. A quarter of 255 is about 64 or 0x40.
    ASSERT_TRUE(DrawQuad({0, 0, 1, 1}, 0xFFFFFFFF));
    EXPECT_TRUE(ColorNear(Pixel(0, 0), 0x404040, 2));
    device->SetTexture(0, single.get());
    // Without smaller levels the pixel samples the middle of the top level, between the second and
    // third columns, and both are black.
    ASSERT_TRUE(DrawQuad({0, 0, 1, 1}, 0xFFFFFFFF));
    EXPECT_EQ(Pixel(0, 0), 0x000000u);
}

TEST_F(GlDeviceTest, TextureFormatsConvertToTheirColoursAndAlpha) {
    // Short channels are widened by repeating their high bits. Five bits of 16 become 128 + 4 or
    // 0x84, six bits of 32 become 128 + 2 or 0x82, and four bits of 8 become 0x88. That is why
    // 0x8410 in the 565 layout gives 0x848284.
    struct Case {
        TexFormat format;
        uint32_t texel;
        uint32_t rgb;
        int alpha;
    } cases[] = {
        {TexFormat::ARGB1555, 0x7C00, 0xFF0000, 0},   {TexFormat::ARGB1555, 0x801F, 0x0000FF, 255},
        {TexFormat::ARGB1555, 0xC210, 0x848484, 255},
        {TexFormat::ARGB4444, 0x8F84, 0xFF8844, 0x88}, {TexFormat::ARGB4444, 0x0F0F, 0xFF00FF, 0},
        {TexFormat::RGB565Key, 0xF800, 0xFF0000, 255}, {TexFormat::RGB565Key, 0x07E0, 0x00FF00, 255},
        {TexFormat::RGB565Key, 0x8410, 0x848284, 255}, {TexFormat::RGB565Key, 0xF81F, 0xFF00FF, 255},
        {TexFormat::ARGB8888, 0x80123456, 0x123456, 0x80},
    };
    // With keying on, the magenta row would be dropped and not drawn in its colour.
    device->SetRenderState(RS::ColorKeyEnable, 0);
    // Takes colour and alpha from the texture alone, so the pixel shows the converted texel with
    // no share of the vertex colour.
    SetStage(0, TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE, TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE);
    for (const Case& c : cases) {
        auto texture = MakeTexture(1, 1, c.format, {c.texel});
        device->SetTexture(0, texture.get());
        device->SetRenderState(RS::AlphaBlendEnable, 0);
        ASSERT_TRUE(DrawQuad({0, 0, 4, 4}, 0xFFFFFFFF));
        EXPECT_EQ(Pixel(1, 1), c.rgb) << "format " << static_cast<int>(c.format) << " texel " << std::hex << c.texel;
        // Alpha made visible: white scaled by the source alpha.
        device->Clear(CLEAR_TARGET, 0xFFFFFF, 1.0f);
        device->SetRenderState(RS::AlphaBlendEnable, 1);
        device->SetRenderState(RS::SrcBlend, BLEND_ZERO);
        // The source counts for nothing and the white target is scaled by source alpha, so each
        // channel ends up equal to the alpha byte: 0x88 leaves 0x888888. This is needed because
        // the back buffer keeps no alpha to read.
        device->SetRenderState(RS::DestBlend, BLEND_SRCALPHA);
        ASSERT_TRUE(DrawQuad({0, 0, 4, 4}, 0xFFFFFFFF));
        EXPECT_EQ(Pixel(1, 1), Rgb(c.alpha, c.alpha, c.alpha))
            << "format " << static_cast<int>(c.format) << " texel " << std::hex << c.texel;
    }
}

// The sixteen stage set-ups of the special-blend primitives: stage 0 colour
// and alpha, then stage 1's colour operation on the current colour with
// stage 1's alpha taken from its texture.
TEST_F(GlDeviceTest, StageOperationsOfTheSpecialBlendModes) {
    // The three alphas are 128, 192 and 64, all different, so an operation that takes alpha from
    // the wrong source gives a wrong result.
    const uint32_t t0 = 0x80C86432, diffuse = 0xC080FF40, t1 = 0x409664C8;
    const C T = Of(t0), D = Of(diffuse), L = Of(t1);
    // Joins a colour with an alpha from elsewhere, since the stages work out the two apart.
    auto rgb = [](C c, float a) { return C{c.r, c.g, c.b, a}; };
    struct Case {
        int mode;
        uint32_t colorOp0, colorArg1, alphaOp0;
        uint32_t colorOp1, colorArg1Stage1;
        std::function<C()> expected;
    };
    // Each row pairs the stage settings with the formula they should amount to. As an example,
    // mode 5 multiplies texture, vertex colour and second texture: in red, 200, 128 and 150 out of
    // 255 give about 59. Mode 14 is the same product doubled, about 118.
    const Case cases[] = {
        {0, TOP_MODULATE, TA_TEXTURE, TOP_MODULATE, TOP_DISABLE, 0, [&] { return T * D; }},
        {1, TOP_MODULATE, TA_TEXTURE, TOP_SELECTARG1, TOP_DISABLE, 0, [&] { return rgb(T * D, T.a); }},
        {3, TOP_ADD, TA_TEXTURE, TOP_SELECTARG2, TOP_DISABLE, 0, [&] { return rgb(T + D, D.a); }},
        {4, TOP_BLENDTEXTUREALPHA, TA_TEXTURE, TOP_SELECTARG2, TOP_DISABLE, 0,
         [&] { return rgb(T * T.a + D * (1 - T.a), D.a); }},
        {5, TOP_MODULATE, TA_TEXTURE, TOP_SELECTARG2, TOP_MODULATE, TA_TEXTURE, [&] { return rgb(L * (T * D), L.a); }},
        {6, TOP_MODULATE, TA_TEXTURE | TA_COMPLEMENT, TOP_SELECTARG2, TOP_MODULATE, TA_TEXTURE | TA_COMPLEMENT,
         [&] { return rgb(Inv(L) * (Inv(T) * D), L.a); }},
        {7, TOP_SELECTARG1, TA_TEXTURE, TOP_SELECTARG1, TOP_MODULATE, TA_TEXTURE | TA_ALPHAREPLICATE,
         [&] { return rgb(T * L.a, L.a); }},
        {8, TOP_MODULATE, TA_TEXTURE, TOP_SELECTARG1, TOP_ADD, TA_TEXTURE, [&] { return rgb(L + T * D, L.a); }},
        {9, TOP_MODULATE, TA_TEXTURE, TOP_SELECTARG2, TOP_BLENDTEXTUREALPHA, TA_TEXTURE,
         [&] { return rgb(L * L.a + (T * D) * (1 - L.a), L.a); }},
        {10, TOP_MODULATE, TA_TEXTURE, TOP_SELECTARG2, TOP_BLENDDIFFUSEALPHA, TA_TEXTURE,
         [&] { return rgb(L * D.a + (T * D) * (1 - D.a), L.a); }},
        {11, TOP_MODULATE, TA_TEXTURE, TOP_SELECTARG2, TOP_ADD, TA_TEXTURE, [&] { return rgb(L + T * D, L.a); }},
        {12, TOP_MODULATE, TA_TEXTURE, TOP_SELECTARG2, TOP_ADD, TA_TEXTURE | TA_COMPLEMENT,
         [&] { return rgb(Inv(L) + T * D, L.a); }},
        {13, TOP_ADD, TA_TEXTURE, TOP_SELECTARG1, TOP_MODULATE, TA_TEXTURE, [&] { return rgb(L * (T + D), L.a); }},
        {14, TOP_MODULATE, TA_TEXTURE, TOP_SELECTARG2, TOP_MODULATE2X, TA_TEXTURE,
         [&] { return rgb((L * (T * D)) * 2, L.a); }},
        {15, TOP_MODULATE, TA_TEXTURE, TOP_SELECTARG2, TOP_ADDSIGNED, TA_TEXTURE, [&] {
             // A signed add takes one half off the sum. The operator stops at 1 before that, which
             // is harmless here because the largest channel, red, reaches only about 0.98; it ends
             // near 0.48 or 123. Other inputs with a sum above 1 would give a wrong reference.
             C s = L + T * D;
             return rgb(C{s.r - 0.5f, s.g - 0.5f, s.b - 0.5f, 0}, L.a);
         }},
    };
    // With one texel per texture the coordinates do not matter, and each stage sees one fixed
    // colour.
    auto stage0 = MakeTexture(1, 1, TexFormat::ARGB8888, {t0});
    auto stage1 = MakeTexture(1, 1, TexFormat::ARGB8888, {t1});
    device->SetTexture(0, stage0.get());
    device->SetTexture(1, stage1.get());
    // Screen vertices have no second pair: stage 1 samples at (0, 0), which
    // its default border addressing would blend with the border.
    device->SetTextureStageState(1, TSS::Address, TADDRESS_CLAMP);
    for (const Case& c : cases) {
        SetStage(0, c.colorOp0, c.colorArg1, TA_DIFFUSE, c.alphaOp0, TA_TEXTURE, TA_DIFFUSE);
        // A switched-off second stage leaves colour and alpha as the first stage made them.
        // Otherwise the second stage takes its alpha from its own texture.
        if (c.colorOp1 == TOP_DISABLE)
            SetStage(1, TOP_DISABLE, TA_TEXTURE, TA_CURRENT, TOP_DISABLE, TA_TEXTURE, TA_CURRENT);
        else
            SetStage(1, c.colorOp1, c.colorArg1Stage1, TA_CURRENT, TOP_SELECTARG1, TA_TEXTURE, TA_CURRENT);
        const C expected = c.expected();

        // The colour is read first with blending off, so that alpha has no influence on it; the
        // second draw then shows alpha alone.
        device->SetRenderState(RS::AlphaBlendEnable, 0);
        ASSERT_TRUE(DrawQuad({0, 0, 4, 4}, diffuse));
        EXPECT_TRUE(ColorNear(Pixel(1, 1), Rgb(expected), 3)) << "mode " << c.mode;

        device->Clear(CLEAR_TARGET, 0xFFFFFF, 1.0f);
        device->SetRenderState(RS::AlphaBlendEnable, 1);
        device->SetRenderState(RS::SrcBlend, BLEND_ZERO);
        device->SetRenderState(RS::DestBlend, BLEND_SRCALPHA);
        ASSERT_TRUE(DrawQuad({0, 0, 4, 4}, diffuse));
        // In mode 0, for instance, alpha is 128 * 192 / 255, about 96, and appears as that grey.
        EXPECT_TRUE(ColorNear(Pixel(1, 1), Rgb(Splat(expected.a)), 3)) << "mode " << c.mode << " alpha";
    }
}

TEST_F(GlDeviceTest, UntexturedStagesLeaveTheVertexColour) {
    // Defaults: stage 0 modulates texture and diffuse, stage 1 adds its
    // texture; with nothing bound the vertex colour comes through.
    ASSERT_TRUE(DrawQuad({0, 0, 4, 4}, 0xFF336699));
    // If an empty stage counted as black or white, the modulation would give black, or the add
    // would brighten the result; the exact vertex colour rules out both.
    EXPECT_EQ(Pixel(1, 1), 0x336699u);
}

TEST_F(GlDeviceTest, LightmapsMultiplyTheSecondStageWithItsOwnCoordinates) {
    // Base: left texel orange-ish, right texel blue-ish; lightmap: grey, then magenta-like.
    auto base = MakeTexture(2, 1, TexFormat::ARGB8888, {0xFFC86432, 0xFF285078});
    // The two texels differ in colour and alpha, so sampling the left one by mistake would show.
    // Magenta keeps red and blue and removes green.
    auto lightmap = MakeTexture(2, 1, TexFormat::ARGB8888, {0x80808080, 0x40FF00FF});
    device->SetTexture(0, base.get());
    device->SetTexture(1, lightmap.get());
    device->SetRenderState(RS::ColorKeyEnable, 0);
    for (int s = 0; s < 2; ++s) {
        device->SetTextureStageState(s, TSS::MagFilter, TFG_POINT);
        device->SetTextureStageState(s, TSS::MinFilter, TFN_POINT);
        device->SetTextureStageState(s, TSS::Address, TADDRESS_CLAMP);
    }
    // The second pair points at the lightmap's right texel everywhere.
    auto quad = [](uint32_t diffuse) {
        // The first pair runs over the base texture while the second stays at 0.75, the centre of
        // the right texel. A stage that used the first pair for both would read the grey texel at
        // pixel 1.
        std::vector<ScreenVertex2> v = {{0, 0, 0.5f, 1, diffuse, 0xFF000000, 0, 0, 0.75f, 0.5f},
                                        {8, 0, 0.5f, 1, diffuse, 0xFF000000, 1, 0, 0.75f, 0.5f},
                                        {0, 4, 0.5f, 1, diffuse, 0xFF000000, 0, 1, 0.75f, 0.5f},
                                        {8, 4, 0.5f, 1, diffuse, 0xFF000000, 1, 1, 0.75f, 0.5f}};
        return v;
    };
    // The lightmap list: base selected, lightmap multiplied in.
    SetStage(0, TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE, TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE);
    SetStage(1, TOP_MODULATE, TA_TEXTURE, TA_CURRENT, TOP_MODULATE, TA_TEXTURE, TA_CURRENT);
    auto v = quad(0xFFFFFFFF);
    ASSERT_TRUE(device->DrawPrimitive(PT_TRIANGLESTRIP, kFvfScreen2, v.data(), 4));
    // Multiplying 0xC86432 by magenta leaves red and blue and clears green. Pixel 6 does the same
    // with the other base texel, so the first pair still varies.
    EXPECT_EQ(Pixel(1, 1), 0xC80032u);
    EXPECT_EQ(Pixel(6, 1), 0x280078u);

    // The single-pass ground: lightmap colour plus its alpha times the lit base.
    SetStage(0, TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE, TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE);
    // The lightmap colour is added whole, and its alpha scales what stage 0 produced.
    SetStage(1, TOP_MODULATEALPHA_ADDCOLOR, TA_TEXTURE, TA_CURRENT, TOP_DISABLE, TA_TEXTURE, TA_CURRENT);
    v = quad(0xFF808080);
    ASSERT_TRUE(device->DrawPrimitive(PT_TRIANGLESTRIP, kFvfScreen2, v.data(), 4));
    // Red and blue are already full in the lightmap and stay at 255. Green comes from the base
    // alone: 100 halved by the vertex grey and scaled by alpha 64 / 255 gives about 13.
    const C lm = Of(0x40FF00FF), lit = Of(0xFFC86432) * Of(0xFF808080);
    EXPECT_TRUE(ColorNear(Pixel(1, 1), Rgb(lm + lit * lm.a), 2));
}

TEST_F(GlDeviceTest, FogMixesTheFogColourByTheSpecularAlpha) {
    device->SetRenderState(RS::FogColor, 0xFFFF8000);
    struct Case {
        uint32_t enable, factor;
    } cases[] = {{1, 255}, {1, 0}, {1, 128}, {1, 64}, {0, 0}};
    // The factor is the share of the drawn colour that remains: 255 means no fog and 0 nothing but
    // fog. At 128, blue mixed with the fog colour gives about 127, 64, 128. The last row has fog
    // off, so its factor of 0 must be ignored.
    for (const Case& c : cases) {
        device->SetRenderState(RS::FogEnable, c.enable);
        // The factor travels in the top byte of the specular colour, the last argument.
        ASSERT_TRUE(DrawQuad({0, 0, 4, 4}, 0xFF0000FF, 0.5f, c.factor << 24));
        const float f = c.enable ? c.factor / 255.0f : 1.0f;
        const C expected = Of(0xFF0000FF) * f + Of(0xFFFF8000) * (1 - f);
        EXPECT_TRUE(ColorNear(Pixel(1, 1), Rgb(expected), 2)) << "factor " << c.factor << " on " << c.enable;
    }
}

TEST_F(GlDeviceTest, LockedBackBufferChangesReachTheFrame) {
    device->Clear(CLEAR_TARGET, 0xFF112233, 1.0f);
    // Right and bottom are not included: the rectangle covers columns 2 and 3 in rows 1 and 2,
    // which the words read below check on both sides of the edges.
    const Rect rect{2, 1, 4, 3};
    device->Clear(CLEAR_TARGET, 0xFF445566, 1.0f, &rect);
    BackBufferLock lock;
    ASSERT_TRUE(device->LockBackBuffer(lock));
    EXPECT_EQ(lock.bitCount, 32u);
    EXPECT_EQ(lock.pitch, kSize * 4);
    // Reads a pixel by its bytes with memcpy, because the lock hands out a byte pointer. The
    // expected words have a zero top byte although the clear colours had 0xFF there.
    auto word = [&](int x, int y) {
        uint32_t v;
        std::memcpy(&v, lock.pixels + y * lock.pitch + x * 4, 4);
        return v;
    };
    EXPECT_EQ(word(0, 0), 0x112233u);
    EXPECT_EQ(word(2, 1), 0x445566u);
    EXPECT_EQ(word(3, 2), 0x445566u);
    EXPECT_EQ(word(4, 2), 0x112233u);
    EXPECT_EQ(word(2, 3), 0x112233u);
    BackBufferLock again;
    // One lock at a time: a second is refused while the first is held, and the first stays usable,
    // as the write that follows shows.
    EXPECT_FALSE(device->LockBackBuffer(again));

    const uint32_t written = 0xFFABCDEF;  // the top byte does not reach the frame
    // Writes column 7 of row 5. Rows count from the top, so the same numbers find the pixel again
    // after the unlock.
    std::memcpy(lock.pixels + 5 * lock.pitch + 7 * 4, &written, 4);
    device->UnlockBackBuffer();
    EXPECT_EQ(Pixel(7, 5), 0xABCDEFu);
    EXPECT_EQ(Pixel(8, 5), 0x112233u);

    // Drawing goes on over the written frame.
    ASSERT_TRUE(DrawQuad({8, 5, 9, 6}, 0xFF00FF00));
    EXPECT_EQ(Pixel(8, 5), 0x00FF00u);
    // The later quad covers just the neighbouring pixel, so the written one must survive further
    // drawing.
    EXPECT_EQ(Pixel(7, 5), 0xABCDEFu);
}

TEST_F(GlDeviceTest, RestoreFrameBringsBackTheSavedFrame) {
    device->Clear(CLEAR_TARGET, 0xFF123456, 1.0f);
    ASSERT_TRUE(DrawQuad({0, 0, 4, 4}, 0xFFFF0000));
    // The quad was given just before, so it must be part of the saved frame even if the device
    // still holds it back at this point.
    device->SaveFrame();
    device->Clear(CLEAR_TARGET, 0xFF000000, 1.0f);
    EXPECT_EQ(Pixel(10, 10), 0x000000u);
    device->RestoreFrame();
    // One pixel comes from the clear and the next from the quad, so the whole saved picture must
    // return and not just its clear colour.
    EXPECT_EQ(Pixel(10, 10), 0x123456u);
    EXPECT_EQ(Pixel(1, 1), 0xFF0000u);
}

TEST_F(GlDeviceTest, ChangedTexelsAreUploadedBeforeTheNextDraw) {
    auto texture = MakeTexture(2, 2, TexFormat::ARGB1555, {0xFC00, 0xFC00, 0xFC00, 0xFC00});
    device->SetTexture(0, texture.get());
    ASSERT_TRUE(DrawQuad({0, 0, 2, 2}, 0xFFFFFFFF));
    EXPECT_EQ(Pixel(1, 1), 0xFF0000u);
    const Rect one{1, 1, 2, 2};
    uint32_t pitch = 0;
    // The pointer starts at the first texel of the rectangle, but the pitch is that of the whole
    // texture: two texels of two bytes make 4.
    uint8_t* p = texture->Lock(&one, pitch);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(pitch, 4u);
    // The low byte comes first, so the two bytes make 0x801F, the alpha bit and full blue.
    p[0] = 0x1F, p[1] = 0x80;  // opaque blue
    texture->Unlock();
    // The texture is not bound again. The draw itself must notice the changed texel, and pixel 0
    // shows that the rest of the texture keeps its content.
    ASSERT_TRUE(DrawQuad({0, 0, 2, 2}, 0xFFFFFFFF));
    EXPECT_EQ(Pixel(1, 1), 0x0000FFu);
    EXPECT_EQ(Pixel(0, 0), 0xFF0000u);
    // The right edge, 3, lies past the width of 2. Such a rectangle gets no pointer and is not cut
    // down to fit.
    const Rect outside{1, 1, 3, 2};
    EXPECT_EQ(texture->Lock(&outside, pitch), nullptr);
}

TEST_F(GlDeviceTest, ADroppedTextureLeavesItsStage) {
    auto texture = MakeTexture(1, 1, TexFormat::ARGB8888, {0xFF000000});
    device->SetTexture(0, texture.get());
    ASSERT_TRUE(DrawQuad({0, 0, 2, 2}, 0xFFFFFFFF));
    EXPECT_EQ(Pixel(0, 0), 0x000000u);
    // Destroys the texture while it is still bound. The device must let go of it, so the next quad
    // shows its plain vertex colour.
    texture.reset();
    ASSERT_TRUE(DrawQuad({0, 0, 2, 2}, 0xFF00FF00));
    EXPECT_EQ(Pixel(0, 0), 0x00FF00u);
    // A new texture may get the memory or the GL name of the dropped one, so a device that still
    // remembered the old binding could take the two for the same and skip the bind.
    auto other = MakeTexture(1, 1, TexFormat::ARGB8888, {0xFFFF0000});
    device->SetTexture(0, other.get());
    ASSERT_TRUE(DrawQuad({0, 0, 2, 2}, 0xFFFFFFFF));
    EXPECT_EQ(Pixel(0, 0), 0xFF0000u);
    // Textures and buffers may outlive the device.
    auto buffer = device->CreateVertexBuffer(FVF_XYZ, 3);
    ASSERT_TRUE(device->DrawPrimitiveVB(PT_TRIANGLELIST, buffer.get(), 0, 3));
    // The device goes first while the texture is still bound and the buffer has been drawn from.
    // The two resets after it must therefore not reach into the device.
    device.reset();
    other.reset();
    buffer.reset();
}

TEST_F(GlDeviceTest, PrimitiveTypesAndIndexedScreenDraws) {
    const uint32_t white = 0xFFFFFFFF;
    // The half puts each point at the centre of a pixel, so it fills that pixel and not its
    // neighbour.
    const ScreenVertex points[2] = {{5.5f, 5.5f, 0.5f, 1, white, 0, 0, 0}, {9.5f, 2.5f, 0.5f, 1, white, 0, 0, 0}};
    ASSERT_TRUE(device->DrawPrimitive(PT_POINTLIST, kFvfScreen, points, 2));
    EXPECT_EQ(Pixel(5, 5), 0xFFFFFFu);
    EXPECT_EQ(Pixel(9, 2), 0xFFFFFFu);
    EXPECT_EQ(Pixel(6, 5), 0x000000u);

    // A height of 20.5 runs through the centres of row 20. On a whole number the line would lie
    // between two rows, and either could be filled.
    const ScreenVertex line[2] = {{0, 20.5f, 0.5f, 1, white, 0, 0, 0}, {64, 20.5f, 0.5f, 1, white, 0, 0, 0}};
    ASSERT_TRUE(device->DrawPrimitive(PT_LINELIST, kFvfScreen, line, 2));
    EXPECT_EQ(Pixel(30, 20), 0xFFFFFFu);
    EXPECT_EQ(Pixel(30, 21), 0x000000u);

    // The corners go round the square, giving the triangles 0 1 2 and 0 2 3. The two pixels lie on
    // either side of the diagonal, so both triangles must be drawn.
    const ScreenVertex fan[4] = {{30, 30, 0.5f, 1, 0xFF0000FF, 0, 0, 0}, {40, 30, 0.5f, 1, 0xFF0000FF, 0, 0, 0},
                                 {40, 40, 0.5f, 1, 0xFF0000FF, 0, 0, 0}, {30, 40, 0.5f, 1, 0xFF0000FF, 0, 0, 0}};
    ASSERT_TRUE(device->DrawPrimitive(PT_TRIANGLEFAN, kFvfScreen, fan, 4));
    EXPECT_EQ(Pixel(31, 38), 0x0000FFu);
    EXPECT_EQ(Pixel(38, 31), 0x0000FFu);

    const ScreenVertex quad[4] = {{50, 50, 0.5f, 1, 0xFF00FF00, 0, 0, 0}, {60, 50, 0.5f, 1, 0xFF00FF00, 0, 0, 0},
                                  {50, 60, 0.5f, 1, 0xFF00FF00, 0, 0, 0}, {60, 60, 0.5f, 1, 0xFF00FF00, 0, 0, 0}};
    // Four corners serve six indices, with the shared edge between vertices 1 and 2 used by both
    // triangles.
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    ASSERT_TRUE(device->DrawIndexedPrimitive(PT_TRIANGLELIST, kFvfScreen, quad, 4, indices, 6));
    EXPECT_EQ(Pixel(51, 58), 0x00FF00u);
    EXPECT_EQ(Pixel(58, 51), 0x00FF00u);
}

// Vertex buffers: the renderer's left-handed perspective (fov 90 degrees,
// aspect 1, near 1, far 100) with world and view as given.
class GlVertexBufferTest : public GlDeviceTest {
protected:
    void SetUp() override {
        // The base set-up must run first: it makes the device that the matrices are set on.
        GlDeviceTest::SetUp();
        const float q = 100.0f / 99.0f;
        // Matrices are for row vectors, so the last column copies z into w. Depth becomes (q * z -
        // q) / z: 0 at z = 1, exactly 1 at z = 100, and about 0.91 at z = 10. Without the 1 in the
        // third row there would be no perspective.
        const float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, q, 1, 0, 0, -q * 1.0f, 0};
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        device->SetTransform(TS_PROJECTION, projection);
        device->SetTransform(TS_VIEW, identity);
        device->SetTransform(TS_WORLD, identity);
    }

    // Three floats and a colour make 16 bytes, in the order the format flags ask for; the stride
    // check below ties the two together, since the vertices are copied in as raw bytes.
    struct Vertex {
        float x, y, z;
        uint32_t diffuse;
    };
    // Two triangles covering x0..x1, y0..y1 at depth z.
    std::unique_ptr<VertexBuffer> Square(float x0, float y0, float x1, float y1, float z, uint32_t diffuse) {
        auto buffer = device->CreateVertexBuffer(FVF_XYZ | FVF_DIFFUSE, 6);
        EXPECT_TRUE(buffer) << device->LastError();
        // The failure is already recorded by the check before; returning here keeps the copy below
        // from writing through a null buffer.
        if (!buffer) return nullptr;
        EXPECT_EQ(buffer->Stride(), 16u);
        const Vertex v[6] = {{x0, y0, z, diffuse}, {x1, y0, z, diffuse}, {x0, y1, z, diffuse},
                             {x0, y1, z, diffuse}, {x1, y0, z, diffuse}, {x1, y1, z, diffuse}};
        std::memcpy(buffer->Lock(), v, sizeof v);
        buffer->Unlock();
        return buffer;
    }
};

TEST_F(GlVertexBufferTest, ProjectionPutsPositiveYAtTheTopAndNearerGeometryInFront) {
    // At depth 10, x and y 0..10 fill the upper right quarter of the screen.
    auto nearSquare = Square(0, 0, 10, 10, 10, 0xFF00FF00);
    // At depth 50 the sides reach 100 / 50 = 2 times the half width, so the square covers the
    // whole screen.
    auto farSquare = Square(-100, -100, 100, 100, 50, 0xFFFF0000);
    // This one also covers the screen, but its depth comes to about 1.005, just past the far
    // plane, so nothing of it may appear.
    auto beyond = Square(-1000, -1000, 1000, 1000, 200, 0xFF0000FF);
    ASSERT_TRUE(device->DrawPrimitiveVB(PT_TRIANGLELIST, beyond.get(), 0, 6));
    EXPECT_EQ(Pixel(16, 16), 0x000000u);  // past the far plane
    // The near square is drawn first, so the far one drawn after it must lose by depth and not by
    // order.
    ASSERT_TRUE(device->DrawPrimitiveVB(PT_TRIANGLELIST, nearSquare.get(), 0, 6));
    ASSERT_TRUE(device->DrawPrimitiveVB(PT_TRIANGLELIST, farSquare.get(), 0, 6));
    EXPECT_EQ(Pixel(48, 16), 0x00FF00u);
    EXPECT_EQ(Pixel(16, 16), 0xFF0000u);
    EXPECT_EQ(Pixel(48, 48), 0xFF0000u);
    // The centre of the screen lies between pixels 31 and 32. These three pixels surround it and
    // show that the square begins exactly there and lies to the right and above.
    EXPECT_EQ(Pixel(33, 31), 0x00FF00u);
    EXPECT_EQ(Pixel(31, 31), 0xFF0000u);
    EXPECT_EQ(Pixel(33, 33), 0xFF0000u);
}

TEST_F(GlVertexBufferTest, OnlyScreenVerticesHaveTheirDepthClamped) {
    device->SetRenderState(RS::ZFunc, CMP_LESSEQUAL);
    // Beyond the far plane and before the near one, screen quads still draw,
    // at depths 1 and 0; batched with a quad in range, as apart.
    ASSERT_TRUE(DrawQuad({0, 0, 16, 16}, 0xFFFF0000, 1.5f));
    // Three neighbouring quads have depths above, inside and below the range. They may go out as
    // one draw, so the clamp must hold for each vertex and not shift the quad that is in range.
    ASSERT_TRUE(DrawQuad({16, 0, 32, 16}, 0xFF00FF00, 0.5f));
    ASSERT_TRUE(DrawQuad({32, 0, 48, 16}, 0xFF0000FF, -0.5f));
    ASSERT_TRUE(DrawQuad({32, 0, 48, 16}, 0xFFFFFF00, 0.0f));  // passes LESSEQUAL at the clamped 0
    ASSERT_TRUE(DrawQuad({32, 8, 48, 16}, 0xFFFF00FF, 0.01f));  // does not
    // Clamped to 1, depth 1.5 still passes CMP_LESSEQUAL against a buffer at 1.0; without the
    // clamp the quad would be cut away.
    EXPECT_EQ(Pixel(8, 8), 0xFF0000u);
    EXPECT_EQ(Pixel(24, 8), 0x00FF00u);
    // Blue at -0.5 wrote depth 0, yellow at 0.0 equals it and replaces the blue, and magenta at
    // 0.01 lies behind and leaves the yellow in place.
    EXPECT_EQ(Pixel(40, 4), 0xFFFF00u);
    EXPECT_EQ(Pixel(40, 12), 0xFFFF00u);
    // The clamp of the last screen draw does not reach a vertex buffer's.
    auto beyond = Square(-1000, -1000, 1000, 1000, 200, 0xFF0000FF);
    ASSERT_TRUE(device->DrawPrimitiveVB(PT_TRIANGLELIST, beyond.get(), 0, 6));
    // This pixel lies below the screen quads. With the clamp still on, the square at depth 200
    // would be drawn here in blue.
    EXPECT_EQ(Pixel(16, 40), 0x000000u);
}

TEST_F(GlVertexBufferTest, IndicesCountFromTheFirstVertex) {
    auto buffer = device->CreateVertexBuffer(FVF_XYZ | FVF_DIFFUSE, 8);
    ASSERT_TRUE(buffer);
    // The first four vertices make a red square at the lower left, the other four a green one at
    // the lower right, so the colour and the place both tell which were used.
    const Vertex v[8] = {{-10, 0, 10, 0xFFFF0000},  {0, 0, 10, 0xFFFF0000},  {-10, -10, 10, 0xFFFF0000},
                         {0, -10, 10, 0xFFFF0000},  {0, 0, 10, 0xFF00FF00},  {10, 0, 10, 0xFF00FF00},
                         {0, -10, 10, 0xFF00FF00}, {10, -10, 10, 0xFF00FF00}};
    std::memcpy(buffer->Lock(), v, sizeof v);
    buffer->Unlock();
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    // Starts at vertex 4 with a count of 4, so index 0 means vertex 4 and index 3 means vertex 7.
    // Counted from the start of the buffer, the same indices would draw the red square.
    ASSERT_TRUE(device->DrawIndexedPrimitiveVB(PT_TRIANGLELIST, buffer.get(), 4, 4, indices, 6));
    EXPECT_EQ(Pixel(48, 48), 0x00FF00u);
    EXPECT_EQ(Pixel(16, 48), 0x000000u);
}

TEST_F(GlVertexBufferTest, DirectionalLightAndAmbientLightNormals) {
    // Position, normal and colour follow each other in the order of the format flags, because the
    // vertices are copied as raw bytes.
    struct LitVertex {
        float x, y, z, nx, ny, nz;
        uint32_t diffuse;
    };
    auto buffer = device->CreateVertexBuffer(FVF_XYZ | FVF_NORMAL | FVF_DIFFUSE, 3);
    ASSERT_TRUE(buffer);
    const float dir[3] = {0, 0, 1}, diffuse[4] = {0.5f, 0.5f, 0.5f, 1}, ambient[4] = {0, 0, 0, 1};
    // The light's share is the normal's dot product with the reversed direction. A normal of (0,
    // 0, -1) gives 1, so half of 255 plus the ambient 32 makes about 160; a normal of (1, 0, 0)
    // gives 0 and leaves 32.
    device->SetLight(dir, diffuse, ambient);
    device->LightEnable(true);
    device->SetRenderState(RS::Ambient, 0xFF202020);
    struct Case {
        uint32_t lighting;
        float nx, nz;
        uint32_t expected;
    } cases[] = {
        {1, 0, -1, Rgb(128 + 32, 128 + 32, 128 + 32)},  // facing the light travelling away from the eye
        {1, 1, 0, 0x202020},                            // side-on: ambient only
        {0, 0, -1, 0xFFFFFF},                           // unlit: the vertex colour
    };
    for (const Case& c : cases) {
        // At depth 10 the triangle reaches far beyond the screen edges, so the centre pixel is
        // well inside it and has the same normal as its corners.
        const LitVertex v[3] = {{-100, 100, 10, c.nx, 0, c.nz, 0xFFFFFFFF},
                                {100, 100, 10, c.nx, 0, c.nz, 0xFFFFFFFF},
                                {0, -100, 10, c.nx, 0, c.nz, 0xFFFFFFFF}};
        // One buffer serves all the cases. It is refilled only after the pixel of the case before
        // was read, and the next draw must use the new normals.
        std::memcpy(buffer->Lock(), v, sizeof v);
        buffer->Unlock();
        device->SetRenderState(RS::Lighting, c.lighting);
        ASSERT_TRUE(device->DrawPrimitiveVB(PT_TRIANGLELIST, buffer.get(), 0, 3));
        EXPECT_TRUE(ColorNear(Pixel(32, 32), c.expected, 2)) << "normal " << c.nx << "," << c.nz;
    }
}

TEST_F(GlVertexBufferTest, LinearVertexFogFollowsTheViewDepth) {
    device->SetRenderState(RS::FogEnable, 1);
    device->SetRenderState(RS::FogColor, 0xFFFFFFFF);
    device->SetRenderState(RS::FogVertexMode, FOG_LINEAR);
    // Render states hold 32-bit integers, so the two distances are passed as the bit patterns of
    // floats, not as converted whole numbers.
    device->SetRenderState(RS::FogStart, FloatBits(5));
    device->SetRenderState(RS::FogEnd, FloatBits(15));
    // The clear share is (15 - z) / (15 - 5), kept within 0 and 1. Depth 10 gives one half, so
    // black fogged with white is 128; depth 4 lies before the start and stays black, and 15 and 40
    // are all fog.
    struct Case {
        float z;
        int grey;
    } cases[] = {{4, 0}, {10, 128}, {15, 255}, {40, 255}};
    for (const Case& c : cases) {
        device->Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0, 1.0f);
        auto square = Square(-100, -100, 100, 100, c.z, 0xFF000000);
        ASSERT_TRUE(device->DrawPrimitiveVB(PT_TRIANGLELIST, square.get(), 0, 6));
        EXPECT_TRUE(ColorNear(Pixel(32, 32), Rgb(c.grey, c.grey, c.grey), 2)) << "depth " << c.z;
    }
}

TEST_F(GlDeviceTest, RefusesInputsThatDoNotMakeADraw) {
    const ScreenVertex v[4] = {};
    // Index 4 is the first one past four vertices, so a check that is off by one would let it
    // through.
    const uint16_t badIndex[3] = {0, 1, 4};
    const uint16_t goodIndex[3] = {0, 1, 2};
    auto buffer = device->CreateVertexBuffer(FVF_XYZ | FVF_DIFFUSE, 6);
    ASSERT_TRUE(buffer);
    // Each case breaks one rule in an otherwise fitting call. Vertices 4 to 6 do not fit in a
    // buffer of 6, index 2 does not fit a range of 2, and the two texture flags together make a
    // count of three pairs.
    struct Case {
        const char* what;
        std::function<bool()> call;
    } cases[] = {
        {"unknown screen format", [&] { return device->DrawPrimitive(PT_TRIANGLELIST, 0x142, v, 3); }},
        {"untransformed format on screen path", [&] { return device->DrawPrimitive(PT_TRIANGLELIST, 0x42, v, 3); }},
        {"no vertices", [&] { return device->DrawPrimitive(PT_TRIANGLELIST, kFvfScreen, nullptr, 3); }},
        {"four vertices in a list", [&] { return device->DrawPrimitive(PT_TRIANGLELIST, kFvfScreen, v, 4); }},
        {"two vertices in a strip", [&] { return device->DrawPrimitive(PT_TRIANGLESTRIP, kFvfScreen, v, 2); }},
        {"three vertices in a line list", [&] { return device->DrawPrimitive(PT_LINELIST, kFvfScreen, v, 3); }},
        {"no points", [&] { return device->DrawPrimitive(PT_POINTLIST, kFvfScreen, v, 0); }},
        {"unknown type", [&] { return device->DrawPrimitive(static_cast<PrimitiveType>(9), kFvfScreen, v, 3); }},
        {"index beyond the vertices",
         [&] { return device->DrawIndexedPrimitive(PT_TRIANGLELIST, kFvfScreen, v, 4, badIndex, 3); }},
        {"no indices", [&] { return device->DrawIndexedPrimitive(PT_TRIANGLELIST, kFvfScreen, v, 4, nullptr, 3); }},
        {"range beyond the buffer", [&] { return device->DrawPrimitiveVB(PT_TRIANGLELIST, buffer.get(), 4, 3); }},
        {"no buffer", [&] { return device->DrawPrimitiveVB(PT_TRIANGLELIST, nullptr, 0, 3); }},
        {"buffer index beyond the range",
         [&] { return device->DrawIndexedPrimitiveVB(PT_TRIANGLELIST, buffer.get(), 0, 2, goodIndex, 3); }},
        {"zero-size texture", [&] { return device->CreateTexture(0, 4, TexFormat::ARGB8888, false) != nullptr; }},
        {"over-limit texture", [&] { return device->CreateTexture(4096, 4, TexFormat::ARGB1555, false) != nullptr; }},
        {"unknown texture format",
         [&] { return device->CreateTexture(4, 4, static_cast<TexFormat>(3), false) != nullptr; }},
        {"screen-format buffer", [&] { return device->CreateVertexBuffer(kFvfScreen, 4) != nullptr; }},
        {"three texture pairs",
         [&] { return device->CreateVertexBuffer(FVF_XYZ | FVF_TEX1 | FVF_TEX2, 4) != nullptr; }},
        {"empty buffer", [&] { return device->CreateVertexBuffer(FVF_XYZ, 0) != nullptr; }},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.call()) << c.what;
        // A refusal must also leave a message, not just return false or null.
        EXPECT_NE(device->LastError(), "") << c.what;
    }
    // A well-formed draw still works afterwards.
    EXPECT_TRUE(device->DrawIndexedPrimitive(PT_TRIANGLELIST, kFvfScreen, v, 4, goodIndex, 3));
}

TEST_F(GlDeviceTest, StartsInTheGameDefaultStates) {
    // Other tests here draw without setting these states, so a changed default would also show up
    // there, for example in the untextured quad or in the tests that clamp stage 1 because of its
    // border.
    EXPECT_EQ(device->GetRenderState(RS::ZEnable), 1u);
    EXPECT_EQ(device->GetRenderState(RS::ZFunc), CMP_LESSEQUAL);
    EXPECT_EQ(device->GetRenderState(RS::AlphaFunc), CMP_GREATEREQUAL);
    EXPECT_EQ(device->GetRenderState(RS::AlphaRef), 240u);
    EXPECT_EQ(device->GetRenderState(RS::ColorKeyEnable), 1u);
    EXPECT_EQ(device->GetRenderState(RS::SrcBlend), BLEND_SRCALPHA);
    EXPECT_EQ(device->GetRenderState(RS::DestBlend), BLEND_INVSRCALPHA);
    EXPECT_EQ(device->GetRenderState(RS::CullMode), CULL_NONE);
    EXPECT_EQ(device->GetTextureStageState(1, TSS::ColorOp), TOP_MODULATEALPHA_ADDCOLOR);
    EXPECT_EQ(device->GetTextureStageState(1, TSS::TexCoordIndex), 1u);
    EXPECT_EQ(device->GetTextureStageState(1, TSS::Address), TADDRESS_BORDER);
    EXPECT_EQ(device->GetTextureStageState(1, TSS::BorderColor), 0xFF000000u);
    EXPECT_EQ(device->GetTextureStageState(2, TSS::ColorOp), TOP_DISABLE);

    const Caps& caps = device->GetCaps();
    EXPECT_EQ(caps.maxTextureBlendStages, 2u);
    // An upper bound, not an exact value: a smaller limit passes as well. The over-limit case
    // above, with a width of 4096, depends on it.
    EXPECT_LE(caps.maxTextureWidth, 2048u);
    EXPECT_NE(caps.textureOpCaps & kTexOpModulateAlphaAddColor, 0u);
    EXPECT_NE(caps.rasterCaps & kRasterFogVertex, 0u);
    EXPECT_NE(caps.textureFilterCaps & kFilterLinearMipLinear, 0u);
}

TEST_F(GlDeviceTest, PresentsToAWindowOfAnotherSize) {
    Open(32, 24, kSize, kSize);
    device->Clear(CLEAR_TARGET, 0xFF00FF00, 1.0f);
    EXPECT_TRUE(device->BeginScene());
    // A scene cannot be begun twice; the refusal leaves the first one open for the EndScene that
    // follows.
    EXPECT_FALSE(device->BeginScene());
    device->EndScene();
    EXPECT_TRUE(device->Present(true));
    EXPECT_TRUE(device->Present(false));
    // The refused BeginScene may have left a message of its own, so the text need not be empty; it
    // just must not report an OpenGL error from presenting.
    EXPECT_TRUE(device->LastError().find("OpenGL") == std::string::npos) << device->LastError();
    EXPECT_EQ(Pixel(0, 0), 0x00FF00u);  // presenting leaves the back buffer as it was
}


// Each state gets its own shader program, built on first use: frames that
// repeat the same states build none and change the program only where the
// state changes, and every draw shows the state it was made in.
TEST_F(GlDeviceTest, SteadyFramesReuseTheProgramsOfTheirStates) {
    auto keyed = MakeTexture(2, 1, TexFormat::RGB565Key, {0xF81F, 0x07E0});
    device->SetTextureStageState(0, TSS::MagFilter, TFG_POINT);
    device->SetRenderState(RS::FogColor, 0xFFFF0000);
    device->SetRenderState(RS::AlphaFunc, CMP_GREATEREQUAL);
    device->SetRenderState(RS::AlphaRef, 128);
    // Sets everything the other two states change, so it gives the same state whether it opens the
    // frame or closes it, and the last quad can return to the first program.
    auto keyedState = [&] {
        device->SetTexture(0, keyed.get());
        device->SetRenderState(RS::ColorKeyEnable, 1);
        device->SetRenderState(RS::FogEnable, 0);
        device->SetRenderState(RS::AlphaTestEnable, 0);
    };
    // Five quads use three states: keyed texture, fog without texture, and alpha test without
    // texture, then the keyed one again. The two alpha-tested quads share a state and differ in
    // vertex alpha alone: 64 is dropped against the reference 128, and 192 is drawn.
    auto frame = [&] {
        device->Clear(CLEAR_TARGET, kBackground, 1.0f);
        keyedState();
        EXPECT_TRUE(DrawQuad({0, 0, 8, 4}, 0xFFFFFFFF));
        device->SetTexture(0, nullptr);
        device->SetRenderState(RS::FogEnable, 1);  // fog factor 0: all fog colour
        EXPECT_TRUE(DrawQuad({8, 0, 16, 4}, 0xFF0000FF, 0.5f, 0x00000000));
        device->SetRenderState(RS::FogEnable, 0);
        device->SetRenderState(RS::AlphaTestEnable, 1);
        EXPECT_TRUE(DrawQuad({16, 0, 24, 4}, 0x40FFFFFF));
        EXPECT_TRUE(DrawQuad({24, 0, 32, 4}, 0xC0FFFFFF));
        keyedState();
        EXPECT_TRUE(DrawQuad({32, 0, 40, 4}, 0xFFFFFFFF));
    };
    auto check = [&](int pass) {
        // Pairs of column and colour. Columns 1 and 33 fall on the magenta texel and stay
        // background, 6 and 38 are green, 12 is pure fog, 20 fails the alpha test and 28 passes
        // it.
        const uint32_t expected[][2] = {{1, kBackground}, {6, 0x00FF00}, {12, 0xFF0000}, {20, kBackground},
                                        {28, 0xFFFFFF},   {33, kBackground}, {38, 0x00FF00}};
        for (const auto& [x, colour] : expected)
            EXPECT_EQ(Pixel(static_cast<int>(x), 1), colour) << "x " << x << " pass " << pass;
    };

    // The device may have built programs before this point, so the three are counted from here.
    const GlDeviceStats made = StatsOf(*device);
    frame();
    check(0);
    const GlDeviceStats first = StatsOf(*device);
    EXPECT_EQ(first.programs - made.programs, 3u);
    // The first frame builds the programs; the two that follow must find them again and build
    // none.
    for (int pass = 1; pass <= 2; ++pass) {
        const GlDeviceStats before = StatsOf(*device);
        frame();
        check(pass);
        const GlDeviceStats after = StatsOf(*device);
        EXPECT_EQ(after.programs, first.programs) << "pass " << pass;
        // The frame before ended in the keyed state, so the first quad needs no change. The
        // changes are to fog, to the alpha test and back to the keyed state. The count also spans
        // the pixel reads in check, which must not add any.
        EXPECT_EQ(after.programChanges - before.programChanges, 3u) << "pass " << pass;
    }
}

}  // namespace
}  // namespace tal::test
