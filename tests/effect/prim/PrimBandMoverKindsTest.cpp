/*
 * Launches single band effects through the shared fixture, sets the fields a launcher would set,
 * steps them a known number of ticks and compares the resulting sizes, alphas, angles, heights and
 * points with worked numbers. The owner stands at a fixed place off the origin, so a test can tell
 * an effect that follows its owner from one that keeps its own point. One test checks rendered
 * vertices against hand-built projections, one feeds extreme values, and a last fixture draws
 * three stepped effects into a single golden frame. Fields must be set between launch and first
 * step, because a step already reads and changes them.
 */
#include "PrimFrameFixture.h"
#include "PrimPointRecording.h"
#include "PrimTestFixture.h"

#include "actor/CAbleToMakeEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

using tal::test::PrimTest;
using tal::test::PointRecordingEffect;
using tal::test::PointRecordingHost;
using tal::test::QueuedFace;

// Gives the tests an owner position with three different non-zero coordinates, so a swapped axis
// or a forgotten owner offset shows up in the expected numbers.
class PrimBandMoverKinds : public PrimTest {
protected:
    void SetUp() override {
        // The base setup has to run first, since the lines below write through its owner pointer.
        // They also have to come before any launch, because the tests expect effects to start at
        // (20, -4, 30).
        PrimTest::SetUp();
        owner->pos[0] = 20.0f;
        owner->pos[1] = -4.0f;
        owner->pos[2] = 30.0f;
    }

    // Runs a world point through MakeScreenVertex with the fixture's view, so expected and drawn
    // vertices can be compared in screen space.
    TLVertex Projected(const Vector3& p) const {
        TLVertex out;
        MakeScreenVertex(out, view, p);
        return out;
    }
};

TEST_F(PrimBandMoverKinds, EveryKindHasItsProcessStep) {
    for (int kind : {95, 97, 107, 108, 113, 116, 117, 118, 123, 124, 127, 128, 169}) {
        // Stops the test on an unknown kind, because the next line dereferences the result.
        ASSERT_NE(PrimKindTable::Find(kind), nullptr);
        EXPECT_NE(PrimKindTable::Find(kind)->process, nullptr) << kind;
    }
    EXPECT_EQ(PrimKindTable::Replaced(), 0);
}

TEST_F(PrimBandMoverKinds, PulseRingFacesAgainstRecordedNumbers) {
    CEffectPrim* prim = nullptr;
    // One tick takes the ring from size 4.95 to 5.05: s = 2.05, a wall of 2 x 2.05 = 4.1 leaning at 79 degrees.
    const std::vector<QueuedFace> faces = LaunchTickRender(
        107, 1,
        [](CEffectPrim& p) {
            // Far longer than the one tick stepped here, so the end of life plays no part in the
            // numbers.
            p.lifeTime = 1000;
            p.scale = 4.0f;  // blue, additive
            RingBand& band = p.bands[0];
            band.enabled = 1;
            band.arc = 360;
            band.size = 4.95f;
            band.alpha = 100;
        },
        &prim);
    // The full 360 degrees are walked in steps of 18, which makes 20 quads of two triangles each.
    ASSERT_EQ(faces.size(), 40u);
    const RingBand& band = prim->bands[0];
    EXPECT_NEAR(band.size, 5.05f, 1e-4);
    EXPECT_NEAR(band.amplitude, 4.1f, 1e-4);
    EXPECT_EQ(band.tilt, 79);
    EXPECT_EQ(band.alpha, 102);
    // All the heights are equal, unlike the dome kinds, whose heights follow a sine over the
    // points.
    for (float h : band.heights) EXPECT_NEAR(h, 4.1f, 1e-4);
    // The ring stands on the owner: (20, -4, 30).
    const float size = band.size, reach = size + GetCos(79) * 4.1f, rise = GetSin(79) * 4.1f;
    const Vector3 at(20.0f, -4.0f, 30.0f);
    // Corners of the first triangle: the foot at 0 degrees, the foot at 18 degrees and the top at
    // 18 degrees. Up is negative y, so the rise is subtracted. With cos 79 near 0.19 the top lies
    // about 0.78 further out than the foot.
    const TLVertex p1 = Projected(at + Vector3(size, 0.0f, 0.0f));
    const TLVertex p2 = Projected(at + Vector3(size * GetCos(18), 0.0f, size * GetSin(18)));
    const TLVertex p3 = Projected(at + Vector3(reach * GetCos(18), -rise, reach * GetSin(18)));
    const TLVertex* expected[3] = {&p1, &p2, &p3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(faces[0].vertices[i].x, expected[i]->x, 1e-2) << i;
        EXPECT_NEAR(faces[0].vertices[i].y, expected[i]->y, 1e-2) << i;
        // The top byte 0x66 is the stepped alpha 102. The rest, 0x64, 0x64, 0xFF, is the blue
        // chosen by scale 4.
        EXPECT_EQ(faces[0].vertices[i].diffuse, 0x666464FFu) << i;
    }
    EXPECT_EQ(faces[0].destBlend, kPrimBlendOne);
}

// Steps a band past tick 50 up to its first wrap. Staying on through tick 99 shows that the tick
// count alone does not switch it off; the wrap is needed too.
TEST_F(PrimBandMoverKinds, PulseBandSwitchesOffOnlyAtAWrapAfterTick50) {
    auto* prim = Bands(107);
    RingBand& band = prim->bands[0];
    band.size = 3.0f;
    // A pulse lasts 100 ticks (size 3 to 13): the first wrap comes at tick 100.
    for (int tick = 1; tick <= 99; ++tick) {
        Step(*prim, 1);
        ASSERT_EQ(band.enabled, 1) << tick;
    }
    Step(*prim, 2);
    EXPECT_EQ(band.enabled, 0);
    EXPECT_EQ(band.alpha, 2);  // 0 at the wrap, + 2 of the new pulse's first tick
    // The alpha of a pulse rises to 100 and falls back without going below 0.
    auto* second = Bands(107);
    second->bands[0].size = 3.0f;
    int top = 0;
    // 99 ticks stay inside one pulse, so the falling half is covered without the reset at the
    // wrap.
    for (int tick = 0; tick < 99; ++tick) {
        Step(*second, 1);
        top = std::max<int>(top, second->bands[0].alpha);
        ASSERT_GE(second->bands[0].alpha, 0);
    }
    // At 2 a tick the alpha peaks near 100 halfway through. The lower bound of 98 leaves room for
    // the turn to come one tick earlier.
    EXPECT_GE(top, 98);
    EXPECT_LE(top, 100);
}

TEST_F(PrimBandMoverKinds, FadeFlareReducesItsShimmerOnceAndFades) {
    auto* prim = Bands(95);
    RingBand& band = prim->bands[0];
    band.heights[8] = 400.0f;
    band.points[2].y = -12.0f;
    band.alpha = 0;
    // Moves the owner after the launch, so a flare that followed it would end up at x 99 instead
    // of 20.
    owner->pos[0] = 99.0f;
    Step(*prim, 1);
    EXPECT_EQ(band.heights[8], 40.0f);
    // The launcher's height in points[2].y is carried over to points[0].y by the step.
    EXPECT_EQ(band.points[0].y, -12.0f);
    Step(*prim, 29);
    // Still 40 after 30 ticks: the division by ten happens once. Repeated on each tick it would
    // already have given 4 on the second.
    EXPECT_EQ(band.heights[8], 40.0f);
    EXPECT_EQ(band.alpha, 255);  // 30 x 10, held at 255
    Step(*prim, 10);
    // Ten ticks of fading take 3 each, 255 - 30.
    EXPECT_EQ(band.alpha, 225);
    // The flare stays where the launcher put it.
    EXPECT_EQ(prim->pos[0], 20.0f);
}

TEST_F(PrimBandMoverKinds, FrameFlareStepsItsFrameEverySixthOrEighthTick) {
    for (const auto& [fast, period] : {std::pair{uint8_t{1}, 6}, std::pair{uint8_t{0}, 8}}) {
        auto* prim = Bands(128);
        RingBand& band = prim->bands[0];
        // A non-zero value selects the 6 tick period, zero the 8 tick one.
        band.reached[4] = fast;
        // Starts above the limit to show that the step brings the alpha down to 255.
        band.alpha = 400;
        band.points[2].y = -7.0f;
        std::vector<int> frames;
        for (int tick = 1; tick <= 3 * period; ++tick) {
            Step(*prim, 1);
            frames.push_back(band.reached[0]);
        }
        // Two textures: 0, 1, then back to 0.
        EXPECT_EQ(frames[period - 2], 0);
        EXPECT_EQ(frames[period - 1], 1);
        EXPECT_EQ(frames[2 * period - 1], 0);
        EXPECT_EQ(frames[3 * period - 1], 1);
        EXPECT_EQ(band.alpha, 255);
        // The x and z come from the owner, while y is the band's own points[2].y rather than the
        // owner's -4.
        EXPECT_EQ(band.points[0], Vector3(20.0f, -7.0f, 30.0f));
    }
}

TEST_F(PrimBandMoverKinds, TrailProjectileLaunchesItsSubEffectEveryFourthTick) {
    PointRecordingHost effects;
    // A separate object from the effect's owner, so the check on the sub-effect's owner below can
    // tell the two apart.
    auto* player = new CAbleToMakeEffect;
    world.AddObject(player);
    world.player = player;
    auto* prim = Bands(97);
    RingBand& head = prim->bands[0];
    head.heights[1] = 2.0f;  // speed
    head.alpha = 255;
    head.points[0] = {20.0f, -10.0f, 30.0f};
    // From (20, 30) to (20, 130) in x and z gives a heading of 90 degrees, which the head stores
    // in startAngle. The target's y differs from the head's, yet the head stays at -10.
    prim->offset = {20.0f, 0.0f, 130.0f};  // the target: straight along +z
    std::vector<int> launchTicks;
    for (int tick = 1; tick <= 13; ++tick) {
        // The tick of a launch is found by comparing the count of made effects before and after
        // the step.
        const size_t before = effects.made.size();
        Step(*prim, 1);
        if (effects.made.size() > before) launchTicks.push_back(tick);
    }
    EXPECT_EQ(launchTicks, (std::vector<int>{4, 8, 12}));
    ASSERT_EQ(effects.made.size(), 3u);
    EXPECT_EQ(head.startAngle, 90);
    for (size_t i = 0; i < 3; ++i) {
        auto* effect = static_cast<PointRecordingEffect*>(effects.made[i]);
        EXPECT_EQ(effect->effectId, 416);
        EXPECT_EQ(effect->owner, player);
        ASSERT_EQ(effect->points.size(), 1u);
        // The head's point at the launch: 2 units a tick along +z.
        EXPECT_NEAR(effect->points[0].z, 30.0f + 8.0f * static_cast<float>(i + 1), 1e-3) << i;
        EXPECT_NEAR(effect->points[0].x, 20.0f, 1e-3) << i;
        EXPECT_EQ(effect->points[0].y, -10.0f);
        EXPECT_EQ(effect->received[0].sender, prim);
    }
    // Without a player nothing is launched, and nothing breaks.
    world.player = nullptr;
    // These are ticks 14 to 17. They include tick 16, where the next launch would be due, so the
    // unchanged count really tests the absent player.
    Step(*prim, 4);
    EXPECT_EQ(effects.made.size(), 3u);
}

// Checks how band 0 is handed on to band 1 as a dimmer copy. The fade per copy is 150 for kinds 97
// and 116 and 100 for kind 127; the size is copied unchanged.
TEST_F(PrimBandMoverKinds, TrailsShiftTheHeadIntoFainterCopies) {
    struct Case {
        int kind;
        uint8_t mode;
        int ticks;
        int16_t copyAlpha;  // band 1 after the ticks
    };
    // 97 in mode 1 and 127 shift every tick; 116 every third tick.
    const Case cases[] = {{97, 1, 2, 255 - 150}, {127, 0, 2, 255 - 100}, {116, 0, 3, 255 - 150}};
    for (const Case& c : cases) {
        auto* prim = Bands(c.kind, 4);
        // Cleared first so that an alpha found in band 1 can come from the shift alone.
        for (RingBand& band : prim->bands) band.alpha = 0;
        RingBand& head = prim->bands[0];
        // Starts at the cap, so the raise a kind adds in its first ticks cannot alter the expected
        // copy.
        head.alpha = 255;
        head.reached[2] = c.mode;
        head.reached[4] = 100;  // 127's life
        head.size = 9.0f;
        Step(*prim, c.ticks);
        EXPECT_EQ(prim->bands[1].alpha, c.copyAlpha) << c.kind;
        EXPECT_EQ(prim->bands[1].size, 9.0f) << c.kind;
        // After these few ticks the second copy is still dark.
        EXPECT_EQ(prim->bands[2].alpha, 0) << c.kind;
    }
}

// Compares kind 127 with and without a life. A life of 0 stops the rise and the turning and starts
// the fade at once, while the early raise still applies.
TEST_F(PrimBandMoverKinds, RisingTrailWithoutLifeFadesFromItsFirstTick) {
    auto* prim = Bands(127);
    RingBand& head = prim->bands[0];
    head.reached[4] = 0;
    head.alpha = 100;
    head.arc = 40;
    head.heights[1] = -2.0f;
    Step(*prim, 1);
    EXPECT_EQ(head.alpha, 110);  // + 20 of the first ten ticks, - 10 of the fade
    EXPECT_EQ(head.arc, 40);
    EXPECT_EQ(head.points[2].y, 0.0f);
    // With a life it rises and its arc turns; the raised alpha stops at 255.
    auto* living = Bands(127);
    RingBand& rising = living->bands[0];
    rising.reached[4] = 50;
    rising.alpha = 200;
    rising.arc = 10;
    rising.heights[1] = -2.0f;
    Step(*living, 10);
    // Ten raises of 20 would reach 400.
    EXPECT_EQ(rising.alpha, 255);
    // Ten ticks of heights[1], -2 each. The next check adds this to the owner's y: -4 - 20 = -24.
    EXPECT_EQ(rising.points[2].y, -20.0f);
    EXPECT_EQ(rising.points[0], Vector3(20.0f, -24.0f, 30.0f));
    // The arc turns back by 15 a tick: 10 - 150 = -140, and adding 360 gives 220.
    EXPECT_EQ(rising.arc, 220);  // 10 - 150, wrapped
}

TEST_F(PrimBandMoverKinds, StraightTrailFliesAlongItsHeadingAndFades) {
    auto* prim = Bands(116);
    RingBand& head = prim->bands[0];
    // Heading 180 points along -x, so 20 ticks at speed 3 end at x = -60 with z unchanged.
    head.startAngle = 180;
    head.heights[1] = 3.0f;
    head.points[0] = {0.0f, -5.0f, 0.0f};
    std::vector<int> alphas;
    for (int tick = 1; tick <= 20; ++tick) {
        Step(*prim, 1);
        alphas.push_back(head.alpha);
    }
    EXPECT_NEAR(head.points[0].x, -60.0f, 1e-3);
    EXPECT_NEAR(head.points[0].z, 0.0f, 1e-3);
    // Index 4 is tick 5, since the vector counts from 0. After five raises the alpha holds at 225,
    // and from tick 15 it loses 10 a tick: 225 - 6 x 10 = 165 at tick 20.
    EXPECT_EQ(alphas[4], 225);   // 5 x 45
    EXPECT_EQ(alphas[13], 225);  // held until tick 15
    EXPECT_EQ(alphas[14], 215);
    EXPECT_EQ(alphas[19], 165);
}

TEST_F(PrimBandMoverKinds, DriftBandsSwayAndFadeAfterTheirLife) {
    // Two bands are switched on. The loop below fills all four, which does not turn the others on,
    // as the last check shows.
    auto* prim = Bands(123, 2);
    for (RingBand& band : prim->bands) {
        band.startAngle = 60;  // life
        band.heights[0] = 90.0f;
        band.heights[1] = 200.0f;
        band.heights[2] = 0.0f;
        band.heights[3] = 0.0f;
        // Two ticks below the wrap: 359 after the first step and 0, not 360, after the second. The
        // arc starts one tick below its own wrap.
        band.heights[8] = 358.0f;
        band.arc = 359;
    }
    Step(*prim, 1);
    const RingBand& band = prim->bands[0];
    EXPECT_EQ(band.alpha, 5);
    EXPECT_EQ(band.heights[0], 91.0f);
    // The sway is computed from the phase already advanced, 91 rather than 90.
    EXPECT_NEAR(band.points[0].x, GetSin(91) * 0.1f, 1e-6);
    EXPECT_EQ(band.heights[8], 359.0f);
    EXPECT_EQ(band.arc, 0);
    Step(*prim, 1);
    EXPECT_EQ(band.heights[8], 0.0f);
    Step(*prim, 58);
    // Tick 60 in total. The raises of 5 stop at 49 x 5 = 245, below 255, and the alpha holds there
    // until the life is over.
    EXPECT_EQ(band.alpha, 245);  // 49 raises; the fall starts after tick 60
    Step(*prim, 100);
    EXPECT_EQ(band.alpha, 0);
    EXPECT_EQ(prim->bands[2].ticks, 0);  // off: untouched
}

TEST_F(PrimBandMoverKinds, DomesRiseToTheirCapsAndStay) {
    // 108 breathes around points[1].y, 113 rises to its amplitude; both cap at amplitude x sin(9j).
    for (int kind : {108, 113}) {
        auto* prim = Bands(kind);
        RingBand& band = prim->bands[0];
        band.amplitude = 30.0f;
        band.points[1].y = 30.0f;
        band.size = 40.0f;
        Step(*prim, 90);
        // Read back after the steps, since a kind may change its amplitude while it moves.
        const float amplitude = band.amplitude;
        for (int j = 0; j <= 20; ++j) {
            // The 21 points are 9 degrees apart, so they span 0 to 180 with the peak at point 10.
            // With amplitude 30, point 5 caps at 30 x sin 45, about 21.2. The max keeps a slightly
            // negative table sine at the end from being expected as a height.
            EXPECT_NEAR(band.heights[j], std::max(amplitude * GetSin(9 * j), 0.0f), 1e-3) << kind << " " << j;
        }
    }
    auto* rising = Bands(113);
    rising->bands[0].size = 10.0f;
    rising->bands[0].startAngle = 358;
    Step(*rising, 40);
    // Forty ticks at 4 each. The size shrinks by 0.2 a tick, 10 - 8 = 2, and the angle turns 4
    // degrees a tick: 358 + 160 = 518, which wraps to 158.
    EXPECT_EQ(rising->bands[0].alpha, 160);
    EXPECT_NEAR(rising->bands[0].size, 2.0f, 1e-3);
    EXPECT_EQ(rising->bands[0].startAngle, (358 + 160) % 360);
}

TEST_F(PrimBandMoverKinds, GrowingDomesOuterBandGrowsTwoAndAHalfPercentATick) {
    auto* prim = Bands(118, 4);
    // An amplitude of 1 makes the result the growth factor itself.
    for (RingBand& band : prim->bands) band.amplitude = 1.0f;
    Step(*prim, 100);
    // 1.025 to the power 100 is about 11.81. The inner band grows by half a percent a tick, and
    // 1.005 to the power 100 is about 1.647.
    EXPECT_NEAR(prim->bands[3].amplitude, 11.81f, 0.05f);
    EXPECT_NEAR(prim->bands[0].amplitude, 1.647f, 0.01f);
    for (int j = 0; j <= 20; ++j) EXPECT_EQ(prim->bands[3].reached[j], 1) << j;
    EXPECT_EQ(prim->bands[0].alpha, 0);
    for (const RingBand& band : prim->bands) {
        EXPECT_GE(band.startAngle, 0);
        EXPECT_LT(band.startAngle, 360);
    }
}

TEST_F(PrimBandMoverKinds, WobbleRingsPulseAndStartAgain) {
    auto* prim = Bands(169, 3);
    for (RingBand& band : prim->bands) {
        band.points[1].x = 2.0f;  // base size
        band.size = 2.0f;
        band.tilt = 74;
        band.amplitude = 10.0f;
    }
    // 25 ticks grow the ring by one unit while the alpha climbs to 200.
    Step(*prim, 24);
    // The alpha climbs by 10 a tick, so it has met its limit of 200 at tick 20 and is held there.
    EXPECT_EQ(prim->bands[0].alpha, 200);
    Step(*prim, 1);
    int restarts = 0;
    for (int tick = 0; tick < 200; ++tick) {
        const float before = prim->bands[0].size;
        Step(*prim, 1);
        // The ring otherwise grows, so a size smaller than the one before marks a restart; the
        // comparison adds 1 or 0.
        restarts += prim->bands[0].size < before;
        ASSERT_GE(prim->bands[0].alpha, 0);
        ASSERT_LE(prim->bands[0].alpha, 200);
    }
    EXPECT_GE(restarts, 1);
    // Bands 2 and 3 wobble twice as fast: tick t puts band 2 at phase 2t + 180.
    const RingBand& third = prim->bands[2];
    // Widened to 64 bits before doubling, so a large tick count cannot overflow. With ticks at 225
    // the phase is (450 + 180) % 360 = 270.
    const int phase = static_cast<int>((2 * int64_t{third.ticks} + 180) % 360);
    // Point 10 is the middle, where the wobble has its full 30 percent. At phase 270 the height is
    // 10 - 3 = 7. Point 0 has no wobble and stays at the amplitude.
    EXPECT_NEAR(third.heights[10], 10.0f + 10.0f * 0.3f * GetSin(phase), 1e-3);
    EXPECT_NEAR(third.heights[0], 10.0f, 1e-4);
}

// A band launched with negative ticks counts up to 1 before it pulses or
// breathes; the others go on meanwhile.
TEST_F(PrimBandMoverKinds, WobbleRingsWaitUntilTheirTicksArePositive) {
    auto* prim = Bands(169, 2);
    for (RingBand& band : prim->bands) {
        band.points[1].x = 2.0f;
        band.size = 2.0f;
        band.tilt = 74;
        band.amplitude = 10.0f;
        band.alpha = 30;
    }
    RingBand& late = prim->bands[1];
    late.ticks = -3;
    // A value the wobble could not produce, so finding it unchanged proves that the heights were
    // not written during the wait.
    late.heights[10] = 99.0f;
    Step(*prim, 3);
    EXPECT_EQ(late.ticks, 0);
    EXPECT_EQ(late.size, 2.0f);
    EXPECT_EQ(late.tilt, 74);
    EXPECT_EQ(late.alpha, 30);
    EXPECT_EQ(late.heights[10], 99.0f);
    // The band that is not waiting has lost one degree of tilt in each of the three ticks.
    EXPECT_EQ(prim->bands[0].tilt, 71);
    Step(*prim, 1);
    EXPECT_EQ(late.ticks, 1);
    EXPECT_EQ(late.tilt, 73);
    EXPECT_EQ(late.alpha, 40);
    // Band 1 breathes a quarter turn ahead: sin(1 + 90).
    EXPECT_NEAR(late.heights[10], 10.0f + GetSin(90) * 10.0f * 0.3f * GetSin(91), 1e-4);
}

// Follows the speed through a counter cycle of six ticks: zero, then the launcher's switch values
// from counter 2, then a slow drift from counter 5.
TEST_F(PrimBandMoverKinds, AxisMoverFollowsItsSixTickSpeedCycle) {
    auto* prim = Launch(117);
    prim->lifeTime = 1000;
    prim->switchSpeed = 5.0f;
    prim->switchSpeedAccel = 0.5f;
    prim->matrix = kIdentityMatrix;  // forward is +z, no drift
    // The base is added to the owner's position, which gives x = 20 + 1 below.
    prim->base = {1.0f, 0.0f, 0.0f};
    prim->alpha = 100.0f;
    prim->alphaSpeed = 0.0f;
    std::vector<float> speeds;
    for (int tick = 0; tick < 7; ++tick) {
        Step(*prim, 1);
        speeds.push_back(prim->speed);
    }
    // Counter 0, 1: 0 + 0; 2: 5 + 0.5; 3, 4: +0.5; 5: 1.18 + 0.01; 6: +0.01.
    const float expected[7] = {0.0f, 0.0f, 5.5f, 6.0f, 6.5f, 1.19f, 1.2f};
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(speeds[i], expected[i], 1e-4) << i;
    // The offset sums the speeds after their change in each tick, 20.39 in all. Adding the speed
    // before accelerating it would give a smaller sum.
    EXPECT_NEAR(prim->offset.z, 0.0f + 5.5f + 6.0f + 6.5f + 1.19f + 1.2f, 1e-3);
    EXPECT_NEAR(prim->pos[0], 21.0f, 1e-4);
    EXPECT_NEAR(prim->pos[2], 30.0f + prim->offset.z, 1e-3);
    // At 550 the switch values come once more, then the speed only accelerates.
    prim->counter = 550;
    // Cleared so that the 5.5 below must come from the switch values, 5 + 0.5, and not from the
    // speed left over.
    prim->speed = 0.0f;
    Step(*prim, 1);
    EXPECT_NEAR(prim->speed, 5.5f, 1e-4);
    // Six more ticks cover a whole former cycle without a reset: 5.5 + 6 x 0.5 = 8.5.
    Step(*prim, 6);
    EXPECT_NEAR(prim->speed, 8.5f, 1e-4);
}

TEST_F(PrimBandMoverKinds, RisingPuffWandersUpAndTrailsItsSegments) {
    auto* prim = Bands(124);
    prim->segmentCount = 3;
    // With the fade already started the alpha falls by 3 from the first tick, 100 to 97.
    prim->autoFadeStarted = 1;
    prim->alpha = 100.0f;
    prim->alphaMax = 255.0f;
    RingBand& band = prim->bands[0];
    band.amplitude = 1.5f;
    band.heights[0] = 100.0f;
    band.heights[1] = 300.0f;
    band.heights[2] = 50.0f;
    band.heights[3] = 10.0f;
    band.points[2] = {5.0f, 0.0f, 6.0f};
    Step(*prim, 1);
    // The two sway angles run in opposite directions, one up by 3 and the other down by 2. The
    // checks below use the advanced angles 103 and 48 for x and z.
    EXPECT_EQ(band.heights[0], 103.0f);
    EXPECT_EQ(band.heights[2], 48.0f);
    EXPECT_NEAR(band.points[2].x, 5.0f + GetSin(103) * 0.15f, 1e-5);
    EXPECT_NEAR(band.points[2].z, 6.0f + GetSin(48) * 0.15f, 1e-5);
    EXPECT_EQ(band.points[2].y, -1.5f);
    // The puff's own point replaces the owner's.
    EXPECT_EQ(prim->Pos(), band.points[2]);
    EXPECT_EQ(prim->alpha, 97.0f);
    EXPECT_EQ(prim->segments[0].pos, band.points[2]);
    Step(*prim, 40);
    // Forty more ticks would take off 120, so the alpha is held at 0 instead of going negative.
    EXPECT_EQ(prim->alpha, 0.0f);
    // 41 ticks at the amplitude of 1.5 each, upwards in negative y.
    EXPECT_NEAR(band.points[2].y, -61.5f, 1e-3);
    // With the facing flag the spin turns against the camera.
    host.UseCamera(30.0f, -45.0f);
    prim->motionFlags = 0x20;
    prim->angle = 100.0f;
    Step(*prim, 1);
    // The angle 100 less the camera's 30.
    EXPECT_EQ(prim->spin, 70.0f);
}

TEST_F(PrimBandMoverKinds, OddLauncherFieldsStayBounded) {
    // Extreme launcher values step without overflow (the sanitizers watch) and draw within the faces.
    for (int kind : {95, 97, 107, 108, 113, 116, 118, 123, 127, 128, 169}) {
        auto* prim = Bands(kind, 4);
        for (RingBand& band : prim->bands) {
            band.alpha = 32767;
            band.arc = -32768;
            band.startAngle = 32767;
            band.tilt = -32768;
            // The largest 32-bit count: adding 1 to it as a signed int would overflow, so a step
            // has to handle it before counting.
            band.ticks = 2147483647;
            band.amplitude = std::nanf("");
            // Close to the largest float, so doubling it gives infinity. Together with the NaN
            // amplitude this reaches places where a float is turned into an integer or compared
            // with a limit.
            band.size = 3e38f;
            for (float& h : band.heights) h = -3e38f;
            band.reached[4] = 200;
        }
        // Zero textures would make a plain remainder by the count a division by zero when the
        // frame advances.
        prim->textureCount = 0;
        Step(*prim, 3);
        EXPECT_LE(Draw(*prim), CEffectPrim::kFaceLimit + 1) << kind;
    }
}

// ---- A whole frame -------------------------------------------------------------

class PrimBandMoverFrame : public tal::test::PrimFrameTest {
protected:
    PrimBandMoverFrame() : PrimFrameTest(tal::test::kTilesFrame) {}
};

TEST_F(PrimBandMoverFrame, PulseRingsRisingDomeAndStraightTrail) {
    // Four pulsing rings about the left point, a rising dome on the right.
    CEffectPrim& rings = Add(107, {-70.0f, 0.0f, 0.0f});
    rings.scale = 4.0f;
    for (int b = 0; b < 4; ++b) {
        RingBand& band = rings.bands[b];
        band.enabled = 1;
        band.arc = 360;
        // Sizes 3, 4.5, 6 and 7.5 catch each ring at another stage of its pulse. Thirty ticks add
        // 3, so the largest reaches 10.5 and none wraps at 13.
        band.size = 3.0f + 1.5f * static_cast<float>(b);
    }
    CEffectPrim& dome = Add(113, {60.0f, 0.0f, 10.0f});
    dome.scale = 8.0f;
    RingBand& wall = dome.bands[0];
    wall.enabled = 1;
    wall.arc = 270;
    wall.size = 50.0f;
    wall.amplitude = 30.0f;
    wall.tilt = 90;
    // A head with three fading copies flies to the back.
    CEffectPrim& trail = Add(116, {0.0f, 0.0f, 0.0f});
    RingBand& head = trail.bands[0];
    head.enabled = 1;
    head.size = 12.0f;
    head.reached[2] = 7;
    head.startAngle = 90;
    head.heights[1] = 6.0f;
    head.points[0] = {-10.0f, -30.0f, -60.0f};
    // Copies the finished head, so it has to come after the last head field is set.
    for (int b = 1; b < 4; ++b) trail.bands[b] = head;
    // Each effect gets its own number of ticks. The trail shifts every third tick, so 12 ticks
    // give four shifts for its three copies, while the head flies 12 x 6 = 72 units along +z.
    const std::pair<CEffectPrim*, int> steps[] = {{&rings, 30}, {&dome, 40}, {&trail, 12}};
    for (const auto& [prim, ticks] : steps)
        for (int tick = 0; tick < ticks; ++tick) ASSERT_TRUE(PrimKindTable::Find(prim->kind)->process(*prim));
    // The owner stands at the origin; the free-standing parts keep their own places.
    rings.SetPos({-70.0f, 0.0f, 0.0f});
    dome.SetPos({60.0f, 0.0f, 10.0f});
    ExpectGolden("prim_bandmover");
}

}  // namespace
