/*
 * Steps billboard primitives tick by tick and checks what each step leaves in their bands, then
 * draws them and checks the triangles that come out. A process test fills the band fields that
 * steer a kind, such as speed, style and alpha, calls OnProcess a known number of times and
 * compares the results with worked numbers. Most render tests set up a band by hand and draw it
 * without a tick. One test goes through launch, tick and render together, and the last compares a
 * whole frame with a golden picture. Smaller y is higher up throughout.
 */
#include "3dlib/CTexture.h"
#include "3dlib/TrigTables.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimBillboardKinds.h"
#include "effect/prim/PrimKindTable.h"
#include "PrimFrameFixture.h"
#include "PrimTestFixture.h"

#include "effect/prim/PrimRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

class BillboardProcessTest : public tal::test::PrimTest {
protected:
    void SetUp() override {
        PrimTest::SetUp();
        // The random sequence starts at the same place for each test, so checks on random headings
        // and spreads give the same result on every run.
        tal::SeedPrimRand(11);
        // The owner stands away from the origin with a different value on each axis, so a position
        // taken from the wrong axis, or not taken from the owner at all, shows up in the checks.
        owner->pos[0] = 200.0f;
        owner->pos[1] = -5.0f;
        owner->pos[2] = 300.0f;
    }
};

// The lift follows a half sine over the flight: tick t of 10 stands at 180 * t / 10 degrees. Tick
// 1 is therefore sin 18 of the peak, tick 5 is sin 90, the full peak, and tick 10 is sin 180, back
// at the base height.
TEST_F(BillboardProcessTest, ArcProjectileLiftIsZeroAtBothEndsAndLargestHalfway) {
    struct Case {
        uint8_t style;
        float peak;
    };
    // The style selects the peak of the arc: 30 units for style 1, 10 for style 0 and 1 for style
    // 15.
    for (const Case& c : {Case{1, 30.0f}, Case{0, 10.0f}, Case{15, 1.0f}}) {
        auto* prim = Bands(53);
        RingBand& head = prim->bands[0];
        head.reached[1] = 10;  // flight time
        head.reached[2] = c.style;
        head.points[2].y = -20.0f;  // base height
        head.heights[1] = 2.0f;
        prim->offset = {1000.0f, 0.0f, 0.0f};  // straight along +x
        float lift[11] = {};
        for (int tick = 1; tick <= 10; ++tick) {
            prim->OnProcess();
            // The base height minus the head's y gives a positive lift, because y shrinks as the
            // head climbs.
            lift[tick] = head.points[2].y - head.points[0].y;
        }
        EXPECT_NEAR(lift[5], c.peak, 1e-4f) << int(c.style);
        EXPECT_NEAR(lift[10], 0.0f, 1e-4f) << int(c.style);
        EXPECT_NEAR(lift[1], c.peak * GetSin(18), 1e-4f) << int(c.style);
        // Ten ticks at speed 2 cover 20 units, so the arc changes the height without slowing the
        // travel along x.
        EXPECT_NEAR(head.points[0].x, 20.0f, 1e-4f);
        // Past the flight (c > 1.05) the head only fades.
        const Vector3 end = head.points[0];
        head.alpha = 50;
        // This is tick 11 of a flight of 10, so c = 1.1 and the head has passed the 1.05 limit. It
        // stays where it is and loses 20 alpha, from 50 to 30.
        prim->OnProcess();
        EXPECT_EQ(head.points[0], end);
        EXPECT_EQ(head.alpha, 30);
    }
}

TEST_F(BillboardProcessTest, ArcProjectileWithoutFlightTimeStillFliesOneTickAndFades) {
    for (int flight : {0, -3}) {
        auto* prim = Bands(53);
        RingBand& head = prim->bands[0];
        // The byte is read as signed: -3 is stored as 253 and has to come back as -3, not as a
        // long flight.
        head.reached[1] = static_cast<uint8_t>(static_cast<int8_t>(flight));
        head.alpha = 100;
        head.heights[1] = 1.0f;
        prim->OnProcess();  // c = 1: the flight ends where it starts
        EXPECT_EQ(head.alpha, 100);
        // At 20 alpha a tick, 100 is used up after 5 fading ticks. The other ticks show that the
        // alpha stops at 0 instead of going negative.
        for (int tick = 0; tick < 10; ++tick) prim->OnProcess();
        EXPECT_EQ(head.alpha, 0) << flight;
        EXPECT_TRUE(std::isfinite(head.points[0].y));
    }
}

// reached[1] is the phase of the wisp: 0 flying out, 1 turning back, 2 fading. The phase changes
// when the distance flown exceeds the reach, so tick 10 (10 x 2 = 20) is still phase 0 and tick 11
// (22) is the first of phase 1.
TEST_F(BillboardProcessTest, HomingWispFliesOutTurnsBackAndFades) {
    auto* prim = Bands(42, 4);
    RingBand& head = prim->bands[0];
    head.points[0] = prim->Pos();
    prim->offset = prim->Pos() + Vector3(100.0f, 0.0f, 0.0f);  // heading 0
    head.heights[1] = 2.0f;   // speed
    head.amplitude = 20.0f;   // reach: 10 ticks out
    head.alpha = 200;
    for (int tick = 1; tick <= 10; ++tick) {
        prim->OnProcess();
        EXPECT_EQ(head.reached[1], 0) << tick;
    }
    EXPECT_EQ(head.startAngle, 0);
    prim->OnProcess();  // 11 x 2 > 20
    EXPECT_EQ(head.reached[1], 1);
    // Turning back at 5 degrees a tick until it faces the owner within 4.
    int turns = 0;
    // The cap of 100 turns ends the loop when the wisp never finds its heading; the phase check
    // below then fails instead of the test hanging.
    while (head.reached[1] == 1 && turns < 100) {
        prim->OnProcess();
        ++turns;
    }
    EXPECT_EQ(head.reached[1], 2);
    uint16_t home = 0;
    FloatVectorAngle(prim->pos[0] - head.points[0].x, prim->pos[2] - head.points[0].z, home);
    const int off = std::abs(head.startAngle - home) % 360;
    // The difference is taken the short way round the circle: headings 358 and 2 are 356 apart by
    // subtraction but 4 apart in fact. The bound of 9 is the tolerance of 4 plus one more turning
    // step of 5.
    EXPECT_LE(std::min(off, 360 - off), 9);
    const int16_t alpha = head.alpha;
    prim->OnProcess();
    EXPECT_EQ(head.alpha, alpha - 12);
}

// With reached[2] at 1 the wisp goes from phase 0 straight to phase 2 and never turns back. The
// veer is random, so the bound is tried with twenty seeds.
TEST_F(BillboardProcessTest, DartingWispTriplesItsSpeedAndVeersAtMost44Degrees) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        tal::SeedPrimRand(seed);
        auto* prim = Bands(42);
        RingBand& head = prim->bands[0];
        head.reached[2] = 1;
        head.points[0] = prim->Pos();
        prim->offset = prim->Pos() + Vector3(0.0f, 0.0f, 100.0f);
        head.heights[1] = 3.0f;
        head.amplitude = 9.0f;
        // Three ticks at speed 3 give exactly 9, which does not exceed the reach. The fourth gives
        // 12, and on that tick the speed becomes 3 x 3 = 9.
        Step(*prim, 4);  // 4 x 3 > 9
        EXPECT_EQ(head.reached[1], 2);
        EXPECT_FLOAT_EQ(head.heights[1], 9.0f);
        uint16_t start = 0;
        FloatVectorAngle(0.0f, 100.0f, start);
        // The flight runs along the z axis, a quarter turn from heading 0, so a veer of up to 44
        // degrees cannot cross the 0/360 seam and a plain difference is enough.
        EXPECT_LE(std::abs(head.startAngle - start), 44);
        EXPECT_EQ(head.alpha, 100);
    }
}

// On the sixth tick each enabled band takes the values of the band before it, grown and dimmed,
// which makes a trail behind the head. A disabled band receives nothing but still serves as the
// source for the next one.
TEST_F(BillboardProcessTest, BobbingLightShedsCopiesOnlyIntoEnabledBands) {
    auto* prim = Bands(47);
    prim->bands[1].enabled = 1;
    prim->bands[2].enabled = 0;
    prim->bands[3].enabled = 1;
    RingBand& head = prim->bands[0];
    head.size = 4.0f;
    head.alpha = 200;
    head.reached[0] = 3;
    head.reached[2] = 7;
    head.heights[7] = 9.0f;
    prim->bands[1].heights[7] = 9.0f;
    Step(*prim, 5);
    EXPECT_EQ(prim->bands[1].alpha, 0);
    prim->OnProcess();  // tick 6
    // The copy is half a unit larger and 50 alpha dimmer than the head: 4.0 becomes 4.5 and 200
    // becomes 150. The texture index in reached[0] is carried over, while reached[2] is set to 2
    // whatever the head's 7 was, and heights[7] is cleared.
    EXPECT_FLOAT_EQ(prim->bands[1].size, 4.5f);
    EXPECT_EQ(prim->bands[1].alpha, 150);
    EXPECT_EQ(prim->bands[1].reached[2], 2);
    EXPECT_EQ(prim->bands[1].reached[0], 3);
    EXPECT_FLOAT_EQ(prim->bands[1].heights[7], 0.0f);
    EXPECT_EQ(prim->bands[2].alpha, 0);
    EXPECT_FLOAT_EQ(prim->bands[2].size, 0.0f);
    // Band 3 takes band 2's (never filled) values.
    EXPECT_EQ(prim->bands[3].reached[2], 2);
    // Band 2 has size 0, so its copy comes out at 0 + 0.5. This shows that band 3 reads its direct
    // neighbour and does not look further back for a filled band.
    EXPECT_FLOAT_EQ(prim->bands[3].size, 0.5f);
    // The head bobs 6 units above its owner.
    EXPECT_NEAR(head.points[0].y, owner->pos[1] - 6.0f + 3.0f * GetSin(head.startAngle), 1e-5f);
    // The head turns 10 degrees a tick, 60 after six.
    EXPECT_EQ(head.arc, 60);
}

// The first tick picks a heading and adds no alpha. After that each spark gains 15 a tick, later
// fades to 0, and is switched off one tick after it has gone dark.
TEST_F(BillboardProcessTest, SparkFanFadesInThenOutAndSwitchesItselfOff) {
    auto* prim = Bands(45, 2);
    prim->offset = prim->Pos() + Vector3(-50.0f, 0.0f, 0.0f);  // heading 180 +- 30
    for (RingBand& band : prim->bands) band.heights[1] = 1.0f;
    // A negative tick count delays a spark: after ten ticks band 0 has brightened nine times (135)
    // and band 1 seven times (105).
    prim->bands[1].ticks = -2;  // starts two ticks late
    prim->OnProcess();
    EXPECT_GE(prim->bands[0].startAngle, 150);
    EXPECT_LE(prim->bands[0].startAngle, 210);
    Step(*prim, 9);
    EXPECT_EQ(prim->bands[0].alpha, 9 * 15);
    EXPECT_EQ(prim->bands[1].alpha, 7 * 15);
    // That makes 55 ticks. Band 0 is dark by now but still enabled; tick 56 switches it off, while
    // band 1 runs two ticks behind and stays on.
    Step(*prim, 45);
    EXPECT_EQ(prim->bands[0].alpha, 0);
    EXPECT_EQ(prim->bands[0].enabled, 1);
    prim->OnProcess();
    EXPECT_EQ(prim->bands[0].enabled, 0);
    EXPECT_EQ(prim->bands[1].enabled, 1);
}

// A mote gains 25 alpha a tick for ten ticks without moving. From then on it loses 5 and climbs
// 0.2 a tick, until alpha 0 sends it back to the owner with its tick count at 0.
TEST_F(BillboardProcessTest, FloatingMotesRiseWhileTheyFadeAndStartAgainAtTheOwner) {
    auto* prim = Bands(49, 2);
    prim->bands[1].reached[1] = 1;
    for (RingBand& band : prim->bands) band.points[0].y = 40.0f;
    Step(*prim, 10);
    EXPECT_EQ(prim->bands[0].alpha, 250);
    EXPECT_FLOAT_EQ(prim->bands[0].points[0].y, 40.0f);
    prim->OnProcess();
    EXPECT_FLOAT_EQ(prim->bands[0].points[0].y, 39.8f);
    Step(*prim, 49);  // 250 - 50 x 5 reaches 0 on this tick
    EXPECT_EQ(prim->bands[0].ticks, 0);
    // The restart and the climb happen on the same tick, so the new height is already 0.2 above
    // the owner. A band with reached[1] set starts another 5 units higher.
    EXPECT_FLOAT_EQ(prim->bands[0].points[0].y, owner->pos[1] - 0.2f);
    EXPECT_FLOAT_EQ(prim->bands[1].points[0].y, owner->pos[1] - 5.0f - 0.2f);
    // The turn is not cleared by the restart; it keeps adding up across lives.
    EXPECT_EQ(prim->bands[1].arc, 300);
}

class MoteTest : public BillboardProcessTest {
protected:
    // Builds a kind 33 mote whose behaviour is chosen by heights[7]. startAngle is no angle here:
    // it is the tick after which the mote begins to lose alpha. With an alpha of 3, the mote runs
    // out soon after that tick.
    CEffectPrim* Mote(float variant) {
        auto* prim = Bands(33);
        RingBand& band = prim->bands[0];
        band.heights[7] = variant;
        band.startAngle = 5;
        band.alpha = 3;
        band.points[0] = prim->Pos();
        return prim;
    }
};

// Variant 99 leaves the tick count, alpha and place alone, but the shimmer phase still advances by
// 1 a tick and wraps at 360: 358, 359, 0, 1.
TEST_F(MoteTest, FrozenMoteStillShimmers) {
    auto* prim = Mote(99.0f);
    prim->bands[0].heights[8] = 358.0f;
    Step(*prim, 3);
    EXPECT_EQ(prim->bands[0].ticks, 0);
    EXPECT_EQ(prim->bands[0].alpha, 3);
    EXPECT_EQ(prim->bands[0].points[0], prim->Pos());
    EXPECT_FLOAT_EQ(prim->bands[0].heights[8], 1.0f);
}

TEST_F(MoteTest, GroundMoteBelowItsReferenceHeightRespawnsLate) {
    auto* prim = Mote(0.0f);
    RingBand& band = prim->bands[0];
    band.heights[6] = -50.0f;  // the owner (y -5) is below it: no fade-in
    band.startAngle = 1;
    // Tick 1 is not yet past startAngle 1, and being below the reference height it adds nothing
    // either. Ticks 2, 3 and 4 take one alpha each, and the mote respawns as it reaches 0, with
    // its tick count at 300 instead of 0.
    Step(*prim, 4);  // 3 - 1 - 1 - 1
    EXPECT_EQ(band.ticks, 300);
    EXPECT_EQ(band.alpha, 0);
    EXPECT_LE(std::abs(band.points[0].x - owner->pos[0]), 151.0f);
}

// Each respawn puts the mote between 25 units and the far limit from the owner, on x and z
// separately. The far limit is 225 on the plain map and 425 on the dim one.
TEST_F(MoteTest, WideMotesSpreadFartherOnTheDimMap) {
    for (const auto& [map, far] : {std::pair{"plain_fild02.rsw", 225.0f}, std::pair{"lum_fild01.rsw", 425.0f}}) {
        host.mapName = map;
        float largest = 0.0f, smallest = 1e9f;
        // The 300 respawns give 600 distances. With that many, at least one is expected within 60
        // units of the far limit, so the lower bound on the largest distance shows that the whole
        // range is used.
        for (int round = 0; round < 300; ++round) {
            auto* prim = Mote(1.0f);
            // Tick 100 is far past startAngle 5 and one alpha is left, so a single step empties
            // the mote and respawns it.
            prim->bands[0].ticks = 100;
            prim->bands[0].alpha = 1;
            prim->OnProcess();
            ASSERT_EQ(prim->bands[0].ticks, 0);
            for (float d : {prim->bands[0].points[0].x - owner->pos[0], prim->bands[0].points[0].z - owner->pos[2]}) {
                largest = std::max(largest, std::abs(d));
                smallest = std::min(smallest, std::abs(d));
            }
        }
        EXPECT_LE(largest, far + 0.1f) << map;
        EXPECT_GT(largest, far - 60.0f) << map;
        EXPECT_GE(smallest, 24.9f) << map;
    }
}

TEST_F(MoteTest, AnimatedMoteCyclesItsSixTextures) {
    auto* prim = Mote(1.0f);
    RingBand& band = prim->bands[0];
    // A late fading tick keeps the mote alive through all 28 steps; with the helper's 5 it would
    // respawn partway and disturb the frame count.
    band.startAngle = 10000;
    band.reached[2] = 23;
    band.reached[0] = 4;
    // A frame lasts 14 ticks. Starting from 4, the index goes to 5 and then back to 0, so it never
    // leaves 0 to 5.
    Step(*prim, 14);
    EXPECT_EQ(band.reached[0], 5);
    Step(*prim, 14);
    EXPECT_EQ(band.reached[0], 0);
}

// ---- The render step -------------------------------------------------------

class BillboardRenderTest : public BillboardProcessTest {
protected:
    // A kind-33 primitive with one band at (0, 0, 400) facing a camera that
    // looks along +z (the view angles turn the flat square upright).
    CEffectPrim* Billboard(uint8_t style, int16_t alpha = 200) {
        auto* prim = Bands(33);
        // The render step reads its two view angles from the tags of bands 0 and 1, whatever those
        // bands hold otherwise. Drawing with other tags would tilt the square away from the
        // camera.
        prim->bands[0].tag = 0;
        prim->bands[1].tag = 90;
        RingBand& band = prim->bands[0];
        band.reached[2] = style;
        band.alpha = alpha;
        band.size = 10.0f;
        band.points[0] = {0.0f, 0.0f, 400.0f};
        return prim;
    }

    // The identity matrix leaves band positions as they are, so a point at z 400 is 400 units in
    // front of the camera.
    int Draw(CEffectPrim& prim) { return PrimTest::Draw(prim, kIdentityMatrix); }
};

// The shimmer adds half a unit times its sine to the size, here 10 + 0.5 * sin 90 = 10.5. At 45
// degrees that puts each corner the same distance from the screen centre (320, 240) on both axes.
TEST_F(BillboardRenderTest, RecordedFacesOfOneMote) {
    auto* prim = Billboard(8);
    prim->bands[0].heights[8] = 90.0f;  // the shimmer at its widest: 10.5
    prim->bands[0].arc = 45;
    ASSERT_EQ(Draw(*prim), 2);
    struct Expected {
        float x, y;
    };
    // Corners at 45, 135, 225 and 315 degrees, 10.5 units out, 400 ahead.
    const Expected first[3] = {{353.8374f, 273.8373f}, {286.1626f, 273.8373f}, {286.1626f, 206.1626f}};
    // The second triangle runs from the fourth corner to the third and the first, so the two share
    // the diagonal between corners one and three.
    const Expected second[3] = {{353.8374f, 206.1626f}, {286.1626f, 206.1626f}, {353.8374f, 273.8373f}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(prim->faces[0].vertices[i].x, first[i].x, 0.01f) << i;
        EXPECT_NEAR(prim->faces[0].vertices[i].y, first[i].y, 0.01f) << i;
        EXPECT_NEAR(prim->faces[1].vertices[i].x, second[i].x, 0.01f) << i;
        EXPECT_NEAR(prim->faces[1].vertices[i].y, second[i].y, 0.01f) << i;
        EXPECT_FLOAT_EQ(prim->faces[0].vertices[i].rhw, 1.0f / 400.0f);
    }
    for (int f = 0; f < 2; ++f) {
        EXPECT_EQ(prim->faces[f].vertices[0].diffuse, 0xC887FF87u);
        EXPECT_EQ(prim->faces[f].texture, texture1x1);
        EXPECT_EQ(prim->faces[f].srcBlend, 5);
        EXPECT_EQ(prim->faces[f].destBlend, 6);
    }
    // a (u0, v1), b (u1, v1), c (u1, v0)
    EXPECT_EQ(prim->faces[0].vertices[0].tu, 0.0f);
    EXPECT_EQ(prim->faces[0].vertices[0].tv, 1.0f);
    EXPECT_EQ(prim->faces[0].vertices[2].tu, 1.0f);
    EXPECT_EQ(prim->faces[0].vertices[2].tv, 0.0f);
}

TEST_F(BillboardRenderTest, StylesPickColourAndBlend) {
    struct Case {
        uint8_t style, subStyle;
        uint32_t diffuse;  // 0: not drawn
        int destBlend;
    };
    // A drawn band has alpha in its top byte, so 0 can safely mean "not drawn". Style 9 also looks
    // at reached[3] to choose its colour, and sub-style 7 draws nothing. Style 18 comes out at
    // alpha 100 (0x64) from a band alpha of 200.
    const Case cases[] = {
        {0, 0, 0xC8FFFFFF, 6},  {1, 0, 0xC89696FA, 2},  {3, 0, 0xC8C8C864, 2},  {7, 0, 0xC8FFFFFF, 2},
        {9, 2, 0xC8FFCD87, 6},  {9, 6, 0xC8FFFFFF, 2},  {9, 7, 0, 0},           {14, 0, 0xC85E0000, 6},
        {16, 0, 0xC8000000, 6}, {18, 0, 0x64FFFFFF, 2}, {24, 0, 0xC83F48CC, 2}, {5, 0, 0, 0},
        {6, 0, 0, 0},           {19, 0, 0, 0},          {22, 0, 0, 0},          {26, 0, 0, 0},
    };
    for (const Case& c : cases) {
        auto* prim = Billboard(c.style);
        prim->bands[0].reached[3] = c.subStyle;
        const int faces = Draw(*prim);
        if (c.diffuse == 0) {
            EXPECT_EQ(faces, 0) << int(c.style) << "/" << int(c.subStyle);
            continue;
        }
        ASSERT_EQ(faces, 2) << int(c.style);
        EXPECT_EQ(prim->faces[0].vertices[0].diffuse, c.diffuse) << int(c.style) << "/" << int(c.subStyle);
        EXPECT_EQ(prim->faces[0].destBlend, c.destBlend) << int(c.style);
    }
}

TEST_F(BillboardRenderTest, HighStyleLiftsTheSquare110Units) {
    auto* plain = Billboard(7);
    auto* high = Billboard(25);
    ASSERT_EQ(Draw(*plain), 2);
    ASSERT_EQ(Draw(*high), 2);
    // One world unit at depth 400 covers scaleY / 400 pixels. Screen y grows downwards, so the
    // lifted square has the smaller y and the difference is positive.
    const float perUnit = renderer.scaleY / 400.0f;
    EXPECT_NEAR(plain->faces[0].vertices[0].y - high->faces[0].vertices[0].y, 110.0f * perUnit, 0.01f);
}

// The cap is written back into the band and not just into the vertex colour, so later ticks go on
// from 100. The map name has to match in full: one extra character after the dim map's name leaves
// the alpha at 200.
TEST_F(BillboardRenderTest, DimMapCapsEveryBillboardAtAlpha100) {
    for (const auto& [map, alpha] : {std::pair{"lum_fild01.rsw", 100}, std::pair{"lum_fild01.rsw2", 200},
                                     std::pair{"", 200}}) {
        host.mapName = map;
        auto* prim = Billboard(0);
        ASSERT_EQ(Draw(*prim), 2);
        EXPECT_EQ(prim->bands[0].alpha, alpha) << map;
        EXPECT_EQ(prim->faces[0].vertices[0].diffuse >> 24, static_cast<uint32_t>(alpha)) << map;
    }
}

TEST_F(BillboardRenderTest, ShimmerOutsideTheCircleStartsAgainAtZero) {
    // 360 itself already lies outside, since the phase runs from 0 up to but not including 360.
    // NaN compares false with everything, so a test for "too small or too large" would let it
    // through; the range test has to treat it as outside too.
    for (float shimmer : {360.0f, 1000.0f, -3.0f, std::nanf("")}) {
        auto* prim = Billboard(0);
        prim->bands[0].heights[8] = shimmer;
        EXPECT_EQ(Draw(*prim), 2);
        EXPECT_EQ(prim->bands[0].heights[8], 0.0f) << shimmer;
    }
}

TEST_F(BillboardRenderTest, TextureIndexPastTheTexturesDrawsNothing) {
    // Animated motes count their texture up to 5: with two textures, frames 2..5 are skipped.
    auto* prim = Billboard(23);
    for (uint8_t frame : {0, 1, 2, 5, 200}) {
        prim->bands[0].reached[0] = frame;
        EXPECT_EQ(Draw(*prim), frame < 2 ? 2 : 0) << int(frame);
    }
    // The array is freed here and the pointer cleared, so the primitive does not keep a dangling
    // pointer. With no textures even index 0 is out of range.
    delete[] prim->textures;
    prim->textures = nullptr;
    prim->bands[0].reached[0] = 0;
    EXPECT_EQ(Draw(*prim), 0);
}

TEST_F(BillboardRenderTest, EveryEnabledLitBandIsOneSquare) {
    auto* prim = Billboard(0);
    for (int i = 1; i < 4; ++i) prim->bands[i] = prim->bands[0];
    prim->bands[2].enabled = 0;
    prim->bands[3].alpha = 0;
    // Bands 0 and 1 remain, at two triangles each; the disabled band and the one with alpha 0 add
    // none.
    EXPECT_EQ(Draw(*prim), 4);
}

TEST_F(BillboardRenderTest, MotesSteppedByTheWorldAreDrawnInTheFrame) {
    // Two rising motes, ticked by the world as a game frame does.
    host.UseCamera(30.0f, -45.0f);
    CEffectPrim* prim = nullptr;
    const auto faces = LaunchTickRender(
        49, 4,
        [](CEffectPrim& p) {
            for (int i = 0; i < 2; ++i) {
                p.bands[i].enabled = 1;
                p.bands[i].size = 5.0f;
                p.bands[i].reached[0] = static_cast<uint8_t>(i);
            }
            p.bands[1].reached[2] = 8;
        },
        &prim);
    ASSERT_EQ(faces.size(), 4u);
    EXPECT_EQ(faces[0].vertices[0].diffuse, 0x64FFFFFFu);  // 4 x 25, white
    EXPECT_EQ(faces[0].texture, texture1x1);
    EXPECT_EQ(faces[2].vertices[0].diffuse, 0x6487FF87u);
    EXPECT_EQ(faces[2].texture, texture8x8);
    // The squares turn toward the camera.
    EXPECT_EQ(prim->bands[0].tag, 330);
    EXPECT_EQ(prim->bands[1].tag, 135);
}

// These kinds differ in how they step but point to the same render function, so a change to it
// reaches all of them.
TEST_F(BillboardRenderTest, SharedByTheKindsOfOtherFamilies) {
    for (int kind : {33, 42, 45, 47, 49, 53, 58, 59, 87, 97, 116, 123, 127}) {
        ASSERT_NE(PrimKindTable::Find(kind), nullptr);
        EXPECT_EQ(PrimKindTable::Find(kind)->render, &RenderBandBillboards) << kind;
    }
}

// ---- A whole frame -------------------------------------------------------------

// The camera looks down at about 18 degrees: the squares stand up 108.
class BillboardFrameTest : public tal::test::PrimFrameTest {
protected:
    BillboardFrameTest()
        : PrimFrameTest({.width = 200,
                         .height = 150,
                         .background = 0xFF202830,
                         .texture = tal::test::PrimFrameSetup::Texture::RoundGlow,
                         .camera = true,
                         .eye = {0.0f, -130.0f, -400.0f},
                         .target = {0.0f, -10.0f, 0.0f},
                         .viewLatitude = 108}) {}
};

// Four motes of different style, size, turn and depth share one primitive, so their blending over
// each other is part of the picture.
TEST_F(BillboardFrameTest, MotesOfSeveralStylesDrawAsTheGolden) {
    CEffectPrim* prim = &Add(33, {});
    struct Mote {
        uint8_t style;
        int16_t alpha;
        float size;
        Vector3 at;
        int16_t arc;
    };
    // The last one (style 25) stands 110 units above its point.
    const Mote motes[4] = {{8, 255, 16.0f, {-45.0f, 0.0f, 0.0f}, 0},
                           {13, 230, 12.0f, {-10.0f, 0.0f, 40.0f}, 30},
                           {24, 255, 18.0f, {25.0f, 10.0f, -30.0f}, 45},
                           {25, 180, 10.0f, {45.0f, 80.0f, 10.0f}, 0}};
    for (int i = 0; i < 4; ++i) {
        RingBand& band = prim->bands[i];
        band.enabled = 1;
        band.reached[2] = motes[i].style;
        band.alpha = motes[i].alpha;
        band.size = motes[i].size;
        band.arc = motes[i].arc;
        band.points[0] = motes[i].at;
    }
    ExpectGolden("prim_billboard");
}

}  // namespace
