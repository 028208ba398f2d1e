/*
 * Checks the per-tick stepping of band-based effect primitives, picked by kind number, against
 * hand-worked numbers. A typical test makes a primitive, writes its starting state straight into
 * the bands, steps it a known number of ticks and compares angles, alphas, sizes, heights or
 * points. The band fields have no fixed meaning: the same slot can be an amplitude for one kind
 * and a flag or mode for another, so the setup lines double as a record of how each kind reads
 * them. Later tests go through the world and the renders, counting queued faces, and the last one
 * compares a whole frame with a stored golden.
 */
#include "PrimFrameFixture.h"
#include "PrimTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using tal::test::PrimTest;
using tal::test::QueuedFace;

constexpr int64_t kCameraShake = 122;

// Puts the owner at (0, 50, 400) before each test. Several expectations below are literal copies
// of that place or sums with it, such as the falling head at y 34 = 50 - 16, so changing it here
// breaks them.
class BandStepTest : public PrimTest {
protected:
    void SetUp() override {
        // The base setup has to run first, because the owner moved below belongs to the base
        // fixture.
        PrimTest::SetUp();
        owner->pos[0] = 0.0f;
        owner->pos[1] = 50.0f;
        owner->pos[2] = 400.0f;
    }
};

// ---- Kind 57 ---------------------------------------------------------------------

TEST_F(BandStepTest, TeleportRingsTurnAndWaveByBand) {
    // Ten ticks turn band i by 5 - i degrees a tick: band 0 goes from 358 by 50 to 408, which
    // wraps to 48, and band 3 goes to 20. The amplitude opens as the sine of twice the ticks,
    // hence GetSin(20).
    CEffectPrim* prim = Bands(57, 4);
    for (int i = 0; i < 4; ++i) {
        prim->bands[i].reached[1] = 40;
        prim->bands[i].alpha = 200;
    }
    // Stored in an unsigned byte this is 216; the expected amplitude of -40 holds only if the step
    // reads the byte back as signed.
    prim->bands[1].reached[1] = static_cast<uint8_t>(-40);  // a signed amplitude
    prim->bands[0].startAngle = 358;
    Step(*prim, 10);
    struct Case {
        int band;
        int16_t angle;
        float amplitude;
        int q;
    };
    // Bands 0 and 1 wave with (ticks + 90 i), bands 2 and 3 with 3 (ticks + 30 i).
    for (const Case& c : {Case{0, 48, 40.0f, 10}, Case{1, 40, -40.0f, 100}, Case{2, 30, 40.0f, 210},
                          Case{3, 20, 40.0f, 300}}) {
        const RingBand& band = prim->bands[c.band];
        EXPECT_EQ(band.startAngle, c.angle) << c.band;
        const float r = c.amplitude * GetSin(20);
        EXPECT_FLOAT_EQ(band.amplitude, r) << c.band;
        // At points 0 and 20 the factor sin(9k) is zero, so these two ends show the plain
        // amplitude, while 5 and 10 show the wave on top of it.
        for (int k : {0, 5, 10, 20})
            EXPECT_NEAR(band.heights[k], r + r * GetSin(9 * k) * 0.3f * GetSin(c.q), 1e-4f) << c.band << " " << k;
        EXPECT_EQ(band.alpha, 200) << c.band;
    }
    // Not moved by its owner.
    owner->pos[0] = 77.0f;
    // The owner has moved to x 77, yet the primitive must keep x 0. Kind 60 is tested further down
    // for the opposite.
    Step(*prim);
    EXPECT_EQ(prim->pos[0], 0.0f);
}

TEST_F(BandStepTest, TeleportRingsCloseAtTick90AndThenFade) {
    CEffectPrim* prim = Bands(57);
    RingBand& band = prim->bands[0];
    band.reached[1] = 30;
    band.alpha = 250;
    Step(*prim, 67);
    EXPECT_EQ(band.alpha, 250);
    // Fading by 1 from tick 68 while it closes.
    Step(*prim, 22);
    // Ticks 68 to 89 are 22 fading ticks, so 250 - 22 = 228.
    EXPECT_EQ(band.alpha, 228);
    EXPECT_EQ(band.reached[0], 0);
    Step(*prim);
    // Tick 90 sets the closed mark, when the sine of twice the ticks is at 180 degrees and the
    // amplitude is back near zero.
    EXPECT_EQ(band.reached[0], 1);
    EXPECT_NEAR(band.amplitude, 0.0f, 1e-4f);
    const float closed = band.amplitude;
    Step(*prim);
    // Ticks 90 and 91 together take 10 from 228, so the fade runs faster around the closing than
    // the 1 a tick before it.
    EXPECT_EQ(band.alpha, 218);
    Step(*prim, 30);
    // The alpha stops at 0 instead of going negative, the amplitude stays frozen at its closing
    // value, and the band remains enabled although nothing of it shows.
    EXPECT_EQ(band.alpha, 0);
    EXPECT_EQ(band.amplitude, closed);
    EXPECT_EQ(band.enabled, 1);
}

// ---- Kind 58 ---------------------------------------------------------------------

TEST_F(BandStepTest, SpinSquareFacesTheCameraSpinsAndFades) {
    host.UseCamera(30.0f, -45.0f);
    CEffectPrim* prim = Bands(58, 2);
    RingBand& band = prim->bands[0];
    band.heights[8] = 357.0f;
    Step(*prim);
    // The tags are derived from the camera angles: 360 - 30 = 330 for the first and 90 + 45 = 135
    // for the second.
    EXPECT_EQ(prim->bands[0].tag, 330);
    EXPECT_EQ(prim->bands[1].tag, 135);
    // The spin adds 3 degrees a tick and wraps at 360, so 357 becomes 0 and not 360.
    EXPECT_FLOAT_EQ(band.heights[8], 0.0f);
    EXPECT_EQ(prim->Pos(), Vector3(0.0f, 50.0f, 400.0f));
    Step(*prim, 19);
    EXPECT_EQ(band.alpha, 80);
    Step(*prim, 80);
    // The alpha reaches 80 by tick 20 and is still there at tick 100; the next 30 ticks take 30
    // off.
    EXPECT_EQ(band.alpha, 80);
    Step(*prim, 30);
    EXPECT_EQ(band.alpha, 50);
    // Only band 0 is stepped.
    EXPECT_EQ(prim->bands[1].ticks, 0);
}

// ---- Kind 59 ---------------------------------------------------------------------

TEST_F(BandStepTest, RisingSparksFlashOnTheirTwoTicksAndStopWhenDark) {
    CEffectPrim* prim = Bands(59, 4);
    for (RingBand& band : prim->bands) {
        band.reached[1] = 1;
        band.heights[1] = 2.0f;
        band.heights[2] = 0.5f;
    }
    prim->bands[1].reached[1] = 0;  // never flashes
    std::vector<int> flashes[4];
    for (int tick = 1; tick <= 60; ++tick) {
        // Steps one tick at a time because the flash mark is up for just two ticks; a longer step
        // would jump over it.
        Step(*prim);
        for (int b = 0; b < 4; ++b)
            if (prim->bands[b].reached[0] == 1) flashes[b].push_back(tick);
    }
    EXPECT_EQ(flashes[0], (std::vector<int>{35, 36}));
    EXPECT_TRUE(flashes[1].empty());
    EXPECT_EQ(flashes[2], (std::vector<int>{21, 22}));
    EXPECT_EQ(flashes[3], (std::vector<int>{14, 15}));
    // Up by 15 on ticks 2..10 (135), down by 3 from tick 11: dark at 55, off at 56.
    for (const RingBand& band : prim->bands) {
        EXPECT_EQ(band.enabled, 0);
        EXPECT_EQ(band.alpha, 0);
        // The loop runs to tick 60 but the count stays at 56, which shows that a band that has
        // switched off is no longer stepped.
        EXPECT_EQ(band.ticks, 56);
        EXPECT_GE(band.startAngle, 0);
        EXPECT_LT(band.startAngle, 360);
        // Negative y is up. 56 ticks at 0.5 give -28, and 56 ticks at 2 give a distance of 112
        // along the start angle, which is checked only by range and then used to work out x and z.
        EXPECT_NEAR(band.points[0].y, -56 * 0.5f, 1e-3f);
        EXPECT_NEAR(band.points[0].x, 56 * 2.0f * GetCos(band.startAngle), 1e-3f);
        EXPECT_NEAR(band.points[0].z, 56 * 2.0f * GetSin(band.startAngle), 1e-3f);
    }
    // The arc turns back by 5 a tick: 5 x 56 = 280, so it ends at 360 - 280 = 80.
    EXPECT_EQ(prim->bands[0].arc, 360 - 5 * 56 % 360);
}

// ---- Kinds 60 and 110 --------------------------------------------------------------

TEST_F(BandStepTest, PulseRingsServeKind110Too) {
    EXPECT_EQ(PrimKindTable::Find(110)->process, PrimKindTable::Find(60)->process);
    // Without this check the comparison above would also pass if both kinds had no process
    // function.
    EXPECT_NE(PrimKindTable::Find(60)->process, nullptr);
}

// The type sits in reached[0] and selects both turn and brightening. Type 1 turns band b by 8 + b
// a tick and brightens by 5, so at tick 15 band 3 is at (350 + 165) % 360 = 155 with alpha 75.
// Type 2 turns by 6 - b and brightens by 3.
TEST_F(BandStepTest, PulseRingsTurnAndBrightenByType) {
    struct Case {
        uint8_t type;
        int band;
        int turn;
        int16_t alphaAt15;
    };
    for (const Case& c : {Case{1, 0, 8, 75}, Case{1, 3, 11, 75}, Case{2, 1, 5, 45}, Case{2, 2, 4, 45},
                          Case{3, 3, 9, 30}, Case{0, 2, 0, 75}, Case{7, 0, 0, 75}, Case{50, 2, 0, 180}}) {
        CEffectPrim* prim = Bands(60, 4);
        RingBand& band = prim->bands[c.band];
        // The tag is the tick at which the fade begins, as the next test shows with 10; -1 keeps
        // the rings from fading here.
        for (RingBand& b : prim->bands) b.tag = -1;
        band.reached[0] = c.type;
        band.startAngle = 350;
        if (c.type == 50) band.alpha = 170;  // held at 180
        Step(*prim, 15);
        EXPECT_EQ(band.startAngle, (350 + 15 * c.turn) % 360) << int(c.type) << " " << c.band;
        EXPECT_EQ(band.alpha, c.alphaAt15) << int(c.type) << " " << c.band;
        // Five more ticks must leave the alpha alone: the brightening is over by tick 15.
        Step(*prim, 5);
        EXPECT_EQ(band.alpha, c.alphaAt15) << int(c.type) << " " << c.band;
    }
}

TEST_F(BandStepTest, PulseRingsFadeFromTheirFadeTickAndFollowTheOwner) {
    CEffectPrim* prim = Bands(60);
    RingBand& band = prim->bands[0];
    band.tag = 10;
    Step(*prim, 9);
    EXPECT_EQ(band.alpha, 45);
    Step(*prim, 20);
    // Brightening by 5 gives 45 at tick 9; from tick 10 the ring loses 2 a tick, so 20 ticks leave
    // 45 - 40 = 5. The next five would reach -5 and are held at 0.
    EXPECT_EQ(band.alpha, 5);
    Step(*prim, 5);
    EXPECT_EQ(band.alpha, 0);
    owner->pos[0] = 12.0f;
    Step(*prim);
    EXPECT_EQ(prim->pos[0], 12.0f);
}

// Each point's byte in reached chooses how its height moves. Marks 1 and 3 rise with sin(ticks)
// and stay at the full amplitude after tick 90; mark 2 falls with sin(90 + ticks) to 0. At tick 30
// with amplitude 20 that is 10 for mark 1 and about 17.3 for mark 2.
TEST_F(BandStepTest, PulseRingProfileByEachPointsMark) {
    CEffectPrim* prim = Bands(60, 4);
    RingBand& band = prim->bands[2];
    band.amplitude = 20.0f;
    band.tag = -1;
    band.reached[0] = 5;  // point 0 keeps its height
    band.heights[0] = 7.0f;
    band.reached[1] = 1;
    band.reached[2] = 2;
    band.reached[3] = 3;
    band.reached[4] = 33;
    band.reached[5] = 0;
    struct Case {
        int ticks;
        float h1, h2;
    };
    for (const Case& c : {Case{30, 20.0f * GetSin(30), 20.0f * GetSin(120)}, Case{100, 20.0f, 0.0f}}) {
        // The cases continue on the same ring, so the second one steps only the difference, 100 -
        // 30 = 70 ticks.
        Step(*prim, c.ticks - band.ticks);
        EXPECT_FLOAT_EQ(band.heights[0], 7.0f);
        EXPECT_FLOAT_EQ(band.heights[1], c.h1) << c.ticks;
        EXPECT_FLOAT_EQ(band.heights[2], c.h2) << c.ticks;
        EXPECT_FLOAT_EQ(band.heights[3], c.h1) << c.ticks;
        // Marks 0 and 33 wave with 2 (ticks + 17 k) on bands 2 and 3, grown in by sin(ticks).
        for (int k : {4, 5}) {
            // The wave swings between half and the full amplitude, since 0.25 times a sine is
            // added to 0.75.
            float h = 20.0f * 0.25f * GetSin((2 * (c.ticks + 17 * k)) % 360) + 20.0f * 0.75f;
            if (c.ticks <= 90) h *= GetSin(c.ticks);
            EXPECT_NEAR(band.heights[k], h, 1e-4f) << c.ticks << " " << k;
        }
    }
}

TEST_F(BandStepTest, PulseRingsMark33TurnsBand2TowardTheCamera) {
    host.UseCamera(40.0f, -45.0f);
    CEffectPrim* prim = Bands(60);
    prim->bands[0].reached[0] = 33;
    Step(*prim);
    EXPECT_EQ(prim->bands[2].tag, 320);
    prim->bands[0].reached[0] = 0;
    host.UseCamera(10.0f, -45.0f);
    Step(*prim);
    // With the mark gone the tag keeps 360 - 40 = 320 from the earlier camera; a ring still
    // following the camera would read 350.
    EXPECT_EQ(prim->bands[2].tag, 320);
}

// ---- Kind 63 ---------------------------------------------------------------------

// The totals at which band 0 started again and the total at which it switched off.
struct RepeatRun {
    std::vector<int> restarts;
    int offAt = 0;
};

// Steps a kind 63 primitive until band 0 switches off or the ticks run out, in which case offAt
// stays 0. Band 3 carries settings and not a ring: its tag holds the mode and its ticks count the
// total, which goes on while band 0's own ticks go back to 0 at each start. Band 0 must be enabled
// on entry, or the loop does not run.
RepeatRun RunRepeatRing(CEffectPrim& prim, int16_t mode, int ticks) {
    prim.bands[3].tag = mode;
    RepeatRun run;
    for (int tick = 1; tick <= ticks && prim.bands[0].enabled; ++tick) {
        EXPECT_TRUE(prim.OnProcess());
        if (prim.bands[0].ticks == 0) run.restarts.push_back(prim.bands[3].ticks);
        if (!prim.bands[0].enabled) run.offAt = prim.bands[3].ticks;
    }
    return run;
}

// Mode 1 traced: nine flares of 24 give 216, and fading by 15 from tick 15 takes that below 0 on
// tick 29. A ring that started again also flares on tick 0 and has 240, which is exactly 0 at tick
// 30 and below 0 only at 31. Starts therefore fall at 29, 60 and 91, and the ring switches off at
// 122.
TEST_F(BandStepTest, RepeatRingsStopStartingAgainAfter120TicksForModes145) {
    struct Case {
        int16_t mode;
        int first;  // the total at the first start again
        int cycle;  // ticks from one start to the next after that
        int offAt;
    };
    // Expanding by 0.5 a tick, a ring fades from size 7.5 (its tick 15) by
    // 15, 5 or 8 a tick once it has flared up by 24, 4 or 24 a tick while
    // its ticks are below 10, to at most 240, 40 or 120; a ring that starts
    // again flares on its restart tick as well. Modes 1, 4 and 5 stop
    // starting again after 120 ticks, the others after 1400.
    for (const Case& c : {Case{1, 29, 31, 122}, Case{4, 22, 23, 137}, Case{5, 30, 30, 150}, Case{2, 29, 31, 1424}}) {
        CEffectPrim* prim = Bands(63);
        const RepeatRun run = RunRepeatRing(*prim, c.mode, 2000);
        ASSERT_FALSE(run.restarts.empty()) << c.mode;
        EXPECT_EQ(run.restarts[0], c.first) << c.mode;
        for (size_t i = 1; i < run.restarts.size(); ++i)
            EXPECT_EQ(run.restarts[i] - run.restarts[i - 1], c.cycle) << c.mode << " " << i;
        EXPECT_EQ(run.offAt, c.offAt) << c.mode;
        // The switch-off comes exactly where the next start would have been, so the last ring
        // always runs its full cycle.
        EXPECT_EQ(run.offAt, run.restarts.back() + c.cycle) << c.mode;
    }
}

// Mode 3 shrinks by 0.25 a tick, 14 to 11.5 in ten ticks. The alpha grows by 12 a tick to 19 x 12
// = 228, then waits for the size to drop below 7 before losing 7 a tick.
TEST_F(BandStepTest, RepeatRingShrinksFrom14AndFadesOnlyBelow7) {
    CEffectPrim* prim = Bands(63);
    RingBand& band = prim->bands[0];
    prim->bands[3].tag = 3;
    band.size = 14.0f;
    band.amplitude = 10.0f;
    Step(*prim, 10);
    EXPECT_FLOAT_EQ(band.size, 11.5f);
    EXPECT_EQ(band.alpha, 120);
    EXPECT_NEAR(band.heights[3], 10.0f * GetSin(90), 1e-5f);
    Step(*prim, 9);
    EXPECT_EQ(band.alpha, 228);
    Step(*prim, 9);  // size 7 at tick 28: not yet fading
    EXPECT_EQ(band.alpha, 228);
    EXPECT_FLOAT_EQ(band.heights[20], 10.0f);
    Step(*prim);
    EXPECT_FLOAT_EQ(band.size, 6.75f);
    EXPECT_EQ(band.alpha, 221);
    // Below 0 at tick 61; it starts again at size 14 and flares on that tick.
    Step(*prim, 31);
    // 31 ticks at 7 take 217 from 221 and leave 4; the next one would go below 0, which starts the
    // ring again.
    EXPECT_EQ(band.alpha, 4);
    Step(*prim);
    EXPECT_EQ(band.ticks, 0);
    EXPECT_FLOAT_EQ(band.size, 14.0f);
    EXPECT_EQ(band.alpha, 12);
    EXPECT_EQ(band.enabled, 1);
}

// ---- Kind 65 ---------------------------------------------------------------------

TEST_F(BandStepTest, ShrinkRingsStandUpAndStartAgainEvery200Ticks) {
    CEffectPrim* prim = Bands(65);
    prim->lifeTime = 1000;
    RingBand& band = prim->bands[0];
    band.size = 10.0f;
    band.reached[3] = 1;
    band.heights[3] = -4.0f;
    std::vector<int> restarts;
    for (int tick = 1; tick <= 700; ++tick) {
        const float before = band.size;
        Step(*prim);
        // The size only shrinks between starts, so a larger size than before marks a new start.
        if (band.size > before) {
            restarts.push_back(tick);
            // Dark again, then brightening by 1 on that tick.
            EXPECT_EQ(band.alpha, 1);
            EXPECT_FLOAT_EQ(band.size, 10.0f);
        }
        if (tick == 100) {
            EXPECT_NEAR(band.size, 5.0f, 1e-3f);
            // The ring stands up as it shrinks: tilt 0 at size 10, about 45 at size 5, and 90 at
            // size 0.
            EXPECT_EQ(band.tilt, PrimToInt(90.0f - 9.0f * band.size));
            EXPECT_FLOAT_EQ(band.amplitude, band.size);
            EXPECT_FLOAT_EQ(band.heights[0], band.size);
            // Point 3 is marked in reached[3], so it keeps its own height while unmarked point 0
            // follows the size.
            EXPECT_FLOAT_EQ(band.heights[3], -4.0f);
            EXPECT_EQ(band.alpha, 70);
        }
    }
    ASSERT_EQ(restarts.size(), 3u);
    // The size falls by about 0.05 a tick in floating point, so the moment it runs out may shift
    // by a tick.
    for (size_t i = 1; i < restarts.size(); ++i) EXPECT_NEAR(restarts[i] - restarts[i - 1], 200, 1);
    EXPECT_NEAR(restarts[0], 200, 1);
    // Fading by 3 from 40 ticks before the end.
    Step(*prim, 259);
    // This is tick 959, the last one before the fade; ticks 960 to 970 then make up the 11 fading
    // ticks below.
    EXPECT_EQ(band.alpha, 70);
    Step(*prim, 11);
    EXPECT_EQ(band.alpha, 70 - 3 * 11);
}

// ---- Kind 67 ---------------------------------------------------------------------

TEST_F(BandStepTest, FadeSquareLosesOneOnOddTicksEvenSwitchedOff) {
    for (uint8_t enabled : {1, 0}) {
        CEffectPrim* prim = Bands(67);
        prim->bands[0].enabled = enabled;
        prim->bands[0].alpha = 120;
        Step(*prim, 100);
        // Ticks 1 to 100 hold 50 odd ones, so 120 - 50 = 70, and tick 101 is odd again.
        EXPECT_EQ(prim->bands[0].alpha, 70) << int(enabled);
        Step(*prim);
        EXPECT_EQ(prim->bands[0].alpha, 69) << int(enabled);
        EXPECT_EQ(prim->Pos(), Vector3(0.0f, 50.0f, 400.0f));
    }
}

// ---- Kind 80 ---------------------------------------------------------------------

TEST_F(BandStepTest, RisingBubblesStartAgainAcrossOrAlongTheirBand) {
    struct Case {
        uint8_t swap;
        uint8_t narrow;
        int wideLimit;  // the spread of x (or z when swapped)
    };
    for (const Case& c : {Case{0, 0, 22}, Case{1, 0, 22}, Case{0, 1, 12}}) {
        CEffectPrim* prim = Bands(80);
        RingBand& band = prim->bands[0];
        band.amplitude = 1.0f;
        band.reached[11] = c.swap;
        band.reached[12] = c.narrow;
        for (int m = 0; m < 8; ++m) band.heights[2 * m + 1] = 200.0f;
        int starts = 0;
        float widest = 0.0f;
        for (int tick = 0; tick < 400; ++tick) {
            // Has to be a copy, because the step moves the point in place and the old position is
            // compared afterwards.
            const Vector3 before = band.points[2];
            Step(*prim);
            const Vector3& p = band.points[2];
            // Bubbles rise toward negative y, so a y that has grown means this one started again.
            // New places are checked by range only.
            if (p.y > before.y) {
                ++starts;
                const float wide = c.swap ? p.z : p.x;
                const float narrow = c.swap ? p.x : p.z;
                EXPECT_LE(std::fabs(wide), static_cast<float>(c.wideLimit));
                EXPECT_LE(std::fabs(narrow), 5.0f);
                EXPECT_GE(p.y, -1.0f);
                EXPECT_LE(p.y, 28.0f);
                widest = std::max(widest, std::fabs(wide));
            } else {
                EXPECT_NEAR(p.y, before.y - 1.0f, 1e-4f);
                // The sideways sway applies only above the ground, where y is negative; below it
                // this test makes no claim about x.
                if (before.y < 0.0f) {
                    EXPECT_NEAR(p.x, before.x + GetSin(PrimToInt(band.heights[0])) * 0.01f, 1e-4f);
                }
            }
        }
        EXPECT_GT(starts, 5) << int(c.swap);
        // A spread of more than 5 exceeds the limit of the narrow axis, so it proves that the wide
        // axis really is the one chosen by the swap.
        EXPECT_GT(widest, 5.0f) << int(c.swap);
    }
}

// ---- Kind 87 ---------------------------------------------------------------------

TEST_F(BandStepTest, FallingTrailShakesTheCameraOnceAtTick33InMode0) {
    CEffectPrim* prim = Bands(87, 4);
    RingBand& head = prim->bands[0];
    head.heights[1] = 2.0f;
    head.points[2] = {0.0f, -80.0f, 0.0f};
    std::vector<int> shakes;
    for (int tick = 1; tick <= 80; ++tick) {
        const size_t before = host.messages.size();
        Step(*prim);
        if (host.messages.size() > before) shakes.push_back(tick);
        if (tick == 32) {
            // The head falls by heights[1] a tick: -80 + 32 x 2 = -16. Its drawn point is this
            // offset added to the owner's place, and the arc is 360 - 480 % 360 = 240.
            EXPECT_FLOAT_EQ(head.points[2].y, -16.0f);
            EXPECT_EQ(head.points[0], Vector3(0.0f, 34.0f, 400.0f));
            EXPECT_EQ(head.arc, 360 - 15 * 32 % 360);
        }
    }
    EXPECT_EQ(shakes, std::vector<int>{33});
    ASSERT_EQ(host.messages.size(), 1u);
    const auto& m = host.messages[0];
    EXPECT_EQ(m.msg, kCameraShake);
    // Joining the four arguments with a bitwise or gives 0 only if each of them is 0.
    EXPECT_EQ(m.a | m.b | m.c | m.d, 0);
    // It stops falling at tick 33 and fades by 5 a tick.
    EXPECT_FLOAT_EQ(head.points[2].y, -16.0f);
    EXPECT_EQ(head.alpha, 0);
}

// In mode 4 the landing needs both a low height and an arc of 270. At tick 30 the arc is already
// 360 - 450 % 360 = 270, but y is still -150. At tick 54 it is 270 again with y at -300 + 54 x 5 =
// -30, so the head stops there, shakes once and has its mode set back to 0.
TEST_F(BandStepTest, FallingTrailInMode4ShakesOnceWhenItLands) {
    CEffectPrim* prim = Bands(87);
    RingBand& head = prim->bands[0];
    head.reached[4] = 4;
    head.heights[1] = 5.0f;
    head.points[2] = {0.0f, -300.0f, 0.0f};
    std::vector<int> shakes;
    for (int tick = 1; tick <= 120; ++tick) {
        const size_t before = host.messages.size();
        Step(*prim);
        if (host.messages.size() > before) shakes.push_back(tick);
    }
    // Near the ground from tick 48; spun to 270 degrees at tick 54.
    EXPECT_EQ(shakes, std::vector<int>{54});
    EXPECT_EQ(host.MessagesOf(kCameraShake).size(), 1u);
    EXPECT_EQ(head.reached[4], 0);
    EXPECT_EQ(head.arc, 270);
    EXPECT_FLOAT_EQ(head.points[2].y, -30.0f);
}

// The head gains 20 a tick from 100 and is held at 255. Along the chain band 1 takes 100 off and
// bands 2 and 3 take 25 each, so band 3 at tick 10 shows 240 - 100 - 25 - 25 = 90. Copying the
// already updated predecessor instead would put the copies at the same height.
TEST_F(BandStepTest, FallingTrailAlphaStopsAt255AndTheCopiesFollow) {
    CEffectPrim* prim = Bands(87, 4);
    RingBand* b = prim->bands;
    b[0].alpha = 100;
    b[0].heights[1] = 1.0f;
    b[0].size = 9.0f;
    Step(*prim, 10);
    EXPECT_EQ(b[0].alpha, 255);
    // Each copy holds its predecessor's state of the tick before.
    EXPECT_EQ(b[1].alpha, 255 - 100);
    EXPECT_EQ(b[1].points[0].y, b[0].points[0].y - 1.0f);
    EXPECT_EQ(b[2].points[0].y, b[0].points[0].y - 2.0f);
    EXPECT_EQ(b[3].points[0].y, b[0].points[0].y - 3.0f);
    // Head 240 after tick 7, band 1 140 after tick 8, band 2 115 after tick 9.
    EXPECT_EQ(b[3].alpha, 90);
    EXPECT_FLOAT_EQ(b[3].size, 9.0f);
}

// ---- Kind 88 ---------------------------------------------------------------------

TEST_F(BandStepTest, GrowSquaresFlareByScaleAndGrowEveryTick) {
    struct Case {
        float scale;
        uint8_t enabled;
        int16_t alphaAt10;
        int16_t alphaAt30;
    };
    for (const Case& c : {Case{113.0f, 1, 60, 40}, Case{1.0f, 1, 20, 0}, Case{113.0f, 2, 60, 40},
                          Case{113.0f, 200, 0, 0}}) {
        CEffectPrim* prim = Bands(88);
        prim->scale = c.scale;
        RingBand& band = prim->bands[0];
        band.enabled = c.enabled;
        band.size = 2.0f;
        Step(*prim, 10);
        EXPECT_EQ(band.alpha, c.alphaAt10) << c.scale << " " << int(c.enabled);
        // The enabled byte counts as signed: 2 still steps, but 200 reads as -56 and leaves the
        // band untouched.
        const bool stepped = c.enabled < 128;
        EXPECT_NEAR(band.size, stepped ? 2.0f * std::pow(1.07f, 10.0f) : 2.0f, 1e-4f) << int(c.enabled);
        Step(*prim, 20);
        EXPECT_EQ(band.alpha, c.alphaAt30) << c.scale << " " << int(c.enabled);
    }
}

// The square lies flat. Corners a and c have rhw 1 / 400, while b and d are 17.7044 farther and
// nearer, at depths 417.7044 and 382.2956. The diffuse alpha 0x14 is the 20 that ten ticks give at
// scale 1.
TEST_F(BandStepTest, GrowSquareFacesAgainstRecordedNumbers) {
    CEffectPrim* prim = Bands(88);
    prim->scale = 1.0f;
    prim->bands[0].size = 10.0f;
    Step(*prim, 10);
    ASSERT_EQ(Draw(*prim, kIdentityMatrix), 2);
    struct Expected {
        float x, y, rhw, u, v;
    };
    // The square of half-diagonal 0.9 x 10 x 1.07^10 = 17.7044 around (0, 50, 400).
    const Expected a{400.6868f, 467.8727f, 0.0025f, 0.0f, 1.0f}, b{320.0f, 458.2143f, 0.00239404f, 1.0f, 1.0f},
        c{239.3132f, 467.8727f, 0.0025f, 1.0f, 0.0f}, d{320.0f, 478.4256f, 0.00261578f, 0.0f, 0.0f};
    // The two triangles share the edge between a and c, and the order of the corners is part of
    // what is checked.
    const Expected* corners[2][3] = {{&a, &b, &c}, {&d, &c, &a}};
    for (int f = 0; f < 2; ++f) {
        for (int i = 0; i < 3; ++i) {
            const TLVertex& v = prim->faces[f].vertices[i];
            EXPECT_NEAR(v.x, corners[f][i]->x, 0.01f) << f << i;
            EXPECT_NEAR(v.y, corners[f][i]->y, 0.01f) << f << i;
            EXPECT_NEAR(v.rhw, corners[f][i]->rhw, 1e-7f) << f << i;
            EXPECT_FLOAT_EQ(v.tu, corners[f][i]->u) << f << i;
            EXPECT_FLOAT_EQ(v.tv, corners[f][i]->v) << f << i;
            EXPECT_EQ(v.diffuse, 0x14FFFFFFu) << f << i;
        }
        EXPECT_EQ(prim->faces[f].destBlend, kPrimBlendOne);
    }
}

// ---- Kind 83 ---------------------------------------------------------------------

TEST_F(BandStepTest, Kind83LivesOutItsLifeTimeAndDrawsNothing) {
    CEffectPrim* prim = Launch(83);
    prim->lifeTime = 5;
    // The bands are made visible on purpose: an empty frame then shows that this kind ignores
    // them, not that there was nothing to draw.
    for (RingBand& band : prim->bands) {
        band.enabled = 1;
        band.alpha = 200;
        band.size = 10.0f;
    }
    for (int tick = 1; tick <= 5; ++tick) {
        Tick();
        ASSERT_TRUE(Alive(prim)) << tick;
        EXPECT_EQ(prim->bands[0].ticks, 0);
        EXPECT_TRUE(RenderFrame().empty());
    }
    // With a lifetime of 5 the primitive is still alive after the fifth tick and goes on the
    // sixth.
    Tick();
    EXPECT_FALSE(Alive(prim));
}

// ---- Through the world and the shared renders -----------------------------------

TEST_F(BandStepTest, EveryKindSteppedByTheWorldIsDrawnByItsSharedRender) {
    // A quad is two faces, so a ring gives 20 x 2 = 40. For kind 80, three bubbles queued twice
    // with two faces each give 12.
    struct Case {
        int kind;
        size_t faces;
    };
    // Rings of 20 quads, billboards and squares of one quad; white bubbles are
    // queued twice, and the one held at y 40 (below the ground) not at all.
    for (const Case& c : {Case{57, 40}, Case{58, 2}, Case{59, 2}, Case{60, 40}, Case{63, 40}, Case{65, 40},
                          Case{67, 2}, Case{80, 12}, Case{87, 2}, Case{88, 2}}) {
        CEffectPrim* prim = nullptr;
        const std::vector<QueuedFace> faces = LaunchTickRender(
            c.kind, 5,
            [](CEffectPrim& p) {
                // One setup serves the whole table, so it fills fields that only some kinds read.
                // The long lifetime keeps the end-of-life fade away, and tag -1 does the same for
                // the fade tick of kind 60.
                p.lifeTime = 1000;
                p.scale = 0.0f;
                RingBand& band = p.bands[0];
                band.enabled = 1;
                band.alpha = 100;
                band.arc = 360;
                band.size = 10.0f;
                band.amplitude = 2.0f;
                band.reached[1] = 20;
                band.tag = -1;
                band.points[0] = {0.0f, 40.0f, 400.0f};
            },
            &prim);
        EXPECT_EQ(faces.size(), c.faces) << c.kind;
        EXPECT_EQ(prim->counter, 5) << c.kind;
        // Empties the world so that the next case counts only its own faces.
        world.ClearObjects();
    }
}

// ---- A whole frame -------------------------------------------------------------

class BandStepFrame : public tal::test::PrimFrameTest {
protected:
    BandStepFrame() : PrimFrameTest(tal::test::kGlowOnGroundFrame) {}
};

TEST_F(BandStepFrame, BandStepKindsDrawThroughTheirSharedRendersAsTheGolden) {
    // Each primitive is stepped on its own to the moment it shows best.
    auto step = [](CEffectPrim* prim, int ticks) {
        prim->lifeTime = 1000;
        for (int i = 0; i < ticks; ++i) prim->OnProcess();
    };
    // Two opening rings on the left.
    CEffectPrim* rings = LaunchAt(57, {-95.0f, 0.0f, 40.0f});
    rings->scale = 0.0f;
    for (int b = 0; b < 2; ++b) {
        RingBand& band = rings->bands[b];
        band.enabled = 1;
        band.alpha = 200;
        band.arc = 360;
        band.size = 25.0f + 20.0f * b;
        band.tilt = 70;
        band.reached[1] = 40;
    }
    // At tick 40 the opening is at sin(80), close to its widest, and the fade from tick 68 has not
    // begun.
    step(rings, 40);
    // A falling head with its three copies in the middle.
    CEffectPrim* head = LaunchAt(87, {-20.0f, 0.0f, 0.0f});
    for (int b = 0; b < 4; ++b) {
        RingBand& band = head->bands[b];
        band.enabled = 1;
        band.size = 16.0f;
        band.reached[2] = 1;
    }
    head->bands[0].heights[1] = 8.0f;
    head->bands[0].points[2] = {0.0f, -160.0f, 0.0f};
    // 20 ticks at 8 bring the head from -160 to 0, well before the shake and the fade that mode 0
    // starts at tick 33.
    step(head, 20);
    // Sparks bursting out and up on the right, one of them flashing.
    CEffectPrim* sparks = LaunchAt(59, {90.0f, 0.0f, -40.0f});
    for (int b = 0; b < 4; ++b) {
        RingBand& band = sparks->bands[b];
        band.enabled = 1;
        band.size = 10.0f;
        band.heights[1] = 3.0f;
        band.heights[2] = 2.0f;
        // Kind 59 moves this point without adding the owner's place, so the launch position has to
        // be written into it.
        band.points[0] = {90.0f, -10.0f, -40.0f};
    }
    step(sparks, 12);
    // Growing squares at the back on the right.
    CEffectPrim* squares = LaunchAt(88, {110.0f, 0.0f, 120.0f});
    squares->scale = 0.0f;
    for (int b = 0; b < 2; ++b) {
        RingBand& band = squares->bands[b];
        band.enabled = 1;
        band.alpha = 150;
        band.size = 12.0f + 8.0f * b;
        band.startAngle = static_cast<int16_t>(30 * b);
    }
    // Ten ticks is the last one of brightening; the sizes have grown by 1.07^10, about 1.97 times.
    step(squares, 10);
    // Rising bubbles in front.
    CEffectPrim* bubbles = LaunchAt(80, {10.0f, 0.0f, -150.0f});
    RingBand& bubble = bubbles->bands[0];
    bubble.enabled = 1;
    bubble.size = 7.0f;
    bubble.amplitude = 0.5f;
    // The bubbles start with negative y, above the ground, since one below it would not be drawn.
    bubble.points[0] = {-14.0f, -1.0f, 0.0f};
    bubble.points[1] = {10.0f, -2.0f, 4.0f};
    bubble.points[2] = {0.0f, -3.0f, -6.0f};
    bubble.points[3] = {20.0f, -4.0f, 0.0f};
    step(bubbles, 4);
    ExpectGolden("prim_bandstep");
}

}  // namespace
