// Kinds 25, 30, 31, 34, 36, 41 and 50: how each animates its bands, and the
// tilted and radial ring renders with their recorded faces, offsets and
// arcs below the least that advances.
#include "3dlib/TrigTables.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimBandProfileKinds.h"
#include "PrimFrameFixture.h"
#include "PrimTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using tal::test::ExpectScreenVertex;

class BandProfileKindsTest : public tal::test::PrimTest {
protected:
    // Overwrites one band with known values and returns a reference into the effect, so a test can
    // change single fields afterwards. The points are not touched; a test that needs the ring
    // offset sets points[0] itself.
    RingBand& Band(CEffectPrim* prim, int b, int16_t arc = 360) {
        RingBand& band = prim->bands[b];
        band.enabled = 1;
        band.alpha = 100;
        band.arc = arc;
        band.amplitude = 10.0f;
        band.size = 5.0f;
        band.tilt = 90;
        band.ticks = 0;
        band.startAngle = 0;
        band.tag = 0;
        std::fill(std::begin(band.reached), std::end(band.reached), 0);
        std::fill(std::begin(band.heights), std::end(band.heights), 0.0f);
        return band;
    }
};

// Kind 34 steps by a ninth of its arc, here 40 degrees, and draws eight of the nine slices.
// Starting at 10 the walk ends at 330, which leaves the 40 degrees back to the start open.
TEST_F(BandProfileKindsTest, TiltedRingWalksNinthsOfItsArcAndLeavesTheLastGapOpen) {
    CEffectPrim* prim = Launch(34);
    RingBand& band = Band(prim, 0);
    band.startAngle = 10;
    band.tilt = 60;
    std::fill(std::begin(band.heights), std::end(band.heights), 4.0f);
    // The byte is read back as a signed offset: -2 is stored as 254 and must move the ring by -2.
    band.reached[0] = static_cast<uint8_t>(-2);  // x offset -2
    band.reached[1] = 3;                         // z offset 3
    ASSERT_EQ(Draw(*prim), 16);
    const Vector3 at = prim->Pos(), off{-2.0f, 0.0f, 3.0f};
    auto base = [&](int a) { return Vector3(5.0f * GetCos(a), 0.0f, 5.0f * GetSin(a)); };
    auto top = [&](int a) {
        // The lean follows 90 - a rather than the point's own angle: a = 10 leans towards 80 and a
        // = 50 towards 40. Starting from 450 keeps the remainder positive for the angles up to 330
        // used here.
        const int d = (450 - a) % 360;
        const float h = 4.0f;
        return base(a) + Vector3(GetCos(d) * GetCos(60) * h, -GetSin(60) * h, GetSin(d) * GetCos(60) * h);
    };
    // The first quad: from 10 to 50 degrees, the first slice of the texture.
    const PrimFace& f = prim->faces[0];
    // A slice is 1/21 of the texture wide. The foot has v = 1 and the top v = 0.
    ExpectScreenVertex(f.vertices[0], view, at + base(10) + off, 0.0f, 1.0f);
    ExpectScreenVertex(f.vertices[1], view, at + base(50) + off, 1.0f / 21.0f, 1.0f);
    ExpectScreenVertex(f.vertices[2], view, at + top(50) + off, 1.0f / 21.0f, 0.0f);
    // The fourth corner of the quad belongs to its second triangle, so it is looked up in face 1.
    ExpectScreenVertex(prim->faces[1].vertices[0], view, at + top(10) + off, 0.0f, 0.0f);
    // The band's alpha is in the top byte of the colour.
    EXPECT_EQ(f.vertices[0].diffuse >> 24, 100u);
    // The walk ends at 330 degrees; the stored points keep no offset.
    EXPECT_NEAR(band.points[2].x, base(330).x, 1e-5f);
    // After a draw, points 2 and 3 hold the last foot and top of the walk, here those at 330
    // degrees.
    EXPECT_NEAR(band.points[3].y, top(330).y, 1e-5f);
}

// Kind 36 steps by tenths of the arc, 36 degrees each, and draws all ten quads, so unlike the
// tilted ring it must meet its own start again.
TEST_F(BandProfileKindsTest, RadialRingDrawsTenQuadsAndClosesExactly) {
    CEffectPrim* prim = Launch(36);
    RingBand& band = Band(prim, 1);
    band.startAngle = 25;
    band.tilt = 0;
    // Each height equals its index, which makes visible which one a corner used. The last corner
    // reaches 5 + 10 = 15, so it took height 10.
    for (int j = 0; j < 21; ++j) band.heights[j] = static_cast<float>(j);
    ASSERT_EQ(Draw(*prim), 20);
    const Vector3 at = prim->Pos();
    // The last quad ends where the first began; tilt 0 lies flat outward.
    const PrimFace& last = prim->faces[18];
    ExpectScreenVertex(last.vertices[1], view, at + Vector3(5.0f * GetCos(25), 0, 5.0f * GetSin(25)), 10.0f / 21.0f,
                        1.0f);
    ExpectScreenVertex(last.vertices[2], view, at + Vector3(15.0f * GetCos(25), 0, 15.0f * GetSin(25)),
                        10.0f / 21.0f, 0.0f);
}

TEST_F(BandProfileKindsTest, RadialRingOffsetAppliesOnlyWithItsMark) {
    struct Case {
        float markY;
        bool offset;
    };
    // 1234.0 differs from the mark by half a unit, so a comparison that dropped the fraction would
    // wrongly apply the offset.
    for (const Case& c : {Case{1234.5f, true}, Case{1234.0f, false}, Case{0.0f, false}}) {
        SCOPED_TRACE(c.markY);
        CEffectPrim* prim = Launch(110);
        RingBand& band = Band(prim, 0);
        band.points[0] = {6.0f, c.markY, 0.0f};
        prim->bands[2].tag = 90;  // turns the offset to +z
        ASSERT_EQ(Draw(*prim), 20);
        // With the angle at 90 the 6 units land on z; without the mark the shift is the zero
        // vector.
        const Vector3 shift = c.offset ? Vector3(GetCos(90) * 6.0f, 0, GetSin(90) * 6.0f) : Vector3();
        ExpectScreenVertex(prim->faces[0].vertices[0], view, prim->Pos() + Vector3(5, 0, 0) + shift, 0, 1);
    }
}

// A small arc divided into whole degrees would give a step of 0, and the walk would not advance.
// Arc 8 in ninths is such a case: it is raised to 9, one degree a step, and still draws 16 faces.
TEST_F(BandProfileKindsTest, ArcsBelowTheLeastThatAdvancesAreRaised) {
    struct Case {
        int kind;
        int16_t arc;
        int faces;
    };
    // Tilted: ninths of at least 9 degrees (8 quads); radial: tenths of at
    // least 10 (10 quads); a negative arc, or a tilted arc of 0, draws nothing.
    for (const Case& c : {Case{34, 1, 16}, Case{34, 8, 16}, Case{34, 0, 0}, Case{34, -40, 0}, Case{36, 0, 20},
                          Case{36, 9, 20}, Case{36, -1, 0}, Case{169, 19, 38}, Case{36, 32767, 20}}) {
        SCOPED_TRACE(testing::Message() << c.kind << " arc " << c.arc);
        CEffectPrim* prim = Launch(c.kind);
        // Band 3 is used, so the last band of the effect takes part in the draw as well.
        Band(prim, 3, c.arc);
        EXPECT_EQ(Draw(*prim), c.faces);
    }
}

TEST_F(BandProfileKindsTest, BandsThatAreNotOnAreLeftAlone) {
    for (int kind : {25, 30, 31, 34, 36, 41, 50}) {
        SCOPED_TRACE(kind);
        CEffectPrim* prim = Launch(kind);
        RingBand& band = Band(prim, 1);
        // Neither off nor 1. The unchanged ticks and alpha show that a band counts as on by the
        // value 1, not by being non-zero.
        band.enabled = 2;
        ASSERT_TRUE(prim->OnProcess());
        EXPECT_EQ(band.ticks, 0);
        EXPECT_EQ(band.alpha, 100);
        if (kind == 34 || kind == 36) {
            EXPECT_EQ(Draw(*prim), 0);
        }
    }
}

TEST_F(BandProfileKindsTest, DomeWithScaleThreeStepsOnlyBandThree) {
    // Both bands are enabled alike, so the difference between them below comes from the scale.
    CEffectPrim* prim = Launch(25);
    prim->scale = 3.0f;
    RingBand& low = Band(prim, 0);
    RingBand& top = Band(prim, 3);
    ASSERT_TRUE(prim->OnProcess());
    EXPECT_EQ(low.ticks, 0);
    EXPECT_EQ(low.startAngle, 0);
    EXPECT_EQ(top.ticks, 1);
    EXPECT_EQ(top.alpha, 100);  // 100 is band 3's cap
}

TEST_F(BandProfileKindsTest, DomeBandsRiseTurnAndBandThreeBreathes) {
    CEffectPrim* prim = Launch(25);
    // Outlasts the 400 steps of the loop.
    prim->lifeTime = 1000;
    RingBand& side = Band(prim, 2);
    RingBand& top = Band(prim, 3);
    side.alpha = top.alpha = 0;
    // Point 10 lies at 9 x 10 = 90 degrees, where the profile reaches the full amplitude of 10.
    const float cap = 10.0f * GetSin(90);  // point 10
    // Each starts at the opposite end of the range, so the samples have to move both of them to
    // pass.
    float lowest = cap, highest = 0.0f;
    for (int t = 1; t <= 400; ++t) {
        ASSERT_TRUE(prim->OnProcess());
        if (t == 19) {
            // By tick 19 both bands stand at their own alpha limits, 180 for the side and 100 for
            // band 3.
            EXPECT_EQ(side.alpha, 180);
            EXPECT_EQ(top.alpha, 100);
        }
        // Leaves out the first rise from height 0, which would otherwise be taken for the low
        // point of the breathing.
        if (t > 91) {
            lowest = std::min(lowest, top.heights[10]);
            highest = std::max(highest, top.heights[10]);
        }
    }
    // 2000 degrees less five full turns is 200.
    EXPECT_EQ(side.startAngle, 400 * 5 % 360);
    // The side band stays at its cap once it has risen, while band 3 moves between a tenth of the
    // cap and the whole of it.
    EXPECT_FLOAT_EQ(side.heights[10], cap);
    EXPECT_NEAR(lowest, 0.1f * cap, 0.01f);
    EXPECT_NEAR(highest, cap, 0.01f);
}

// The tag selects the pace: 22 raises the alpha by 5 and restarts at tilt 64, while 0 raises it by
// 10 and restarts at tilt 74.
TEST_F(BandProfileKindsTest, RippleRestartsByItsTagAndNotInItsLastThirtyTicks) {
    struct Case {
        int16_t tag;
        int16_t restartTilt;
        int rise;
    };
    for (const Case& c : {Case{22, 64, 5}, Case{0, 74, 10}}) {
        SCOPED_TRACE(c.tag);
        CEffectPrim* prim = Launch(30);
        prim->lifeTime = 100;
        RingBand& band = Band(prim, 0);
        band.tag = c.tag;
        band.size = 3.0f;
        band.alpha = 0;
        ASSERT_TRUE(prim->OnProcess());
        EXPECT_EQ(band.alpha, c.rise);
        // Past size 4 it fades by 3 and restarts at alpha 0.
        band.size = 4.0f;
        // One fade step of 3 brings this to 0, which triggers the restart within the same tick.
        // The size therefore already reads 3.37, not something above 4.
        band.alpha = 3;
        ASSERT_TRUE(prim->OnProcess());
        EXPECT_EQ(band.alpha, 0);
        EXPECT_FLOAT_EQ(band.size, 3.37f);
        EXPECT_EQ(band.tilt, c.restartTilt);
        // In the last 30 ticks a faded ripple stays faded.
        band.ticks = 70;
        band.size = 4.0f;
        // The step counts on from tick 70 of a life of 100. The alpha is at 0, yet the size keeps
        // growing instead of jumping back, so no new ripple begins that could not finish in time.
        ASSERT_TRUE(prim->OnProcess());
        EXPECT_EQ(band.alpha, 0);
        EXPECT_GT(band.size, 4.0f);
    }
}

TEST_F(BandProfileKindsTest, RippleLoopRestartsWithoutTimeLimit) {
    CEffectPrim* prim = Launch(36);
    prim->lifeTime = 100;
    RingBand& band = Band(prim, 0);
    // One tick before the end of life. Kind 30 would not restart here, but kind 36 does, at size
    // 2.14 and tilt 74.
    band.ticks = 99;
    band.size = 2.5f;
    band.alpha = 2;
    ASSERT_TRUE(prim->OnProcess());
    EXPECT_EQ(band.alpha, 0);
    EXPECT_EQ(band.tilt, 74);
    EXPECT_FLOAT_EQ(band.size, 2.14f);
    ASSERT_TRUE(prim->OnProcess());
    // The tick after the restart raises the alpha by 20 from 0.
    EXPECT_EQ(band.alpha, 20);
}

TEST_F(BandProfileKindsTest, SwirlTurnsAndGrowsByItsSpeed) {
    struct Case {
        float speedAccel;
        int16_t turn;
        float growth;
        int16_t tiltFloor;
    };
    // A speedAccel of 99 selects the slower set. Zero takes the faster turn and growth and the
    // higher tilt floor.
    for (const Case& c : {Case{99.0f, 3, 0.1f, 30}, Case{0.0f, 5, 0.3f, 40}}) {
        SCOPED_TRACE(c.speedAccel);
        CEffectPrim* prim = Launch(31);
        prim->speedAccel = c.speedAccel;
        RingBand& band = Band(prim, 0);
        // Close enough to 360 that both turns wrap: 358 + 3 gives 1 and 358 + 5 gives 3.
        band.startAngle = 358;
        // Below both floors, so one step must lift the tilt to 30 or 40.
        band.tilt = 10;
        ASSERT_TRUE(prim->OnProcess());
        EXPECT_EQ(band.startAngle, 358 + c.turn - 360);
        EXPECT_FLOAT_EQ(band.size, 5.0f + c.growth);
        EXPECT_EQ(band.tilt, c.tiltFloor);
        EXPECT_EQ(band.alpha, 120);
    }
}

TEST_F(BandProfileKindsTest, FlareKeepsEqualHeightsAndSwitchesOffOnceFaded) {
    CEffectPrim* prim = Launch(34);
    RingBand& band = Band(prim, 0);
    // The step counts to 31 before it computes the heights, so they are 10 x sin 31, about 5.15,
    // at all points.
    band.ticks = 30;
    // The next fade step uses up the last of the alpha, and the band switches itself off in that
    // same tick.
    band.alpha = 1;
    ASSERT_TRUE(prim->OnProcess());
    EXPECT_EQ(band.enabled, 0);
    EXPECT_FLOAT_EQ(band.size, 20.0f);
    EXPECT_EQ(band.tilt, 90);
    for (float h : band.heights) EXPECT_FLOAT_EQ(h, GetSin(31) * 10.0f);
}

// The height is 0 before tick 200, follows the sine of ticks - 200 up to tick 290, then holds the
// amplitude until it sinks from tick 800. At 245 it is 10 x sin 45, about 7.07.
TEST_F(BandProfileKindsTest, RiseStaysDownRisesOverNinetyTicksThenSinks) {
    struct Case {
        int32_t ticks;  // after the step
        float height;
    };
    for (const Case& c : {Case{199, 0.0f}, Case{245, 10.0f * GetSin(45)}, Case{290, 10.0f}, Case{500, 10.0f},
                          Case{805, 4.0f}}) {
        SCOPED_TRACE(c.ticks);
        CEffectPrim* prim = Launch(41);
        RingBand& band = Band(prim, 0);
        // One less than the wanted tick, because the step counts up before it sets the heights.
        band.ticks = c.ticks - 1;
        // Six ticks past 800 leave 10 - 6.
        if (c.ticks > 800) {
            // The sinking adds up from step to step, so this case runs all six steps from 800 to
            // 805 rather than jumping to the last one.
            band.ticks = 799;
            for (int i = 0; i < 5; ++i) ASSERT_TRUE(prim->OnProcess());
        }
        ASSERT_TRUE(prim->OnProcess());
        for (float h : band.heights) EXPECT_FLOAT_EQ(h, c.height);
    }
}

TEST_F(BandProfileKindsTest, WobblePulsesItsRadiusWithItsTurningTag) {
    CEffectPrim* prim = Launch(50);
    RingBand& band = Band(prim, 0);
    // The tag turns by one degree and wraps to 0 before it is used, so the first size is 3 + sin
    // 0. The size of 5 set by the helper is replaced, not added to.
    band.tag = 359;
    ASSERT_TRUE(prim->OnProcess());
    EXPECT_EQ(band.tag, 0);
    EXPECT_FLOAT_EQ(band.size, 3.0f);
    ASSERT_TRUE(prim->OnProcess());
    EXPECT_FLOAT_EQ(band.size, 3.0f + GetSin(1));
    // Two steps of 3 degrees.
    EXPECT_EQ(band.startAngle, 6);
}

TEST_F(BandProfileKindsTest, FollowingKindsTakeTheOwnersPositionAndTheFlareDoesNot) {
    for (int kind : {25, 30, 31, 36, 41, 50, 34}) {
        SCOPED_TRACE(kind);
        CEffectPrim* prim = Launch(kind);
        // Moved after the launch, so an effect that copies the owner on each tick differs from one
        // that keeps its launch place.
        owner->pos[0] += 7.0f;
        ASSERT_TRUE(prim->OnProcess());
        EXPECT_EQ(prim->pos[0] == owner->pos[0], kind != 34);
        // Put back so that each kind is launched from the same spot.
        owner->pos[0] -= 7.0f;
    }
}

class BandProfileKindsFrame : public tal::test::PrimFrameTest {
protected:
    BandProfileKindsFrame() : PrimFrameTest(tal::test::kTilesFrame) {}

    // Sets up a ring whose height swells towards the middle point: the factor is 0.6 at points 0
    // and 20 and 1.0 at point 10. A height of 20 therefore runs from 12 up to 20 and back, which
    // makes the order of the points visible in the image.
    static void Ring(RingBand& band, float size, int16_t tilt, int16_t startAngle, float height) {
        band.enabled = 1;
        band.alpha = 220;
        band.arc = 360;
        band.size = size;
        band.tilt = tilt;
        band.startAngle = startAngle;
        // The tilted ring reads its x and z offsets from these bytes, so zeros keep it centred on
        // its effect.
        std::fill(std::begin(band.reached), std::end(band.reached), 0);
        for (int j = 0; j < 21; ++j) band.heights[j] = height * (0.6f + 0.4f * GetSin(9 * j));
    }
};

TEST_F(BandProfileKindsFrame, TiltedAndRadialRingsDrawAsTheGolden) {
    // Two tilted rings leaning opposite ways (the last ninth left open), and
    // a radial ring leaning outward inside an upright one, offset sideways.
    CEffectPrim* tilted = LaunchAt(34, {-50.0f, 0.0f, 0.0f});
    tilted->scale = 0.0f;
    Ring(tilted->bands[0], 30.0f, 60, 0, 20.0f);
    Ring(tilted->bands[1], 18.0f, 75, 90, 14.0f);
    CEffectPrim* radial = LaunchAt(36, {45.0f, 0.0f, 0.0f});
    radial->scale = 2.0f;
    Ring(radial->bands[0], 14.0f, 30, 0, 24.0f);
    Ring(radial->bands[1], 34.0f, 90, 45, 12.0f);
    // The marked offset of 6 applies to the outer ring alone. The angle of 90 in band 2 turns it
    // towards +z, so the two radial rings are no longer concentric.
    radial->bands[1].points[0] = {6.0f, 1234.5f, 0.0f};
    radial->bands[2].tag = 90;
    ExpectGolden("prim_bandprofile");
}

}  // namespace
