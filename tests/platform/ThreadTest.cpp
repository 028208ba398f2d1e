/*
 * Exercises the counting semaphore, the wait over several semaphores and the thread wrapper. Where
 * a second thread takes part, semaphores serve as the handshake: the worker releases one to report
 * progress and the test waits on it for up to kGenerousMs. The short waits of 5 and 50 ms stand
 * where a timeout is the expected result.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/Semaphore.h"
#include "platform/Thread.h"
#include "support/Waits.h"

namespace {

using tal::platform::Semaphore;
using tal::platform::Thread;
using tal::platform::WaitAny;

using tal::test::kGenerousMs;

TEST(Semaphore, CountsReleasesAndRefusesToPassItsMaximum) {
    Semaphore s(0, 3);
    EXPECT_FALSE(s.TryWait());
    EXPECT_TRUE(s.Release(2));
    EXPECT_EQ(s.Count(), 2u);
    // A release that does not fit is refused whole: 2 + 2 would pass 3, so the count stays at 2
    // instead of being topped up.
    EXPECT_FALSE(s.Release(2));
    EXPECT_EQ(s.Count(), 2u);
    EXPECT_TRUE(s.TryWait());
    EXPECT_TRUE(s.TryWait());
    EXPECT_FALSE(s.TryWait());
    Semaphore big;
    EXPECT_TRUE(big.Release(Semaphore::kMaximum));
    EXPECT_FALSE(big.Release(1));
}

TEST(Semaphore, WaitAnyTakesOneCountOfTheFirstListedThatHasOne) {
    Semaphore first, second;
    second.Release(1);
    EXPECT_EQ(WaitAny({&first, &second}), 1u);
    first.Release(1);
    second.Release(1);
    // Both have a count now, so the order of the list decides, and second keeps its count.
    EXPECT_EQ(WaitAny({&first, &second}), 0u);
    EXPECT_EQ(first.Count(), 0u);
    EXPECT_EQ(second.Count(), 1u);
}

TEST(Semaphore, WaitAnyTimesOutWithoutTakingAnything) {
    Semaphore a, b;
    EXPECT_EQ(WaitAny({&a, &b}, 5), tal::platform::kWaitTimedOut);
    EXPECT_EQ(a.Count() + b.Count(), 0u);
}

TEST(Semaphore, AWaitingThreadWakesOnAReleaseOfAnyOfItsSemaphores) {
    Semaphore a, b, ready, done;
    std::atomic<size_t> woke{99};
    Thread t;
    ASSERT_TRUE(t.Create([&] {
        // Released before the wait begins, so b may be released before or during it. The count
        // persists, so index 1 comes back either way.
        ready.Release(1);
        woke = WaitAny({&a, &b});
        done.Release(1);
    }));
    t.Resume();
    ASSERT_EQ(WaitAny({&ready}, kGenerousMs), 0u);
    b.Release(1);
    ASSERT_EQ(WaitAny({&done}, kGenerousMs), 0u);
    EXPECT_EQ(woke.load(), 1u);
    EXPECT_TRUE(t.WaitFor(kGenerousMs));
}

TEST(Thread, IsHeldUntilResumedAndReportsItsEnd) {
    std::atomic<bool> ran{false};
    std::atomic<uint32_t> seenId{0};
    Thread t;
    ASSERT_TRUE(t.Create([&] {
        ran = true;
        seenId = tal::platform::CurrentThreadId();
    }));
    EXPECT_NE(t.Id(), 0u);
    EXPECT_NE(t.Id(), tal::platform::CurrentThreadId());
    // Not resumed yet, so this wait has to run out.
    EXPECT_FALSE(t.WaitFor(5));
    EXPECT_FALSE(ran.load());
    EXPECT_TRUE(t.Resume());
    EXPECT_TRUE(t.WaitFor(kGenerousMs));
    EXPECT_TRUE(t.Ended());
    EXPECT_TRUE(ran.load());
    EXPECT_EQ(seenId.load(), t.Id());
    EXPECT_FALSE(t.Create([] {}));
}

TEST(Thread, NeverResumedEndsWithoutRunningItsProcedure) {
    std::atomic<bool> ran{false};
    {
        Thread t;
        ASSERT_TRUE(t.Create([&] { ran = true; }));
    }
    EXPECT_FALSE(ran.load());
}

TEST(Thread, SuspensionTakesHoldAtTheNextWaitAndResumeLiftsIt) {
    Semaphore work, done, quit;
    Thread t;
    ASSERT_TRUE(t.Create([&] {
        for (;;) {
            // quit is listed first, so it wins even when work has a count too.
            if (WaitAny({&quit, &work}) == 0) return;
            done.Release(1);
        }
    }));
    t.Resume();
    work.Release(1);
    // Once done arrives the first work count is used up, so the count seen later can only come
    // from the second release.
    ASSERT_EQ(WaitAny({&done}, kGenerousMs), 0u);

    ASSERT_TRUE(t.Suspend());
    work.Release(1);
    // Parked: the count stays for when it is resumed.
    EXPECT_EQ(WaitAny({&done}, 50), tal::platform::kWaitTimedOut);
    EXPECT_EQ(work.Count(), 1u);
    EXPECT_TRUE(t.Resume());
    EXPECT_EQ(WaitAny({&done}, kGenerousMs), 0u);
    // The one suspension is already lifted, which leaves nothing to resume.
    EXPECT_FALSE(t.Resume());

    quit.Release(1);
    EXPECT_TRUE(t.WaitFor(kGenerousMs));
    EXPECT_FALSE(t.Suspend());
}

}  // namespace
