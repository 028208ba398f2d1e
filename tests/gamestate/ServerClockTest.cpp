/*
 * Checks the server clock estimate and the ping average on clocks that the tests move themselves.
 * SetServerTick stores a base, the local time minus the server's tick, GetServerTick works out the
 * estimate from it, and SyncServerTick moves the base when later ticks disagree. The times are
 * 32-bit unsigned and may wrap.
 */
#include "gamestate/GameTopicTestSupport.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using tal::test::GameTopicTest;
using tal::test::ManualMillisecondClock;

TEST_F(GameTopicTest, ServerTickRunsSeventyTwoBehindTheRawDifference) {
    // Setting 1000 at 5000 gives the base 4000; read at 5100 the difference is 1100 and the answer
    // 1028.
    struct {
        uint32_t setAt, tick, readAt, expected;
    } cases[] = {
        {5000, 1000, 5000, 928},
        {5000, 1000, 5100, 1028},
        {50, 100, 50, 28},                   // the base wraps below 0
        {0xFFFFFFF0u, 1000, 0x10, 0x20 + 1000 - 72},  // the timer wraps between
    };
    for (const auto& c : cases) {
        ManualMillisecondClock clock(c.setAt);
        State().SetServerTick(c.tick);
        clock.Set(c.readAt);
        EXPECT_EQ(State().GetServerTick(), c.expected) << c.setAt << " " << c.tick;
        EXPECT_EQ(State().m_serverClock.driftCounter, 0);
    }
}

TEST_F(GameTopicTest, SyncPullsBackOnlyAfterFourReadingsTooFarAhead) {
    struct Step {
        uint32_t now;
        uint32_t tick;
        uint32_t base;
        int counter;
    };
    // A tick more than 144 behind d counts up, and the fourth in a row adds 144 to the base, 10000
    // to 10144. A tick ahead of d acts at once: 12000 at 20100, where d is 10100, gives the base
    // 20100 - 12000 = 8100.
    struct {
        const char* name;
        std::vector<Step> steps;
    } scenarios[] = {
        // The base is 10000 at the start of each; d = now - base.
        {"four readings 200 behind move the base once; a fifth within resets",
         {{20000, 10000 - 200, 10000, 1},
          {20100, 10100 - 200, 10000, 2},
          {20200, 10200 - 200, 10000, 3},
          {20300, 10300 - 200, 10144, 0},
          {20400, 10256 - 200, 10144, 1},
          {20500, 10356 - 100, 10144, 0}}},
        {"a reading behind the estimate sets the base exactly",
         {{20000, 10000 - 200, 10000, 1}, {20100, 12000, 8100, 0}}},
        {"144 ahead is still in time", {{20000, 10000 - 144, 10000, 0}, {20100, 10100 - 145, 10000, 1}}},
        {"a reading in time between starts the count again",
         {{20000, 0, 10000, 1}, {20000, 0, 10000, 2}, {20000, 9900, 10000, 0}, {20000, 0, 10000, 1}}},
    };
    for (const auto& s : scenarios) {
        ManualMillisecondClock clock(10000);
        State().SetServerTick(0);
        for (const Step& step : s.steps) {
            clock.Set(step.now);
            State().SyncServerTick(step.tick);
            EXPECT_EQ(State().m_serverClock.clockBase, step.base) << s.name << " at " << step.now;
            EXPECT_EQ(State().m_serverClock.driftCounter, step.counter) << s.name << " at " << step.now;
        }
    }
}

uint32_t g_steppingNow = 0;

TEST_F(GameTopicTest, PullBackAddsTheTimeSpentInsideTheCall) {
    // Each read of this clock moves it on by 5 ms.
    g_steppingNow = 10000;
    tal::platform::SetClockSource([] { return g_steppingNow += 5; });
    State().SetServerTick(0);  // base 10005
    g_steppingNow = 20000;
    for (int i = 0; i < 4; ++i) State().SyncServerTick(0);
    // Taken back before the checks, so that the stepping clock does not stay in place for later
    // reads.
    tal::platform::SetClockSource(nullptr);
    // The fourth call read the clock at 20020 and again at 20025.
    EXPECT_EQ(State().m_serverClock.clockBase, 10005u + 144 + 5);
    EXPECT_EQ(State().m_serverClock.driftCounter, 0);
}

TEST_F(GameTopicTest, PingAverageKeepsTheLastThreeSamples) {
    // The fourth sample pushes out the first: 20, 30 and 40 average 30. Then 30 + 40 + 1 = 71 over
    // 3 is rounded down to 23.
    struct {
        uint32_t sample;
        int average;
    } steps[] = {{10, 10}, {20, 15}, {30, 20}, {40, 30}, {1, 23}};
    for (const auto& s : steps) {
        EXPECT_EQ(State().AddPingSample(s.sample), s.average) << s.sample;
        EXPECT_EQ(State().m_serverClock.pingAverage, s.average);
    }
    EXPECT_EQ(State().m_pingAndEmotions.pingSamples.size(), 3u);
}

}  // namespace
