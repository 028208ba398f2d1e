/*
 * Keeps game facts in separate atomics that running code overwrites and GatherCrashFacts copies
 * into the report's struct. No lock ties them together, so a source and its step can come from
 * different SetLastPosition calls. Defaults are written before the provider is asked and stand
 * wherever it gives no answer.
 */
#include "foundation/CrashFacts.h"

#include <atomic>

namespace tal {
namespace {

std::atomic<const char*> g_positionSource{""};
std::atomic<int32_t> g_positionStep{0};
std::atomic<uint32_t> g_launchHistory[kLaunchHistorySize];
std::atomic<const CrashFactsProvider*> g_provider{nullptr};

}  // namespace

void SetLastPosition(const char* source, int32_t step) {
    g_positionSource.store(source ? source : "", std::memory_order_relaxed);
    g_positionStep.store(step, std::memory_order_relaxed);
}

const char* LastPositionSource() { return g_positionSource.load(std::memory_order_relaxed); }
int32_t LastPositionStep() { return g_positionStep.load(std::memory_order_relaxed); }

void RecordLaunchedEffect(uint32_t effectId) {
    // Shifts from the oldest kept slot down, so each value is copied before it is overwritten: 5,
    // 4, 3 becomes 9, 5, 4, 3 when 9 is launched.
    for (size_t i = kLaunchHistoryKept - 1; i > 0; --i)
        g_launchHistory[i].store(g_launchHistory[i - 1].load(std::memory_order_relaxed), std::memory_order_relaxed);
    g_launchHistory[0].store(effectId, std::memory_order_relaxed);
}

void ReadLaunchHistory(uint32_t (&out)[kLaunchHistorySize]) {
    for (size_t i = 0; i < kLaunchHistorySize; ++i) out[i] = g_launchHistory[i].load(std::memory_order_relaxed);
}

void SetCrashFactsProvider(const CrashFactsProvider* provider) { g_provider.store(provider); }

void GatherCrashFacts(CrashFacts& facts) {
    ReadLaunchHistory(facts.launchHistory);
    facts.jobName = "";
    facts.inMap = false;
    facts.mapName = "";
    facts.cellX = facts.cellY = 0;
    // Loaded once, so a provider removed meanwhile cannot turn the pointer null between the test
    // and the calls.
    if (const CrashFactsProvider* provider = g_provider.load()) {
        if (const char* job = provider->JobName()) facts.jobName = job;
        const char* map = nullptr;
        int32_t x = 0, y = 0;
        if (provider->CurrentMap(map, x, y)) {
            facts.inMap = true;
            facts.mapName = map ? map : "";
            facts.cellX = x;
            facts.cellY = y;
        }
    }
    facts.positionSource = LastPositionSource();
    facts.positionStep = LastPositionStep();
}

}  // namespace tal
