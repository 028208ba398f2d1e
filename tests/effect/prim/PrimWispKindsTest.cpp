/*
 * Checks primitive kinds 32 and 52 in three ways. The process tests run a kind's step from the
 * table on a primitive outside any world, with band 0 on, and read its fields. The render tests
 * launch into a world, set the band by hand and read the queued faces without ticking. A last
 * frame with several of both is compared with a golden image. In both kinds the band's reached
 * array selects how it behaves or looks, so most tests are tables over those values.
 */
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimKindTable.h"
#include "PrimTestFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using WispProcess = tal::test::PrimStepTest<true>;

// Alpha gains 1 a tick and stops at 200, while the band's own tick count goes on.
TEST_F(WispProcess, AlphaRisesForTheFirst200TicksOnly) {
    auto prim = Make(32);
    Tick(*prim, 250);
    EXPECT_EQ(prim->bands[0].alpha, 200);
    EXPECT_EQ(prim->bands[0].ticks, 250);
}

// Each case starts at 89 degrees. Four ticks add 4 in modes 0, 25 and 10 but 2 in mode 5. In mode
// 12 the stage decides: six ticks add 2 in stage 0, 30 in stage 1 and nothing in stage 2. The last
// case wraps: 89 + 272 = 361, which becomes 1.
TEST_F(WispProcess, OrbitSpeedByMode) {
    struct Case {
        uint8_t mode;
        int stage;
        int ticks;
        float expectOrbit;
    } cases[] = {
        {0, 0, 4, 93.0f},  {25, 0, 4, 93.0f},  {5, 0, 4, 91.0f},  {12, 1, 6, 119.0f},
        {12, 0, 6, 91.0f}, {12, 2, 6, 89.0f}, {10, 0, 4, 93.0f}, {0, 0, 272, 1.0f},
    };
    for (const Case& c : cases) {
        auto prim = Make(32);
        prim->bands[0].reached[0] = c.mode;
        prim->stage = c.stage;
        prim->bands[0].heights[6] = 89.0f;
        Tick(*prim, c.ticks);
        EXPECT_EQ(prim->bands[0].heights[6], c.expectOrbit) << int(c.mode) << "/" << c.stage;
    }
}

// The radius is 7, or 5.5 when heights[10] is set, and heights[7] is passed on as the height of
// the point.
TEST_F(WispProcess, OrbitRadiusByMode) {
    struct Case {
        uint8_t mode;
        int stage;
        float closeOrbit;
        float radius;
    } cases[] = {{0, 0, 0.0f, 7.0f}, {25, 0, 0.0f, 7.0f}, {0, 0, 1.0f, 5.5f}, {5, 0, 0.0f, 7.0f}, {12, 2, 0.0f, 7.0f}};
    for (const Case& c : cases) {
        auto prim = Make(32);
        RingBand& band = prim->bands[0];
        band.reached[0] = c.mode;
        prim->stage = c.stage;
        band.heights[10] = c.closeOrbit;
        band.heights[6] = 89.0f;
        band.heights[7] = -4.0f;
        Tick(*prim);  // the jitter pairs stay at 0 on their first tick
        // The angle is read back after the tick, so the test does not depend on how far the mode
        // turned. It is cut to a whole degree for the table lookup.
        const int a = static_cast<int>(band.heights[6]);
        EXPECT_FLOAT_EQ(band.points[0].x, c.radius * GetSin(a)) << int(c.mode);
        EXPECT_FLOAT_EQ(band.points[0].z, c.radius * GetCos(a)) << int(c.mode);
        EXPECT_EQ(band.points[0].y, -4.0f);
    }
}

// Before stage 1 each tick raises the size to 6 again, and the first one brings the height to -15.
// Stage 1 then climbs 0.1 and grows 0.02 a tick: after 100 ticks -25 and 8.
TEST_F(WispProcess, StagedModeHoldsThenClimbsAndGrows) {
    auto prim = Make(32);
    RingBand& band = prim->bands[0];
    band.reached[0] = 12;
    band.size = 2.0f;
    band.heights[7] = -3.0f;
    Tick(*prim);
    EXPECT_EQ(band.size, 6.0f);
    EXPECT_EQ(band.heights[7], -15.0f);
    band.size = 1.0f;
    Tick(*prim);
    EXPECT_EQ(band.size, 6.0f);
    prim->stage = 1;
    Tick(*prim, 100);
    EXPECT_NEAR(band.heights[7], -25.0f, 1e-3f);
    EXPECT_NEAR(band.size, 8.0f, 1e-3f);
    // The height would pass -30 after 150 ticks of stage 1 and the size reaches 10 after 200, so
    // by 300 both rest on their limits and can be compared exactly.
    Tick(*prim, 200);
    EXPECT_EQ(band.heights[7], -30.0f);
    EXPECT_EQ(band.size, 10.0f);
}

TEST_F(WispProcess, ShimmerStepsFiveToNineAndWraps) {
    auto prim = Make(32);
    RingBand& band = prim->bands[0];
    // 355 plus a step of 5 to 9 gives 360 to 364, which wraps to 0 to 4.
    band.heights[8] = 355.0f;
    Tick(*prim);
    EXPECT_GE(band.heights[8], 0.0f);
    EXPECT_LE(band.heights[8], 4.0f);
}

// Within the window the blink follows the tick's remainder by 4: 3 gives 1, 1 gives 2, and even
// ticks give 0. Ticks 155 and 195 also leave 3 but lie outside the window, so they stay 0. An
// offset of -100 moves the window 100 ticks earlier.
TEST_F(WispProcess, BurstSparkBlinksInItsWindow) {
    struct Case {
        int8_t offset;
        int tick;
        uint8_t blink;
    } cases[] = {{0, 175, 1}, {0, 176, 0}, {0, 177, 2}, {0, 179, 1}, {0, 180, 0},
                 {0, 155, 0}, {0, 195, 0}, {-100, 75, 1}, {-100, 77, 2}, {-100, 175, 0}};
    for (const Case& c : cases) {
        auto prim = Make(52);
        RingBand& band = prim->bands[0];
        // The field is unsigned, so -100 is stored as 156 and has to be read back as a signed
        // byte.
        band.reached[2] = static_cast<uint8_t>(c.offset);
        band.reached[1] = 1;
        // The step counts the tick first, so one Tick lands on the tick of the case.
        band.ticks = c.tick - 1;
        Tick(*prim);
        EXPECT_EQ(band.reached[3], c.blink) << int(c.offset) << " at " << c.tick;
    }
}

// The run crosses every phase. It drifts up 0.25 a tick for 155 ticks, 155 * 0.25 = 38.75, bursts
// at tick 155, flies out while shrinking by 2 percent and losing 1 or 2 of its alpha a tick, and
// starts over on the tick after 2000.
TEST_F(WispProcess, BurstSparkDriftsThenBurstsAndStartsOver) {
    auto prim = Make(52);
    RingBand& band = prim->bands[0];
    band.size = 1.0f;
    // With both angles at 0 the burst moves purely along x, which makes the step easy to check.
    band.arc = 0;
    band.tilt = 0;
    band.startAngle = 358;
    Tick(*prim);
    // 358 + 5 = 363 wraps to 3.
    EXPECT_EQ(band.startAngle, 3);
    EXPECT_EQ(band.points[0].y, -0.25f);
    Tick(*prim, 154);
    EXPECT_EQ(band.reached[1], 1);
    EXPECT_EQ(band.alpha, 250);
    EXPECT_FLOAT_EQ(band.points[0].y, -38.75f);
    const Vector3 before = band.points[0];
    Tick(*prim);
    EXPECT_FLOAT_EQ(band.points[0].x, before.x + 1.0f);
    EXPECT_FLOAT_EQ(band.points[0].y, before.y + 0.02f);
    EXPECT_FLOAT_EQ(band.size, 0.98f);
    EXPECT_GE(band.alpha, 248);
    EXPECT_LE(band.alpha, 249);
    // ticks 157..2000: the alpha runs out and stays at 0
    Tick(*prim, 1844);
    EXPECT_EQ(band.alpha, 0);
    EXPECT_EQ(band.ticks, 2000);
    // The owner is moved only now, so a start at x = 25, 15 short of the owner, shows that the
    // restart reads its present position.
    owner.pos[0] = 40.0f;
    Tick(*prim);
    EXPECT_EQ(band.ticks, 0);
    EXPECT_EQ(band.reached[1], 0);
    EXPECT_EQ(band.points[0], Vector3(25.0f, 0.0f, 0.0f));
    EXPECT_GE(band.size, 0.4f);
    EXPECT_LT(band.size, 0.8f);
    EXPECT_GE(band.tilt, 0);
    EXPECT_LT(band.tilt, 360);
}

// points[2] is the newer past point and points[1] the older. On a multiple of three the older
// takes the newer, and the newer takes points[0] before it drifts. At tick 6 that is -0.25 and
// -1.0.
TEST_F(WispProcess, BurstSparkHistoryMovesEveryThirdTick) {
    auto prim = Make(52);
    RingBand& band = prim->bands[0];
    band.ticks = 1;
    Tick(*prim);  // tick 2
    EXPECT_EQ(band.points[2], Vector3());
    Tick(*prim);  // tick 3: the point of tick 2 moves into the history before it drifts on
    EXPECT_EQ(band.points[2], Vector3(0.0f, -0.25f, 0.0f));
    EXPECT_EQ(band.points[0], Vector3(0.0f, -0.5f, 0.0f));
    Tick(*prim, 3);  // tick 6
    EXPECT_EQ(band.points[1], Vector3(0.0f, -0.25f, 0.0f));
    EXPECT_EQ(band.points[2], Vector3(0.0f, -1.0f, 0.0f));
}

TEST_F(WispProcess, BurstSparkBandBeforeItsStartIsLeftAlone) {
    auto prim = Make(52);
    RingBand& band = prim->bands[0];
    // A negative count is a delay: the band counts up towards 0 and does nothing else.
    band.ticks = -5;
    band.startAngle = 10;
    Tick(*prim);
    EXPECT_EQ(band.ticks, -4);
    EXPECT_EQ(band.startAngle, 10);
    EXPECT_EQ(band.points[0], Vector3());
}

}  // namespace

namespace {

using tal::test::PrimTest;
using tal::test::QueuedFace;

class WispRender : public PrimTest {};

// Two squares make the last four faces in each mode that draws; mode 20 puts one more square
// before them and mode 21 two, the first at half alpha, 100 = 0x64. Mode 12 keeps its colours in
// both stages and changes only the blend.
TEST_F(WispRender, WispLayersByMode) {
    struct Case {
        uint8_t mode;
        int stage;
        int16_t alpha;
        size_t faces;
        uint32_t first, last;  // diffuse of the first and the last face
        int32_t bodyDest;      // destination blend of the k = 1 square
    } cases[] = {
        {21, 0, 200, 8, 0x640000FFu, 0xC8FAFAFFu, 2}, {20, 0, 200, 6, 0xC80000FFu, 0xC89696FFu, 2},
        {12, 0, 200, 4, 0xC83232FFu, 0xC83232FFu, 1}, {12, 1, 200, 4, 0xC83232FFu, 0xC83232FFu, 2},
        {1, 0, 200, 4, 0xC8442A1Eu, 0xC8FFFFFFu, 2},  {0, 0, 200, 4, 0xC80000FFu, 0xC8FFFF00u, 2},
        {13, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CEffectPrim* prim = Launch(32);
        prim->stage = c.stage;
        RingBand& band = prim->bands[0];
        band.enabled = 1;
        band.reached[0] = c.mode;
        band.alpha = c.alpha;
        band.size = 2.0f;
        const std::vector<QueuedFace> faces = RenderFrame();
        ASSERT_EQ(faces.size(), c.faces) << int(c.mode);
        if (!faces.empty()) {
            EXPECT_EQ(faces.front().vertices[0].diffuse, c.first) << int(c.mode);
            EXPECT_EQ(faces.back().vertices[0].diffuse, c.last) << int(c.mode);
            // The last two squares take four faces, so this is the first face of the earlier one.
            // The check for an empty list also keeps the unsigned subtraction from wrapping.
            EXPECT_EQ(faces[faces.size() - 4].destBlend, c.bodyDest) << int(c.mode);
        }
        // RenderFrame draws every object in the world, so a wisp left from this case would be
        // counted in the next.
        world.ClearObjects();
    }
}

TEST_F(WispRender, BurstSparkColourBlinkAndWorldPoints) {
    struct Case {
        uint8_t colour, blink;
        size_t faces;
        uint32_t diffuse;
        bool checker;
    } cases[] = {
        {0, 0, 4, 0xC84646FFu, false}, {1, 0, 4, 0xC8FF4646u, false}, {3, 0, 4, 0xC8FFFF5Au, false},
        {9, 0, 4, 0xC8FF46FFu, false}, {2, 1, 4, 0x32FFFFFFu, true},
        {2, 2, 0, 0, false},  // no third texture: nothing
    };
    for (const Case& c : cases) {
        CEffectPrim* prim = Launch(52);
        // If the primitive's position were added, the corner checked below would be near x = 112
        // instead of 10 + 2 = 12.
        prim->pos[0] = 100.0f;  // the spark's points are world points
        RingBand& band = prim->bands[0];
        band.enabled = 1;
        band.alpha = 200;
        band.amplitude = 2.0f;
        band.reached[0] = c.colour;
        band.reached[3] = c.blink;
        band.points[0] = {10.0f, -5.0f, 0.0f};
        band.points[2] = {10.0f, -4.0f, 0.0f};
        const std::vector<QueuedFace> faces = RenderFrame();
        ASSERT_EQ(faces.size(), c.faces) << int(c.colour) << "/" << int(c.blink);
        if (!faces.empty()) {
            // Faces 0 and 1 are the spark and faces 2 and 3 its afterimage at points[2]. Blink 1
            // changes to white at alpha 50 = 0x32 with the second texture; blink 2 would need a
            // third, and Launch gives only two.
            EXPECT_EQ(faces[0].vertices[0].diffuse, c.diffuse);
            EXPECT_EQ(faces[0].texture, c.checker ? texture8x8 : texture1x1);
            // the afterimage at half the alpha
            EXPECT_EQ(faces[2].vertices[0].diffuse >> 24, (c.diffuse >> 24) / 2);
            TLVertex corner;
            MakeScreenVertex(corner, view, Vector3(12.0f, -5.0f, 0.0f));
            EXPECT_FLOAT_EQ(faces[0].vertices[0].x, corner.x);
        }
        world.ClearObjects();
    }
}

}  // namespace

#include "PrimFrameFixture.h"

namespace {

class WispFrame : public tal::test::PrimFrameTest {
protected:
    WispFrame() : PrimFrameTest(tal::test::kGlowOnGroundFrame) {}
};

// Nothing is ticked, so the frame shows just the values set here and does not depend on random
// draws in the process steps. The wisps stand at x = -90, 0 and 90, and the sparks at -60, -20, 20
// and 60.
TEST_F(WispFrame, WispsAndSparksDrawAsTheGolden) {
    const uint8_t modes[3] = {21, 12, 1};
    for (int i = 0; i < 3; ++i) {
        CEffectPrim& wisp = Add(32, {-90.0f + 90.0f * static_cast<float>(i), 0.0f, 0.0f});
        wisp.stage = 1;
        RingBand& band = wisp.bands[0];
        band.enabled = 1;
        band.reached[0] = modes[i];
        band.alpha = 220;
        band.size = 8.0f;
        band.heights[8] = 90.0f;
        band.points[0] = {0.0f, -30.0f, 0.0f};
    }
    // Sparks of four colours and their afterimages; the last one blinks.
    CEffectPrim& sparks = Add(52, {}, 3);
    for (int k = 0; k < 4; ++k) {
        RingBand& band = sparks.bands[k];
        band.enabled = 1;
        band.alpha = 240;
        band.amplitude = 6.0f;
        band.startAngle = static_cast<int16_t>(20 * k);
        band.reached[0] = static_cast<uint8_t>(k);
        band.reached[3] = k == 3 ? 1 : 0;
        band.points[0] = {-60.0f + 40.0f * static_cast<float>(k), -70.0f, 90.0f};
        band.points[2] = band.points[0] + Vector3(-6.0f, 4.0f, 0.0f);
    }
    ExpectGolden("prim_wisp");
}

}  // namespace
