// Presents that wait for the vertical blank, on a clock the test drives: a
// driver whose swap waits is left alone; one that cannot or does not wait is
// held to one present a refresh period.
#include "platform/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using tal::platform::FramePacer;

// A clock in microseconds that only the waits and the frames' work move.
struct FakeTime {
    uint64_t now = 1000000;
    uint64_t waited = 0;
    std::vector<uint64_t> presents;
    FramePacer pacer{[this] { return now; }, [this](uint64_t us) {
                         now += us;
                         waited += us;
                     }};
    // One frame: its work, then the present with the driver's own wait.
    void Frame(uint64_t workUs, bool driverTakesInterval, uint64_t driverWaitUs = 0) {
        now += workUs;
        pacer.BeforePresent(driverTakesInterval);
        presents.push_back(now);
        now += driverWaitUs;
    }
    // The presents from the first one counted: how many, over how long.
    double Rate(size_t from) const {
        const double span = static_cast<double>(presents.back() - presents[from]);
        return static_cast<double>(presents.size() - 1 - from) * 1e6 / span;
    }
};

TEST(FramePacer, HoldsPresentsToTheRefreshRateWhereTheDriverDoesNotWait) {
    const struct {
        const char* name;
        int hertz;           // as the display reports it
        uint64_t workUs;     // a frame's own work
        bool takesInterval;  // the driver took the swap interval
        uint64_t swapWaitUs; // the driver's own wait in the swap
        bool paces;
        double rate;         // presents a second, settled
    } cases[] = {
        {"no swap interval, fast frames", 60, 2000, false, 0, true, 60.0},
        {"refresh unknown", 0, 2000, false, 0, true, 60.0},
        {"a 75 Hz display", 75, 2000, false, 0, true, 75.0},
        {"swap interval taken but the swap does not wait", 60, 2000, true, 0, true, 60.0},
        {"a driver that waits for the blank", 60, 2000, true, 16667 - 2000, false, 60.0},
        {"frames slower than the refresh", 60, 25000, false, 0, true, 40.0},
    };
    for (const auto& c : cases) {
        FakeTime t;
        t.pacer.SetRefreshRate(c.hertz);
        for (int i = 0; i < 300; ++i) t.Frame(c.workUs, c.takesInterval, c.swapWaitUs);
        EXPECT_EQ(t.pacer.Pacing(), c.paces) << c.name;
        EXPECT_NEAR(t.Rate(100), c.rate, 0.2) << c.name;
        if (!c.paces) {
            EXPECT_EQ(t.waited, 0u) << c.name << ": nothing added to a driver that waits";
        }
    }
}

TEST(FramePacer, ASwapThatDoesNotWaitIsFoundWithinItsJudgedPresents) {
    FakeTime t;
    for (int i = 0; i <= FramePacer::kJudgedPresents; ++i) t.Frame(1000, true);
    EXPECT_TRUE(t.pacer.Pacing());
    EXPECT_EQ(t.waited, 0u) << "the judged presents run as the driver swaps";
    const uint64_t before = t.now;
    for (int i = 0; i < 60; ++i) t.Frame(1000, true);
    EXPECT_GE(t.now - before, 59u * 16666u) << "a second's worth of presents takes a second";
}

TEST(FramePacer, AFrameLateByMoreThanAPeriodIsNotMadeUpFor) {
    FakeTime t;
    for (int i = 0; i < 10; ++i) t.Frame(1000, false);
    t.Frame(100000, false);  // a stall
    const size_t stall = t.presents.size() - 1;
    for (int i = 0; i < 3; ++i) t.Frame(1000, false);
    for (size_t i = stall + 1; i < t.presents.size(); ++i)
        EXPECT_GE(t.presents[i] - t.presents[i - 1], 16666u) << "no burst after the stall";
}

TEST(FramePacer, PresentsWithoutTheWaitAreNotHeld) {
    FakeTime t;
    for (int i = 0; i < 5; ++i) t.Frame(1000, false);
    const uint64_t waited = t.waited;
    for (int i = 0; i < 20; ++i) {
        t.now += 1000;
        t.pacer.PresentWithoutWait();
    }
    EXPECT_EQ(t.waited, waited);
}

}  // namespace
