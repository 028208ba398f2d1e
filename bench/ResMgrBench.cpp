// Looking up a cached resource by name, against a plain map lookup of the
// same lowered path.
#include "BenchRatio.h"
#include "resource/CResMgr.h"
#include "support/TempDir.h"

#include <map>

namespace {

// Load succeeds without opening a file, so the cache can be filled with names that have no asset
// behind them.
class BlobRes : public CRes {
public:
    CRes* Clone() override { return new BlobRes; }
    bool Load(const char*) override { return true; }
};

BlobRes g_proto;

void BM_ResMgrGetCached(benchmark::State& state) {
    CResMgr& mgr = CResMgr::GetInstance();
    // The manager is a singleton and the library may call this function several times, so the type
    // is registered only if its slot is missing.
    if (mgr.FindSlot("blob") < 0) mgr.Register("blob", "sprite\\", &g_proto);
    for (int i = 0; i < 2000; ++i) mgr.Get(("Monster\\Name" + std::to_string(i) + ".BLOB").c_str());
    // The mixed case makes each timed Get handle the raw name, while the map is given its key
    // already lowered and prefixed.
    const char* name = "Monster\\Name777.BLOB";
    for (auto _ : state) benchmark::DoNotOptimize(mgr.Get(name));
}

void BM_StdMapFind(benchmark::State& state) {
    std::map<std::string, int> m;
    for (int i = 0; i < 2000; ++i) m["sprite\\monster\\name" + std::to_string(i) + ".blob"] = i;
    std::string name = "sprite\\monster\\name777.blob";
    for (auto _ : state) benchmark::DoNotOptimize(m.find(name));
}

BENCHMARK(BM_ResMgrGetCached);
BENCHMARK(BM_StdMapFind);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv, {{"BM_ResMgrGetCached", "BM_StdMapFind"}});
}
