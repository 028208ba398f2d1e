// The effect manager's per-tick pass over its owners (each owner's alive
// tests, then its updates, then the emptied entries out) with 100 and with
// 1,000 owners of one effect each. Each iteration is 1,000 owner-passes
// either way (ten passes over 100, one over 1,000), so the printed ratio is
// that of the cost per owner: it must not grow with the number of owners.
#include "BenchRatio.h"
#include "effect/object/CEffect.h"
#include "effect/object/CEffectMgr.h"

namespace {

constexpr int kOwnerPasses = 1000;
// An id no kind registers: the plain effect, alive while its owner is.
constexpr int32_t kPlainEffectId = 59999;

void BM_EffectOwnerPasses(benchmark::State& state) {
    const int owners = static_cast<int>(state.range(0));
    if (!CEffectMgr::CreateInstance()) return state.SkipWithError("no effect manager");
    CEffectMgr& mgr = *CEffectMgr::GetInstance();
    for (int i = 0; i < owners; ++i) mgr.AddEffect(1000 + i * 7, new CEffect(kPlainEffectId));
    for (auto _ : state)
        for (int pass = 0; pass < kOwnerPasses / owners; ++pass) mgr.ProcessAll();
    state.counters["owners"] = static_cast<double>(mgr.ownerEffects.size());
    state.SetItemsProcessed(state.iterations() * kOwnerPasses);
    mgr.ClearAll();
    mgr.FlushDeleted();
    CEffectMgr::DestroyInstance();
}

BENCHMARK(BM_EffectOwnerPasses)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv, {{"BM_EffectOwnerPasses/1000", "BM_EffectOwnerPasses/100"}});
}
