// The main thread's frame with 20 web-service works in flight: each frame
// polls the work manager (Poll(1000), as the login and game modes do) while
// two workers post multipart forms to an in-process practice web service
// that answers each after 50 ms; completed works are posted again, so 20
// stay in flight. Baseline: the same frame loop polling a manager with
// nothing in flight.
#include "BenchRatio.h"
#include "PracticeWeb.h"
#include "contents/http/CCURLMgr.h"
#include "contents/http/WebForm.h"
#include "foundation/NAsyncWorkMgr.h"
#include "foundation/NMessageMgr.h"
#include "foundation/NRecycleObjectPool.h"
#include "support/TempDir.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

constexpr int kInFlight = 20;
std::atomic<int> g_done{0};
int g_posted = 0;
std::string g_url;

class WebBenchWork : public NAsyncWork {
public:
    WebBenchWork() { name = kName; }
    static constexpr const char* kName = "WebBench_Post";
    void OnAllocate() override {}
    bool Run() override {
        outcome = tal::web::PostForm(g_url, {{"AID", "2000001", tal::web::FormField::kText},
                                             {"AuthToken", std::string(16, '\x01'), tal::web::FormField::kBytes},
                                             {"WorldName", "Fenmoor", tal::web::FormField::kText}});
        return false;
    }
    void Complete() override { g_done.fetch_add(1, std::memory_order_relaxed); }
    tal::web::PostOutcome outcome;
};

class WebBenchPools : public NRecycleObjectPoolMgr {
public:
    WebBenchPools() { Register(WebBenchWork::kName, &pool); }
    NRecycleObjectPool<WebBenchWork> pool{2};
};

void PostOne(NAsyncWorkMgr& mgr, WebBenchPools& pools) {
    NAsyncWorkPtr work(&pools, WebBenchWork::kName);
    if (!work) return;
    work->key = static_cast<uint64_t>(++g_posted);  // distinct: both workers take them
    mgr.Post(std::move(work));
}

void FrameLoop(benchmark::State& state, bool withWorks) {
    tal::test::TempDir dir;
    tal::practiceweb::Options options;
    options.dataDir = dir.Path();
    options.tokenDir = dir.Path();
    tal::practiceweb::PracticeWeb web(options);
    web.Post("/slow", [](const httplib::Request&, httplib::Response& res, tal::practiceweb::PracticeWeb&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        tal::practiceweb::PracticeWeb::Json(res, "{\"Type\":1}");
    });
    if (web.Start() == 0) return state.SkipWithError("no port");
    g_url = web.BaseUrl() + "/slow";
    NMessageMgr::CreateInstance();
    CCURLMgr::CreateInstance();
    WebBenchPools pools;
    {
        NAsyncWorkMgr mgr(2);
        mgr.Start();
        if (withWorks)
            for (int i = 0; i < kInFlight; ++i) PostOne(mgr, pools);
        g_done = 0;
        int seen = 0;
        double worst = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            mgr.Poll(1000);
            const int done = g_done.load(std::memory_order_relaxed);
            for (; seen < done; ++seen) PostOne(mgr, pools);
            const double took = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            if (took > worst) worst = took;
        }
        // The frames that complete works and post them again are the slow ones.
        state.counters["completed"] = static_cast<double>(g_done.load());
        state.counters["worst_frame_us"] = worst;
        mgr.Stop();
        // What the workers still hold finishes before the pools go.
        while (mgr.GetRequestQueue() && mgr.GetRequestQueue()->InProgressCount() > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    CCURLMgr::DestroyInstance();
    NMessageMgr::DestroyInstance();
    web.Stop();
}

void BM_FrameWithTwentyWebWorks(benchmark::State& state) { FrameLoop(state, true); }
BENCHMARK(BM_FrameWithTwentyWebWorks)->Unit(benchmark::kNanosecond);

void BM_FrameWithoutWorks(benchmark::State& state) { FrameLoop(state, false); }
BENCHMARK(BM_FrameWithoutWorks)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv, {{"BM_FrameWithTwentyWebWorks", "BM_FrameWithoutWorks"}});
}
