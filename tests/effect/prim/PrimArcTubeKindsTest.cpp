/*
 * Exercises effect primitives of kinds 100 to 103 through their band 0: three kinds that string a
 * tube along a history of angles and one that stacks squares around a vertical axis. Tests take
 * one of two routes. Those built on Bands and Step let the kind fill the band itself, then compare
 * angles, alpha and size. Those built on Tube write the band by hand and go straight to Draw, then
 * compare face counts, colours and corners. A last fixture compares a whole rendered frame with a
 * stored picture.
 */
#include "3dlib/TrigTables.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "PrimFrameFixture.h"
#include "PrimTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// In kinds 100 to 102, heights is the angle history, 21 entries long, and points[1].y is the
// section count, kept as a float. Kind 103 takes its layer count from reached[0] instead and its
// step in y per layer from heights[1].
class ArcTubeTest : public tal::test::PrimTest {
protected:
    // The base set-up has to run first, since owner is used right after it. Three different
    // non-zero coordinates let a test tell a start point copied from the owner from one left at
    // zero.
    void SetUp() override {
        PrimTest::SetUp();
        owner->pos[0] = 10.0f;
        owner->pos[1] = -2.0f;
        owner->pos[2] = 20.0f;
    }

    CEffectPrim* Bands(int kind, float sections = 20.0f) {
        CEffectPrim* prim = Launch(kind);
        prim->lifeTime = 100000;
        prim->bands[0].enabled = 1;
        prim->bands[0].points[1].y = sections;
        return prim;
    }

    // A tube starting 400 units ahead of a camera that looks along +z, drawn through the identity view.
    CEffectPrim* Tube(int kind, float sections = 20.0f) {
        CEffectPrim* prim = Bands(kind, sections);
        prim->pos[0] = 0.0f;
        prim->pos[1] = 0.0f;
        prim->pos[2] = 400.0f;
        RingBand& band = prim->bands[0];
        band.alpha = 255;
        // Kind 100 draws nothing while ticks is 0, so a band that is drawn without a Step needs at
        // least 1.
        band.ticks = 1;
        band.size = 20.0f;
        band.amplitude = 2.0f;
        band.points[0] = {0.0f, 0.0f, 400.0f};
        band.points[1].x = 1.0f;
        // An even half circle: 180 at entry 0, 171 at entry 1, down to 0 at entry 20.
        for (int k = 0; k < 21; ++k) band.heights[k] = 180.0f - 9.0f * k;
        return prim;
    }
    int Draw(CEffectPrim& prim) { return PrimTest::Draw(prim, kIdentityMatrix); }

    // The world point a screen vertex shows at depth 1/rhw (identity view).
    static Vector3 Unproject(const TLVertex& v) {
        // Projecting two points of depth 1 measures the projection instead of repeating its
        // constants: the first gives the screen centre, the second the pixels per unit on each
        // axis. Offset over scale is x/z, so it is multiplied by z again. The y result is negated
        // because the second point lies at y = -1.
        TLVertex origin;
        MakeScreenVertex(origin, kIdentityMatrix, {0.0f, 0.0f, 1.0f});
        TLVertex unit;
        MakeScreenVertex(unit, kIdentityMatrix, {1.0f, -1.0f, 1.0f});
        const float z = 1.0f / v.rhw;
        return {(v.x - origin.x) / (unit.x - origin.x) * z, -(v.y - origin.y) / (unit.y - origin.y) * z, z};
    }
    static int AlphaOf(const PrimFace& face) { return static_cast<int>(face.vertices[0].diffuse >> 24); }
};

// ---- Kind 100 ----------------------------------------------------------------------------

TEST_F(ArcTubeTest, ArcTubeClimbsSixDegreesATickIntoItsHistoryAndFollowsTheOwner) {
    CEffectPrim* prim = Bands(100);
    RingBand& band = prim->bands[0];
    band.alpha = 100;
    // Thirty ticks of 6 degrees bring the head to exactly 180. Entry 1 is the newest record and
    // entry 20 is 19 ticks older: 180 - 19 * 6 = 66.
    Step(*prim, 30);
    EXPECT_FLOAT_EQ(band.heights[0], 180.0f);
    EXPECT_FLOAT_EQ(band.heights[1], 180.0f);
    EXPECT_FLOAT_EQ(band.heights[2], 174.0f);
    EXPECT_FLOAT_EQ(band.heights[20], 66.0f);
    EXPECT_EQ(band.points[0], Vector3(10.0f, -2.0f, 20.0f));
    EXPECT_EQ(band.alpha, 100);
    Step(*prim, 10);  // ticks 36 to 40 fade by 5
    EXPECT_EQ(band.alpha, 75);
    // The head's angle at tick 21, 21 * 6, has now reached the last entry.
    EXPECT_FLOAT_EQ(band.heights[20], 126.0f);
}

TEST_F(ArcTubeTest, SectionCountsPastTheHistoryStayInsideIt) {
    for (int kind : {100, 101, 102}) {
        // NaN and 3e38 have no int value and converting them is undefined behaviour in C++, so the
        // count has to be bounded while it is still a float.
        for (float sections : {1000.0f, -3.0f, std::nanf(""), 3e38f}) {
            CEffectPrim* prim = Bands(kind, sections);
            RingBand& band = prim->bands[0];
            band.tilt = 77;
            band.size = 5.0f;
            for (int k = 0; k < 21; ++k) band.reached[k] = static_cast<uint8_t>(k);
            band.heights[0] = 33.0f;
            Step(*prim, 3);
            // tilt lies right after the history: a move past it would overwrite it.
            EXPECT_EQ(band.tilt, 77) << kind << " " << sections;
            // Kind 102 grows by 0.6 a tick, which makes 6.8 after three; a size outside this
            // window would mean that something else had written to it.
            EXPECT_GE(band.size, 5.0f) << kind << " " << sections;
            EXPECT_LT(band.size, 7.0f) << kind << " " << sections;
            // No face count is compared: the point is that drawing with such a count returns at
            // all.
            Draw(*prim);
        }
    }
}

// n sections have n - 1 gaps, and each gap is closed by three quads of two faces: 20 sections give
// 19 * 6 = 114. A single section has no gap and gives nothing.
TEST_F(ArcTubeTest, ArcTubeDrawsThreeQuadsBetweenConsecutiveSections) {
    struct Case {
        float sections;
        int16_t tag;
        int faces;
    };
    // Tag 3 adds the wide ring's quads; a negative tag draws nothing.
    for (const Case& c : {Case{0.0f, 0, 0}, Case{1.0f, 0, 0}, Case{2.0f, 0, 6}, Case{20.0f, 0, 114},
                          Case{20.0f, 4, 114}, Case{20.0f, 3, 228}, Case{20.0f, -1, 0}}) {
        CEffectPrim* prim = Tube(100, c.sections);
        prim->bands[0].tag = c.tag;
        EXPECT_EQ(Draw(*prim), c.faces) << c.sections << " " << c.tag;
    }
    CEffectPrim* prim = Tube(100);
    // Alpha drops by 10 a segment: 35, 25, 15, 5. The next would be below 0, so four segments of 6
    // faces remain.
    prim->bands[0].alpha = 35;  // sections 0 to 3 only
    EXPECT_EQ(Draw(*prim), 24);
    prim->bands[0].ticks = 0;
    EXPECT_EQ(Draw(*prim), 0);
}

TEST_F(ArcTubeTest, ArcTubeColoursBySegmentAndTag) {
    struct Case {
        int16_t tag;
        int segment;
        uint32_t colour;
    };
    for (const Case& c : {Case{0, 2, 0xFFC83C}, Case{1, 2, 0x3636FF}, Case{2, 6, 0xFFC82C}, Case{4, 5, 0xFFFFFF},
                          Case{4, 9, 0x777777}}) {
        CEffectPrim* prim = Tube(100);
        prim->bands[0].tag = c.tag;
        ASSERT_EQ(Draw(*prim), 114) << c.tag;
        // Without the wide ring a segment takes 6 faces, so this is the first face of the chosen
        // one.
        const PrimFace& face = prim->faces[6 * c.segment];
        EXPECT_EQ(face.vertices[0].diffuse & 0xFFFFFFu, c.colour) << c.tag << " " << c.segment;
        EXPECT_EQ(AlphaOf(face), 255 - 10 * c.segment);
        EXPECT_EQ(face.destBlend, 2);
    }
    CEffectPrim* prim = Tube(100);
    prim->bands[0].tag = 3;
    // Tag 3 doubles the stride to 12 faces a segment. Segment 1 has alpha 255 - 10 = 245 (0xF5),
    // and half of that is cut to 122 (0x7A).
    ASSERT_EQ(Draw(*prim), 228);
    // Segment 1: its own three quads, then the blue glow's at half the alpha.
    EXPECT_EQ(prim->faces[12].vertices[0].diffuse, 0xF5878787u);
    EXPECT_EQ(prim->faces[18].vertices[0].diffuse, 0x7A0000FFu);
}

TEST_F(ArcTubeTest, RecordedFacesOfAnArcTube) {
    CEffectPrim* prim = Tube(100, 2.0f);
    RingBand& band = prim->bands[0];
    band.alpha = 100;
    band.heights[0] = 90.0f;
    band.heights[1] = 0.0f;
    ASSERT_EQ(Draw(*prim), 6);
    // The rhw values show the tube's radius, amplitude 2. The corner pointing straight away from
    // the camera lies at depth 400 + 2 (1/402 = 0.00248756); the others, 120 degrees round, lie at
    // 400 - 1 (1/399 = 0.00250627).
    struct Expected {
        float x, y, rhw;
    };
    // Section 0 at the top of the lob (20 along, 20 up), section 1 at the start; the triangle turns
    // across the segment, 5 below the path.
    const Expected faces[2][3] = {
        {{410.6956f, 126.6305f, 0.00248756f}, {411.3775f, 133.6917f, 0.00250627f}, {320.0f, 225.0692f, 0.00250627f}},
        {{320.0f, 217.3261f, 0.00248756f}, {320.0f, 225.0692f, 0.00250627f}, {410.6956f, 126.6305f, 0.00248756f}},
    };
    for (int f = 0; f < 2; ++f) {
        for (int i = 0; i < 3; ++i) {
            const TLVertex& v = prim->faces[f].vertices[i];
            EXPECT_NEAR(v.x, faces[f][i].x, 0.01f) << f << i;
            EXPECT_NEAR(v.y, faces[f][i].y, 0.01f) << f << i;
            // rhw is about 0.0025 here, so the 0.01 used for pixels would be four times the value
            // itself.
            EXPECT_NEAR(v.rhw, faces[f][i].rhw, 1e-7f) << f << i;
            EXPECT_EQ(v.diffuse, 0x64FFC800u);
        }
        EXPECT_EQ(prim->faces[f].srcBlend, 5);
        EXPECT_EQ(prim->faces[f].destBlend, 2);
    }
}

TEST_F(ArcTubeTest, ASectionOfAngleZeroSitsAtTheStartPoint) {
    struct Case {
        int kind;
        float drop, jitterLow, jitterHigh;
    };
    // Kind 100 takes exactly 5 off y. Kind 101 takes off 2 and may shift the point by up to 0.3 on
    // x and y, so only a range can be checked.
    for (const Case& c : {Case{100, 5.0f, 0.0f, 0.0f}, Case{101, 2.0f, -0.3f, 0.3f}}) {
        CEffectPrim* prim = Tube(c.kind);
        RingBand& band = prim->bands[0];
        // With radius 0 the corners of the triangle fall together, so any vertex gives the
        // position of its section.
        band.amplitude = 0.0f;
        band.points[0] = {-30.0f, -10.0f, 400.0f};
        // Clearing entry 0 alone would not do, because kind 101 starts drawing at section 1.
        for (float& angle : band.heights) angle = 0.0f;
        ASSERT_GT(Draw(*prim), 0) << c.kind;
        const Vector3 at = Unproject(prim->faces[0].vertices[0]);
        EXPECT_GE(at.x, -30.0f + c.jitterLow - 0.01f) << c.kind;
        EXPECT_LE(at.x, -30.0f + c.jitterHigh + 0.01f) << c.kind;
        EXPECT_GE(at.y, -10.0f - c.drop + c.jitterLow - 0.01f) << c.kind;
        EXPECT_LE(at.y, -10.0f - c.drop + c.jitterHigh + 0.01f) << c.kind;
    }
}

// ---- Kind 101 ----------------------------------------------------------------------------

TEST_F(ArcTubeTest, JitterArcLaysOutTheWholeArcOnItsFirstTick) {
    CEffectPrim* prim = Bands(101);
    RingBand& band = prim->bands[0];
    // Where kind 100 builds its history up tick by tick, one step fills it here. With 20 sections
    // the spacing is 180 / 20 = 9 degrees, from 171 in entry 2 to 9 in entry 20.
    Step(*prim);
    EXPECT_FLOAT_EQ(band.heights[0], 180.0f);
    EXPECT_FLOAT_EQ(band.heights[1], 180.0f);
    for (int k = 2; k <= 20; ++k) EXPECT_FLOAT_EQ(band.heights[k], 9.0f * static_cast<float>(21 - k)) << k;
    EXPECT_GE(band.alpha, 5);
    EXPECT_LE(band.alpha, 8);
    // A second tick must keep the angles and not move them on.
    Step(*prim);
    EXPECT_FLOAT_EQ(band.heights[20], 9.0f);
}

TEST_F(ArcTubeTest, JitterArcBrightensForTwentyFiveTicksAndFadesOnceLong) {
    CEffectPrim* prim = Bands(101);
    RingBand& band = prim->bands[0];
    // A tick adds 5 to 8 to alpha and 0.4 to size, so 25 ticks give 125 to 200 and 10.
    Step(*prim, 25);
    EXPECT_GE(band.alpha, 125);
    EXPECT_LE(band.alpha, 200);
    EXPECT_NEAR(band.size, 10.0f, 1e-4f);
    // The gain varies from run to run within its range, so the later checks are made against the
    // value reached here.
    const int16_t bright = band.alpha;
    Step(*prim, 12);  // size passes 15 on tick 38
    EXPECT_EQ(band.alpha, bright);
    // Ticks 38 to 40 take 2 each. The fade starts at size 38 * 0.4 = 15.2; tick 37 was still at
    // 14.8.
    Step(*prim, 3);
    EXPECT_EQ(band.alpha, bright - 6);
}

TEST_F(ArcTubeTest, JitterArcDrawsSections1To18) {
    struct Case {
        float sections;
        int faces;
    };
    // The first segment is left out, so n sections give n - 2 segments: 18 * 6 = 108 for 20, and
    // nothing for 2.
    for (const Case& c : {Case{20.0f, 108}, Case{10.0f, 48}, Case{2.0f, 0}}) {
        CEffectPrim* prim = Tube(101, c.sections);
        ASSERT_EQ(Draw(*prim), c.faces) << c.sections;
        if (!c.faces) continue;
        // Segment 1 is the first drawn, at alpha - 5.
        EXPECT_EQ(prim->faces[0].vertices[0].diffuse, 0xFA0606FFu);
    }
    CEffectPrim* prim = Tube(101);
    prim->bands[0].arc = 3;
    ASSERT_EQ(Draw(*prim), 108);
    // A step of 2 visits the first face of each quad. In the checks below, >> binds tighter than
    // &, so the shift happens before the mask.
    for (int f = 0; f < 108; f += 2) {
        const uint32_t colour = prim->faces[f].vertices[0].diffuse;
        EXPECT_GE(colour >> 16 & 0xFF, 200u);
        EXPECT_LT(colour >> 16 & 0xFF, 250u);
        EXPECT_LT(colour >> 8 & 0xFF, 100u);
        EXPECT_EQ(colour & 0xFF, 255u);
    }
}

// ---- Kind 102 ----------------------------------------------------------------------------

TEST_F(ArcTubeTest, SnakeLaysOutItsBodyAndUndulatesEightDegreesATick) {
    CEffectPrim* prim = Bands(102);
    RingBand& band = prim->bands[0];
    Step(*prim);
    // 21 steps of 18 degrees; the 20th reaches 360 and starts over without a move.
    EXPECT_FLOAT_EQ(band.heights[0], 18.0f);
    // The step that wraps records nothing, so entry 1 holds 18 from the 21st step and entry 2
    // holds 342 from the 19th, with no 0 between them.
    EXPECT_FLOAT_EQ(band.heights[1], 18.0f);
    EXPECT_FLOAT_EQ(band.heights[2], 342.0f);
    EXPECT_FLOAT_EQ(band.heights[3], 324.0f);
    EXPECT_FLOAT_EQ(band.heights[20], 18.0f);
    EXPECT_GE(band.alpha, 15);
    EXPECT_LE(band.alpha, 20);
    // Later ticks turn the entries in place instead of shifting them: 342 + 3 * 8 = 366 wraps to
    // 6, and 18 + 24 = 42.
    Step(*prim, 3);
    EXPECT_FLOAT_EQ(band.heights[2], 6.0f);
    EXPECT_FLOAT_EQ(band.heights[0], 42.0f);
    EXPECT_NEAR(band.size, 2.4f, 1e-5f);
}

TEST_F(ArcTubeTest, SnakeIsBrightestInTheMiddleOfItsBody) {
    CEffectPrim* prim = Tube(102);
    RingBand& band = prim->bands[0];
    band.alpha = 135;
    ASSERT_EQ(Draw(*prim), 108);
    // Section j gets 15 * min(j, 19 - j): a climb to 135 at sections 9 and 10, then the same way
    // down, such as 15 * 7 = 105 at section 12.
    const int expected[18] = {15, 30, 45, 60, 75, 90, 105, 120, 135, 135, 120, 105, 90, 75, 60, 45, 30, 15};
    for (int j = 1; j <= 18; ++j) {
        const PrimFace& face = prim->faces[6 * (j - 1)];
        EXPECT_EQ(AlphaOf(face), expected[j - 1]) << j;
        EXPECT_LE(face.vertices[0].diffuse >> 16 & 0xFF, 120u);
        EXPECT_LE(face.vertices[0].diffuse >> 8 & 0xFF, 120u);
        EXPECT_EQ(face.vertices[0].diffuse & 0xFF, 255u);
    }
}

TEST_F(ArcTubeTest, SnakeSectionsBobAlongAStraightLine) {
    CEffectPrim* prim = Tube(102);
    RingBand& band = prim->bands[0];
    band.alpha = 135;
    band.amplitude = 0.0f;
    band.size = 50.0f;
    band.points[1].x = 2.0f;
    // Alternating 0 and 90 switches the sections between no lift and full lift, which runs towards
    // negative y: section 2 sits at -13 and section 1 at -43.
    for (int k = 0; k < 21; ++k) band.heights[k] = k % 2 ? 90.0f : 0.0f;
    ASSERT_EQ(Draw(*prim), 108);
    for (int j = 1; j <= 18; ++j) {
        const Vector3 at = Unproject(prim->faces[6 * (j - 1)].vertices[0]);
        const float height = -8.0f - 5.0f - (j % 2 ? 30.0f : 0.0f);
        EXPECT_NEAR(at.x, 10.0f * static_cast<float>(j), 0.51f) << j;
        EXPECT_GE(at.y, height - 0.51f) << j;
        EXPECT_LE(at.y, height + 0.11f) << j;
    }
}

// ---- Kind 103 ----------------------------------------------------------------------------

TEST_F(ArcTubeTest, SpiralColumnTurnsAndFadesByItsRule) {
    struct Case {
        uint8_t rule;
        int16_t alphaAt130;
    };
    // Each case starts at alpha 100 and is read after 130 ticks, for a net change of +30, +40 or
    // -30 depending on reached[5].
    for (const Case& c : {Case{1, 130}, Case{10, 140}, Case{0, 70}}) {
        CEffectPrim* prim = Bands(103);
        RingBand& band = prim->bands[0];
        band.alpha = 100;
        band.reached[5] = c.rule;
        // At 3 to 5 degrees a tick, a start of 350 crosses 360 within four ticks, so the range
        // check at the end covers the wrap.
        band.startAngle = 350;
        Step(*prim);
        EXPECT_GE(band.startAngle, 353);
        EXPECT_LE(band.startAngle, 355);
        Step(*prim, 129);
        EXPECT_EQ(band.alpha, c.alphaAt130) << int(c.rule);
        EXPECT_GE(band.startAngle, 0);
        EXPECT_LT(band.startAngle, 360);
    }
}

TEST_F(ArcTubeTest, SpiralColumnDrawsOneSquarePerLayerByVariant) {
    struct Case {
        uint8_t layers;
        uint8_t variant;
        int faces;
        uint32_t first;  // the first face's colour
    };
    // A layer is one quad, or two for variant 11: 2 layers * 4 faces = 8. The top byte of the
    // colour is the alpha: from a band alpha of 200, variant 8 draws with 20 (0x14) and variant 11
    // with 66 (0x42).
    for (const Case& c : {Case{3, 0, 6, 0xC83232FFu}, Case{200, 0, 0, 0}, Case{0, 0, 0, 0}, Case{3, 8, 6, 0x14E1E1FFu},
                          Case{2, 11, 8, 0x42FFFFFFu}, Case{3, 9, 0, 0}, Case{3, 12, 0, 0}}) {
        CEffectPrim* prim = Tube(103);
        RingBand& band = prim->bands[0];
        band.alpha = 200;
        band.reached[0] = c.layers;
        band.reached[4] = c.variant;
        ASSERT_EQ(Draw(*prim), c.faces) << int(c.layers) << " " << int(c.variant);
        if (c.faces) {
            EXPECT_EQ(prim->faces[0].vertices[0].diffuse, c.first) << int(c.variant);
        }
    }
}

TEST_F(ArcTubeTest, SpiralColumnNarrowsAsItRisesAroundThePrimitive) {
    CEffectPrim* prim = Tube(103);
    RingBand& band = prim->bands[0];
    band.reached[0] = 3;
    band.reached[4] = 10;
    band.heights[0] = 10.0f;
    band.heights[1] = -5.0f;
    band.amplitude = 20.0f;
    band.size = 2.0f;
    band.startAngle = 0;
    ASSERT_EQ(Draw(*prim), 6);
    struct Layer {
        float y, half;
        int angle;
    };
    // Each layer moves by heights[1], -5, and turns 45 degrees. The half width loses 4 and then
    // 3.6, so the narrowing slows along the column.
    const Layer layers[3] = {{-11.0f, 20.0f, 0}, {-16.0f, 16.0f, 45}, {-21.0f, 12.4f, 90}};
    for (int e = 0; e < 3; ++e) {
        const Vector3 corner = Unproject(prim->faces[2 * e].vertices[0]);
        EXPECT_NEAR(corner.y, layers[e].y, 0.01f) << e;
        EXPECT_NEAR(corner.x, GetCos(layers[e].angle) * layers[e].half, 0.01f) << e;
        EXPECT_NEAR(corner.z - 400.0f, GetSin(layers[e].angle) * layers[e].half, 0.01f) << e;
        EXPECT_EQ(prim->faces[2 * e].vertices[0].diffuse, 0xFF7D7DFFu);
    }
}

TEST_F(ArcTubeTest, KindsStepInTheWorldAndDrawInTheFrame) {
    for (int kind : {100, 101, 102, 103}) {
        CEffectPrim* prim = nullptr;
        // The callback fills one band that suits all four kinds: 20 sections in points[1].y for
        // the tubes and 4 layers in reached[0] for kind 103.
        const auto faces = LaunchTickRender(
            kind, 3,
            [](CEffectPrim& p) {
                RingBand& band = p.bands[0];
                band.enabled = 1;
                band.alpha = 150;
                band.amplitude = 3.0f;
                band.size = 20.0f;
                band.points[0] = {0.0f, 0.0f, 0.0f};
                band.points[1] = {1.0f, 20.0f, 0.0f};
                band.reached[0] = 4;
                band.heights[0] = 10.0f;
                band.heights[1] = -8.0f;
            },
            &prim);
        EXPECT_FALSE(faces.empty()) << kind;
        EXPECT_EQ(prim->bands[0].ticks, 3) << kind;
    }
}

// ---- A whole frame -------------------------------------------------------------------------

class ArcTubeFrameTest : public tal::test::PrimFrameTest {
protected:
    // A stored picture can only match while size, background, texture and camera stay the same, so
    // they are all fixed here.
    ArcTubeFrameTest()
        : PrimFrameTest({.width = 256,
                         .height = 192,
                         .background = 0xFF1A2028,
                         .texture = tal::test::PrimFrameSetup::Texture::SideGlow,
                         .camera = true,
                         .eye = {0.0f, -250.0f, -700.0f},
                         .target = {0.0f, -30.0f, 0.0f}}) {}

    // Returns the primitive's own band, so a caller can still override these defaults before the
    // frame is drawn.
    RingBand& AddTube(int kind, const Vector3& start, int16_t tilt) {
        CEffectPrim& prim = Add(kind, start);
        RingBand& band = prim.bands[0];
        band.enabled = 1;
        band.alpha = 240;
        band.ticks = 10;
        band.amplitude = 3.0f;
        band.size = 50.0f;
        band.tilt = tilt;
        band.points[0] = start;
        band.points[1] = {1.0f, 20.0f, 0.0f};
        for (int k = 0; k < 21; ++k) band.heights[k] = 180.0f - 9.0f * static_cast<float>(k);
        return band;
    }
};

TEST_F(ArcTubeFrameTest, OneOfEachKindDrawsAsTheGolden) {
    AddTube(100, {-150.0f, 0.0f, 80.0f}, 15).tag = 3;
    RingBand& crackle = AddTube(101, {-130.0f, 0.0f, -90.0f}, 345);
    crackle.size = 45.0f;
    crackle.arc = 3;
    RingBand& snake = AddTube(102, {-40.0f, 0.0f, -160.0f}, 10);
    snake.alpha = 135;
    snake.size = 30.0f;
    // At 40 degrees a section, a full wave takes 9 sections, so the body shows a little over two
    // waves.
    for (int k = 0; k < 21; ++k) snake.heights[k] = static_cast<float>(40 * k % 360);

    CEffectPrim& whirl = Add(103, {95.0f, 0.0f, 20.0f});
    RingBand& column = whirl.bands[0];
    column.enabled = 1;
    column.alpha = 220;
    // The column needs no angle history and so does without AddTube: 8 layers of variant 11, each
    // 12 further towards negative y than the one before.
    column.reached[0] = 8;
    column.reached[4] = 11;
    column.heights[0] = 0.0f;
    column.heights[1] = -12.0f;
    column.amplitude = 32.0f;
    column.size = 1.5f;
    column.startAngle = 15;
    ExpectGolden("prim_arctube");
}

}  // namespace
