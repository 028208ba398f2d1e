/*
 * Drives the scheduler with a hand-moved clock and checks when schedules run, when they end and
 * when they are deleted. The fixture creates the single scheduler instance before each of its
 * tests and destroys it afterwards. Tests hand over Probe objects, advance the clock and run
 * passes, then read the run and deletion counters. The scheduler owns what it is given, so a raw
 * probe pointer is valid only until the pass or call that deletes the schedule. Plain tests cover
 * the due rule, the repeat modes and the id counter without a scheduler.
 */
#include "foundation/CSchedule.h"
#include "foundation/CTimeScheduler.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

namespace {

// Fits in 32 bits, so the int32_t times compare equal to it without loss.
constexpr int64_t kStart = 1'700'000'000;

// A schedule that counts its executions and deletions and runs an optional
// action inside Execute.
class Probe : public CSchedule {
public:
    // The start of 0 is a placeholder that AddSchedule replaces with the current time. The counter
    // behind deleted must outlive the probe, whose destructor writes to it.
    Probe(int32_t interval, int32_t repeatMode, int* deleted = nullptr)
        : CSchedule(0, interval, repeatMode, CSchedulerIDAlocator::GetInstance().NextId(), 0), deleted_(deleted) {}
    ~Probe() override {
        if (deleted_) ++*deleted_;
    }
    // The action runs before the base class updates the schedule, so it sees the old start time.
    // With useBase off, neither the start time nor the active flag changes.
    void Execute(int32_t now) override {
        ++runs;
        if (action) action();
        if (useBase) CSchedule::Execute(now);
    }

    int runs = 0;
    bool useBase = true;
    std::function<void()> action;

private:
    int* deleted_;
};

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CTimeScheduler::CreateInstance()); }
    void TearDown() override { CTimeScheduler::DestroyInstance(); }

    CTimeScheduler& Scheduler() { return *CTimeScheduler::GetInstance(); }
    // Ownership moves to the scheduler; the returned pointer only observes.
    Probe* Add(int32_t interval, int32_t repeatMode, int* deletedCount = nullptr) {
        auto probe = std::make_unique<Probe>(interval, repeatMode, deletedCount);
        return static_cast<Probe*>(Scheduler().AddSchedule(std::move(probe)));
    }
    // One pass per second up to `seconds` after the start.
    void RunFor(int seconds) {
        // The clock moves before each pass, so RunFor(2) makes passes at 1 and 2 seconds after the
        // current time and none at the current time itself.
        for (int i = 0; i < seconds; ++i) {
            clock.Advance(1);
            Scheduler().RunDueSchedules();
        }
    }

    tal::test::ManualCalendarClock clock{kStart};
    // Schedules still listed at the end are deleted by TearDown, after the
    // test body: their count must outlive it.
    int deleted = 0;
};

// Expects that no earlier test left an instance behind. The last DestroyInstance runs with nothing
// to destroy and must do no harm.
TEST(CTimeScheduler, OneInstanceFromCreateToDestroy) {
    EXPECT_EQ(CTimeScheduler::GetInstance(), nullptr);
    ASSERT_TRUE(CTimeScheduler::CreateInstance());
    CTimeScheduler* first = CTimeScheduler::GetInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(CTimeScheduler::CreateInstance());
    EXPECT_EQ(CTimeScheduler::GetInstance(), first);
    CTimeScheduler::DestroyInstance();
    EXPECT_EQ(CTimeScheduler::GetInstance(), nullptr);
    CTimeScheduler::DestroyInstance();
}

// Due means that more than interval seconds have passed: start 100 with interval 1 is not due at
// 101 but is at 102. Zero and negative intervals are never due. In 32 bits, INT32_MAX - 1 + 10
// would wrap to a negative number and look long past.
TEST(CSchedule, IsDueComparesStrictlyInWholeSeconds) {
    struct Case {
        int32_t start, interval, now;
        bool due;
    } cases[] = {
        {100, 1, 101, false},  {100, 1, 102, true},         {100, 10, 110, false},
        {100, 10, 111, true},  {100, 0, 100000, false},     {100, -5, 100000, false},
        // A start near the end of the 32-bit range must not wrap into "due".
        {INT32_MAX - 1, 10, INT32_MAX, false}, {INT32_MAX, INT32_MAX, INT32_MAX, false},
    };
    for (const Case& c : cases) {
        CSchedule s(c.start, c.interval, 1, 0, 0);
        EXPECT_EQ(s.IsDue(c.now), c.due) << c.start << " + " << c.interval << " vs " << c.now;
    }
}

// Mode 0 ends the schedule and keeps its start; mode 1 stays active and restarts from the time
// passed in.
TEST(CSchedule, BaseExecuteByRepeatMode) {
    CSchedule once(100, 5, 0, 0, 0);
    once.Execute(200);
    EXPECT_FALSE(once.active);
    EXPECT_EQ(once.startTime, 100);

    CSchedule again(100, 5, 1, 0, 0);
    again.Execute(200);
    EXPECT_TRUE(again.active);
    EXPECT_EQ(again.startTime, 200);
    EXPECT_EQ(again.interval, 5);
}

// In mode 2 each Execute draws a new interval, so the initial 5 is gone after the first call.
TEST(CSchedule, RandomIntervalStaysWithin30And330Seconds) {
    int lowest = INT_MAX, highest = INT_MIN;
    for (unsigned seed : {1u, 7u, 12345u}) {
        std::srand(seed);
        CSchedule s(0, 5, 2, 0, 0);
        for (int i = 0; i < 3000; ++i) {
            s.Execute(1000 + i);
            ASSERT_GE(s.interval, 30);
            ASSERT_LE(s.interval, 330);
            EXPECT_EQ(s.startTime, 1000 + i);
            lowest = std::min(lowest, s.interval);
            highest = std::max(highest, s.interval);
        }
        EXPECT_TRUE(s.active);
    }
    // The whole range is used, not a corner of it.
    EXPECT_LT(lowest, 40);
    EXPECT_GT(highest, 320);
}

// The counter is shared by the whole process, so only the step between two ids is exact, not the
// first value.
TEST(CSchedulerIDAlocator, IdsCountUpAndAreNeverReused) {
    int32_t a = CSchedulerIDAlocator::GetInstance().NextId();
    int32_t b = CSchedulerIDAlocator::GetInstance().NextId();
    EXPECT_GE(a, 1);
    EXPECT_EQ(b, a + 1);
}

TEST_F(SchedulerTest, AddStampsTheStartAndKeepsListOrder) {
    EXPECT_EQ(Scheduler().AddSchedule(nullptr), nullptr);
    EXPECT_EQ(Scheduler().GetScheduleCount(), 0u);
    Probe* a = Add(5, 1);
    clock.Advance(3);
    Probe* b = Add(5, 1);
    EXPECT_EQ(a->startTime, kStart);
    EXPECT_EQ(b->startTime, kStart + 3);
    EXPECT_EQ(Scheduler().FindSchedule(a->id), a);
    EXPECT_EQ(Scheduler().FindSchedule(b->id), b);
    EXPECT_EQ(Scheduler().FindSchedule(b->id + 1000), nullptr);

    CSchedule* plain = Scheduler().CreateSchedule(7, 0);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->id, b->id + 1);
    EXPECT_EQ(plain->kind, 0);
    EXPECT_EQ(plain->interval, 7);
    EXPECT_TRUE(Scheduler().HasScheduleOfKind(0));
    EXPECT_FALSE(Scheduler().HasScheduleOfKind(3));
}

// With interval 2 the first run comes at +3, not +2. The repeating probe then counts from +3 and
// runs again at +6.
TEST_F(SchedulerTest, RepeatModesInThePass) {
    Probe* once = Add(2, 0, &deleted);
    Probe* repeat = Add(2, 1, &deleted);
    // Saved now because the probe is deleted before its id is last needed.
    int32_t onceId = once->id;

    RunFor(2);  // kStart + 2: not yet due
    EXPECT_EQ(once->runs, 0);
    RunFor(1);  // kStart + 3
    EXPECT_EQ(once->runs, 1);
    EXPECT_EQ(repeat->runs, 1);
    // Ended, but in the list until the next pass.
    EXPECT_EQ(Scheduler().FindSchedule(onceId), once);
    EXPECT_EQ(deleted, 0);
    RunFor(1);
    EXPECT_EQ(Scheduler().FindSchedule(onceId), nullptr);
    EXPECT_EQ(deleted, 1);
    RunFor(2);  // kStart + 6: next run of the repeating one, 3 s after the last
    EXPECT_EQ(repeat->runs, 2);
    EXPECT_EQ(repeat->startTime, kStart + 6);
}

TEST_F(SchedulerTest, NeverDueScheduleStaysUntilTheSchedulerGoes) {
    Probe* idle = Add(0, 0, &deleted);
    RunFor(1000);
    EXPECT_EQ(idle->runs, 0);
    EXPECT_EQ(Scheduler().GetScheduleCount(), 1u);
    CTimeScheduler::DestroyInstance();
    EXPECT_EQ(deleted, 1);
    ASSERT_TRUE(CTimeScheduler::CreateInstance());
}

// Without the base Execute the start stays at kStart, so from +2 on the probe is due in each pass,
// even in several passes within the same second.
TEST_F(SchedulerTest, AScheduleThatKeepsItsStartRunsOnEveryPass) {
    Probe* sticky = Add(1, 1);
    sticky->useBase = false;
    RunFor(1);
    EXPECT_EQ(sticky->runs, 0);
    for (int pass = 0; pass < 5; ++pass) Scheduler().RunDueSchedules();
    EXPECT_EQ(sticky->runs, 0);
    clock.Advance(1);
    for (int pass = 0; pass < 5; ++pass) Scheduler().RunDueSchedules();
    EXPECT_EQ(sticky->runs, 5);
}

// The probes stand before, at and after the running one in the list, because a deactivation takes
// effect at a different time on either side. The schedule added during the pass must survive it.
TEST_F(SchedulerTest, DeactivationAndAddingDuringThePass) {
    Probe* before = Add(100, 1, &deleted);
    Probe* actor = Add(1, 1, &deleted);
    Probe* after = Add(1, 1, &deleted);
    int32_t beforeId = before->id, afterId = after->id;
    CSchedule* added = nullptr;
    actor->action = [&] {
        before->active = false;
        after->active = false;
        added = Scheduler().AddSchedule(std::make_unique<Probe>(1, 1, &deleted));
    };
    RunFor(2);
    EXPECT_EQ(actor->runs, 1);
    // The later one goes in this pass without running; the earlier one waits
    // for the next pass, and FindSchedule still sees it.
    EXPECT_EQ(Scheduler().FindSchedule(afterId), nullptr);
    EXPECT_EQ(Scheduler().FindSchedule(beforeId), before);
    EXPECT_EQ(deleted, 1);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(Scheduler().FindSchedule(added->id), added);
    // The action points to probes that are deleted by now or in the next pass, so it must not run
    // again.
    actor->action = nullptr;
    Scheduler().RunDueSchedules();
    EXPECT_EQ(Scheduler().FindSchedule(beforeId), nullptr);
    EXPECT_EQ(deleted, 2);
}

// The running schedule cannot be deleted while its own Execute is on the stack, so RemoveAll
// leaves it to the next pass. Outside a pass, as at the end of this test, RemoveAll deletes at
// once.
TEST_F(SchedulerTest, RemoveAllFromInsideAnExecuteIsSafe) {
    Probe* actor = Add(1, 1, &deleted);
    Add(1, 1, &deleted);
    actor->action = [&] { Scheduler().RemoveAll(); };
    RunFor(2);
    EXPECT_EQ(actor->runs, 1);
    EXPECT_EQ(deleted, 1);  // the one after the running schedule
    Scheduler().RunDueSchedules();
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(Scheduler().GetScheduleCount(), 0u);

    Add(1, 1, &deleted);
    Scheduler().RemoveAll();
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(Scheduler().GetScheduleCount(), 0u);
}

}  // namespace
