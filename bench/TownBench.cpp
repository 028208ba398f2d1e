// The crowded town (TownScene.h) on the real drawing device (headless, SDL's
// offscreen driver on Mesa) at 1,024 x 768. One frame is one logic tick and
// one drawn frame, 16 ms of the scene's clock. The baseline draws a recorded
// frame through the minimal GL loop: the draws the renderer asked the device
// for, run by run with their own textures, blending, depth and alpha test
// (FrameDrawRecorder.h). A second baseline draws the frame's queued faces and
// ground (not the models) from one buffer in as many draw calls as the
// renderer issued, each binding one of 64 small glows, in one state.
//
// It also prints the main thread's share of the frame spent before the
// renderer hands the frame to the driver (the tick, the scene and windows
// queued) and the heap bytes a frame allocates: apart for steady frames (no
// new object made) and those in which something started.
#include "BenchRatio.h"
#include "EffectBenchScene.h"
#include "FrameDrawRecorder.h"
#include "QueuedFaces.h"
#include "TownScene.h"
#include "world/CGameObject.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <map>
#include <new>
#include <string>
#include <vector>

// Heap bytes counted while g_countHeap is set (the main thread only runs),
// with where the allocations came from, kept apart for frames in which
// something new started and steady ones (TOWN_ALLOCATIONS=1 prints them as
// offsets into the program, for addr2line).
namespace {
std::atomic<bool> g_countHeap{false};
std::atomic<uint64_t> g_heapBytes{0};
constexpr size_t kAllocationSites = 8192;
struct AllocationSites {
    void* sites[kAllocationSites];
    size_t count = 0;
    void Add(void* site) {
        if (count < kAllocationSites) sites[count++] = site;
    }
};
// The current frame's; moved to one of the other two when the frame ends.
AllocationSites g_frameSites;
AllocationSites g_steadySites;
AllocationSites g_startingSites;
}  // namespace

void* operator new(std::size_t size) {
    if (g_countHeap.load(std::memory_order_relaxed)) {
        g_heapBytes.fetch_add(size, std::memory_order_relaxed);
        g_frameSites.Add(__builtin_return_address(0));
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// Not inlined: inlined into this file's own deletes, the compiler takes the
// free for a mismatch with the new it sees.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using tal::bench::kTownHeight;
using tal::bench::kTownWidth;
using tal::bench::TownScene;

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One frame; the thread's seconds before the driver's part go to `ours`.
void TownFrame(TownScene& town, double& ours) {
    const double start = ThreadSeconds();
    town.Step();
    town.Queue();
    ours += ThreadSeconds() - start;
    town.Flush();
}

// The next frame queued but not drawn: its faces, as the baseline's triangles.
std::vector<LightmapVertex> QueueOnly(TownScene& town) {
    town.Step();
    town.Queue();
    std::vector<LightmapVertex> out = tal::bench::QueuedTriangles(town.Renderer());
    tal::bench::AppendQueuedGround(town.Renderer(), out);
    town.Flush();
    return out;
}

// The next frame as the renderer asks the device to draw it; not drawn.
tal::bench::RecordedFrame Record(TownScene& town) {
    town.Step();
    // A new frame number before the recording renderer takes it: the
    // ground and models draw once a frame and the last frame took them.
    ++town.Renderer().framesTotal;
    return tal::bench::RecordRendererFrame(town.Renderer(), [&] { town.Queue(); });
}

void PrintAllocationSites(const char* frames, const AllocationSites& sites) {
    Dl_info self{};
    dladdr(reinterpret_cast<void*>(&PrintAllocationSites), &self);
    std::map<uintptr_t, int> counts;
    for (size_t i = 0; i < sites.count; ++i)
        ++counts[reinterpret_cast<uintptr_t>(sites.sites[i]) - reinterpret_cast<uintptr_t>(self.dli_fbase)];
    std::vector<std::pair<int, uintptr_t>> sorted;
    for (const auto& [site, count] : counts) sorted.push_back({count, site});
    std::sort(sorted.rbegin(), sorted.rend());
    for (size_t i = 0; i < sorted.size() && i < 25; ++i)
        std::fprintf(stderr, "%s frames: allocations %d at 0x%zx\n", frames, sorted[i].first,
                     static_cast<size_t>(sorted[i].second));
}

// Heap bytes of frames after the first ones, split by whether the frame made
// any new object (a skill's effect, a primitive, a hit, a digit) or none.
struct FrameHeap {
    uint64_t steadyFrames = 0, steadyBytes = 0;
    uint64_t startingFrames = 0, startingBytes = 0;

    template <typename FrameFn>
    void Count(FrameFn&& frame) {
        const uint64_t lastObject = CGameObjectIDGenerator::Last();
        g_frameSites.count = 0;
        g_heapBytes = 0;
        g_countHeap = true;
        frame();
        g_countHeap = false;
        const bool steady = CGameObjectIDGenerator::Last() == lastObject;
        AllocationSites& into = steady ? g_steadySites : g_startingSites;
        for (size_t i = 0; i < g_frameSites.count; ++i) into.Add(g_frameSites.sites[i]);
        (steady ? steadyFrames : startingFrames) += 1;
        (steady ? steadyBytes : startingBytes) += g_heapBytes;
    }
    static double PerFrame(uint64_t bytes, uint64_t frames) {
        return frames ? static_cast<double>(bytes) / static_cast<double>(frames) : 0.0;
    }
};

std::vector<LightmapVertex> g_townTriangles;
uint64_t g_townDraws = 1;
tal::bench::RecordedFrame g_townFrame;

void BM_TownFrame(benchmark::State& state) {
    TownScene town;
    std::string error;
    if (!town.Open(error)) {
        state.SkipWithError(("no town: " + error).c_str());
        return;
    }
    double ours = 0.0;
    // Walks, hits, hats and skills under way before the measured frames; the
    // heap is counted over the second half, once the first starts have filled
    // the pools.
    FrameHeap heap;
    for (int i = 0; i < 120; ++i) {
        if (i < 60)
            TownFrame(town, ours);
        else
            heap.Count([&] { TownFrame(town, ours); });
    }
    ours = 0.0;
    double total = 0.0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        heap.Count([&] { TownFrame(town, ours); });
        total += ThreadSeconds() - start;
    }
    if (std::getenv("TOWN_ALLOCATIONS")) {
        PrintAllocationSites("steady", g_steadySites);
        PrintAllocationSites("starting", g_startingSites);
    }
    state.counters["ours_share"] = total > 0 ? ours / total : 0.0;
    state.counters["heap_steady_frame"] = FrameHeap::PerFrame(heap.steadyBytes, heap.steadyFrames);
    state.counters["heap_starting_frame"] = FrameHeap::PerFrame(heap.startingBytes, heap.startingFrames);
    state.counters["steady_frames"] = static_cast<double>(heap.steadyFrames);
    state.counters["starting_frames"] = static_cast<double>(heap.startingFrames);
    state.counters["windows"] = static_cast<double>(town.Windows());
    state.counters["objects"] = static_cast<double>(town.Objects());
    g_townTriangles = QueueOnly(town);
    g_townDraws = std::max<uint64_t>(1, town.Draws());
    state.counters["quads"] = static_cast<double>(g_townTriangles.size() / 6);
    state.counters["draws"] = static_cast<double>(g_townDraws);
    if (g_townFrame.runs.empty()) g_townFrame = Record(town);
    if (!town.Error().empty()) state.SkipWithError(town.Error().c_str());
}

void BM_TownRecordedBaseline(benchmark::State& state) {
    tal::bench::RunRecordedFrameBaseline(state, kTownWidth, kTownHeight, g_townFrame, "BM_TownFrame");
    state.counters["skipped"] = static_cast<double>(g_townFrame.skipped);
}

// The town frame's faces in as many draw calls as the renderer issued, each
// after a texture bind of its own (of 64 glows in turn).
void BM_TownQuadsBaseline(benchmark::State& state) {
    tal::bench::GlLoop gl(kTownWidth, kTownHeight);
    std::string error;
    if (!gl.Init(error)) {
        state.SkipWithError(("no OpenGL: " + error).c_str());
        return;
    }
    if (g_townTriangles.empty()) {
        state.SkipWithError("run with BM_TownFrame, whose faces it draws");
        return;
    }
    std::vector<GLuint> textures;
    for (int i = 0; i < 64; ++i) textures.push_back(gl.Texture(16, tal::bench::EffectGlowTexels(), false));
    const GLuint lightmap = gl.Texture(256, std::vector<uint32_t>(256 * 256, 0xFF000000u), false);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, lightmap);
    glActiveTexture(GL_TEXTURE0);
    const size_t triangles = g_townTriangles.size() / 3;
    const size_t draws = std::min<size_t>(g_townDraws, triangles);
    for (auto _ : state) {
        gl.Begin(g_townTriangles);
        for (size_t d = 0; d < draws; ++d) {
            const size_t first = d * triangles / draws, last = (d + 1) * triangles / draws;
            glBindTexture(GL_TEXTURE_2D, textures[d % textures.size()]);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first * 3), static_cast<GLsizei>((last - first) * 3));
        }
        glFinish();
    }
    state.counters["quads"] = static_cast<double>(g_townTriangles.size() / 6);
    state.counters["draws"] = static_cast<double>(draws);
}

// The same frames in every run.
BENCHMARK(BM_TownFrame)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_TownRecordedBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TownQuadsBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(
        argc, argv, {{"BM_TownFrame", "BM_TownRecordedBaseline"}, {"BM_TownFrame", "BM_TownQuadsBaseline"}});
}
