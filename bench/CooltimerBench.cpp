// One frame's cool-down clocks: 40 dark slot clocks over the shortcut bar
// and the quick slots and 30 light status clocks, each brought to the
// frame's time and queued, then handed to the renderer's lists; against
// copying the same 70 x 24 vertices with memcpy.
#include "3dlib/renderer/CRenderer.h"
#include "BenchRatio.h"
#include "FrameClock.h"
#include "gamestate/CCooltimerMgr.h"
#include "platform/Clock.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <list>
#include <vector>

namespace {

constexpr int kSlotClocks = 40;
constexpr int kStatusClocks = 30;
constexpr int kClocks = kSlotClocks + kStatusClocks;

void BM_BuildAndQueueClocks(benchmark::State& state) {
    // Held still: every frame brings all 70 clocks to the same time, and none ends.
    tal::bench::FrameClock frameClock;
    CRenderer renderer(nullptr, nullptr);
    g_renderer = &renderer;
    CCooltimerMgr& mgr = CCooltimerMgr::GetInstance();
    const uint32_t now = tal::platform::TimeGetTime();
    std::list<CCooltimer> slots;
    for (int i = 0; i < kSlotClocks; ++i)
        slots.emplace_back(i, 16 + 29 * (i % 9), 4 + 33 * (i / 9 % 3), 8000 + 250 * i, now - 100 * static_cast<uint32_t>(i),
                           0, 0);
    for (int i = 0; i < kStatusClocks; ++i) mgr.AddTimer(i, 120000 + 5000 * i, now - 2000u * static_cast<uint32_t>(i), 0);
    for (int i = 0; i < kStatusClocks; ++i) {
        CCooltimer* clock = mgr.FindTimer(i);
        clock->x = 600 - 32 * (i % 10);
        clock->y = 100 + 32 * (i / 10);
    }
    for (auto _ : state) {
        mgr.BeginFrame(tal::platform::TimeGetTime());
        for (CCooltimer& clock : slots) mgr.BuildFan(0, 0, 12, 12, clock, 3 * 33 + 4, 200, 400);
        mgr.SubmitWindowClocks();
        for (int i = 0; i < kStatusClocks; ++i) mgr.BuildFan(0, 0, 16, 16, *mgr.FindTimer(i));
        mgr.SubmitStatusClocks();
        benchmark::DoNotOptimize(renderer.ListSize(CRenderer::ChooseList(CCooltimerMgr::kFanFlags, 1)));
        renderer.ClearRenderLists();
        mgr.EndFrame();
    }
    mgr.Clear();
    g_renderer = nullptr;
}
BENCHMARK(BM_BuildAndQueueClocks);

void BM_MemcpyClockVertices(benchmark::State& state) {
    std::vector<TLVertex> from(static_cast<size_t>(kClocks) * CCooltimer::kVertexCount);
    std::vector<TLVertex> to(from.size());
    for (size_t i = 0; i < from.size(); ++i) from[i].x = static_cast<float>(i);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(TLVertex));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyClockVertices);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv, {{"BM_BuildAndQueueClocks", "BM_MemcpyClockVertices"}});
}
