// Kinds 138, 141, 145, 156, 157 and 160: the wandering orb's recorded
// faces, the end rule of the two orbs, orbit, alpha and sparkle schedules,
// the jitter, fall, sign shapes and bar growth, and a golden frame.
#include "PrimFrameFixture.h"
#include "PrimTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using tal::test::PrimTest;

// Tests state the expected geometry as world corners; the helpers pass them through the test's
// view and compare vertex by vertex. The order of the corners matters, since it decides which one
// carries which corner of the texture.
class GlowTest : public tal::test::FacingPrimTest {
protected:
    // Corners at the angles on a circle of radius r about centre, as yaw 0 and pitch 90 stand them up.
    static std::vector<Vector3> Upright(const Vector3& centre, float r, std::vector<int> angles) {
        std::vector<Vector3> corners;
        for (int a : angles) corners.push_back(centre + Vector3(GetCos(a) * r, GetSin(a) * r, 0.0f));
        return corners;
    }

    // The two faces of a quad with corners a, b, c, d: (a, b, c) and (d, c, a).
    void ExpectQuad(const PrimFace* faces, const std::vector<Vector3>& corners) const {
        // a takes the texture's (0, 1), b (1, 1), c (1, 0) and d (0, 0). The second triangle
        // repeats c and a with the values they had in the first, so the picture runs on across the
        // diagonal. corners must hold all four, as they are indexed unchecked.
        const int order[6] = {0, 1, 2, 3, 2, 0};
        const float u[6] = {0, 1, 1, 0, 1, 0}, v[6] = {1, 1, 0, 0, 0, 1};
        for (int i = 0; i < 6; ++i)
            tal::test::ExpectScreenVertex(faces[i / 3].vertices[i % 3], view, corners[order[i]], u[i], v[i]);
    }
};

// ---- 138 and 145: wandering orbs ------------------------------------------------------------

TEST_F(GlowTest, WanderingOrbFacesAgainstRecordedNumbers) {
    // The two layers show how the tick count and the breathing angle enter the drawing. Tick 9
    // turns both squares to 18 degrees; the corona's 45 degrees steer only its radius, 0.5 +
    // (1.414 + 1) x 10, about 24.6, while the core is 10 + 0.5.
    CEffectPrim* prim = Bands(138);
    RingBand& band = prim->bands[0];
    band.size = 10.0f;
    band.alpha = 200;
    band.ticks = 9;           // base angle 18, corona angle 45
    band.heights[8] = 90.0f;  // breathing at its widest: + 0.5
    band.points[0] = {3.0f, -6.0f, 0.0f};
    ASSERT_EQ(Draw(*prim), 4);
    const Vector3 centre = prim->Pos() + band.points[0];
    ExpectQuad(&prim->faces[0], Upright(centre, 10.5f, {18, 108, 198, 288}));
    // The corona: 0.5 + (2 sin 45 + 1) x 10.
    ExpectQuad(&prim->faces[2], Upright(centre, 0.5f + (2.0f * GetSin(45) + 1.0f) * 10.0f, {18, 108, 198, 288}));
    for (int f = 0; f < 4; ++f) {
        EXPECT_EQ(prim->faces[f].vertices[2].diffuse, f < 2 ? 0xC80000FFu : 0xC8FFFF00u) << f;
        EXPECT_EQ(prim->faces[f].srcBlend, kPrimBlendSrcAlpha) << f;
        EXPECT_EQ(prim->faces[f].destBlend, kPrimBlendOne) << f;
        EXPECT_EQ(prim->faces[f].texture, texture1x1) << f;
    }
    // The core's first triangle, recorded once.
    const float expected[3][4] = {{524.40594f, 197.71286f, 0.9576035f, 0.0048780f},
                                  {406.75012f, 257.66153f, 0.9576035f, 0.0048780f},
                                  {346.80142f, 140.00571f, 0.9576035f, 0.0048780f}};
    // The square stands across the view, so its corners share one depth: z is the same three
    // times, and rhw is 1 / 205.
    for (int i = 0; i < 3; ++i) {
        const TLVertex& v = prim->faces[0].vertices[i];
        EXPECT_NEAR(v.x, expected[i][0], 1e-3f) << i;
        EXPECT_NEAR(v.y, expected[i][1], 1e-3f) << i;
        EXPECT_NEAR(v.z, expected[i][2], 1e-6f) << i;
        EXPECT_NEAR(v.rhw, expected[i][3], 1e-7f) << i;
    }
}

// Style 10 is the odd one out: its core is blended by inverse source alpha and its corona takes
// the second texture. Style 7 comes out in the blue and yellow of the recorded orb.
TEST_F(GlowTest, WanderingOrbColoursAndBlendsByStyle) {
    struct Case {
        uint8_t style;
        uint32_t core, corona;
        int32_t coreDest;
        bool coronaSecondTexture;
    };
    const Case cases[] = {{10, 0xFFFFFF, 0xFF1414, kPrimBlendInvSrcAlpha, true},
                          {11, 0xC8C832, 0xC8C832, kPrimBlendOne, false},
                          {12, 0x3232FF, 0x3232FF, kPrimBlendOne, false},
                          {13, 0x649664, 0x649664, kPrimBlendOne, false},
                          {7, 0x0000FF, 0xFFFF00, kPrimBlendOne, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.style));
        CEffectPrim* prim = Bands(138);
        prim->bands[0].alpha = 255;
        prim->bands[0].size = 4.0f;
        prim->bands[0].reached[0] = c.style;
        ASSERT_EQ(Draw(*prim), 4);
        EXPECT_EQ(prim->faces[0].vertices[0].diffuse, 0xFF000000u | c.core);
        EXPECT_EQ(prim->faces[0].destBlend, c.coreDest);
        EXPECT_EQ(prim->faces[2].vertices[0].diffuse, 0xFF000000u | c.corona);
        EXPECT_EQ(prim->faces[2].destBlend, kPrimBlendOne);
        EXPECT_EQ(prim->faces[2].texture, c.coronaSecondTexture ? texture8x8 : texture1x1);
    }
}

TEST_F(GlowTest, OrbsEndByTheirLifetimeOnly) {
    struct Case {
        int kind;
        uint8_t enabled;
        int16_t alpha;
    };
    // A band that is off, or an alpha of zero, above 255 or below 0, must neither end the orb
    // early nor keep it past its time. With a lifetime of 40 it is still there after tick 40 and
    // gone after tick 41.
    for (const Case& c : {Case{138, 1, 0}, Case{138, 0, 0}, Case{145, 1, 300}, Case{145, 0, -5}, Case{138, 1, 255}}) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << int(c.enabled) << " " << c.alpha);
        CEffectPrim* prim = Launch(c.kind);
        prim->lifeTime = 40;
        prim->bands[0].enabled = c.enabled;
        prim->bands[0].alpha = c.alpha;
        prim->bands[0].size = 1e30f;
        prim->bands[0].heights[0] = std::nanf("");
        Tick(40);
        EXPECT_TRUE(Alive(prim));
        Tick();
        EXPECT_FALSE(Alive(prim));
    }
}

TEST_F(GlowTest, WanderingOrbOrbitsAndSwaysByStyle) {
    struct Case {
        uint8_t style;
        float variant;  // samples[10]
        float orbitAfter12;
        float reach, sway;
    };
    // orbitAfter12 is what twelve ticks add to the orbit angle: 12 is one degree a tick, 3 a
    // quarter. From 354 style 0 wraps to 6, and style 5 lands on 360, which must read 0. A variant
    // of 1 shrinks both the reach, to 5.5, and the sway, to 0.7.
    const Case cases[] = {{0, 0.0f, 12.0f, 7.0f, 1.0f},  {5, 0.0f, 6.0f, 7.0f, 0.5f},  {10, 0.0f, 12.0f, 7.0f, 0.5f},
                          {13, 0.0f, 3.0f, 7.0f, 0.5f},  {15, 0.0f, 2.0f, 7.0f, 0.5f}, {0, 1.0f, 12.0f, 5.5f, 0.7f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.style) << " " << c.variant);
        CEffectPrim* prim = Bands(138);
        RingBand& band = prim->bands[0];
        band.reached[0] = c.style;
        band.heights[10] = c.variant;
        band.heights[6] = 354.0f;  // wraps past 360
        band.heights[7] = -12.0f;
        Step(*prim, 12);
        EXPECT_FLOAT_EQ(band.heights[6], std::fmod(354.0f + c.orbitAfter12, 360.0f));
        // The steps move the sway angles too, so the expected place is worked out from the angles
        // they left behind. These are cut to whole degrees first, as the sine table is read by
        // integers.
        const float* h = band.heights;
        auto tableSin = [](float a) { return GetSin(static_cast<int>(a)); };
        EXPECT_NEAR(band.points[0].x, c.sway * tableSin(h[0]) + c.reach * tableSin(h[6]), 1e-5f);
        EXPECT_NEAR(band.points[0].y, c.sway * tableSin(h[4]) - 12.0f, 1e-5f);
        EXPECT_NEAR(band.points[0].z, c.sway * tableSin(h[2]) + c.reach * GetCos(static_cast<int>(h[6])), 1e-5f);
        EXPECT_GE(band.heights[8], 0.0f);
        EXPECT_LT(band.heights[8], 360.0f);
        EXPECT_EQ(prim->Pos(), Vector3(10.0f, -2.0f, 5.0f)) << "the dispatcher puts it on its owner";
        EXPECT_EQ(prim->bands[1].tag, 135) << "and the step faces it to the camera";
    }
}

TEST_F(GlowTest, WanderingAnglesSwayOneDegreeATickWithinAFullTurn) {
    // heights[0] to heights[5] are three pairs of an angle and its target. An angle climbs to its
    // target, then sinks back to 0, where one tick goes to picking the next target: the third pair
    // stays at 0 while its target becomes 359.
    CEffectPrim* prim = Bands(138);
    RingBand& band = prim->bands[0];
    band.heights[0] = 10.0f, band.heights[1] = 12.0f;  // rising to 12
    band.heights[2] = 5.0f, band.heights[3] = 5.0f;    // at its target: falls
    band.heights[4] = 0.0f, band.heights[5] = 0.0f;    // at 0: a new target of 359
    Step(*prim, 1);
    EXPECT_EQ(band.heights[0], 11.0f);
    EXPECT_EQ(band.heights[2], 4.0f);
    EXPECT_EQ(band.heights[4], 0.0f);
    EXPECT_EQ(band.heights[5], 359.0f);
    float previous[3] = {band.heights[0], band.heights[2], band.heights[4]};
    // A swing from 0 to 359 and back takes about 718 ticks, so 2000 ticks are enough for the
    // widest swing more than twice over. Stopping short of 360 keeps the angles inside one turn.
    for (int tick = 0; tick < 2000; ++tick) {
        Step(*prim, 1);
        for (int k = 0; k < 3; ++k) {
            const float now = band.heights[2 * k];
            ASSERT_LE(std::fabs(now - previous[k]), 1.0f);
            ASSERT_GE(now, 0.0f);
            ASSERT_LE(now, 359.0f);
            previous[k] = now;
        }
    }
}

TEST_F(GlowTest, OrbAlphasRiseForTheirFirstTicksAndStopAt255) {
    struct Case {
        int kind;
        int16_t start;
        int ticks;
        int16_t alpha;
    };
    // Kind 138 gains 2 a tick for 100 ticks, kind 145 gains 1 a tick for 200. So 100 over 60 ticks
    // gives 220, and 100 over the whole rise would be 300 and stops at 255. The runs of 150 and
    // 400 ticks show that the rise ends.
    const Case cases[] = {{138, 0, 100, 200}, {138, 0, 150, 200}, {138, 100, 60, 220}, {138, 100, 100, 255},
                          {145, 0, 199, 199}, {145, 0, 200, 200}, {145, 0, 400, 200}, {145, 100, 200, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " from " << c.start << " over " << c.ticks);
        CEffectPrim* prim = Bands(c.kind);
        prim->bands[0].alpha = c.start;
        Step(*prim, c.ticks);
        EXPECT_EQ(prim->bands[0].alpha, c.alpha);
    }
}

TEST_F(GlowTest, SparkleOrbOrbitsOnEvenTicksAndDrawsCoreHaloAndSparkles) {
    CEffectPrim* prim = Bands(145);
    RingBand& head = prim->bands[0];
    head.alpha = 100;
    head.size = 10.0f;
    head.reached[0] = 1;
    Step(*prim, 7);
    // Seven ticks hold three even ones, 2, 4 and 6, hence 3 degrees. The alpha rises from 100 to
    // 107 meanwhile, which is the 0x6B of the colours below.
    EXPECT_EQ(head.heights[6], 3.0f);
    EXPECT_NEAR(head.points[0].x, 0.5f * GetSin(static_cast<int>(head.heights[0])) + 7.0f * GetSin(3), 1e-5f);
    // No sparkle yet: the core and the half-size halo.
    head.heights[8] = 90.0f;
    // The steps moved the orb and turned it to the camera; setting the point and both view angles
    // by hand gives Upright's pose with round numbers.
    head.points[0] = {0.0f, -10.0f, 0.0f};
    prim->bands[0].tag = 0, prim->bands[1].tag = 90;
    ASSERT_EQ(Draw(*prim), 4);
    const Vector3 centre = prim->Pos() + head.points[0];
    ExpectQuad(&prim->faces[0], Upright(centre, 10.5f, {0, 90, 180, 270}));
    ExpectQuad(&prim->faces[2], Upright(centre, 5.5f, {0, 90, 180, 270}));
    EXPECT_EQ(prim->faces[0].vertices[0].diffuse, 0x6B442AFFu);
    EXPECT_EQ(prim->faces[2].vertices[0].diffuse, 0x6B9B9BFFu);
}

TEST_F(GlowTest, SparklesOfBandsThatAreOffStillDrawUpright) {
    CEffectPrim* prim = Bands(145);
    prim->bands[0].alpha = 50;
    prim->bands[0].points[0] = {1.0f, -20.0f, 2.0f};
    RingBand& sparkle = prim->bands[2];  // off
    sparkle.heights[12] = 4.0f;
    sparkle.startAngle = 90;
    sparkle.tilt = 120;
    ASSERT_EQ(Draw(*prim), 6);
    const Vector3 centre = prim->Pos() + Vector3(1.0f, -20.0f, 2.0f);
    // Side 4 standing on the plane through the centre across the sparkle's angle.
    ExpectQuad(&prim->faces[4], {centre + Vector3(0.0f, 2.0f, 2.0f), centre + Vector3(0.0f, 2.0f, -2.0f),
                                 centre + Vector3(0.0f, -2.0f, -2.0f), centre + Vector3(0.0f, -2.0f, 2.0f)});
    EXPECT_EQ(prim->faces[4].vertices[0].diffuse, 0x784B4BFFu);
    EXPECT_EQ(prim->faces[4].texture, texture8x8);
    EXPECT_NEAR(sparkle.points[3].z, 2.0f + 2.0f, 1e-5f);
    EXPECT_NEAR(sparkle.points[1].z, 2.0f - 2.0f, 1e-5f);
    // No orb, no sparkles.
    prim->bands[0].enabled = 0;
    EXPECT_EQ(Draw(*prim), 0);
}

TEST_F(GlowTest, SparkleGrowsPastSixFadesAndComesBackSmall) {
    CEffectPrim* prim = Bands(145);
    RingBand& sparkle = prim->bands[3];
    // For a sparkle, amplitude is the size that grows, arc the pulse angle and tilt the alpha. The
    // arc gains one a tick, so 358 + 35 wraps to 33, and it moves the drawn side between 0.8 and
    // 1.0 of the amplitude.
    sparkle.amplitude = 3.0f;
    sparkle.tilt = 200;
    sparkle.arc = 358;
    // 3 x 1.02^n passes 6 at n = 36; from there 200 falls by 3 to below 1 in 67 ticks.
    Step(*prim, 35);
    EXPECT_EQ(sparkle.tilt, 200);
    EXPECT_EQ(sparkle.arc, 33);
    EXPECT_NEAR(sparkle.heights[12], 0.1f * sparkle.amplitude * GetSin(33) + 0.9f * sparkle.amplitude, 1e-5f);
    Step(*prim, 1);
    EXPECT_EQ(sparkle.tilt, 197);
    Step(*prim, 65);
    EXPECT_EQ(sparkle.tilt, 2);
    // Tick 101 leaves 2 and the next drop would pass below 1, so tick 102 starts the sparkle
    // again: alpha 200, size 3 and a new angle that only has to lie within a turn.
    Step(*prim, 1);
    EXPECT_EQ(sparkle.tilt, 200);
    EXPECT_EQ(sparkle.amplitude, 3.0f);
    EXPECT_GE(sparkle.startAngle, 0);
    EXPECT_LT(sparkle.startAngle, 360);
    EXPECT_EQ(sparkle.ticks, 102) << "bands past the first count their own ticks, on or off";
}

// ---- 156: the jittering glow ------------------------------------------------------------------

TEST_F(GlowTest, JitterGlowBobsAboveTheOwnerAndJittersEveryFrame) {
    // One step adds a degree to the bobbing angle, 89 to 90, and 5 to the spin, where 363 wraps to
    // 3. The glow bobs by 3 about a height of -46, which is above the owner at -40 since up is
    // negative y, so at 90 degrees it stands at -43.
    CEffectPrim* prim = Bands(156);
    RingBand& band = prim->bands[0];
    band.alpha = 180;
    band.size = 6.0f;
    band.startAngle = 89;
    band.heights[8] = 358.0f;
    owner->pos[1] = -40.0f;
    Step(*prim);
    EXPECT_EQ(band.startAngle, 90);
    EXPECT_EQ(band.heights[8], 3.0f);
    EXPECT_EQ(band.points[0].x, 10.0f);
    EXPECT_NEAR(band.points[0].y, 3.0f * GetSin(90) - 46.0f, 1e-5f);
    EXPECT_EQ(band.points[0].z, 5.0f);
    EXPECT_EQ(band.points[2].y, -46.0f);
    // No tick between the frames, and yet the corners move.
    ASSERT_EQ(Draw(*prim), 10);
    std::vector<PrimFace> first;
    for (size_t i = 0; i < 10; ++i) first.push_back(prim->faces[i]);
    bool moved = false;
    // One frame's jitter could happen to repeat the last, so up to four frames may pass before a
    // glow that has not moved counts as a failure.
    for (int frame = 0; frame < 4 && !moved; ++frame) {
        ASSERT_EQ(Draw(*prim), 10);
        moved = prim->faces[0].vertices[1].x != first[0].vertices[1].x ||
                prim->faces[0].vertices[0].y != first[0].vertices[0].y;
    }
    EXPECT_TRUE(moved);
}

TEST_F(GlowTest, JitterGlowModeChoosesBlendAndHaloColour) {
    struct Case {
        uint8_t mode;
        int32_t mainDest;
        uint32_t halo;
    };
    for (const Case& c : {Case{0, kPrimBlendInvSrcAlpha, 0xFFFFFF}, Case{1, kPrimBlendInvSrcAlpha, 0x0505FF},
                          Case{2, kPrimBlendOne, 0xFFFFFF}}) {
        SCOPED_TRACE(int(c.mode));
        CEffectPrim* prim = Bands(156, 2);
        prim->bands[0].reached[1] = c.mode;
        for (RingBand& band : prim->bands) band.alpha = 201, band.size = 5.0f;
        prim->bands[1].reached[0] = 1;  // its own texture
        prim->bands[1].heights[8] = -30.0f;
        ASSERT_EQ(Draw(*prim), 20);
        EXPECT_EQ(prim->bands[1].heights[8], 0.0f) << "a spin outside a turn starts again";
        // One face of each pair is enough. In each band's ten faces the first pair is the main
        // square and the other four pairs are the halo copies, which take half the alpha in whole
        // numbers: 201 / 2 is 100.
        for (int f = 0; f < 20; f += 2) {
            const bool main = f % 10 == 0;
            EXPECT_EQ(prim->faces[f].destBlend, main ? c.mainDest : kPrimBlendOne) << f;
            EXPECT_EQ(prim->faces[f].vertices[0].diffuse, main ? 0xC9FFFFFFu : (100u << 24 | c.halo)) << f;
            EXPECT_EQ(prim->faces[f].texture, f < 10 ? texture1x1 : texture8x8) << f;
        }
        // The four halo copies stand 0.2 to either side in x and z, in world units.
        TLVertex shifted;
        // Two projected points tell how many pixels 0.2 units in x make at the origin; the first
        // two copies must then stand that far from the main square, one towards +x and one towards
        // -x.
        MakeScreenVertex(shifted, view, Vector3(0.2f, 0.0f, 0.0f));
        TLVertex origin;
        MakeScreenVertex(origin, view, Vector3());
        const float dx = shifted.x - origin.x;
        EXPECT_NEAR(prim->faces[2].vertices[0].x - prim->faces[0].vertices[0].x, dx, 0.05f);
        EXPECT_NEAR(prim->faces[4].vertices[0].x - prim->faces[0].vertices[0].x, -dx, 0.05f);
    }
}

// ---- 160: hanging signs -----------------------------------------------------------------------

TEST_F(GlowTest, HangingSignStylesDrawTheirLayers) {
    struct Case {
        uint8_t style;
        int faces;
        bool mirrored;
        std::vector<uint32_t> colours;
        int32_t firstDest;
    };
    // Each layer is a quad, so two faces. Styles 0 and 3 draw one colour twice, 20 repeats its
    // pair of layers, 21 has a single one, and 4 and 22 draw nothing at all.
    const Case cases[] = {{0, 4, false, {0xFFFFFF, 0xFFFFFF}, kPrimBlendInvSrcAlpha},
                          {3, 4, false, {0xFFFFFF, 0xFFFFFF}, kPrimBlendInvSrcAlpha},
                          {19, 4, true, {0xCDFFCD, 0x69FF69}, kPrimBlendOne},
                          {20, 8, true, {0xFF0505, 0xFF9B9B, 0xFF0505, 0xFF9B9B}, kPrimBlendOne},
                          {21, 2, true, {0xE1FFE1}, kPrimBlendInvSrcAlpha},
                          {4, 0, false, {}, 0},
                          {22, 0, false, {}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.style));
        CEffectPrim* prim = Bands(160);
        RingBand& band = prim->bands[0];
        band.alpha = 128;
        band.size = 10.0f;
        band.arc = 90;
        band.reached[2] = c.style;
        band.points[0] = {0.0f, -30.0f, 0.0f};
        prim->bands[1].tag = 0;  // lying flat: the square shows as built
        ASSERT_EQ(Draw(*prim), c.faces);
        for (size_t l = 0; l < c.colours.size(); ++l)
            EXPECT_EQ(prim->faces[2 * l].vertices[0].diffuse, 0x80000000u | c.colours[l]) << l;
        if (!c.faces) continue;
        EXPECT_EQ(prim->faces[0].destBlend, c.firstDest);
        // Square from 90 in steps of -90, hung from z = 0: corners at
        // 90 (0, 0), 0 (10, -10), 270 (0, -20), 180 (-10, -10).
        std::vector<Vector3> corners = {{0, -30, 0}, {10, -30, -10}, {0, -30, -20}, {-10, -30, -10}};
        // Mirroring swaps a with b and c with d: the shape stays in place and only the texture
        // runs the other way.
        if (c.mirrored) corners = {corners[1], corners[0], corners[3], corners[2]};
        ExpectQuad(&prim->faces[0], corners);  // world coordinates: not moved by the position
    }
}

TEST_F(GlowTest, HangingSignShapes) {
    struct Case {
        float shape;
        std::vector<Vector3> corners;
    };
    // From 0: kites of steps -60, -120, -60 and -130, -50, -130; any other shape one point.
    auto at = [](std::vector<int> angles) {
        std::vector<Vector3> corners;
        for (int a : angles) corners.push_back({10.0f * GetCos(a), 0.0f, 10.0f * GetSin(a)});
        return corners;
    };
    const Case cases[] = {{1.0f, at({0, 300, 180, 120})}, {2.0f, at({0, 230, 180, 50})}, {4.0f, at({0, 0, 0, 0})}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        CEffectPrim* prim = Bands(160);
        RingBand& band = prim->bands[0];
        band.alpha = 60;
        band.size = 10.0f;
        band.heights[10] = c.shape;
        prim->bands[1].tag = 0;
        ASSERT_EQ(Draw(*prim), 4);
        // The highest corner goes to z = 0 and the rest hang below it: for shape 1 that is the
        // corner at 120, 8.66 up, which leaves the one at 0 at z -8.66.
        float top = -1e9f;
        for (const Vector3& p : c.corners) top = std::max(top, p.z);
        std::vector<Vector3> hung;
        for (const Vector3& p : c.corners) hung.push_back({p.x, p.y, p.z - top});
        ExpectQuad(&prim->faces[0], hung);
    }
}

TEST_F(GlowTest, HangingSignFadesInForItsFirst30Ticks) {
    struct Case {
        uint8_t fast;
        int16_t start;
        int16_t after40;
    };
    // With reached[4] at 0 the alpha ends at 60, even from -900, but a start of 100 is left as it
    // is. With 31 it rises much faster, from 0 to 232, and from 100 it stops at 255.
    for (const Case& c : {Case{0, 0, 60}, Case{0, 100, 100}, Case{31, 0, 232}, Case{31, 100, 255}, Case{0, -900, 60}}) {
        SCOPED_TRACE(testing::Message() << int(c.fast) << " " << c.start);
        CEffectPrim* prim = Bands(160);
        RingBand& band = prim->bands[0];
        band.reached[4] = c.fast;
        band.alpha = c.start;
        band.points[2].y = -25.0f;
        Step(*prim, 40);
        EXPECT_EQ(band.alpha, c.after40);
        // x and z come from the owner, the height from points[2].y, and heights[8] has counted one
        // for each tick, past the end of the fade too.
        EXPECT_EQ(band.points[0], Vector3(10.0f, -25.0f, 5.0f));
        EXPECT_EQ(band.heights[8], 40.0f);
    }
}

// ---- 157: falling lights ----------------------------------------------------------------------

TEST_F(GlowTest, FallingLightStopsAtTheGroundAndFadesWithin17Ticks) {
    CEffectPrim* prim = Bands(157, 2);
    RingBand& light = prim->bands[1];
    // Falling 4 a tick, the light covers its 20 units in five ticks and has alpha 125 by then. arc
    // and heights[0] place it on a circle: 30 units out at 90 degrees, which is all z and no x.
    light.points[0].y = -20.0f;
    light.amplitude = 4.0f;
    light.arc = 90;
    light.heights[0] = 30.0f;
    Step(*prim, 5);
    EXPECT_EQ(light.points[0].y, 0.0f);
    EXPECT_EQ(light.alpha, 125);
    EXPECT_NEAR(light.points[0].x, 0.0f, 1e-5f);
    EXPECT_NEAR(light.points[0].z, 30.0f, 1e-5f);
    int ticks = 0;
    // The limit of 100 ends the loop if the light does not go out, and the check on ticks then
    // fails instead of the test hanging.
    while (light.enabled && ticks < 100) {
        Step(*prim, 1);
        ++ticks;
        ASSERT_EQ(light.points[0].y, 0.0f);
    }
    EXPECT_LE(ticks, 17);
    EXPECT_EQ(light.alpha, 0);
    // A light at full alpha when it lands is dark 17 ticks later and ends on the next.
    CEffectPrim* second = Bands(157);
    // Starting 200 up at 10 a tick leaves the light 20 ticks in the air, enough to reach the limit
    // of 255 from 30. Losing 255 over 17 ticks is 15 a tick.
    second->bands[0].alpha = 30;
    second->bands[0].points[0].y = -200.0f;
    second->bands[0].amplitude = 10.0f;
    Step(*second, 20);
    EXPECT_EQ(second->bands[0].points[0].y, 0.0f);
    EXPECT_EQ(second->bands[0].alpha, 255);
    Step(*second, 17);
    EXPECT_EQ(second->bands[0].alpha, 0);
    EXPECT_EQ(second->bands[0].enabled, 1);
    Step(*second, 1);
    EXPECT_EQ(second->bands[0].enabled, 0);
}

TEST_F(GlowTest, FallingLightDrawsInFrontWithItsRedRim) {
    struct Case {
        uint8_t style;
        std::vector<uint32_t> colours;
    };
    // The rim's colour comes last in each list; style 3 draws the rim alone, which gives two faces
    // instead of four.
    const Case cases[] = {{0, {0xFFFFFF, 0xFF0101}}, {1, {0xFFA0A0, 0xFF0101}}, {2, {0xFF5A5A, 0xFF0101}},
                          {3, {0xFF0101}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.style));
        CEffectPrim* prim = Bands(157);
        RingBand& band = prim->bands[0];
        band.alpha = -7;
        band.size = 10.0f;
        band.reached[0] = c.style;
        band.points[0] = {2.0f, -3.0f, 0.0f};
        ASSERT_EQ(Draw(*prim), static_cast<int>(2 * c.colours.size()));
        for (size_t q = 0; q < c.colours.size(); ++q) {
            EXPECT_EQ(prim->faces[2 * q].vertices[0].diffuse, c.colours[q]) << q << ": alpha not below 0";
            EXPECT_EQ(prim->faces[2 * q].vertices[0].z, 1e-9f);
            EXPECT_EQ(prim->faces[2 * q].vertices[0].rhw, 1.0f);
        }
        // The rim is the square grown by a tenth about the light.
        const size_t rim = 2 * (c.colours.size() - 1);
        const Vector3 centre = prim->Pos() + band.points[0];
        std::vector<Vector3> corners = Upright(centre, 11.0f, {45, 135, 225, 315});
        TLVertex expected;
        MakeScreenVertex(expected, view, corners[0]);
        EXPECT_NEAR(prim->faces[rim].vertices[0].x, expected.x, 0.01f);
        EXPECT_NEAR(prim->faces[rim].vertices[0].y, expected.y, 0.01f);
    }
}

// ---- 141: the growing bar -----------------------------------------------------------------------

TEST_F(GlowTest, GrowingBarGrowsToTwiceItsSizeThenFades) {
    CEffectPrim* prim = Bands(141);
    RingBand& band = prim->bands[0];
    band.alpha = 10;
    band.size = 20.0f;
    band.points[2].y = -8.0f;
    // Growth gains 5 a tick and is full at 100 after 20 ticks, until when the alpha keeps still.
    // After that it loses 2 a tick, 10 to 4 in three ticks, and the next three would go to -2 but
    // stop at 0, where nothing is drawn.
    Step(*prim, 20);
    EXPECT_EQ(band.startAngle, 100);
    EXPECT_EQ(band.alpha, 10);
    EXPECT_EQ(band.points[0], Vector3(10.0f, -8.0f, 5.0f));
    Step(*prim, 3);
    EXPECT_EQ(band.startAngle, 100);
    EXPECT_EQ(band.alpha, 4);
    Step(*prim, 3);
    EXPECT_EQ(band.alpha, 0);
    EXPECT_EQ(Draw(*prim), 0);
}

TEST_F(GlowTest, GrowingBarReachesFromItsNearEdgeToItsSize) {
    struct Case {
        int16_t growth;
        float nearEdge;
    };
    // The near edge lies at size x (1 - growth / 50) from the point, the far edge at the full
    // size: 20, 0 and -20 for growths of 0, 50 and 100. At 0 both edges meet, and the bar is drawn
    // all the same, without length.
    for (const Case& c : {Case{0, 20.0f}, Case{50, 0.0f}, Case{100, -20.0f}}) {
        SCOPED_TRACE(c.growth);
        CEffectPrim* prim = Bands(141);
        RingBand& band = prim->bands[0];
        band.alpha = 90;
        band.size = 20.0f;
        band.arc = 0;
        band.startAngle = c.growth;
        band.points[0] = {5.0f, -10.0f, 0.0f};
        prim->bands[1].tag = 0;  // lying flat
        ASSERT_EQ(Draw(*prim), 2);
        // Along +x, ten to either side in z; the far edge on the texture's top.
        const float n = c.nearEdge;
        // The point is taken as world coordinates, here x 5, so the far edge is at 25 for each
        // growth; the primitive's own position is not added.
        ExpectQuad(&prim->faces[0], {{25, -10, 10}, {25, -10, -10}, {5 + n, -10, -10}, {5 + n, -10, 10}});
        EXPECT_EQ(prim->faces[0].vertices[0].diffuse, 0x5A6464FFu);
        EXPECT_EQ(prim->faces[0].vertices[0].z, 1e-9f);
        EXPECT_EQ(prim->faces[0].destBlend, kPrimBlendOne);
    }
}

}  // namespace

// ---- A whole frame --------------------------------------------------------------------------------

namespace {

// Nothing is ticked in this picture, so the values are drawn as the test sets them, and the
// primitives get their facing from viewLatitude, not from a step.
class GlowFrame : public tal::test::PrimFrameTest {
protected:
    GlowFrame()
        : PrimFrameTest({.width = 256,
                         .height = 160,
                         .background = 0xFF1C2028,
                         .texture = tal::test::PrimFrameSetup::Texture::RoundGlow,
                         .camera = true,
                         .eye = {0.0f, -130.0f, -400.0f},
                         .target = {0.0f, -30.0f, 0.0f},
                         .viewLatitude = 108}) {}

    CEffectPrim& Glow(int kind, const Vector3& at, int16_t alpha, float size) {
        // Two textures, since the sparkles draw with the second one; both are the same round glow
        // here.
        CEffectPrim& prim = Add(kind, at, 2);
        prim.bands[0].enabled = 1;
        prim.bands[0].alpha = alpha;
        prim.bands[0].size = size;
        return prim;
    }
};

TEST_F(GlowFrame, OrbsSignGlowLightsAndBar) {
    // A wandering orb with its corona and an orb with sparkles on the left.
    CEffectPrim& orb = Glow(138, {-68.0f, 0.0f, 0.0f}, 220, 9.0f);
    orb.bands[0].ticks = 9;
    orb.bands[0].points[0] = {0.0f, -45.0f, 0.0f};
    CEffectPrim& sparkles = Glow(145, {-30.0f, 0.0f, 10.0f}, 255, 13.0f);
    sparkles.bands[0].points[0] = {0.0f, -30.0f, 0.0f};
    for (int i = 0; i < 4; ++i) {
        sparkles.bands[i].heights[12] = 8.0f + 3.0f * static_cast<float>(i);
        sparkles.bands[i].startAngle = static_cast<int16_t>(40 * i);
        sparkles.bands[i].tilt = 220;
    }
    // A jittering glow in the middle (seeded, so its jitter is the same each run).
    CEffectPrim& jitter = Glow(156, {0.0f, 0.0f, 0.0f}, 200, 14.0f);
    jitter.bands[0].points[0] = {0.0f, -55.0f, 0.0f};
    // A red hanging sign rising from its point.
    CEffectPrim& sign = Glow(160, {0.0f, 0.0f, 0.0f}, 230, 12.0f);
    sign.bands[0].reached[2] = 20;
    sign.bands[0].arc = 90;
    // The sign and the bar take their points as world coordinates, so both primitives stand at the
    // origin and the point alone places them.
    sign.bands[0].points[0] = {25.0f, -20.0f, 0.0f};
    // Two falling lights, a pale and a red one, and a bar on the right.
    CEffectPrim& lights = Glow(157, {50.0f, 0.0f, 0.0f}, 255, 6.0f);
    lights.bands[1].enabled = 1;
    lights.bands[1].alpha = 255;
    lights.bands[1].size = 6.0f;
    lights.bands[0].points[0] = {-6.0f, -25.0f, 0.0f};
    lights.bands[1].points[0] = {8.0f, -45.0f, 0.0f};
    lights.bands[1].reached[0] = 2;
    CEffectPrim& bar = Glow(141, {0.0f, 0.0f, 0.0f}, 200, 14.0f);
    // Growth 70 with a size of 14 puts the near edge at -5.6, so the bar is 19.6 long.
    bar.bands[0].startAngle = 70;
    bar.bands[0].arc = 90;
    bar.bands[0].points[0] = {75.0f, -15.0f, 0.0f};
    ExpectGolden("prim_glow");
}

}  // namespace
