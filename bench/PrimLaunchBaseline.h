#pragma once
// The baseline of the effect benches' primitive launches: the bytes a launch
// fills before the first draw (a primitive without its face records, which
// the render steps make as they use them), allocated and cleared, then freed.
#include "effect/prim/CEffectPrim.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <new>
#include <vector>

namespace tal::bench {

inline constexpr size_t kPrimLaunchBytes = sizeof(CEffectPrim) - sizeof(PrimFaceStore);

// Whether the freeing counts: it does where the measured side deletes its
// primitives inside the timing too.
enum class LaunchFreeing { kTimed, kUntimed };

// Per iteration: `count` blocks alive at once (or one at a time with
// `together` off), each cleared, then freed.
inline void RunPrimLaunchBytes(benchmark::State& state, int count, bool together, LaunchFreeing freeing) {
    std::vector<void*> blocks(static_cast<size_t>(together ? count : 1));
    for (auto _ : state) {
        for (int done = 0; done < count; done += static_cast<int>(blocks.size())) {
            for (void*& block : blocks) {
                block = ::operator new(kPrimLaunchBytes);
                std::memset(block, 0, kPrimLaunchBytes);
            }
            benchmark::ClobberMemory();
            if (freeing == LaunchFreeing::kUntimed) state.PauseTiming();
            for (void* block : blocks) ::operator delete(block);
            if (freeing == LaunchFreeing::kUntimed) state.ResumeTiming();
        }
    }
    state.counters["bytes"] = static_cast<double>(kPrimLaunchBytes);
}

}  // namespace tal::bench
