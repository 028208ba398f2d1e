/*
 * Checks how the flat, camera-facing effect kinds 68, 71, 72, 82 and 94 step and draw, and which
 * other kinds reuse their steps. Timing tests call OnProcess directly and follow alpha, size and
 * position tick by tick. Drawing tests place a primitive with Sheet, call Draw under the identity
 * view and read prim->faces, turning screen vertices back into world points with Unproject. The
 * last tests go through the world and a whole rendered frame. The meaning of a band's heights,
 * points and reached entries changes with the kind, so a value set for one kind says nothing about
 * another.
 */
#include "3dlib/TrigTables.h"
#include "3dlib/renderer/CRenderer.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimKindTable.h"
#include "PrimFrameFixture.h"
#include "PrimTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

class SheetTest : public tal::test::PrimTest {
protected:
    void SetUp() override {
        PrimTest::SetUp();
        // Three different coordinates, none of them 0, so a primitive that follows its owner can
        // be told from one left at the origin and a swapped axis shows.
        owner->pos[0] = 10.0f;
        owner->pos[1] = -2.0f;
        owner->pos[2] = 20.0f;
    }

    // A sheet 400 units ahead of a camera that looks along +z, its corners
    // turned upright toward it.
    CEffectPrim* Sheet(int kind, int bandCount = 1) {
        // Callers that run OnProcess on a following kind have to set the position again before
        // drawing, since the step moves the primitive to its owner.
        CEffectPrim* prim = Bands(kind, bandCount);
        prim->SetPos({0.0f, 0.0f, 400.0f});
        for (int i = 0; i < bandCount; ++i) {
            prim->bands[i].alpha = 200;
            prim->bands[i].size = 10.0f;
            prim->bands[i].points[0] = {0.0f, 0.0f, 400.0f};
        }
        prim->bands[0].tag = 0;
        prim->bands[1].tag = 90;
        return prim;
    }

    // Returns the number of triangles written to prim.faces, two for a quad. The identity view
    // makes world and camera space the same, which Unproject relies on.
    int Draw(CEffectPrim& prim) { return PrimTest::Draw(prim, kIdentityMatrix); }

    // The world point a face vertex shows through the identity view.
    static Vector3 Unproject(const TLVertex& v) {
        // rhw holds 1 / z, so depth comes back from it and then undoes the perspective division.
        // This does not hold for screen-aligned faces, whose rhw is 1.
        const float z = 1.0f / v.rhw;
        const CRenderer& r = *g_renderer;
        return {(v.x - r.centreX) * z / r.scaleX, (v.y - r.centreY) * z / r.scaleY, z};
    }
};

// ---- Kind 68: layered glow ---------------------------------------------------------

TEST_F(SheetTest, LayeredGlowLayersBlinkInToTheirCapsAndFadeOnTheirSchedule) {
    auto* prim = Bands(68);
    RingBand& band = prim->bands[0];
    band.size = 20.0f;
    std::vector<float> layer1, layer10;
    for (int tick = 1; tick <= 160; ++tick) {
        prim->OnProcess();
        layer1.push_back(band.heights[1]);
        layer10.push_back(band.heights[10]);
    }
    // Ticks count from 1 and the vectors from 0.
    auto at = [](const std::vector<float>& v, int tick) { return v[static_cast<size_t>(tick - 1)]; };
    // Layers gain 13 a tick up to their own cap: 19 * 13 = 247 for layer 10, and 5 * 13 = 65 for
    // layer 1, whose sixth step is cut off at 70.
    EXPECT_FLOAT_EQ(at(layer10, 19), 247.0f);
    EXPECT_FLOAT_EQ(at(layer10, 140), 247.0f);
    EXPECT_FLOAT_EQ(at(layer10, 141), 242.0f);
    EXPECT_FLOAT_EQ(at(layer1, 5), 65.0f);
    EXPECT_FLOAT_EQ(at(layer1, 6), 70.0f);
    EXPECT_FLOAT_EQ(at(layer1, 19), 70.0f);
    // Layer 1 starts down on tick 20 at 5 a tick, so its 70 is used up after 14 ticks, on tick 33.
    // Layer 10 waits until tick 141.
    EXPECT_FLOAT_EQ(at(layer1, 20), 65.0f);
    EXPECT_FLOAT_EQ(at(layer1, 33), 0.0f);
    // Shrinks by 0.1 on ticks 1..49, then widens by 1 % a tick while layer 10 fades.
    EXPECT_NEAR(band.size, (20.0f - 4.9f) * std::pow(1.01f, 20.0f), 0.01f);
}

TEST_F(SheetTest, LayeredGlowModesFadeTheOuterLayersAtTheirOwnTicks) {
    struct Case {
        uint8_t mode;
        int fadeTick;     // layer 10's first fading tick
        float innerCap;   // layer 1
        float layer9Cap;  // layer 9 (index 8)
        float innerStep;  // layer 1's fade per tick from tick 20
    };
    // Mode 4 keeps the caps of mode 0 and only brings the outer fade forward. Mode 2 lowers the
    // caps and also slows the inner fade from 5 to 2 a tick.
    for (const Case& c : {Case{0, 141, 70.0f, 230.0f, 5.0f}, Case{4, 26, 70.0f, 230.0f, 5.0f},
                          Case{2, 101, 33.0f, 217.0f, 2.0f}}) {
        auto* prim = Bands(68);
        RingBand& band = prim->bands[0];
        band.reached[4] = c.mode;
        band.size = 20.0f;
        for (int tick = 1; tick <= 19; ++tick) prim->OnProcess();
        EXPECT_FLOAT_EQ(band.heights[1], c.innerCap) << int(c.mode);
        EXPECT_FLOAT_EQ(band.heights[9], c.layer9Cap) << int(c.mode);
        // Layer 10's level is read here rather than listed, as the case table does not give its
        // cap for each mode. It must stay unchanged up to the tick before fadeTick.
        const float outer = band.heights[10];
        prim->OnProcess();
        EXPECT_FLOAT_EQ(band.heights[1], c.innerCap - c.innerStep) << int(c.mode);
        for (int tick = 21; tick < c.fadeTick; ++tick) prim->OnProcess();
        EXPECT_FLOAT_EQ(band.heights[10], outer) << int(c.mode);
        prim->OnProcess();
        EXPECT_FLOAT_EQ(band.heights[10], outer - 5.0f) << int(c.mode);
        // Long enough for each layer to run out at its own speed; from then on the levels must
        // stay at exactly 0 and not go negative.
        for (int tick = 0; tick < 300; ++tick) prim->OnProcess();
        for (int j = 1; j <= 10; ++j) EXPECT_EQ(band.heights[j], 0.0f) << int(c.mode) << " " << j;
    }
}

TEST_F(SheetTest, LayeredGlowFollowsItsOwnerInMode1) {
    auto* prim = Bands(68);
    prim->bands[0].reached[4] = 1;
    prim->OnProcess();
    EXPECT_EQ(prim->Pos(), Vector3(10.0f, -2.0f, 20.0f));
}

TEST_F(SheetTest, LayeredGlowRhombusTypesDrawASecondSheetTenPercentLargerAdditively) {
    struct Case {
        uint8_t type;
        int faces;
        uint32_t second;  // 0: no second sheet
    };
    // Ten layers of two triangles give 20 faces. A second sheet behind every layer doubles that to
    // 40, and type 3 adds a single quad.
    for (const Case& c : {Case{0, 20, 0}, Case{1, 20, 0}, Case{3, 22, 0}, Case{5, 40, 0x460505FFu},
                          Case{6, 40, 0x460505FFu}, Case{7, 40, 0x46FF0505u}}) {
        auto* prim = Sheet(68);
        RingBand& band = prim->bands[0];
        band.reached[4] = c.type;
        // 70 is 0x46, the alpha byte of the second-sheet colours in the table.
        for (int j = 1; j <= 10; ++j) band.heights[j] = 70.0f;
        ASSERT_EQ(Draw(*prim), c.faces) << int(c.type);
        if (!c.second) continue;
        // The sheets alternate: faces 0 and 1 are the outermost layer, faces 2 and 3 its second
        // sheet.
        EXPECT_EQ(prim->faces[2].vertices[0].diffuse, c.second) << int(c.type);
        EXPECT_EQ(prim->faces[2].destBlend, kPrimBlendOne) << int(c.type);
        // The outermost layer (drawn first) and its second sheet: corner a
        // at 45 (35 for the rhombus) degrees, lifted by 30 or 40.
        const bool rhombus = c.type != 5;
        const float l = band.size;
        const int angle = rhombus ? 35 : 45;
        const float lift = c.type == 5 ? 30.0f : 40.0f;
        const Vector3 a = Unproject(prim->faces[0].vertices[0]);
        const Vector3 a2 = Unproject(prim->faces[2].vertices[0]);
        EXPECT_NEAR(a.x, GetCos(angle) * l, 0.01f) << int(c.type);
        EXPECT_NEAR(a.y, GetSin(angle) * l - lift, 0.01f) << int(c.type);
        EXPECT_NEAR(a2.x, GetCos(angle) * l * 1.1f, 0.01f) << int(c.type);
        // The tenth is added to the corner's distance and not to the lift; both sheets are raised
        // by the same amount.
        EXPECT_NEAR(a2.y, GetSin(angle) * l * 1.1f - lift, 0.01f) << int(c.type);
        EXPECT_EQ(prim->faces[0].destBlend, rhombus ? kPrimBlendOne : kPrimBlendInvSrcAlpha) << int(c.type);
    }
}

// A layer is skipped when its level, cut to an int, is not above 0. That drops -4 and 0.5 as well
// as the layers left at 0, so layers 10 and 2 remain, two faces each, the outer one first.
TEST_F(SheetTest, LayeredGlowSkipsDarkLayersAndWidensTheInnerOnesOutward) {
    auto* prim = Sheet(68);
    RingBand& band = prim->bands[0];
    band.heights[0] = 5.0f;  // sideways
    band.heights[10] = 300.0f;  // the colour byte takes at most 255
    band.heights[9] = -4.0f;
    band.heights[1] = 0.5f;  // 0 as an int
    band.heights[2] = 80.0f;
    ASSERT_EQ(Draw(*prim), 4);
    EXPECT_EQ(prim->faces[0].vertices[0].diffuse >> 24, 255u);
    EXPECT_EQ(prim->faces[2].vertices[0].diffuse >> 24, 80u);
    // Layer 10 at size, layer 2 three units wider per layer inward.
    const Vector3 outer = Unproject(prim->faces[0].vertices[0]);
    const Vector3 inner = Unproject(prim->faces[2].vertices[0]);
    EXPECT_NEAR(outer.x, 5.0f + GetCos(45) * 10.0f, 0.01f);
    // Layer 2 lies eight steps inside layer 10, so it is 8 * 3 = 24 units wider than the size of
    // 10.
    EXPECT_NEAR(inner.x, 5.0f + GetCos(45) * 34.0f, 0.01f);
    EXPECT_NEAR(inner.y, GetSin(45) * 34.0f - 30.0f, 0.01f);
}

// ---- Kind 71: dark veil -------------------------------------------------------------------

TEST_F(SheetTest, DarkVeilGrowsInOnItsOwnerAndDrawsEightQuads) {
    auto* prim = Sheet(71, 2);
    prim->bands[0].alpha = 250;
    prim->bands[1].alpha = 0;
    prim->bands[1].reached[0] = 1;
    // Alpha gains 1 a tick: the first band goes from 250 to 255 and is held there, the second from
    // 0 to 10.
    for (int tick = 0; tick < 10; ++tick) prim->OnProcess();
    EXPECT_EQ(prim->bands[0].alpha, 255);
    EXPECT_EQ(prim->bands[1].alpha, 10);
    EXPECT_EQ(prim->bands[0].ticks, 10);
    EXPECT_EQ(prim->Pos(), Vector3(10.0f, -2.0f, 20.0f));
    // The steps above moved the veil to its owner, so the placement and angles from Sheet are set
    // again before drawing.
    prim->SetPos({0.0f, 0.0f, 400.0f});
    prim->bands[0].tag = 0;
    prim->bands[1].tag = 90;
    // Each band makes 16 faces: four quarters and then four quads of frame. The second band
    // therefore begins at face 16, and its reached[0] of 1 gives the lighter grey.
    ASSERT_EQ(Draw(*prim), 32);
    EXPECT_EQ(prim->faces[0].vertices[0].diffuse, 0xFF0A0A0Au);
    EXPECT_EQ(prim->faces[16].vertices[0].diffuse, 0x0A1E1E1Eu);
    // In the first band, faces 0 to 7 are the quarters with the first texture and 8 to 15 the
    // frame with the second.
    for (int f = 0; f < 16; ++f) {
        EXPECT_EQ(prim->faces[f].texture, f < 8 ? texture1x1 : texture8x8) << f;
        EXPECT_EQ(prim->faces[f].destBlend, kPrimBlendInvSrcAlpha) << f;
    }
    // Every quarter has the texture's (u0, v1) corner at the centre.
    for (int quarter = 0; quarter < 4; ++quarter) {
        const TLVertex& a = prim->faces[2 * quarter].vertices[0];
        EXPECT_NEAR(a.x, 320.0f, 0.01f) << quarter;
        EXPECT_NEAR(a.y, 240.0f, 0.01f) << quarter;
        EXPECT_EQ(a.tu, 0.0f);
        EXPECT_EQ(a.tv, 1.0f);
    }
}

TEST_F(SheetTest, DarkVeilOfSizeZeroKeepsOnlyItsFrame) {
    auto* prim = Sheet(71);
    prim->bands[0].size = 0.0f;
    // Quarters of no size are still queued and counted, which leaves the frame at faces 8 to 15.
    ASSERT_EQ(Draw(*prim), 16);
    // The quarters collapse to the centre; the frame spans 100 either side.
    for (int f = 0; f < 8; ++f)
        for (const TLVertex& v : prim->faces[f].vertices) EXPECT_NEAR(v.x, 320.0f, 0.01f) << f;
    const Vector3 far = Unproject(prim->faces[8].vertices[2]);
    EXPECT_NEAR(std::abs(far.x), 100.0f, 0.01f);
    EXPECT_NEAR(std::abs(far.y), 100.0f, 0.01f);
    // Without its second texture the frame is not drawn.
    prim->textureCount = 1;
    prim->bands[0].size = 10.0f;
    EXPECT_EQ(Draw(*prim), 8);
}

// ---- Kind 72: tile grid ----------------------------------------------------------------------

TEST_F(SheetTest, TileGridBlinksByColour) {
    struct Case {
        uint8_t colour;
        int16_t at9, at10, at65, at66, at70;
    };
    // Red blinks in by 10 while at most 45 up to tick 9 and out from tick 66;
    // the others rise by 5 while at most 45.
    for (const Case& c : {Case{1, 50, 50, 50, 40, 0}, Case{0, 45, 50, 50, 50, 50}}) {
        auto* prim = Bands(72);
        RingBand& band = prim->bands[0];
        band.reached[10] = c.colour;
        band.amplitude = 100.0f;
        std::vector<int16_t> alphas;
        for (int tick = 1; tick <= 70; ++tick) {
            prim->OnProcess();
            alphas.push_back(band.alpha);
        }
        EXPECT_EQ(alphas[8], c.at9) << int(c.colour);
        EXPECT_EQ(alphas[9], c.at10) << int(c.colour);
        EXPECT_EQ(alphas[64], c.at65) << int(c.colour);
        EXPECT_EQ(alphas[65], c.at66) << int(c.colour);
        EXPECT_EQ(alphas[69], c.at70) << int(c.colour);
        // The offset loses 30 a tick until it is below 30.
        EXPECT_FLOAT_EQ(band.amplitude, 10.0f);
        EXPECT_EQ(prim->Pos(), Vector3(10.0f, -2.0f, 20.0f));
    }
}

TEST_F(SheetTest, TileGridDrawsSixtyTilesPerBandInItsColour) {
    struct Case {
        uint8_t colour;
        uint32_t diffuse;
    };
    // Colours 0 and 3 are white and 1 is red. 200, a value beyond the known ones, is drawn blue
    // like 2.
    for (const Case& c : {Case{0, 0xC8FFFFFFu}, Case{3, 0xC8FFFFFFu}, Case{1, 0xC8FF0000u}, Case{2, 0xC80000FFu},
                          Case{200, 0xC80000FFu}}) {
        auto* prim = Sheet(72);
        prim->bands[0].reached[10] = c.colour;
        ASSERT_EQ(Draw(*prim), 120) << int(c.colour);
        EXPECT_EQ(prim->faces[119].vertices[0].diffuse, c.diffuse) << int(c.colour);
    }
    // Four bands use 480 of the 510 faces.
    auto* prim = Sheet(72, 4);
    prim->bands[0].amplitude = 5.0f;
    // 4 * 60 tiles * 2 triangles. The face array has room for these four bands but not for a
    // fifth.
    EXPECT_EQ(Draw(*prim), 480);
    // The first tile: a at (f - 150, -10, f - 90) turned upright, c a tile side further.
    const Vector3 a = Unproject(prim->faces[0].vertices[0]);
    const Vector3 c = Unproject(prim->faces[0].vertices[2]);
    // f is the band's amplitude, 5 here, giving -145 and -85. The -10 of height becomes 10 units
    // of depth once the sheet is turned upright, hence 410.
    EXPECT_NEAR(a.x, -145.0f, 0.01f);
    EXPECT_NEAR(a.y, -85.0f, 0.01f);
    EXPECT_NEAR(a.z, 410.0f, 0.01f);
    EXPECT_NEAR(c.x - a.x, 10.0f, 0.01f);
    EXPECT_NEAR(c.y - a.y, 10.0f, 0.01f);
    // A band with no alpha is left out altogether and its 120 faces with it.
    prim->bands[1].alpha = 0;
    EXPECT_EQ(Draw(*prim), 360);
}

// ---- Kind 82: shape billboard ------------------------------------------------------------------

TEST_F(SheetTest, ShapeBillboardAlphaByStyle) {
    struct Case {
        int8_t style;
        int16_t start;
        int16_t at20, at250, at320;
    };
    for (const Case& c : {Case{1, 0, 200, 220 - 51 * 5, 0}, Case{22, 0, 200, 220, 220}, Case{0, 0, 20, 250, 255 - 20},
                          Case{20, 0, 100, 200, 200}, Case{16, 7, 100, 100, 100}, Case{11, 7, 150, 150, 150},
                          Case{14, 7, 50, 50, 50}, Case{25, 7, 250, 250, 250}, Case{5, 90, 90, 90, 70},
                          Case{-3, 90, 90, 90, 70}, Case{7, 300, 255, 255, 255 - 20}}) {
        auto* prim = Bands(82);
        RingBand& band = prim->bands[0];
        // Stepping takes the style from reached[4], while the drawing tests below set it in
        // reached[2]; a billboard that should do both needs both entries. The cast keeps -3 as a
        // byte that the step has to treat like an ordinary unlisted style.
        band.reached[4] = static_cast<uint8_t>(c.style);
        band.alpha = c.start;
        std::vector<int16_t> alphas;
        for (int tick = 1; tick <= 320; ++tick) {
            prim->OnProcess();
            alphas.push_back(band.alpha);
        }
        EXPECT_EQ(alphas[19], c.at20) << int(c.style);
        // The table writes style 1 as 220 - 255 = -35 to show the arithmetic; the step stops at 0,
        // and so does this expectation.
        EXPECT_EQ(alphas[249], std::max<int16_t>(c.at250, 0)) << int(c.style);
        EXPECT_EQ(alphas[319], c.at320) << int(c.style);
        // The centre: the owner's ground point at the launched height.
        EXPECT_EQ(band.points[0], Vector3(10.0f, 0.0f, 20.0f)) << int(c.style);
    }
}

TEST_F(SheetTest, ShapeBillboardStyle2PulsesInAndGrows) {
    auto* prim = Bands(82);
    RingBand& band = prim->bands[0];
    band.reached[4] = 2;
    band.size = 10.0f;
    for (int tick = 1; tick <= 61; ++tick) prim->OnProcess();
    // Twenty-one pulse steps have run by tick 61, each adding 8 to alpha and 0.7 to the size.
    EXPECT_EQ(band.alpha, 21 * 8);
    EXPECT_NEAR(band.size, 10.0f + 21 * 0.7f, 1e-4f);
    for (int tick = 62; tick <= 100; ++tick) prim->OnProcess();
    EXPECT_EQ(band.alpha, 0);
    // The size has grown by 41 steps in all and keeps that growth although alpha has gone back to
    // 0.
    EXPECT_NEAR(band.size, 10.0f + 41 * 0.7f, 1e-4f);
}

TEST_F(SheetTest, ShapeBillboardSpinsEveryOtherTickWithinTheCircle) {
    struct Case {
        int8_t style;
        int16_t start, after10;
    };
    // Ten ticks turn by 5 degrees, one on every other tick. Styles 11 and 17 turn down and wrap
    // from 2 to 357, 13 and 19 turn up, 18 and 3 stand still. A launch angle of 30000 is also
    // brought into the circle: 30005 leaves 125.
    for (const Case& c : {Case{11, 2, 357}, Case{17, 2, 357}, Case{13, 357, 2}, Case{19, 100, 105},
                          Case{18, 100, 100}, Case{3, 100, 100}, Case{10, 30000, (30000 + 5) % 360}}) {
        auto* prim = Bands(82);
        RingBand& band = prim->bands[0];
        band.reached[4] = static_cast<uint8_t>(c.style);
        band.arc = c.start;
        for (int tick = 1; tick <= 10; ++tick) prim->OnProcess();
        EXPECT_EQ(band.arc, c.after10) << int(c.style);
    }
    // The pulse angle turns by 2 a tick below style 30.
    auto* prim = Bands(82);
    prim->bands[0].heights[8] = 358.0f;
    prim->OnProcess();
    EXPECT_FLOAT_EQ(prim->bands[0].heights[8], 0.0f);
    prim->bands[0].reached[4] = 30;
    prim->OnProcess();
    EXPECT_FLOAT_EQ(prim->bands[0].heights[8], 0.0f);
}

TEST_F(SheetTest, ShapeBillboardStylesDrawTheirPasses) {
    struct Case {
        uint8_t style;
        int faces;
        uint32_t first, second;
        int32_t destBlend;
    };
    // A second colour of 0 marks a style with one pass. Styles 18, 19 and 20 draw the same square
    // again in a paler tone, which makes four faces. Styles with 0 faces must queue nothing, even
    // though the band is visible.
    for (const Case& c :
         {Case{0, 2, 0xC8FFFFFFu, 0, kPrimBlendInvSrcAlpha}, Case{2, 2, 0xC88282FAu, 0, kPrimBlendOne},
          Case{5, 2, 0xC87DFF7Du, 0, kPrimBlendOne}, Case{12, 2, 0xC8323232u, 0, kPrimBlendOne},
          Case{15, 2, 0xC8339999u, 0, kPrimBlendOne}, Case{18, 4, 0xC80505FFu, 0xC89B9BFFu, kPrimBlendOne},
          Case{19, 4, 0xC805FF05u, 0xC89BFF9Bu, kPrimBlendOne}, Case{20, 4, 0xC8FF0505u, 0xC8FF9B9Bu, kPrimBlendOne},
          Case{32, 2, 0xC8FF0505u, 0, kPrimBlendOne}, Case{1, 0, 0, 0, 0}, Case{6, 0, 0, 0, 0}, Case{13, 0, 0, 0, 0},
          Case{31, 0, 0, 0, 0}, Case{33, 0, 0, 0, 0}}) {
        auto* prim = Sheet(82);
        prim->bands[0].reached[2] = c.style;
        ASSERT_EQ(Draw(*prim), c.faces) << int(c.style);
        // With nothing queued, the face records hold nothing of this style to compare.
        if (!c.faces) continue;
        EXPECT_EQ(prim->faces[0].vertices[0].diffuse, c.first) << int(c.style);
        EXPECT_EQ(prim->faces[0].destBlend, c.destBlend) << int(c.style);
        if (c.second) { EXPECT_EQ(prim->faces[2].vertices[0].diffuse, c.second) << int(c.style); }
    }
    // Style 16 stands screen-aligned in front.
    auto* prim = Sheet(82);
    prim->bands[0].reached[2] = 16;
    ASSERT_EQ(Draw(*prim), 2);
    // Screen-aligned vertices carry no perspective, so rhw is 1 where the other styles give 1 / z.
    EXPECT_EQ(prim->faces[0].vertices[0].rhw, 1.0f);
}

TEST_F(SheetTest, ShapeBillboardCornersByShapeAndStyleOffsets) {
    struct Case {
        float shape;
        uint8_t style;
        int16_t arc;
        int angles[4];
        float dx, dz;
    };
    // The shape number in heights[10] sets the corner angles, and arc is added to them. Shape 0
    // steps back by 90 degrees from arc, so 30 gives 30, 300, 210 and 120; shapes 1 and 2 narrow
    // the square to a rhombus. Shape 7 has no angles of its own, so all corners fall on arc.
    // Styles 3 and 17 shift the centre instead.
    for (const Case& c : {Case{0.0f, 0, 30, {30, 300, 210, 120}, 0.0f, 0.0f},
                          Case{1.0f, 0, 0, {0, 300, 180, 120}, 0.0f, 0.0f},
                          Case{2.0f, 0, 0, {0, 230, 180, 50}, 0.0f, 0.0f},
                          Case{7.0f, 0, 40, {40, 40, 40, 40}, 0.0f, 0.0f},
                          Case{0.0f, 3, 0, {0, 270, 180, 90}, 3.1f, 6.0f},
                          Case{0.0f, 17, 0, {0, 270, 180, 90}, 0.0f, 6.0f}}) {
        auto* prim = Sheet(82);
        RingBand& band = prim->bands[0];
        band.heights[10] = c.shape;
        band.reached[2] = c.style;
        band.arc = c.arc;
        band.points[0] = {7.0f, 0.0f, 400.0f};
        ASSERT_EQ(Draw(*prim), 2);
        // Upright toward the camera: the ground plane's z shows as y.
        const TLVertex* order[4] = {&prim->faces[0].vertices[0], &prim->faces[0].vertices[1],
                                    &prim->faces[0].vertices[2], &prim->faces[1].vertices[0]};
        for (int k = 0; k < 4; ++k) {
            const Vector3 p = Unproject(*order[k]);
            EXPECT_NEAR(p.x, 7.0f + GetCos(c.angles[k]) * 10.0f + c.dx, 0.01f) << c.shape << " " << k;
            EXPECT_NEAR(p.y, GetSin(c.angles[k]) * 10.0f + c.dz, 0.01f) << c.shape << " " << k;
        }
    }
}

TEST_F(SheetTest, RecordedFacesOfAShapeBillboard) {
    auto* prim = Sheet(82);
    RingBand& band = prim->bands[0];
    band.reached[2] = 19;
    band.reached[0] = 1;
    band.heights[8] = 90.0f;  // the pulse at its widest: 10.5
    band.arc = 20;
    band.alpha = 180;
    // Depth comes from this point and not from the primitive's position: the faces below have an
    // rhw of 1 / 380, although Sheet placed it at 400.
    band.points[0] = {-12.0f, 5.0f, 380.0f};
    ASSERT_EQ(Draw(*prim), 4);
    struct Expected {
        float x, y;
    };
    // a, b, c, then d, c, a: upright toward the camera, spun by 20 degrees.
    const Expected faces[2][3] = {
        {{309.7662f, 309.9987f}, {279.6603f, 245.4364f}, {215.0981f, 275.5424f}},
        {{245.2040f, 340.1046f}, {215.0981f, 275.5424f}, {309.7662f, 309.9987f}},
    };
    for (int f = 0; f < 2; ++f) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(prim->faces[f].vertices[i].x, faces[f][i].x, 0.01f) << f << i;
            EXPECT_NEAR(prim->faces[f].vertices[i].y, faces[f][i].y, 0.01f) << f << i;
            EXPECT_NEAR(prim->faces[f].vertices[i].rhw, 1.0f / 380.0f, 1e-7f) << f << i;
            EXPECT_EQ(prim->faces[f].vertices[i].diffuse, 0xB405FF05u);
            // The second pass follows two faces later, with the same alpha of 180 and the paler
            // green.
            EXPECT_EQ(prim->faces[f + 2].vertices[i].diffuse, 0xB49BFF9Bu);
        }
        EXPECT_EQ(prim->faces[f].srcBlend, kPrimBlendSrcAlpha);
        EXPECT_EQ(prim->faces[f].destBlend, kPrimBlendOne);
        EXPECT_EQ(prim->faces[f].texture, texture8x8);
    }
    // Corner a takes the texture's (0, 1) and the opposite corner c takes (1, 0).
    EXPECT_EQ(prim->faces[0].vertices[0].tu, 0.0f);
    EXPECT_EQ(prim->faces[0].vertices[0].tv, 1.0f);
    EXPECT_EQ(prim->faces[0].vertices[2].tu, 1.0f);
    EXPECT_EQ(prim->faces[0].vertices[2].tv, 0.0f);
}

// ---- Kind 94: hop billboard ----------------------------------------------------------------------

TEST_F(SheetTest, HopBillboardPeaksAtTick45AndLandsAtTick90) {
    auto* prim = Bands(94);
    RingBand& band = prim->bands[0];
    // Speed along the ground: 2 units a tick for 90 ticks carry the billboard 180 along z, while x
    // keeps its 3 because the cosine of 90 degrees is 0.
    band.amplitude = 2.0f;
    band.tilt = 90;  // along +z
    band.points[0] = {0.0f, -5.0f, 0.0f};
    band.points[2] = {3.0f, -5.0f, 0.0f};
    float apex = 0.0f;
    int apexTick = 0;
    for (int tick = 1; tick <= 90; ++tick) {
        prim->OnProcess();
        // Up is negative y, so the apex is the smallest value. The strict comparison keeps the
        // first tick that reaches it.
        if (band.points[2].y < apex) {
            apex = band.points[2].y;
            apexTick = tick;
        }
    }
    EXPECT_EQ(apexTick, 45);
    // The hop rises 100 above the launch height and comes back to exactly that height on tick 90.
    EXPECT_NEAR(apex, -5.0f - 100.0f, 1e-3f);
    EXPECT_NEAR(band.points[2].y, -5.0f, 1e-3f);
    EXPECT_NEAR(band.points[2].z, 180.0f, 1e-3f);
    EXPECT_NEAR(band.points[2].x, 3.0f, 1e-3f);
    EXPECT_EQ(band.alpha, 50 - 20);
    // Saved to show that the landing point stays put while alpha runs down from 30 to 0.
    const Vector3 landed = band.points[2];
    for (int tick = 91; tick <= 200; ++tick) prim->OnProcess();
    EXPECT_EQ(band.points[2], landed);
    EXPECT_EQ(band.alpha, 0);
    // It does not follow its owner.
    EXPECT_EQ(prim->Pos(), Vector3(10.0f, -2.0f, 20.0f));
    owner->pos[0] = 99.0f;
    prim->OnProcess();
    EXPECT_EQ(prim->pos[0], 10.0f);
}

TEST_F(SheetTest, HopBillboardDrawsAWhiteSquareAtItsPointAroundItsPosition) {
    auto* prim = Sheet(94);
    prim->SetPos({0.0f, 0.0f, 300.0f});
    // Unlike kind 82's centre, this point is relative to the primitive: 300 + 100 gives the depth
    // of 400 checked below.
    prim->bands[0].points[2] = {4.0f, -6.0f, 100.0f};
    ASSERT_EQ(Draw(*prim), 2);
    const Vector3 a = Unproject(prim->faces[0].vertices[0]);
    EXPECT_NEAR(a.x, 4.0f + GetCos(45) * 10.0f, 0.01f);
    EXPECT_NEAR(a.y, -6.0f + GetSin(45) * 10.0f, 0.01f);
    EXPECT_NEAR(a.z, 400.0f, 0.01f);
    EXPECT_EQ(prim->faces[0].vertices[0].diffuse, 0xC8FFFFFFu);
    EXPECT_EQ(prim->faces[0].destBlend, kPrimBlendInvSrcAlpha);
}

// ---- Kinds that share these steps ---------------------------------------------------------------

TEST_F(SheetTest, SharingKindsGoThroughTheNamedStepsAndDraw) {
    struct Case {
        int kind;
        int sharesWith;
        bool render;  // else the process step is shared
    };
    for (const Case& c : {Case{147, 68, true}, Case{95, 82, true}, Case{128, 82, true}, Case{140, 82, true},
                          Case{172, 72, false}}) {
        const PrimKindSteps* steps = PrimKindTable::Find(c.kind);
        const PrimKindSteps* shared = PrimKindTable::Find(c.sharesWith);
        if (c.render) {
            EXPECT_EQ(steps->render, shared->render) << c.kind;
        } else {
            EXPECT_EQ(steps->process, shared->process) << c.kind;
        }
    }
    auto* glow = Sheet(147);
    // One lit layer out of ten, so a single quad is drawn.
    glow->bands[0].heights[10] = 100.0f;
    EXPECT_EQ(Draw(*glow), 2);
    for (int kind : {95, 128, 140}) EXPECT_EQ(Draw(*Sheet(kind)), 2) << kind;
    // Kind 172 blinks in as the tile grid does.
    auto* grid = Bands(172);
    grid->bands[0].amplitude = 40.0f;
    for (int tick = 0; tick < 3; ++tick) grid->OnProcess();
    // Colour 0 rises by 5 a tick, 15 after three ticks; the offset goes from 40 to 10 on the first
    // tick and rests.
    EXPECT_EQ(grid->bands[0].alpha, 15);
    EXPECT_FLOAT_EQ(grid->bands[0].amplitude, 10.0f);
}

// ---- Every sheet stepped by the world ------------------------------------------------------------

TEST_F(SheetTest, EverySheetSteppedByTheWorldIsDrawnInTheFrame) {
    struct Case {
        int kind;
        int faces;
    };
    // These are the counts for one band: ten glow layers, the veil's quarters and frame, sixty
    // tiles, and a single quad for each billboard.
    for (const Case& c : {Case{68, 20}, Case{71, 16}, Case{72, 120}, Case{82, 2}, Case{94, 2}}) {
        CEffectPrim* prim = nullptr;
        const auto faces = LaunchTickRender(
            c.kind, 5,
            [](CEffectPrim& p) {
                // One setup serves all five kinds. The size and the enabled flag are needed
                // throughout, and alpha is left to each kind's own steps, so a kind that failed to
                // blink in would draw no faces.
                p.bands[0].enabled = 1;
                p.bands[0].size = 10.0f;
                p.bands[0].reached[4] = 20;  // kind 82: alpha rises by 5
                p.bands[0].points[0] = {0.0f, 0.0f, 0.0f};
            },
            &prim);
        EXPECT_EQ(faces.size(), static_cast<size_t>(c.faces)) << c.kind;
        world.ClearObjects();
    }
}

// ---- A whole frame -----------------------------------------------------------------------------------

class SheetFrameTest : public tal::test::PrimFrameTest {
protected:
    SheetFrameTest()
        : PrimFrameTest({.width = 256,
                         .height = 192,
                         .background = 0xFF607060,
                         .texture = tal::test::PrimFrameSetup::Texture::RoundGlow,
                         .camera = true,
                         .eye = {0.0f, -200.0f, -700.0f},
                         .target = {0.0f, -30.0f, 0.0f},
                         .viewLatitude = 108}) {}

    // Returns the first band for further changes. Alpha starts at 200 because these sheets are
    // drawn from the values set here, without a Tick that would let them blink in.
    RingBand& AddSheet(int kind, const Vector3& at, int textureCount = 1) {
        CEffectPrim& prim = Add(kind, at, textureCount);
        prim.bands[0].enabled = 1;
        prim.bands[0].alpha = 200;
        return prim.bands[0];
    }
};

TEST_F(SheetFrameTest, OneOfEachSheetDrawsAsTheGolden) {
    RingBand& glow = AddSheet(68, {-110.0f, 0.0f, 0.0f});
    glow.reached[4] = 7;
    glow.size = 8.0f;
    // Levels from 35 for the innermost layer to 170 for the outermost, so all ten layers are
    // visible and differ.
    for (int j = 1; j <= 10; ++j) glow.heights[j] = 20.0f + 15.0f * static_cast<float>(j);

    // Two textures are needed, or the veil would be drawn without its frame.
    RingBand& veil = AddSheet(71, {-20.0f, 0.0f, 120.0f}, 2);
    veil.size = 30.0f;
    veil.reached[0] = 1;
    veil.alpha = 160;

    RingBand& grid = AddSheet(72, {150.0f, 20.0f, 160.0f});
    grid.size = 14.0f;
    grid.reached[10] = 1;
    grid.alpha = 90;

    RingBand& billboard = AddSheet(82, {});
    billboard.reached[2] = 18;
    billboard.heights[10] = 2.0f;
    billboard.arc = 15;
    billboard.size = 30.0f;
    // The billboard is placed by this world point, which is why its launch position is left at the
    // origin.
    billboard.points[0] = {60.0f, -60.0f, -40.0f};

    RingBand& hop = AddSheet(94, {70.0f, 0.0f, -80.0f});
    hop.size = 18.0f;
    // Relative to the launch position, so the square stands at (70, -70, -80).
    hop.points[2] = {0.0f, -70.0f, 0.0f};
    ExpectGolden("prim_sheet");
}

}  // namespace
