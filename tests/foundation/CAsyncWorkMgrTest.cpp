/*
 * Runs the work manager with fake works through its whole cycle. A Post call takes a work from the
 * pool of its name, initialises it and puts it in the request queue; a worker thread runs it, and
 * Poll, called by the test's own thread, completes it and lets it return to its pool. The manager
 * is a single instance made anew for each test, with two workers that run nothing until Start. The
 * later tests cover the order of teardown, with works still queued, running or stuck.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "foundation/CAsyncWorkMgr.h"
#include "foundation/Log.h"
#include "foundation/NMessageMgr.h"
#include "platform/Semaphore.h"
#include "platform/Thread.h"
#include "support/FakeAsyncWorks.h"
#include "support/Waits.h"

namespace {

using tal::test::FakeAsyncWorkMgr;
using tal::test::FakeAsyncWorks;
using tal::test::FakeCompletions;
using tal::test::FakePartyInfo;
using W = FakeAsyncWorks;
using S = std::string;

using tal::test::kGenerousMs;

// Finds the pool by the name a default-made work carries. The result is null when no pool has that
// name and also when the pool holds another work type, so it checks name and type at once.
template <class Work>
NRecycleObjectPool<Work>* PoolOf(FakeAsyncWorkMgr& mgr) {
    return dynamic_cast<NRecycleObjectPool<Work>*>(mgr.GetPoolMgr()->FindPool(Work().name));
}

// Calls `f.template operator()<Work>()` for each of the fourteen work types.
template <class F>
void ForEachWorkType(F&& f) {
    // The work type cannot be deduced from an argument, so it is passed explicitly; the word
    // template is needed because f's type depends on F.
    f.template operator()<W::AccountLinkedUserDataLoad>();
    f.template operator()<W::AccountLinkedUserDataSave>();
    f.template operator()<W::CharacterLinkedUserDataLoad>();
    f.template operator()<W::CharacterLinkedUserDataSave>();
    f.template operator()<W::TwitterDataSend>();
    f.template operator()<W::EmblemDataUpload>();
    f.template operator()<W::EmblemDataDownload>();
    f.template operator()<W::MCStoreInfoBackupLoad>();
    f.template operator()<W::MCStoreInfoBackupSave>();
    f.template operator()<W::LoadPartyList>();
    f.template operator()<W::LoadMyParty>();
    f.template operator()<W::RegisterParty>();
    f.template operator()<W::StopRecruiting>();
    f.template operator()<W::ChangePartyMaster>();
}

class CAsyncWorkMgrTest : public ::testing::Test {
protected:
    // The fakes keep their inputs, hooks and completions in static members, so they are reset
    // before and after each test. The retry delay is set to 0 so that no test waits for one.
    void SetUp() override {
        FakeAsyncWorks::ResetAll();
        ASSERT_TRUE(NMessageMgr::CreateInstance());
        ASSERT_TRUE(FakeAsyncWorkMgr::CreateInstance(2));
        mgr = FakeAsyncWorkMgr::GetInstance();
        ASSERT_NE(mgr, nullptr);
        mgr->SetRetryDelayMs(0);
    }
    // Several tests have already destroyed or shut down the instance, so this also runs with none
    // left. A manager kept because of a stuck worker is destroyed separately, and the message
    // manager goes last.
    void TearDown() override {
        FakeAsyncWorkMgr::DestroyInstance();
        FakeAsyncWorkMgr::DestroyAbandoned();
        NMessageMgr::DestroyInstance();
        FakeAsyncWorks::ResetAll();
    }
    // Polls until at least count works have completed, or gives false after kGenerousMs. The count
    // runs from the reset in SetUp, not from this call, so a second wait has to ask for the total.
    bool CompleteUntil(size_t count) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGenerousMs);
        while (FakeCompletions().size() < count) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            mgr->Poll(1000);
            std::this_thread::yield();
        }
        return true;
    }

    FakeAsyncWorkMgr* mgr = nullptr;
};

TEST_F(CAsyncWorkMgrTest, ASecondCreateInstanceFailsAndKeepsTheFirst) {
    EXPECT_TRUE(mgr->ready);
    // The qualified name reads the flag of the base class, so both levels are seen to be set up.
    EXPECT_TRUE(mgr->NAsyncWorkMgr::ready);
    EXPECT_EQ(mgr->workerCount, 2u);
    EXPECT_FALSE(FakeAsyncWorkMgr::CreateInstance(2));
    EXPECT_EQ(FakeAsyncWorkMgr::GetInstance(), mgr);
}

TEST_F(CAsyncWorkMgrTest, RegistersFourteenPoolsUnderTheWorkNames) {
    ASSERT_TRUE(mgr->GetPoolMgr()->ready);
    const char* names[] = {"AccountLinkedUserData_Load",
                           "AccountLinkedUserData_Save",
                           "CharacterLinkedUserData_Load",
                           "CharacterLinkedUserData_Save",
                           "TwitterData_Send",
                           "Emblem_Upload",
                           "Emblem_Download",
                           "MerchantStoreInformation_Load",
                           "MerchantStoreInformation_Save",
                           "PartyList_Load",
                           "MyParty_Load",
                           "Register_Party",
                           "Stop_Recruiting",
                           "Change_PartyMaster"};
    for (const char* name : names) EXPECT_NE(mgr->GetPoolMgr()->FindPool(name), nullptr) << name;
    int typed = 0;
    // Counts the types whose pool has both the right name and the right object type; two pools
    // registered under each other's names would lower the count.
    ForEachWorkType([&]<class Work>() { typed += PoolOf<Work>(*mgr) != nullptr; });
    EXPECT_EQ(typed, 14);
    // With a pool manager in place, a second one is refused.
    EXPECT_FALSE(mgr->CreatePoolMgr());
}

TEST_F(CAsyncWorkMgrTest, PostingHandsTheArgumentsToInitInItsOrder) {
    FakePartyInfo party{77, "party"};
    // Start has not been called, so the works stay in the request queue and their inputs can be
    // compared at leisure. The values within a call mostly differ, so that swapped arguments show.
    mgr->PostAccountLinkedUserDataLoad(1, "a", "b", "t");
    mgr->PostAccountLinkedUserDataSave(2, "a", "b", "c", "d");
    mgr->PostCharacterLinkedUserDataLoad(3, 4, "a", "b", "c");
    mgr->PostCharacterLinkedUserDataSave(5, 6, "a", "b", "c", "d");
    mgr->PostTwitterDataSend(7, "a", "b", "c", "d");
    mgr->PostEmblemDataUpload("a", 8, "b", "c", 9, "d");
    mgr->PostEmblemDataDownload("a", 10, "b", "c", 11, 12);
    mgr->PostMCStoreInfoBackupLoad(1, 2, "first", "second", "third", 3);
    mgr->PostMCStoreInfoBackupSave(1, 2, "first", "second", "third", "fourth", 3);
    mgr->PostLoadPartyList(1, 2, "a", "b", "c", 6, party, 8);
    mgr->PostLoadMyParty(13, 14, "a", "b", "c");
    mgr->PostRegisterParty(15, 16, "a", "b", "c", party);
    mgr->PostStopRecruiting(17, "a", "b", "c", 18);
    mgr->PostChangePartyMaster(19, 20, "a", 21, 22, "b", "c", "d", "e");

    EXPECT_EQ(W::AccountLinkedUserDataLoad::lastInputs, std::make_tuple(1, S("a"), S("b"), S("t")));
    EXPECT_EQ(W::AccountLinkedUserDataSave::lastInputs, std::make_tuple(2, S("a"), S("b"), S("c"), S("d")));
    EXPECT_EQ(W::CharacterLinkedUserDataLoad::lastInputs, std::make_tuple(3, 4, S("a"), S("b"), S("c")));
    EXPECT_EQ(W::CharacterLinkedUserDataSave::lastInputs, std::make_tuple(5, 6, S("a"), S("b"), S("c"), S("d")));
    EXPECT_EQ(W::TwitterDataSend::lastInputs, std::make_tuple(7, S("a"), S("b"), S("c"), S("d")));
    EXPECT_EQ(W::EmblemDataUpload::lastInputs, std::make_tuple(S("a"), 8, S("b"), S("c"), 9, S("d")));
    EXPECT_EQ(W::EmblemDataDownload::lastInputs, std::make_tuple(S("a"), 10, S("b"), S("c"), 11, 12));
    // Init takes the second string ahead of the numbers: a post of (1, 2, first, second, third, 3)
    // arrives as (second, 1, 2, first, third, 3).
    EXPECT_EQ(W::MCStoreInfoBackupLoad::lastInputs, std::make_tuple(S("second"), 1, 2, S("first"), S("third"), 3));
    EXPECT_EQ(W::MCStoreInfoBackupSave::lastInputs,
              std::make_tuple(S("second"), 1, 2, S("first"), S("third"), S("fourth"), 3));
    // Here the party moves ahead of the number posted before it: 6, party, 8 arrives as party, 6,
    // 8.
    EXPECT_EQ(W::LoadPartyList::lastInputs, std::make_tuple(1, 2, S("a"), S("b"), S("c"), party, 6, 8));
    EXPECT_EQ(W::LoadMyParty::lastInputs, std::make_tuple(13, 14, S("a"), S("b"), S("c")));
    EXPECT_EQ(W::RegisterParty::lastInputs, std::make_tuple(15, 16, S("a"), S("b"), S("c"), party));
    EXPECT_EQ(W::StopRecruiting::lastInputs, std::make_tuple(17, S("a"), S("b"), S("c"), 18));
    EXPECT_EQ(W::ChangePartyMaster::lastInputs,
              std::make_tuple(19, 20, S("a"), 21, 22, S("b"), S("c"), S("d"), S("e")));
    EXPECT_EQ(mgr->GetRequestQueue()->PendingCount(), 14u);
}

TEST_F(CAsyncWorkMgrTest, APoolWithNoObjectToGiveDropsTheRequest) {
    W::TwitterDataSend::failAllocation = true;
    mgr->PostTwitterDataSend(1, "a", "b", "c", "d");
    EXPECT_EQ(W::TwitterDataSend::lastInit, nullptr);
    EXPECT_EQ(mgr->GetRequestQueue()->PendingCount(), 0u);
    // The semaphore must stay at 0 as well, or a worker would wake for a request that is not in
    // the queue.
    EXPECT_EQ(mgr->GetRequestQueue()->semaphore.Count(), 0u);
}

TEST_F(CAsyncWorkMgrTest, ACompletedWorkGoesBackToItsOwnPoolOnly) {
    ASSERT_TRUE(mgr->Start());
    FakePartyInfo party;
    mgr->PostAccountLinkedUserDataLoad(1, "", "", "");
    mgr->PostAccountLinkedUserDataSave(1, "", "", "", "");
    mgr->PostCharacterLinkedUserDataLoad(1, 2, "", "", "");
    mgr->PostCharacterLinkedUserDataSave(1, 2, "", "", "", "");
    mgr->PostTwitterDataSend(1, "", "", "", "");
    mgr->PostEmblemDataUpload("", 1, "", "", 2, "");
    mgr->PostEmblemDataDownload("", 1, "", "", 2, 3);
    mgr->PostMCStoreInfoBackupLoad(1, 2, "", "", "", 3);
    mgr->PostMCStoreInfoBackupSave(1, 2, "", "", "", "", 3);
    mgr->PostLoadPartyList(1, 2, "", "", "", 3, party, 4);
    mgr->PostLoadMyParty(1, 2, "", "", "");
    mgr->PostRegisterParty(1, 2, "", "", "", party);
    mgr->PostStopRecruiting(1, "", "", "", 2);
    mgr->PostChangePartyMaster(1, 2, "", 3, 4, "", "", "", "");
    ASSERT_TRUE(CompleteUntil(14));
    ForEachWorkType([&]<class Work>() {
        NRecycleObjectPool<Work>* pool = PoolOf<Work>(*mgr);
        EXPECT_EQ(pool->ObjectCount(), 1u) << Work().name;
        EXPECT_EQ(pool->FreeCount(), 1u) << Work().name;
        int completions = 0;
        // Completions are matched by object address, so a work completed twice, or under another
        // type's name, would be caught.
        for (const auto& c : FakeCompletions())
            if (c.object == Work::lastInit) {
                ++completions;
                EXPECT_EQ(c.name, Work().name);
            }
        EXPECT_EQ(completions, 1) << Work().name;
    });
}

TEST_F(CAsyncWorkMgrTest, OneRequestAtATimeAlternatesBetweenTwoObjects) {
    ASSERT_TRUE(mgr->Start());
    std::vector<const void*> used;
    for (size_t i = 1; i <= 6; ++i) {
        mgr->PostStopRecruiting(static_cast<int32_t>(i), "", "", "", 0);
        used.push_back(W::StopRecruiting::lastInit);
        ASSERT_TRUE(CompleteUntil(i));
    }
    EXPECT_EQ(PoolOf<W::StopRecruiting>(*mgr)->ObjectCount(), 2u);
    EXPECT_NE(used[0], used[1]);
    // The objects take turns: posts 1, 3 and 5 use one and posts 2, 4 and 6 the other. The
    // allocation count below therefore counts what the pool hands out, six, not the two objects it
    // holds.
    for (size_t i = 2; i < used.size(); ++i) EXPECT_EQ(used[i], used[i - 2]);
    EXPECT_EQ(W::StopRecruiting::allocations, 6);
}

TEST_F(CAsyncWorkMgrTest, DestroyingWithQueuedWorksGivesThemBackBeforeThePoolsGo) {
    // Without Start these six works are still in the request queue when the manager is destroyed.
    // They go back to their pools without being completed.
    for (int i = 0; i < 5; ++i) mgr->PostLoadMyParty(i, i, "", "", "");
    mgr->PostTwitterDataSend(1, "", "", "", "");
    // With the pools deleted first, releasing these would touch freed pools.
    FakeAsyncWorkMgr::DestroyInstance();
    EXPECT_EQ(FakeAsyncWorkMgr::GetInstance(), nullptr);
    EXPECT_TRUE(FakeCompletions().empty());
}

TEST_F(CAsyncWorkMgrTest, DestroyPoolMgrIsRefusedWhileAWorkIsOut) {
    mgr->PostLoadMyParty(1, 1, "", "", "");
    // The work waiting in the queue still belongs to its pool, so the pools have to stay. Once it
    // has run and been completed, the same call succeeds.
    EXPECT_FALSE(mgr->DestroyPoolMgr());
    ASSERT_NE(mgr->GetPoolMgr(), nullptr);
    ASSERT_TRUE(mgr->Start());
    ASSERT_TRUE(CompleteUntil(1));
    EXPECT_TRUE(mgr->DestroyPoolMgr());
    EXPECT_EQ(mgr->GetPoolMgr(), nullptr);
    // With no pools the post is dropped and nothing is queued; new pools can then be made.
    mgr->PostLoadMyParty(1, 1, "", "", "");
    EXPECT_EQ(mgr->GetRequestQueue()->PendingCount(), 0u);
    EXPECT_TRUE(mgr->CreatePoolMgr());
}

// The hooks below capture nothing and reach the semaphores through these pointers. They point at
// locals of the running test, so each test sets them before it starts the workers.
tal::platform::Semaphore* g_started = nullptr;
tal::platform::Semaphore* g_gate = nullptr;
tal::platform::Semaphore* g_timedOut = nullptr;

// The steps are forced into order: the work blocks on the gate, the stop wait of 20 ms runs out,
// the log line about it releases timedOut, and only then does the opener release the gate. The
// worker thus finishes after Stop gave up but while DestroyInstance is still under way.
TEST_F(CAsyncWorkMgrTest, DestroyingWhileAWorkerOutlivesTheStopWaitFreesNothingUnderIt) {
    tal::platform::Semaphore started, gate, timedOut;
    g_started = &started;
    g_gate = &gate;
    g_timedOut = &timedOut;
    W::TwitterDataSend::onRun = [](NAsyncWork&) {
        g_started->Release(1);
        g_gate->Wait();
        return false;
    };
    tal::SetLogSink([](const std::string& line) {
        if (line.find("did not end") != std::string::npos) g_timedOut->Release(1);
    });
    for (size_t i = 0; i < mgr->GetWorkerCreatedCount(); ++i) mgr->GetWorker(i)->SetStopWaitMs(20);
    ASSERT_TRUE(mgr->Start());
    mgr->PostTwitterDataSend(1, "", "", "", "");
    mgr->PostLoadMyParty(1, 1, "", "", "");
    ASSERT_EQ(tal::platform::WaitAny({&started}, kGenerousMs), 0u);
    tal::platform::Thread opener;
    ASSERT_TRUE(opener.Create([&] {
        if (tal::platform::WaitAny({&timedOut}, kGenerousMs) == 0) gate.Release(1);
    }));
    opener.Resume();
    // The worker pushes its finished work and returns it to its pool after
    // Stop gave up on it: queues and pools must still be there.
    FakeAsyncWorkMgr::DestroyInstance();
    // The opener uses semaphores on this stack, so it must end before they do; the log sink is
    // removed for the same reason.
    opener.Join();
    tal::SetLogSink(nullptr);
    EXPECT_EQ(FakeAsyncWorkMgr::GetInstance(), nullptr);
}

TEST_F(CAsyncWorkMgrTest, ShutDownPollsThirtyTimesAHundredMillisecondsApartAtMost) {
    std::vector<uint32_t> waits;
    // The first callback says that saves are still pending, the second stands in for sleeping.
    // With saves pending for ever, shutdown gives up after 30 * 100 ms = 3 s and destroys the
    // instance anyway; the test itself does not sleep.
    FakeAsyncWorkMgr::ShutDown([] { return true; }, [&](uint32_t ms) { waits.push_back(ms); });
    EXPECT_EQ(waits, std::vector<uint32_t>(30, 100));
    EXPECT_EQ(FakeAsyncWorkMgr::GetInstance(), nullptr);
}

TEST_F(CAsyncWorkMgrTest, ShutDownStopsPollingOnceNoSaveIsPending) {
    // Takes a save from its pool and puts it straight into the response queue, as if a worker had
    // just finished it.
    auto finish = [this] {
        NAsyncWorkPtr save(mgr->GetPoolMgr(), tal::asyncwork::kAccountLinkedUserDataSave);
        mgr->GetResponseQueue()->Push(std::move(save));
    };
    finish();
    std::vector<uint32_t> waits;
    FakeAsyncWorkMgr::ShutDown([] { return FakeCompletions().size() < 2; },
                               [&](uint32_t ms) {
                                   // The second save finishes during the first wait, so the next
                                   // check finds two completions and no further wait follows.
                                   waits.push_back(ms);
                                   finish();
                               });
    EXPECT_EQ(waits, std::vector<uint32_t>{100});
    EXPECT_EQ(FakeCompletions().size(), 2u);
    EXPECT_EQ(FakeAsyncWorkMgr::GetInstance(), nullptr);
}

// Both worker threads change these while the test reads them, so they are atomic.
std::atomic<int> g_inRun{0};
std::atomic<int> g_runs{0};
std::vector<std::string>* g_log = nullptr;

// Opens the gate when a test ends early, so no worker waits for ever.
struct OpenAtEnd {
    tal::platform::Semaphore& gate;
    ~OpenAtEnd() { gate.Release(1); }
};

// A work that waits for the gate, which then stays open for the next one.
bool GatedRun(NAsyncWork&) {
    ++g_runs;
    ++g_inRun;
    g_started->Release(1);
    g_gate->Wait();
    g_gate->Release(1);
    --g_inRun;
    return false;
}

TEST_F(CAsyncWorkMgrTest, ShutDownWithWorkersBusyEndsEveryWorkFirst) {
    tal::platform::Semaphore started, gate;
    g_started = &started;
    g_gate = &gate;
    // Declared after the semaphores, so it is destroyed before them and the gate still exists when
    // it is opened.
    OpenAtEnd open{gate};
    g_inRun = 0;
    g_runs = 0;
    // Two keys, so that both workers can be busy at once.
    W::LoadMyParty::onRun = W::EmblemDataDownload::onRun = GatedRun;
    W::LoadMyParty::nextKey = 1;
    W::EmblemDataDownload::nextKey = 2;
    ASSERT_TRUE(mgr->Start());
    for (int i = 0; i < 25; ++i) {
        mgr->PostLoadMyParty(i, i, "", "", "");
        mgr->PostEmblemDataDownload("", i, "", "", 2, 3);
    }
    // Takes one token for each worker, so both are inside a work before shutdown begins.
    for (int busy = 0; busy < 2; ++busy) ASSERT_EQ(tal::platform::WaitAny({&started}, kGenerousMs), 0u);
    FakeAsyncWorkMgr::ShutDown([&] {
        EXPECT_EQ(g_inRun.load(), 2);
        gate.Release(1);  // the works end within the stop wait
        return false;
    });
    // Nothing runs any more and nothing was left: the instance is gone, not kept.
    EXPECT_EQ(g_inRun.load(), 0);
    EXPECT_EQ(FakeAsyncWorkMgr::GetInstance(), nullptr);
    EXPECT_FALSE(FakeAsyncWorkMgr::HasAbandoned());
    // Completed only by Poll, which ran before the works could finish.
    EXPECT_TRUE(FakeCompletions().empty());
    // How many of the 50 posted works get to run depends on timing. At least the two already
    // started do, and none may run twice.
    EXPECT_GE(g_runs.load(), 2);
    EXPECT_LE(g_runs.load(), 50);
}

TEST_F(CAsyncWorkMgrTest, ShutDownLeavesAStuckWorkerRunningAndSaysWhich) {
    tal::platform::Semaphore started, gate;
    std::vector<std::string> log;
    g_started = &started;
    g_gate = &gate;
    OpenAtEnd open{gate};
    g_log = &log;
    g_inRun = 0;
    W::LoadMyParty::onRun = W::EmblemDataDownload::onRun = GatedRun;
    W::LoadMyParty::nextKey = 1;
    W::EmblemDataDownload::nextKey = 2;
    tal::SetLogSink([](const std::string& line) { g_log->push_back(line); });
    // Keeps the test short: shutdown has to give up on two workers that cannot end while the gate
    // is closed.
    for (size_t i = 0; i < mgr->GetWorkerCreatedCount(); ++i) mgr->GetWorker(i)->SetStopWaitMs(20);
    ASSERT_TRUE(mgr->Start());
    mgr->PostLoadMyParty(1, 1, "", "", "");
    mgr->PostEmblemDataDownload("", 1, "", "", 2, 3);
    // Both workers are held at the gate, so this third work stays in the queue and is the one
    // reported as not run.
    mgr->PostTwitterDataSend(1, "", "", "", "");
    for (int busy = 0; busy < 2; ++busy) ASSERT_EQ(tal::platform::WaitAny({&started}, kGenerousMs), 0u);

    const auto before = std::chrono::steady_clock::now();
    FakeAsyncWorkMgr::ShutDown([] { return false; });
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(kGenerousMs));
    // Removed before the gate opens, so the workers add no more lines to the local log while it is
    // being searched.
    tal::SetLogSink(nullptr);
    EXPECT_EQ(FakeAsyncWorkMgr::GetInstance(), nullptr);
    EXPECT_TRUE(FakeAsyncWorkMgr::HasAbandoned());
    EXPECT_EQ(g_inRun.load(), 2) << "left running, not freed under";
    auto logged = [&](const std::string& text) {
        return std::count_if(log.begin(), log.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_EQ(logged("still runs \"MyParty_Load\""), 1);
    EXPECT_EQ(logged("still runs \"Emblem_Download\""), 1);
    EXPECT_EQ(logged("1 queued work(s) not run"), 1);

    // Once the works end, the kept manager can go.
    gate.Release(1);
    // Waits for the workers to end before it frees the kept manager, which is why g_inRun is 0
    // right after it. The one Release above is enough for both, as each work passes the gate on.
    FakeAsyncWorkMgr::DestroyAbandoned();
    EXPECT_EQ(g_inRun.load(), 0);
    EXPECT_FALSE(FakeAsyncWorkMgr::HasAbandoned());
}

}  // namespace
