/*
 * Checks the per-tick steps that effect primitives have in common, and the angle and conversion
 * helpers under them. The fixture launches one primitive and calls StepAlpha, StepTextureFrame,
 * StepSpriteFrame and CopyToSegments on it directly, so time stands still unless a test writes
 * counter or the owner's frameCounter. StepAlpha gets most of the attention: it takes keys, starts
 * fades, moves and bounds alpha and packs the colour within one call, and the order of those parts
 * decides the expected numbers. The helper tests run without the fixture and fill the trigonometry
 * tables themselves where they need them.
 */
#include "PrimTestFixture.h"
#include "effect/prim/PrimTrig.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace {

using tal::test::PrimTest;

class PrimSharedSteps : public PrimTest {
protected:
    // A primitive outside the world's list, stepped by hand.
    void SetUp() override {
        PrimTest::SetUp();
        prim = Launch(24);
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests can
        // use prim without checking it.
        ASSERT_NE(prim, nullptr);
        // The owner outlives the primitive by a wide margin, so the fade for a dying owner stays
        // out of the tests that do not shorten this life.
        owner->lifeTime = 1000;
        prim->lifeTime = 100;
    }
    CEffectPrim* prim = nullptr;
};

// A key is taken when counter equals its frame, and it sets alpha and alphaMax together. At
// counter 1 no key matches and alpha holds at 40. The last call finds the index at 2, past both
// keys, so it goes back to 0 and takes the first key within that same call, leaving the index at
// 1.
TEST_F(PrimSharedSteps, AlphaKeysAreTakenOnTheirTickOnly) {
    prim->alphaKeysOn = 1;
    prim->keyFrames = {0.0f, 2.0f};
    prim->keyValues = {40.0f, 90.0f};
    prim->keyAlphaMax = {200.0f, 100.0f};
    prim->alpha = 10.0f;
    prim->StepAlpha();
    EXPECT_EQ(prim->alpha, 40.0f);
    EXPECT_EQ(prim->alphaMax, 200.0f);
    EXPECT_EQ(prim->keyIndex, 1);
    prim->counter = 1;
    prim->StepAlpha();
    EXPECT_EQ(prim->alpha, 40.0f);
    prim->counter = 2;
    prim->StepAlpha();
    EXPECT_EQ(prim->alpha, 90.0f);
    EXPECT_EQ(prim->alphaMax, 100.0f);
    EXPECT_EQ(prim->keyIndex, 2);
    // Past the last key the index starts over.
    prim->counter = 0;
    prim->StepAlpha();
    EXPECT_EQ(prim->keyIndex, 1);
    EXPECT_EQ(prim->alpha, 40.0f);
}

TEST_F(PrimSharedSteps, AlphaSpeedKeysSetTheSpeed) {
    prim->alphaSpeedKeysOn = 1;
    prim->keyFrames = {0.0f};
    prim->keyValues = {-5.0f};
    prim->alpha = 100.0f;
    // The key is read before alpha moves, so the new speed already counts in this call: 100 - 5 =
    // 95.
    prim->StepAlpha();
    EXPECT_EQ(prim->alphaSpeed, -5.0f);
    EXPECT_EQ(prim->alpha, 95.0f);
}

TEST_F(PrimSharedSteps, KeyListsShorterThanTheFramesAreNotReadPast) {
    prim->alphaKeysOn = 1;
    prim->keyFrames = {0.0f};
    prim->alpha = 30.0f;
    prim->StepAlpha();  // no values and no maxima: nothing taken, nothing read
    EXPECT_EQ(prim->alpha, 30.0f);
}

// Flag 0x80 makes alpha swing between its bounds. The move is cut off at the bound first, 45 + 10
// giving 50, and the speed turns round at the start of the next call, so alpha rests on the bound
// for one tick before it goes to 40.
TEST_F(PrimSharedSteps, AlphaBouncesBetweenItsBounds) {
    prim->motionFlags = 0x80;
    prim->alphaMin = 10.0f;
    prim->alphaMax = 50.0f;
    prim->alpha = 45.0f;
    prim->alphaSpeed = 10.0f;
    prim->StepAlpha();
    EXPECT_EQ(prim->alpha, 50.0f);
    prim->StepAlpha();
    EXPECT_EQ(prim->alphaSpeed, -10.0f);
    EXPECT_EQ(prim->alpha, 40.0f);
    prim->alpha = 10.0f;
    prim->StepAlpha();
    EXPECT_EQ(prim->alphaSpeed, 10.0f);
    EXPECT_EQ(prim->alpha, 20.0f);
}

TEST_F(PrimSharedSteps, OutlivingTheOwnerFadesWithIt) {
    owner->lifeTime = 40;
    owner->frameCounter = 20;  // 20 ticks left, the primitive has 100
    prim->motionFlags = 0x80;
    prim->alpha = 200.0f;
    prim->alphaMax = 254.0f;
    // The speed spreads the present alpha over the owner's remaining ticks: 200 / 20 = 10 down a
    // tick. The bounce flag has to go, or alpha would climb again after reaching the lower bound.
    prim->StepAlpha();
    EXPECT_EQ(prim->autoFadeStarted, 1);
    EXPECT_EQ(prim->motionFlags & 0x80, 0u);
    EXPECT_FLOAT_EQ(prim->alphaSpeed, -10.0f);
    EXPECT_FLOAT_EQ(prim->alpha, 190.0f);
    // Once only.
    owner->frameCounter = 39;
    prim->StepAlpha();
    EXPECT_FLOAT_EQ(prim->alphaSpeed, -10.0f);
    // Alpha is 180 here, so the 18th of these steps reaches 0 and the 19th has to stay there.
    for (int i = 0; i < 19; ++i) prim->StepAlpha();
    EXPECT_EQ(prim->alpha, 0.0f);
}

TEST_F(PrimSharedSteps, FadeOutFrameStartsTheFade) {
    prim->lifeTime = 30;
    prim->fadeOutFrame = 20;
    prim->fadeOutFactor = 2.0f;
    prim->motionFlags = 0x80;
    prim->alpha = 100.0f;
    prim->counter = 20;
    // Ten ticks remain, so the speed is 100 / 10 times the factor 2, and the first step of 20
    // falls on the starting tick itself.
    prim->StepAlpha();
    EXPECT_EQ(prim->motionFlags & 0x80, 0u);
    EXPECT_FLOAT_EQ(prim->alphaSpeed, -20.0f);
    EXPECT_FLOAT_EQ(prim->alpha, 80.0f);
}

// No ticks left: the fade divides by zero and still ends at alphaMin, also for
// an alpha of 0 (0 / 0) and a factor of 0 (infinity x 0).
TEST_F(PrimSharedSteps, FadeWithNoTicksLeftEndsAtAlphaMin) {
    struct Case {
        float alpha, factor;
    };
    for (const Case& c : {Case{100.0f, 1.0f}, Case{0.0f, 1.0f}, Case{100.0f, 0.0f}}) {
        prim->lifeTime = 20;
        prim->counter = 20;
        prim->fadeOutFrame = 20;
        prim->fadeOutFactor = c.factor;
        prim->alphaMin = 5.0f;
        prim->alpha = c.alpha;
        prim->StepAlpha();
        EXPECT_EQ(prim->alpha, 5.0f) << c.alpha << " " << c.factor;
        EXPECT_EQ(prim->packedColor >> 24, 5u);
    }
}

TEST_F(PrimSharedSteps, AnOwnerPastItsEndFadesThePrimitiveAtOnce) {
    owner->lifeTime = 40;
    // The owner has -5 ticks left. Dividing by that would turn the fade into a rise, so alpha must
    // drop to alphaMin in this one step.
    owner->frameCounter = 45;
    prim->alphaMin = 3.0f;
    prim->alpha = 200.0f;
    prim->StepAlpha();
    EXPECT_EQ(prim->alpha, 3.0f);
}

TEST_F(PrimSharedSteps, PackedColourTakesTheLowBytes) {
    // Alpha is truncated, 128.9 to 0x80, and the colour channels are masked rather than limited:
    // 0x1FF gives 0xFF, 0x180 gives 0x80 and -1 gives 0xFF.
    prim->alpha = 128.9f;
    prim->red = 0x1FF;
    prim->green = 0x180;
    prim->blue = -1;
    prim->StepAlpha();
    EXPECT_EQ(prim->packedColor, 0x80FF80FFu);
    EXPECT_EQ(prim->PackColor(), 0x80FF80FFu);
}

TEST_F(PrimSharedSteps, TextureFramesAdvanceEveryAnimDelayTicks) {
    prim->textureCount = 3;
    prim->animDelay = 2;
    std::vector<int> frames;
    for (int tick = 0; tick < 8; ++tick) {
        prim->counter = tick;
        EXPECT_TRUE(prim->StepTextureFrame());
        frames.push_back(prim->curMotion);
    }
    // The frame moves when counter is a multiple of the delay, tick 0 included, so the list begins
    // with 1 and wraps to 0 on tick 4.
    EXPECT_EQ(frames, (std::vector<int>{1, 1, 2, 2, 0, 0, 1, 1}));
}

TEST_F(PrimSharedSteps, NonLoopingSingleFrameEndsOnTheFirstDueTick) {
    struct Case {
        int animDelay, firstCounter, endsAt;
    };
    // A delay of 0 or less makes every tick due and keeps the step from dividing by zero: with -2
    // the end comes on tick 5, where a delay of 2 would have waited for 6.
    for (const Case& c : {Case{4, 0, 0}, Case{4, 1, 4}, Case{0, 3, 3}, Case{-2, 5, 5}}) {
        prim->loopAnim = 0;
        prim->textureCount = 1;
        prim->curMotion = 0;
        prim->animDelay = c.animDelay;
        int ended = -1;
        for (int tick = c.firstCounter; tick < 20 && ended < 0; ++tick) {
            prim->counter = tick;
            if (!prim->StepTextureFrame()) ended = tick;
        }
        EXPECT_EQ(ended, c.endsAt) << c.animDelay;
    }
}

TEST_F(PrimSharedSteps, FrameIndicesOutsideTheirRangeStartOver) {
    prim->textureCount = 0;  // read as 1
    // Adding one to this index would overflow. A looping primitive goes back to frame 0, a
    // non-looping one counts as finished.
    prim->curMotion = std::numeric_limits<int32_t>::max();
    prim->counter = 0;
    EXPECT_TRUE(prim->StepTextureFrame());
    EXPECT_EQ(prim->curMotion, 0);
    prim->loopAnim = 0;
    prim->textureCount = 5;
    prim->curMotion = std::numeric_limits<int32_t>::max();
    EXPECT_FALSE(prim->StepTextureFrame());
}

TEST_F(PrimSharedSteps, SpriteFramesWithoutAnActionResourceHoldTheirOneFrame) {
    prim->loopAnim = 0;
    prim->counter = 0;
    EXPECT_FALSE(prim->StepSpriteFrame());
    prim->curMotion = 0;
    // With flag 0x800 the end of a non-looping animation no longer ends the primitive; it stays on
    // its frame.
    prim->motionFlags = 0x800;
    EXPECT_TRUE(prim->StepSpriteFrame());
    EXPECT_EQ(prim->curMotion, 0);
}

TEST_F(PrimSharedSteps, CopyToSegmentsFillsTheSegmentsInUse) {
    prim->segmentCount = 3;
    prim->pos[0] = 1.0f, prim->pos[1] = 2.0f, prim->pos[2] = 3.0f;
    prim->segParams[11] = 7.0f;
    prim->paramFloat14 = 8.0f;
    prim->scale = 2.5f;
    prim->direction = 90.0f;
    prim->matrix.m[3][0] = 4.0f;
    prim->red = 10, prim->green = 20, prim->blue = 30;
    prim->alpha = 99.0f;
    prim->CopyToSegments();
    for (int i = 0; i < 3; ++i) {
        const PrimSegment& s = prim->segments[i];
        EXPECT_EQ(s.pos, Vector3(1.0f, 2.0f, 3.0f));
        EXPECT_EQ(s.segParams[11], 7.0f);
        EXPECT_EQ(s.paramFloat14, 8.0f);
        EXPECT_EQ(s.scale, 2.5f);
        EXPECT_EQ(s.direction, 90.0f);
        EXPECT_EQ(s.matrix.m[3][0], 4.0f);
        EXPECT_EQ(s.blue, 30);
        EXPECT_EQ(s.alpha, 99.0f);
        // Alpha, red, green and blue from the top byte down: 99, 10, 20 and 30.
        EXPECT_EQ(s.packed, 0x630A141Eu);
    }
    // Has to be read before the next copy, which also fills this record.
    EXPECT_EQ(prim->segments[3].scale, 0.0f);
    prim->segmentCount = 500;  // at most the 50 records
    prim->CopyToSegments();
    EXPECT_EQ(prim->segments[49].scale, 2.5f);
}

TEST_F(PrimSharedSteps, OwnerColourOverridesOnlyTheSetChannels) {
    uint8_t r = 1, g = 2, b = 3;
    prim->GetOwnerColor(r, g, b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{1, 2, 3}));
    // The low byte, 0xC8, replaces green; red and blue keep what the caller passed in.
    owner->primGreenOverride = 0x1C8;
    prim->GetOwnerColor(r, g, b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{1, 0xC8, 3}));
}

TEST(PrimFloatVectorAngle, Directions) {
    InitTrigTables();
    struct Case {
        float x, y;
        int angle;
    };
    // The result is a whole degree in 0..359. A vector a hair below the x axis reads 0 and not
    // 359, and a vector without a usable direction (zero, NaN or infinite) reads 180.
    const Case cases[] = {{1, 0, 0},      {0, 1, 90},      {-1, 0, 180},    {0, -1, 270}, {1, 1, 45},
                          {-3, -3, 225},  {0, 0, 180},     {1, -0.0001f, 0}, {5, 8.66f, 60},
                          {std::numeric_limits<float>::quiet_NaN(), 1, 180},
                          {std::numeric_limits<float>::infinity(), 1, 180}};
    for (const Case& c : cases) {
        // No angle can be 999, so a call that left the output unwritten would fail.
        uint16_t angle = 999;
        FloatVectorAngle(c.x, c.y, angle);
        EXPECT_EQ(angle, c.angle) << c.x << ", " << c.y;
    }
}

// The degree the tables are read at: a float angle truncated, a whole one
// reduced by whole turns first (so 360 reads 0 only there), sign kept.
TEST(PrimTrig, ReadsTheTablesAtTheReducedDegree) {
    InitTrigTables();
    constexpr double kRadiansPerDegree = 3.14159265358979 / 180.0;
    // The auto parameter keeps the argument's own type, so floats and whole numbers reach their
    // different reductions. The value must equal the table entry exactly and the true sine and
    // cosine closely.
    const auto check = [&](auto angle, int degree) {
        SCOPED_TRACE(testing::Message() << "angle " << angle);
        EXPECT_EQ(PrimSin(angle), GetSin(degree));
        EXPECT_EQ(PrimCos(angle), GetCos(degree));
        EXPECT_NEAR(PrimSin(angle), std::sin(degree * kRadiansPerDegree), 1e-5);
        EXPECT_NEAR(PrimCos(angle), std::cos(degree * kRadiansPerDegree), 1e-5);
    };
    const std::pair<float, int> floats[] = {{-720.0f, 0}, {-30.5f, -30}, {0.0f, 0}, {359.6f, 359}, {360.0f, 360},
                                            {725.0f, 5},  {1e30f, 0},    {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& [angle, degree] : floats) check(angle, degree);
    // 2^40 is 16 more than a multiple of 360, so the last angle reads 46; cutting it to 32 bits
    // first would leave 30.
    const std::pair<int64_t, int> wholes[] = {{-720, 0}, {-30, -30}, {0, 0},   {359, 359},
                                              {360, 0},  {725, 5},   {(int64_t{1} << 40) + 30, 46}};
    for (const auto& [angle, degree] : wholes) check(angle, degree);
    check(int16_t{-390}, -30);
    check(9LL * 40, 0);
}

TEST(PrimToInt, SaturatesAndTruncates) {
    EXPECT_EQ(PrimToInt(2.9f), 2);
    EXPECT_EQ(PrimToInt(-2.9f), -2);
    EXPECT_EQ(PrimToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    // The bound is loose because the largest float below 2^31 is 2147483520, which is as good a
    // saturated result as the integer maximum.
    EXPECT_GT(PrimToInt(1e30f), 2147483000);
    EXPECT_LT(PrimToInt(-std::numeric_limits<float>::infinity()), -2147483000);
}

}  // namespace
