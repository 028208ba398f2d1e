/*
 * Covers a thread wrapper with its states, a message queue that threads share, and a registry that
 * delivers messages by id. The test thread blocks on a semaphore inside Run, so a test decides
 * when it ends, and it signals its entry so that nobody has to sleep and hope. A thread goes from
 * stopped to running, perhaps to suspended or ended, and only Stop brings it back to where Start
 * works. WaitAny answers with the index of the semaphore that fired, so 0 means success for a list
 * of one.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "foundation/Log.h"
#include "foundation/NMessageMgr.h"
#include "foundation/NMessageQueue.h"
#include "foundation/NObject.h"
#include "foundation/NThread.h"
#include "platform/Semaphore.h"
#include "support/Waits.h"

namespace {

using tal::platform::Semaphore;
using tal::platform::WaitAny;

using tal::test::kGenerousMs;

TEST(NObject, IdsComeFromOneCounterInCreationOrder) {
    NObject a;
    NObject b;
    // Ids start at 1 or above, so 0 is not handed out. The next check needs a and b to be created
    // with no other NObject in between.
    EXPECT_GE(a.Id(), 1u);
    EXPECT_EQ(b.Id(), a.Id() + 1);
}

// Runs until its quit request, or until `release` when it ignores quits.
class TestThread : public NThread {
public:
    explicit TestThread(bool ignoreQuit = false) : NThread("TestThread"), ignoreQuit_(ignoreQuit) {}
    // Stopping belongs in this destructor and not just in the base: Run uses this class's
    // semaphores, and once the base destructor runs they are gone, as is this RequestQuit.
    ~TestThread() override {
        Stop();
        WaitForLateThread();
    }

    Semaphore started;
    Semaphore quit;
    Semaphore release;
    std::atomic<int> runs{0};
    std::atomic<bool> returned{false};
    std::atomic<uint32_t> ranOn{0};

protected:
    uint32_t Run() override {
        ++runs;
        ranOn = tal::platform::CurrentThreadId();
        // Released after ranOn is stored, so a test that has waited for it may read the thread's
        // id.
        started.Release(1);
        if (ignoreQuit_) {
            release.Wait();
        } else {
            quit.Wait();
        }
        returned = true;
        return 7;
    }
    // Leaves one count on `quit`. If Run does not consume it the count remains, which lets tests
    // see whether a quit was requested at all.
    void RequestQuit() override { quit.Release(1); }

private:
    bool ignoreQuit_;
};

TEST(NThread, StartRunsOnANewThreadAndASecondStartChangesNothing) {
    TestThread t;
    EXPECT_EQ(t.GetState(), NThread::kStopped);
    EXPECT_EQ(t.GetThreadId(), 0u);
    ASSERT_TRUE(t.Start());
    EXPECT_EQ(t.GetState(), NThread::kRunning);
    ASSERT_EQ(WaitAny({&t.started}, kGenerousMs), 0u);
    EXPECT_EQ(t.ranOn.load(), t.GetThreadId());
    EXPECT_NE(t.GetThreadId(), tal::platform::CurrentThreadId());

    EXPECT_FALSE(t.Start());
    EXPECT_EQ(t.runs.load(), 1);
    EXPECT_EQ(t.GetState(), NThread::kRunning);

    t.Stop();
    EXPECT_EQ(t.GetState(), NThread::kStopped);
    // Holds because Stop does not return until Run has ended, unless its wait runs out.
    EXPECT_TRUE(t.returned.load());
    EXPECT_FALSE(t.HasLateThread());
}

TEST(NThread, StopOnANeverStartedThreadDoesNothing) {
    TestThread t;
    t.Stop();
    EXPECT_EQ(t.GetState(), NThread::kStopped);
    EXPECT_EQ(t.quit.Count(), 0u);
}

TEST(NThread, EndsByItselfThenStopsAndMayStartAgain) {
    TestThread t;
    ASSERT_TRUE(t.Start());
    // Releasing the semaphore directly lets Run return without any call to Stop.
    t.quit.Release(1);
    ASSERT_TRUE(t.WaitForEnd(kGenerousMs));
    EXPECT_EQ(t.GetState(), NThread::kEnded);
    // An ended thread still has to be collected by Stop before it can start again.
    EXPECT_FALSE(t.Start());
    t.Stop();
    EXPECT_EQ(t.GetState(), NThread::kStopped);
    // No quit request for an ended thread.
    EXPECT_EQ(t.quit.Count(), 0u);

    ASSERT_TRUE(t.Start());
    t.Stop();
    // Two runs, although Stop follows Start at once: Stop waited until the second Run had been
    // entered and had returned.
    EXPECT_EQ(t.runs.load(), 2);
}

TEST(NThread, SuspendAndResumeOnlyFromTheirStates) {
    TestThread t;
    EXPECT_FALSE(t.Suspend());
    EXPECT_FALSE(t.Resume());
    ASSERT_TRUE(t.Start());
    EXPECT_FALSE(t.Resume());
    ASSERT_TRUE(t.Suspend());
    EXPECT_EQ(t.GetState(), NThread::kSuspended);
    // Suspending does not nest: the second call is refused rather than counted, so one Resume is
    // enough.
    EXPECT_FALSE(t.Suspend());
    ASSERT_TRUE(t.Resume());
    EXPECT_EQ(t.GetState(), NThread::kRunning);
    t.Stop();
}

TEST(NThread, StopOnASuspendedThreadResumesItAsksItToQuitAndWaits) {
    TestThread t;
    ASSERT_TRUE(t.Start());
    ASSERT_EQ(WaitAny({&t.started}, kGenerousMs), 0u);
    ASSERT_TRUE(t.Suspend());
    // A suspended thread cannot react to the quit request, so without resuming it first Stop would
    // wait in vain and leave a late thread.
    t.Stop();
    EXPECT_EQ(t.GetState(), NThread::kStopped);
    EXPECT_TRUE(t.returned.load());
    EXPECT_FALSE(t.HasLateThread());
}

TEST(NThread, AThreadThatOutlivesTheStopWaitIsKeptUntilItEnds) {
    auto t = std::make_unique<TestThread>(true);
    // Run ignores the quit request here, so Stop is certain to use up its wait; 20 ms keeps that
    // short.
    t->SetStopWaitMs(20);
    ASSERT_TRUE(t->Start());
    ASSERT_EQ(WaitAny({&t->started}, kGenerousMs), 0u);
    t->Stop();
    // The state says stopped although Run is still going; HasLateThread is what tells the two
    // situations apart.
    EXPECT_EQ(t->GetState(), NThread::kStopped);
    EXPECT_TRUE(t->HasLateThread());
    // Run must not be entered a second time on the same object.
    EXPECT_FALSE(t->Start());
    EXPECT_EQ(t->runs.load(), 1);
    // Run ends only now; the destructor waits for it instead of freeing the
    // object under it (the sanitizers see the rest).
    t->release.Release(1);
    t.reset();
}

TEST(NMessageQueue, GetNeverWaitsAndMessagesComeOutInPostingOrder) {
    NMessageQueue q;
    EXPECT_TRUE(q.ready);
    NMessageQueue::Message none = q.Get();
    EXPECT_FALSE(none.valid);
    EXPECT_EQ(none.message + none.wparam + none.lparam, 0u);

    for (uint32_t i = 1; i <= 3; ++i) {
        q.Post(i, i * 10, i * 100);
        // Each message adds one count, so a waiting consumer is woken once per message.
        EXPECT_EQ(q.semaphore.Count(), i);
    }
    for (uint32_t i = 1; i <= 3; ++i) {
        NMessageQueue::Message m = q.Get();
        ASSERT_TRUE(m.valid);
        EXPECT_EQ(m.message, i);
        EXPECT_EQ(m.wparam, i * 10);
        EXPECT_EQ(m.lparam, i * 100);
    }
    EXPECT_FALSE(q.Get().valid);
}

TEST(NMessageQueue, PostsFromManyThreadsAllArriveOnce) {
    NMessageQueue q;
    constexpr uint32_t kPerThread = 500;
    // Declared after q so that it is destroyed first, while the queue the threads post to still
    // exists.
    std::vector<std::unique_ptr<tal::platform::Thread>> threads;
    for (uint32_t t = 0; t < 4; ++t) {
        threads.push_back(std::make_unique<tal::platform::Thread>());
        // t is captured by value because the loop changes it while the threads are already
        // posting.
        ASSERT_TRUE(threads.back()->Create([&q, t] {
            for (uint32_t i = 0; i < kPerThread; ++i) q.Post(t, i, 0);
        }));
        threads.back()->Resume();
    }
    std::vector<uint32_t> next(4, 0);
    for (uint32_t n = 0; n < 4 * kPerThread; ++n) {
        ASSERT_EQ(WaitAny({&q.semaphore}, kGenerousMs), 0u);
        NMessageQueue::Message m = q.Get();
        ASSERT_TRUE(m.valid);
        // Each poster's messages keep their order.
        EXPECT_EQ(m.wparam, next[m.message]++);
    }
    EXPECT_FALSE(q.Get().valid);
}

class RecordingInter : public NInter {
public:
    void Post(uint32_t message, uint32_t wparam, uint32_t lparam) override {
        posts.push_back({message, wparam, lparam});
    }
    std::vector<std::vector<uint32_t>> posts;
};

TEST(NMessageMgr, RegistersOnceUnregistersOnlyItsOwnAndPostsById) {
    NMessageMgr mgr;
    RecordingInter first, second;
    EXPECT_TRUE(mgr.Register(5, &first));
    EXPECT_FALSE(mgr.Register(5, &second));
    EXPECT_TRUE(mgr.PostTo(5, 1, 2, 3));
    // Read without any wait, so PostTo must have called the receiver before it returned.
    EXPECT_EQ(first.posts, (std::vector<std::vector<uint32_t>>{{1, 2, 3}}));
    EXPECT_TRUE(second.posts.empty());

    // Unregister takes the receiver as well as the id, so an object whose registration was refused
    // cannot remove the one that holds the id.
    mgr.Unregister(5, &second);
    EXPECT_TRUE(mgr.PostTo(5, 4, 5, 6));
    EXPECT_EQ(first.posts.size(), 2u);

    mgr.Unregister(5, &first);
    EXPECT_FALSE(mgr.PostTo(5, 7, 8, 9));
    EXPECT_FALSE(mgr.PostTo(6, 7, 8, 9));
    EXPECT_EQ(first.posts.size(), 2u);
}

TEST(NMessageMgr, OneProcessWideInstance) {
    // The instance is shared by the whole process, so this fails if a test run earlier in it left
    // one behind.
    ASSERT_EQ(NMessageMgr::GetInstance(), nullptr);
    ASSERT_TRUE(NMessageMgr::CreateInstance());
    NMessageMgr* created = NMessageMgr::GetInstance();
    ASSERT_NE(created, nullptr);
    EXPECT_FALSE(NMessageMgr::CreateInstance());
    EXPECT_EQ(NMessageMgr::GetInstance(), created);
    NMessageMgr::DestroyInstance();
    EXPECT_EQ(NMessageMgr::GetInstance(), nullptr);
    // Destroying when there is no instance is allowed and does nothing visible.
    NMessageMgr::DestroyInstance();
}

}  // namespace
