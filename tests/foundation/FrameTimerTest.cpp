/*
 * Checks the frame timer on a hand-driven clock, and the seeding of the sequence generator. Each
 * timer test moves the clock and asks how many whole periods have passed; what is left over must
 * carry into the next call.
 */
#include "foundation/CSequenceRandomGenerator.h"
#include "foundation/FrameTimer.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

namespace {

// The clock is a member, so it is in place before SetUp starts the timer. Pacing is global and is
// switched back on after each test.
class FrameTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetFramePacing(1);
        InitFrameTimer(60);
    }
    void TearDown() override { SetFramePacing(1); }

    tal::test::ManualMillisecondClock clock{50'000};
};

TEST_F(FrameTimerTest, CountsWholePeriodsAndKeepsTheRemainder) {
    // Period 16 ms: 100 ms give 6 ticks and keep 4 ms, which 12 more complete.
    struct Step {
        uint32_t advance;
        int32_t frames;
    } steps[] = {{100, 6}, {12, 1}, {0, 0}, {15, 0}, {1, 1}, {5, 0}, {16 * 62 + 6, 62}, {5, 1}};
    // The seventh step adds 998 ms to the 5 left over: 1003 ms make 62 periods and leave 11, which
    // the last 5 complete.
    for (const Step& s : steps) {
        clock.Advance(s.advance);
        EXPECT_EQ(GetElapsedFrames(), s.frames) << "after " << s.advance << " ms";
    }
}

// Unsigned subtraction across the wrap gives 32 ms, which is two periods of 16.
TEST_F(FrameTimerTest, WrapOfTheMillisecondCounter) {
    clock.Set(0xFFFFFFF0u);
    ResetFrameTimer();
    clock.Set(0x00000010u);
    EXPECT_EQ(GetElapsedFrames(), 2);
}

TEST_F(FrameTimerTest, ResetDropsTheTimeSinceTheLastCall) {
    clock.Advance(5000);
    EXPECT_EQ(ResetFrameTimer(), clock.Now());
    EXPECT_EQ(GetElapsedFrames(), 0);
}

TEST_F(FrameTimerTest, PacingOffAnswersOneAndStillConsumesWholePeriods) {
    SetFramePacing(0);
    EXPECT_EQ(GetElapsedFrames(), 1);
    clock.Advance(100);
    EXPECT_EQ(GetElapsedFrames(), 1);
    // The base moved by 96 ms; 4 ms are left, 12 more make one period.
    SetFramePacing(1 - GetFramePacing());
    clock.Advance(12);
    EXPECT_EQ(GetElapsedFrames(), 1);
}

TEST_F(FrameTimerTest, TicksPerSecondOutsideTheRangeAreHeldToIt) {
    // At one tick a second, 2500 ms make two ticks.
    InitFrameTimer(0);  // one tick a second, never a division by zero
    clock.Advance(2500);
    EXPECT_EQ(GetElapsedFrames(), 2);
    InitFrameTimer(5000);  // one tick a millisecond
    clock.Advance(7);
    EXPECT_EQ(GetElapsedFrames(), 7);
    EXPECT_EQ(IsFrameDue(), 1);
}

TEST(CSequenceRandomGenerator, SeedIsRepeatableAndResetRestoresTheStart) {
    CSequenceRandomGenerator a, b;
    a.Seed(0x12345678u, 99);
    b.Seed(0x12345678u, 99);
    EXPECT_EQ(a.state, b.state);
    EXPECT_EQ(a.mix, b.mix);
    EXPECT_LE(a.state, 0xFFFFu);
    EXPECT_NE(a.multiplier, 1u);
    // Only the second argument differs, so it must have its own influence on mix.
    b.Seed(0x12345678u, 98);
    EXPECT_NE(a.mix, b.mix);
    a.Reset();
    EXPECT_EQ(a.state, 0u);
    EXPECT_EQ(a.multiplier, 1u);
    EXPECT_EQ(a.mix, 0u);
}

}  // namespace
