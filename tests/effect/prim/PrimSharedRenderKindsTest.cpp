/*
 * Checks how effect kinds 140, 147 and 161 step and draw. Run calls a kind's process step straight
 * from PrimKindTable and raises the counter itself, which suits exact tick arithmetic; Tick goes
 * through the world, which is used where a primitive has to end or be drawn. The tests set band
 * fields by hand, step, and then compare values worked out from the tick count, recorded screen
 * vertices, or a whole rendered frame. Entries of a band's reached array select the frame, colour
 * or variant, depending on the index.
 */
#include "3dlib/TrigTables.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimKindTable.h"
#include "PrimFrameFixture.h"
#include "PrimTestFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class SharedRenderKindsTest : public tal::test::PrimTest {
protected:
    // Runs the kind's own step n times, as the world would (the counter too).
    static void Run(CEffectPrim& prim, int n) {
        for (int i = 0; i < n; ++i) {
            // A failed ASSERT leaves this helper but not the calling test, so checks after a Run
            // still execute, on a primitive stepped fewer times than they expect.
            ASSERT_TRUE(PrimKindTable::Find(prim.kind)->process(prim));
            ++prim.counter;
        }
    }
};

// ---- Kind 140: one-shot animation -------------------------------------------------

TEST_F(SharedRenderKindsTest, OneShotAnimationPlaysOnceThenHoldsItsLastFrameAndFades) {
    struct Case {
        int textureCount;
        // frame and alpha after ticks 2, 3, 6, 9 and 12
        int frames[5];
        int alphas[5];
    };
    // Every third tick either advances the frame or, once the last one shows, takes 15 off alpha.
    // With three textures, ticks 3 and 6 move to frames 1 and 2, so the fade begins on tick 9:
    // 200, 185, then 170 on tick 12.
    const Case cases[] = {
        {3, {0, 1, 2, 2, 2}, {200, 200, 200, 185, 170}},
        // One frame: held from the start, faded from the first third tick.
        {1, {0, 0, 0, 0, 0}, {200, 185, 170, 155, 140}},
        // No textures at all hold frame 0 the same way.
        {0, {0, 0, 0, 0, 0}, {200, 185, 170, 155, 140}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textureCount);
        CEffectPrim* prim = Bands(140);
        prim->textureCount = c.textureCount;
        RingBand& band = prim->bands[0];
        band.alpha = 200;
        const int at[5] = {2, 3, 6, 9, 12};
        int done = 0;
        for (int k = 0; k < 5; ++k) {
            // The entries of at are totals since launch, so the gaps are run: 2, 1, 3, 3 and 3
            // ticks.
            Run(*prim, at[k] - done);
            done = at[k];
            EXPECT_EQ(band.reached[0], c.frames[k]) << "tick " << at[k];
            EXPECT_EQ(band.alpha, c.alphas[k]) << "tick " << at[k];
        }
        world.ClearObjects();
    }
}

TEST_F(SharedRenderKindsTest, OneShotAnimationFadesToNothingAndKeepsAlphaInRange) {
    CEffectPrim* prim = Bands(140);
    prim->textureCount = 1;
    // Tick 3 leaves 20 - 15 = 5; tick 6 would give -10 and has to stop at 0.
    prim->bands[0].alpha = 20;
    prim->bands[1].enabled = 1;
    prim->bands[1].alpha = 900;  // a launcher's value past the byte
    Run(*prim, 6);
    EXPECT_EQ(prim->bands[0].alpha, 0);
    // Brought to 255 on the first tick, then faded on ticks 3 and 6.
    EXPECT_EQ(prim->bands[1].alpha, 225);
}

TEST_F(SharedRenderKindsTest, RecordedFacesOfAOneShotAnimation) {
    host.UseCamera(0.0f, -45.0f);  // view angles 360 and 135
    CEffectPrim* prim = Bands(140);
    RingBand& band = prim->bands[0];
    band.reached[2] = 4;  // a white additive square
    band.alpha = 200;
    band.size = 10.0f;
    band.points[0] = {5.0f, -10.0f, 30.0f};
    // The third tick is spent on the frame change and not on a fade, so the faces below still
    // carry alpha 200, the 0xC8 of their diffuse colour.
    Tick(3);  // frame 1: the 8 x 8 texture
    ASSERT_EQ(band.reached[0], 1);
    const std::vector<tal::test::QueuedFace> faces = RenderFrame();
    ASSERT_EQ(faces.size(), 2u);
    struct Expected {
        float x, y;
    };
    // A diamond turned toward the camera that looks down at 45 degrees.
    const Expected expected[2][3] = {
        {{438.8901f, 160.7399f}, {358.4479f, 108.7303f}, {280.3700f, 160.7400f}},
        {{360.8871f, 216.0490f}, {280.3700f, 160.7400f}, {438.8901f, 160.7399f}},
    };
    for (int f = 0; f < 2; ++f) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(faces[f].vertices[i].x, expected[f][i].x, 0.01f) << f << i;
            EXPECT_NEAR(faces[f].vertices[i].y, expected[f][i].y, 0.01f) << f << i;
            EXPECT_EQ(faces[f].vertices[i].diffuse, 0xC8FFFFFFu);
        }
        EXPECT_EQ(faces[f].texture, texture8x8);
        EXPECT_EQ(faces[f].destBlend, kPrimBlendOne);
    }
}

// ---- Kind 147: ten ramps ---------------------------------------------------------------

TEST_F(SharedRenderKindsTest, TenRampsRiseDuring19TicksToTheirCapsThenFall) {
    CEffectPrim* prim = Bands(147);
    RingBand& band = prim->bands[0];
    band.size = 30.0f;
    Run(*prim, 19);
    // Ramp j + 1 has its cap at 70 + 20 * j, limited to 190 from j = 6 on.
    const float risen[10] = {70, 90, 110, 130, 150, 170, 190, 190, 190, 190};
    for (int j = 0; j < 10; ++j) EXPECT_FLOAT_EQ(band.heights[j + 1], risen[j]) << j;
    Run(*prim, 1);
    // Tick 20 is the first falling one and takes 4 off: 70 becomes 66 and 190 becomes 186.
    EXPECT_FLOAT_EQ(band.heights[1], 66.0f);
    EXPECT_FLOAT_EQ(band.heights[9], 186.0f);
    EXPECT_FLOAT_EQ(band.heights[10], 190.0f) << "the last ramp holds outside variants 6 and 7";
    // This reaches tick 60. The first ramp would be at 66 - 160 and must stop at 0, and the radius
    // must have stopped shrinking after tick 49.
    Run(*prim, 40);
    EXPECT_FLOAT_EQ(band.heights[1], 0.0f);
    // 0.2 off the radius on each of ticks 1..49.
    EXPECT_NEAR(band.size, 30.0f - 49 * 0.2f, 1e-3f);
}

TEST_F(SharedRenderKindsTest, TenRampsOfVariants6And7FadeTheLastRampAndWidenAfterTick90) {
    for (uint8_t variant : {6, 7}) {
        SCOPED_TRACE(variant);
        CEffectPrim* prim = Bands(147);
        RingBand& band = prim->bands[0];
        band.reached[4] = variant;
        band.size = 20.0f;
        Run(*prim, 90);
        EXPECT_FLOAT_EQ(band.heights[10], 190.0f);
        const float before = band.size;
        Run(*prim, 1);
        EXPECT_FLOAT_EQ(band.heights[10], 185.0f);
        EXPECT_FLOAT_EQ(band.size, before * 1.01f);
        // Tick 91 began the fade at 5 a tick, and 190 / 5 = 38 ticks empty the ramp: the one above
        // and these 37.
        Run(*prim, 37);
        EXPECT_FLOAT_EQ(band.heights[10], 0.0f);
        const float gone = band.size;
        Run(*prim, 1);
        EXPECT_FLOAT_EQ(band.size, gone) << "no widening once the ramp is out";
        world.ClearObjects();
    }
}

TEST_F(SharedRenderKindsTest, TenRampsFollowTheOwnerAgainOnlyInVariant1) {
    owner->pos[0] = 40.0f;
    CEffectPrim* prim = Bands(147);
    // Moved away from the owner's x of 40, so that following shows as a jump in pos[0].
    prim->SetPos({});
    Run(*prim, 1);
    EXPECT_FLOAT_EQ(prim->pos[0], 0.0f);
    prim->bands[0].reached[4] = 1;
    Run(*prim, 1);
    EXPECT_FLOAT_EQ(prim->pos[0], 40.0f);
}

// ---- Kind 161: turning pair -----------------------------------------------------------

TEST_F(SharedRenderKindsTest, TurningPairFadesItsTwoElementsOverTheLast25Ticks) {
    owner->pos[2] = 7.0f;
    CEffectPrim* prim = Launch(161);
    // A life of 60 puts the fade on ticks 36 to 60: 25 steps of 8 take 200 to exactly 0 and 255 to
    // 55.
    prim->lifeTime = 60;
    prim->bands[0].enabled = 1;
    prim->bands[0].alpha = 200;
    prim->bands[1].alpha = 255;  // turned and faded although not active
    prim->bands[1].tilt = 358;
    prim->bands[2].enabled = 1;
    prim->bands[2].alpha = 200;
    Tick(35);
    EXPECT_EQ(prim->bands[0].alpha, 200);
    // Tilt gains 3 a tick and wraps at a full turn: 358 + 105 = 463, which is 103.
    EXPECT_EQ(prim->bands[1].tilt, (358 + 35 * 3) % 360);
    EXPECT_FLOAT_EQ(prim->pos[2], 7.0f);
    Tick(1);
    EXPECT_EQ(prim->bands[0].alpha, 192);
    Tick(24);
    EXPECT_EQ(prim->bands[0].alpha, 0);
    EXPECT_EQ(prim->bands[1].alpha, 55);
    EXPECT_EQ(prim->bands[2].alpha, 200) << "only the first two elements";
    EXPECT_EQ(prim->bands[2].ticks, 0);
    Tick(1);
    EXPECT_FALSE(Alive(prim));
}

TEST_F(SharedRenderKindsTest, TurningPairNearTheIntLimitsStaysDefined) {
    CEffectPrim* prim = Bands(161);
    // Subtracting from a life this small would overflow 32 bits. The step must still fade by 8,
    // hold ticks at the maximum instead of wrapping it, and bring the negative tilt into 0..359.
    prim->lifeTime = INT32_MIN;
    prim->bands[0].alpha = 100;
    prim->bands[0].ticks = INT32_MAX;
    prim->bands[0].tilt = -32768;
    Run(*prim, 1);
    EXPECT_EQ(prim->bands[0].alpha, 92);
    EXPECT_EQ(prim->bands[0].ticks, INT32_MAX);
    EXPECT_GE(prim->bands[0].tilt, 0);
    EXPECT_LT(prim->bands[0].tilt, 360);
}

// ---- A whole frame -------------------------------------------------------------------

class SharedRenderFrameTest : public tal::test::PrimFrameTest {
protected:
    SharedRenderFrameTest() : PrimFrameTest(tal::test::kTilesFrame) {}
};

TEST_F(SharedRenderFrameTest, TheThreeKindsSteppedByTheWorldDrawAsTheGolden) {
    host.UseCamera(0.0f, -20.0f);

    CEffectPrim* shot = LaunchAt(140, {-90.0f, 0.0f, 0.0f});
    RingBand& square = shot->bands[0];
    square.enabled = 1;
    square.reached[2] = 5;  // green additive
    square.alpha = 230;
    square.size = 28.0f;
    // Kind 140 is drawn around points[0] as a world position, so the launch x of -90 is repeated
    // here.
    square.points[0] = {-90.0f, -40.0f, 0.0f};

    CEffectPrim* ramps = LaunchAt(147, {0.0f, 0.0f, 60.0f});
    ramps->bands[0].enabled = 1;
    ramps->bands[0].reached[4] = 7;
    ramps->bands[0].size = 16.0f;

    CEffectPrim* pair = LaunchAt(161, {90.0f, 0.0f, 0.0f});
    pair->scale = 17.0f;
    for (int k = 0; k < 2; ++k) {
        pair->bands[k].enabled = 1;
        pair->bands[k].alpha = 220;
        pair->bands[k].size = 20.0f + 12.0f * static_cast<float>(k);
        pair->bands[k].startAngle = static_cast<int16_t>(30 * k);
    }
    // Twelve ticks keep the ramps inside their 19-tick rise, while kind 140 has passed four of its
    // third ticks.
    Tick(12);
    ExpectGolden("prim_sharedrender");
}

}  // namespace
