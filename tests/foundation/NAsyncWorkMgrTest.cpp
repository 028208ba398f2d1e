/*
 * Runs NAsyncWorkMgr and its queues with real threads and probe works, and checks order, exclusion
 * by key, retries, shutdown and the return of works to their pool. A work made by the fixture is
 * drawn from the pool, posted, run on a worker, handed to the response queue and completed by Poll
 * on the test's thread. Run records what it does in the shared WorkLog under its lock, and the
 * semaphores in Script can hold a work inside Run for as long as a test needs. The request queue
 * tests at the end start no workers and drive Pop and Done by hand.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/Log.h"
#include "foundation/NAsyncWorkMgr.h"
#include "foundation/NMessageMgr.h"
#include "foundation/NRecycleObjectPool.h"
#include "platform/Semaphore.h"
#include "platform/Thread.h"
#include "support/Waits.h"

namespace {

using tal::platform::Semaphore;
using tal::platform::WaitAny;

using tal::test::kGenerousMs;

// What a test asks of a work's Run, and what it saw. Filled before posting.
struct Script {
    Semaphore* started = nullptr;  // released when Run begins
    Semaphore* gate = nullptr;     // Run waits for one count of it
    int retries = 0;               // Run returns true this many times first
};

// Run and completion records shared by the workers and the test.
struct WorkLog {
    std::mutex lock;
    std::vector<int> runs;  // work ids in the order Run began
    std::vector<int> ends;  // work ids in the order Run returned
    // How many Runs with a key are under way. A count above 1 sets overlapped, which stays set for
    // the rest of the test.
    std::map<uint64_t, int> active;
    bool overlapped = false;
};
WorkLog* g_record = nullptr;

class ProbeWork : public NAsyncWork {
public:
    ProbeWork() { name = "Probe"; }
    // Nothing is reset for a reused object, so the fixture's Work must set id, key and script
    // itself.
    void OnAllocate() override {}
    bool Run() override {
        {
            // The lock is dropped before the wait on the gate. Held across it, it would stop other
            // works from getting into Run, and the tests that need two inside at once would run
            // out of time.
            std::lock_guard l(g_record->lock);
            g_record->runs.push_back(id);
            if (++g_record->active[key] > 1) g_record->overlapped = true;
        }
        if (script.started) script.started->Release(1);
        if (script.gate) script.gate->Wait();
        bool again = script.retries > 0;
        if (again) --script.retries;
        std::lock_guard l(g_record->lock);
        --g_record->active[key];
        g_record->ends.push_back(id);
        return again;
    }
    // Takes no lock: Poll calls it on the test's own thread, which is also the one that reads the
    // list.
    void Complete() override { completed.push_back(id); }

    int id = 0;
    Script script;
    static inline std::vector<int> completed;
};

class ProbePoolMgr : public NRecycleObjectPoolMgr {
public:
    ProbePoolMgr() { Register("Probe", &pool); }
    NRecycleObjectPool<ProbeWork> pool{2};
};

class NAsyncWorkMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_record = &record;
        ProbeWork::completed.clear();
        ASSERT_TRUE(NMessageMgr::CreateInstance());
    }
    void TearDown() override {
        // The manager goes first: while it is destroyed a running work may still write to the
        // record, and queued works go back to the pool.
        mgr.reset();
        NMessageMgr::DestroyInstance();
        g_record = nullptr;
    }
    void Make(uint32_t workers) {
        mgr = std::make_unique<NAsyncWorkMgr>(workers);
        ASSERT_TRUE(mgr->ready);
        mgr->SetRetryDelayMs(0);
    }
    NAsyncWorkPtr Work(int id, uint64_t key, Script script = {}) {
        NAsyncWorkPtr handle(&pools, "Probe");
        auto* w = static_cast<ProbeWork*>(handle.get());
        w->id = id;
        w->key = key;
        w->script = script;
        return handle;
    }
    void Post(int id, uint64_t key, Script script = {}) { mgr->Post(Work(id, key, script)); }
    // Polls as the frame loop does until `count` works have completed.
    bool CompleteUntil(size_t count) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGenerousMs);
        while (ProbeWork::completed.size() < count) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            mgr->Poll(1000);
            std::this_thread::yield();
        }
        return true;
    }

    WorkLog record;
    ProbePoolMgr pools;
    std::unique_ptr<NAsyncWorkMgr> mgr;
};

TEST_F(NAsyncWorkMgrTest, WorksWithDifferentKeysRunAtTheSameTime) {
    Make(2);
    Semaphore aStarted, bStarted, aGate, bGate;
    Post(1, 10, {&aStarted, &aGate});
    Post(2, 11, {&bStarted, &bGate});
    ASSERT_TRUE(mgr->Start());
    // Both are inside Run at once, or one of these waits runs out.
    ASSERT_EQ(WaitAny({&aStarted}, kGenerousMs), 0u);
    ASSERT_EQ(WaitAny({&bStarted}, kGenerousMs), 0u);
    aGate.Release(1);
    bGate.Release(1);
    ASSERT_TRUE(CompleteUntil(2));
}

TEST_F(NAsyncWorkMgrTest, AWorkWaitsWhileOneWithAnEqualKeyRuns) {
    Make(2);
    ASSERT_TRUE(mgr->Start());
    Semaphore aStarted, aGate, cStarted;
    Post(1, 7, {&aStarted, &aGate});
    ASSERT_EQ(WaitAny({&aStarted}, kGenerousMs), 0u);
    Post(2, 7);
    Post(3, 8, {&cStarted});
    // The idle worker has passed over work 2 by the time work 3 runs.
    ASSERT_EQ(WaitAny({&cStarted}, kGenerousMs), 0u);
    {
        std::lock_guard l(record.lock);
        // Work 2 shares key 7 with the running work 1 and is held back, while work 3, posted
        // later, overtakes it.
        EXPECT_EQ(record.runs, (std::vector<int>{1, 3}));
    }
    aGate.Release(1);
    ASSERT_TRUE(CompleteUntil(3));
    std::lock_guard l(record.lock);
    EXPECT_FALSE(record.overlapped);
    // Work 2 began after work 1 returned.
    auto pos = [&](const std::vector<int>& v, int id) { return std::find(v.begin(), v.end(), id) - v.begin(); };
    EXPECT_EQ(record.runs.back(), 2);
    EXPECT_LT(pos(record.ends, 1), pos(record.ends, 2));
}

TEST_F(NAsyncWorkMgrTest, ManyWorksOnFewKeysNeverOverlapAndKeepPostingOrderPerKey) {
    Make(4);
    ASSERT_TRUE(mgr->Start());
    constexpr int kWorks = 400;
    // i % 5 goes in the upper half of the key and i % 3 in the lower, which makes 15 keys. Works
    // 15 apart share one: 7 and 22 both get 2 in the upper half and 1 in the lower.
    for (int i = 0; i < kWorks; ++i) Post(i, static_cast<uint64_t>(i % 5) << 32 | (i % 3));
    ASSERT_TRUE(CompleteUntil(kWorks));
    std::lock_guard l(record.lock);
    EXPECT_FALSE(record.overlapped);
    std::map<uint64_t, int> lastByKey;
    for (int id : record.runs) {
        uint64_t key = static_cast<uint64_t>(id % 5) << 32 | (id % 3);
        auto it = lastByKey.find(key);
        if (it != lastByKey.end()) {
            EXPECT_LT(it->second, id) << "key " << key;
        }
        lastByKey[key] = id;
    }
    EXPECT_EQ(pools.pool.FreeCount(), pools.pool.ObjectCount());
}

TEST_F(NAsyncWorkMgrTest, AWorkAskingToRunAgainGoesAheadOfLaterWorksWithItsKey) {
    Make(2);
    Post(1, 5, {nullptr, nullptr, 2});
    Post(2, 5);
    Post(3, 5);
    ASSERT_TRUE(mgr->Start());
    ASSERT_TRUE(CompleteUntil(3));
    std::lock_guard l(record.lock);
    // Two retries make three runs, and work 1 is back at the head before work 2 can be taken. It
    // completes once, after its last run.
    EXPECT_EQ(record.runs, (std::vector<int>{1, 1, 1, 2, 3}));
    EXPECT_EQ(ProbeWork::completed, (std::vector<int>{1, 2, 3}));
}

TEST_F(NAsyncWorkMgrTest, AWorkRunAgainPausesBetweenRunsInsteadOfSpinning) {
    Make(1);
    mgr->SetRetryDelayMs(20);
    Post(1, 5, {nullptr, nullptr, 4});
    auto begin = std::chrono::steady_clock::now();
    ASSERT_TRUE(mgr->Start());
    ASSERT_TRUE(CompleteUntil(1));
    auto elapsed = std::chrono::steady_clock::now() - begin;
    std::lock_guard l(record.lock);
    EXPECT_EQ(record.runs.size(), 5u);
    // Four retries mean five runs with four pauses between them, so at least 80 ms. Only the lower
    // bound is checked, as a busy machine can add to it.
    EXPECT_GE(elapsed, std::chrono::milliseconds(4 * 20));
}

TEST_F(NAsyncWorkMgrTest, StopEndsThePauseOfAWorkRunAgain) {
    Make(1);
    // With a pause of a minute and 1000 retries ahead, the work will not finish by itself in the
    // time allowed; Stop has to break in.
    mgr->SetRetryDelayMs(60000);
    Semaphore started;
    Post(1, 5, {&started, nullptr, 1000});
    ASSERT_TRUE(mgr->Start());
    ASSERT_EQ(WaitAny({&started}, kGenerousMs), 0u);
    auto begin = std::chrono::steady_clock::now();
    mgr->Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(NThread::kStopWaitMs));
    EXPECT_FALSE(mgr->GetWorker(0)->HasLateThread());
    // Back at the head, to be neither run nor completed.
    EXPECT_EQ(mgr->GetRequestQueue()->PendingCount(), 1u);
    EXPECT_EQ(mgr->GetRequestQueue()->InProgressCount(), 0u);
    mgr.reset();
    EXPECT_EQ(pools.pool.FreeCount(), 1u);
    EXPECT_TRUE(ProbeWork::completed.empty());
}

TEST_F(NAsyncWorkMgrTest, PollCompletesAtMostCountInFinishingOrder) {
    Make(1);
    NAsyncWorkResponseQueue* responses = mgr->GetResponseQueue();
    // The workers are not started; finished works are pushed by hand. The empty handle after them
    // completes nothing, and the queue still ends with a count of 0.
    for (int id : {4, 2, 9}) responses->Push(Work(id, 0));
    responses->Push(NAsyncWorkPtr());
    mgr->Poll(0);
    EXPECT_TRUE(ProbeWork::completed.empty());
    mgr->Poll(2);
    EXPECT_EQ(ProbeWork::completed, (std::vector<int>{4, 2}));
    EXPECT_EQ(pools.pool.FreeCount(), 2u);
    mgr->Poll(1000);
    EXPECT_EQ(ProbeWork::completed, (std::vector<int>{4, 2, 9}));
    EXPECT_EQ(responses->Count(), 0u);
    mgr->Poll(1000);
    EXPECT_EQ(ProbeWork::completed.size(), 3u);
}

TEST_F(NAsyncWorkMgrTest, TheQuitMessageEndsAWorkerAtOnceAndLeavesWorksPending) {
    Make(1);
    for (int id = 1; id <= 3; ++id) Post(id, id);
    NAsyncWorkThread* worker = mgr->GetWorker(0);
    // Posted before Start, so the worker finds the message and three works waiting together and
    // must take the message first.
    worker->Post(NAsyncWorkThread::kQuitMessage, 0, 0);
    ASSERT_TRUE(mgr->Start());
    ASSERT_TRUE(worker->WaitForEnd(kGenerousMs));
    EXPECT_EQ(worker->GetState(), NThread::kEnded);
    EXPECT_EQ(mgr->GetRequestQueue()->PendingCount(), 3u);
    std::lock_guard l(record.lock);
    EXPECT_TRUE(record.runs.empty());
}

TEST_F(NAsyncWorkMgrTest, OtherMessagesAreDropped) {
    Make(1);
    NAsyncWorkThread* worker = mgr->GetWorker(0);
    ASSERT_TRUE(worker->registered);
    ASSERT_TRUE(NMessageMgr::GetInstance()->PostTo(worker->Id(), 0x1234, 1, 2));
    Post(1, 1);
    ASSERT_TRUE(mgr->Start());
    ASSERT_TRUE(CompleteUntil(1));
    EXPECT_EQ(worker->GetState(), NThread::kRunning);
}

TEST_F(NAsyncWorkMgrTest, StartStopsAtTheFirstWorkerThatDoesNotStart) {
    Make(2);
    // Worker 1 is already running, so its second Start fails. The manager reports that but leaves
    // worker 0, started just before, running.
    ASSERT_TRUE(mgr->GetWorker(1)->Start());
    EXPECT_FALSE(mgr->Start());
    EXPECT_EQ(mgr->GetWorker(0)->GetState(), NThread::kRunning);
}

TEST_F(NAsyncWorkMgrTest, DestroyingReturnsQueuedAndFinishedWorksWithoutRunningThem) {
    Make(2);
    for (int id = 1; id <= 3; ++id) Post(id, id);
    mgr->GetResponseQueue()->Push(Work(4, 4));
    EXPECT_EQ(pools.pool.ObjectCount(), 4u);
    mgr.reset();
    EXPECT_EQ(pools.pool.FreeCount(), 4u);
    EXPECT_TRUE(ProbeWork::completed.empty());
    std::lock_guard l(record.lock);
    EXPECT_TRUE(record.runs.empty());
}

Semaphore* g_stopTimedOut = nullptr;

TEST_F(NAsyncWorkMgrTest, AWorkerStillRunningAfterTheStopWaitIsWaitedForBeforeTheQueuesGo) {
    Make(1);
    Semaphore started, gate, timedOut;
    g_stopTimedOut = &timedOut;
    // The words must match the line logged when Stop gives up. If they did not, the gate would
    // stay shut and the reset below would go on waiting for the work.
    tal::SetLogSink([](const std::string& line) {
        if (line.find("did not end") != std::string::npos) g_stopTimedOut->Release(1);
    });
    mgr->GetWorker(0)->SetStopWaitMs(20);
    Post(1, 1, {&started, &gate});
    ASSERT_TRUE(mgr->Start());
    ASSERT_EQ(WaitAny({&started}, kGenerousMs), 0u);
    // Lets the work finish only once Stop has given up waiting for it.
    tal::platform::Thread opener;
    // The reset below blocks this thread, so another one has to open the gate.
    ASSERT_TRUE(opener.Create([&] {
        if (WaitAny({&timedOut}, kGenerousMs) == 0) gate.Release(1);
    }));
    opener.Resume();
    mgr.reset();
    opener.Join();
    tal::SetLogSink(nullptr);
    std::lock_guard l(record.lock);
    EXPECT_EQ(record.ends, (std::vector<int>{1}));
    // Pushed to the response queue after Stop, released with it.
    EXPECT_EQ(pools.pool.FreeCount(), 1u);
}

// The request queue alone, driven as the workers drive it.
class RequestQueueTest : public NAsyncWorkMgrTest {};

TEST_F(RequestQueueTest, AWakeOnAnEmptyQueueCountsNoWaiter) {
    NAsyncWorkRequestQueue q;
    EXPECT_FALSE(q.Pop());
    EXPECT_EQ(q.Waiters(), 0u);
    // Done gives a count back if a waiter was recorded. Had the empty Pop recorded one, the
    // semaphore would now stand at 1.
    q.Done(3);
    EXPECT_EQ(q.semaphore.Count(), 0u);
}

TEST_F(RequestQueueTest, OnlyTheFirstFortyPendingWorksAreLookedAt) {
    NAsyncWorkRequestQueue q;
    q.Push(Work(0, 7));
    // Pop is called without taking a count first, so the one for work 0 stays in the semaphore: 1
    // + 40 + 1 = 42 below.
    NAsyncWorkPtr running = q.Pop();
    ASSERT_TRUE(running);
    for (int id = 1; id <= 40; ++id) q.Push(Work(id, 7));
    q.Push(Work(41, 8));
    EXPECT_EQ(q.semaphore.Count(), 42u);
    // The idle worker's 41 wakes all find nothing runnable.
    for (int wake = 0; wake < 41; ++wake) {
        ASSERT_TRUE(q.semaphore.TryWait());
        // Works 1 to 40 share key 7 with the running work and fill all the places looked at, so
        // work 41 is not reached although its key is free. Each of these failed Pops, with works
        // pending, records a waiter.
        EXPECT_FALSE(q.Pop()) << "wake " << wake;
    }
    EXPECT_EQ(q.Waiters(), 41u);
    EXPECT_EQ(q.PendingCount(), 41u);

    // The running work ends: one count comes back, for the first work of its key.
    q.Done(7);
    EXPECT_EQ(q.Waiters(), 40u);
    // One count was left after 41 of the 42 were taken, and Done adds one.
    EXPECT_EQ(q.semaphore.Count(), 2u);
    NAsyncWorkPtr next = q.Pop();
    ASSERT_TRUE(next);
    EXPECT_EQ(static_cast<ProbeWork*>(next.get())->id, 1);
    // Work 41 is now 40th in line and runnable.
    NAsyncWorkPtr other = q.Pop();
    ASSERT_TRUE(other);
    EXPECT_EQ(static_cast<ProbeWork*>(other.get())->id, 41);
    EXPECT_EQ(q.InProgressCount(), 2u);
}

TEST_F(RequestQueueTest, PushFrontPutsAWorkAtTheHeadAndCountsIt) {
    NAsyncWorkRequestQueue q;
    q.Push(Work(1, 1));
    q.PushFront(Work(2, 2));
    // An empty handle must not add a count, or a worker would be woken for nothing.
    q.Push(NAsyncWorkPtr());
    EXPECT_EQ(q.semaphore.Count(), 2u);
    EXPECT_EQ(static_cast<ProbeWork*>(q.Pop().get())->id, 2);
}

}  // namespace
