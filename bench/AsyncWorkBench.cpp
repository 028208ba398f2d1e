// The asynchronous work round trip (post, run on a worker, complete through
// Poll on the calling thread) against a bare hand-off of a pointer to a thread
// and back; and a pool's take and return against new and delete.
#include <atomic>
#include <string>

#include "BenchRatio.h"
#include "foundation/NAsyncWorkMgr.h"
#include "foundation/NMessageMgr.h"
#include "foundation/NRecycleObjectPool.h"
#include "platform/Semaphore.h"
#include "platform/Thread.h"

namespace {

std::atomic<int> g_completed{0};

class EchoWork : public NAsyncWork {
public:
    EchoWork() { name = kName; }
    // As long as the client's own work names, which do not fit in a short string.
    static constexpr const char* kName = "AccountLinkedEchoWork";
    void OnAllocate() override {}
    bool Run() override { return false; }
    void Complete() override { g_completed.fetch_add(1, std::memory_order_relaxed); }
    std::string payload;
};

class EchoPools : public NRecycleObjectPoolMgr {
public:
    EchoPools() { Register(EchoWork::kName, &pool); }
    NRecycleObjectPool<EchoWork> pool{2};
};

void BM_AsyncWorkRoundTrip(benchmark::State& state) {
    NMessageMgr::CreateInstance();
    EchoPools pools;
    {
        NAsyncWorkMgr mgr(2);
        mgr.Start();
        for (auto _ : state) {
            int target = g_completed.load() + 1;
            mgr.Post(NAsyncWorkPtr(&pools, EchoWork::kName));
            while (g_completed.load() < target) mgr.Poll(1000);
        }
        mgr.Stop();
    }
    NMessageMgr::DestroyInstance();
}

// The same hand-off with nothing but two semaphores and a worker thread.
void BM_SemaphoreHandOff(benchmark::State& state) {
    tal::platform::Semaphore request, reply, quit;
    EchoWork* slot = nullptr;
    tal::platform::Thread worker;
    worker.Create([&] {
        while (tal::platform::WaitAny({&quit, &request}) == 1) {
            benchmark::DoNotOptimize(slot->Run());
            reply.Release(1);
        }
    });
    worker.Resume();
    EchoWork work;
    for (auto _ : state) {
        slot = &work;
        request.Release(1);
        while (!reply.TryWait()) {
        }
        work.Complete();
    }
    quit.Release(1);
    worker.Join();
}

void BM_PoolTakeAndReturn(benchmark::State& state) {
    NRecycleObjectPool<EchoWork> pool(2);
    for (auto _ : state) {
        NRecycleObject* o = pool.Allocate();
        benchmark::DoNotOptimize(o);
        pool.Free(o);
    }
}

void BM_NewAndDelete(benchmark::State& state) {
    for (auto _ : state) {
        auto* o = new EchoWork;
        benchmark::DoNotOptimize(o);
        delete o;
    }
}

BENCHMARK(BM_AsyncWorkRoundTrip)->UseRealTime();
BENCHMARK(BM_SemaphoreHandOff)->UseRealTime();
BENCHMARK(BM_PoolTakeAndReturn);
BENCHMARK(BM_NewAndDelete);

}  // namespace

int main(int argc, char** argv) {
    // The client always has its workers, and once a process has had a second
    // thread every lock costs more: measure in that state from the start.
    tal::platform::Thread other;
    other.Create([] {});
    other.Resume();
    other.Join();
    return tal::bench::RunWithRatios(argc, argv,
                                     {{"BM_AsyncWorkRoundTrip/real_time", "BM_SemaphoreHandOff/real_time"},
                                      {"BM_PoolTakeAndReturn", "BM_NewAndDelete"}});
}
