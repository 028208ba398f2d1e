// 200 guild emblems drawn in a frame, 150 of them in the cache and 50
// missing (their downloads queued, never answered): the cache name of each
// asked of the guild manager, against a baseline that looks the 200 ids up
// in a std::unordered_map of names.
#include "BenchRatio.h"
#include "contents/emblem/CGuildMgr.h"
#include "resource/CResMgr.h"
#include "support/ImageWriters.h"
#include "support/TempDir.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Sums the lengths of 200 cache names a frame, for guild ids 1 to 200 at version 1 + g % 3, once
// through the guild manager and once through a plain map. The manager is a singleton, so its
// versions and files are set up once, by the first call of Cache(), ahead of the timed loop. The
// manager's loop also processes the emblem requests once a frame.
constexpr int kEmblems = 200;
constexpr int kMissing = 50;

struct EmblemBenchCache {
    tal::test::TempDir dir{true};
    // Handed to the guild manager by address; the static in Cache() keeps it alive while the
    // benchmarks run.
    std::string world = "Kestrel";
    EmblemBenchCache() {
        dir.Write("data/.keep", "");
        RegisterResourceTypes(CResMgr::GetInstance());
        CGuildMgr::SetWorldNameOverride(&world);
        CGuildMgr& guilds = CGuildMgr::GetInstance();
        // A poster that does nothing leaves every request unanswered.
        guilds.GetReqBundle().SetPoster([](int32_t, int32_t) {});
        const std::vector<uint8_t> image = tal::test::WriteBmp24(24, 24, std::vector<uint32_t>(576, 0xFF336699u));
        for (int g = 1; g <= kEmblems; ++g) {
            guilds.SetEmblemVersion(g, 1 + g % 3);
            // Ids 1 to 50 get a version but no file; id 51 gets version 1 + 51 % 3 = 1 and a file
            // under that same version.
            if (g > kMissing) guilds.WriteEmblemFile(image.data(), image.size(), g, 1 + g % 3);
        }
    }
};

EmblemBenchCache& Cache() {
    static EmblemBenchCache cache;
    return cache;
}

void BM_EmblemFileNames(benchmark::State& state) {
    Cache();
    CGuildMgr& guilds = CGuildMgr::GetInstance();
    for (auto _ : state) {
        size_t total = 0;
        for (int g = 1; g <= kEmblems; ++g) total += guilds.GetEmblemFileName(g).size();
        guilds.ProcessEmblemRequests();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kEmblems);
}
BENCHMARK(BM_EmblemFileNames);

void BM_EmblemMapBaseline(benchmark::State& state) {
    std::unordered_map<int32_t, std::string> names;
    // Filled before the timed loop, so making the names is not measured.
    for (int g = 1; g <= kEmblems; ++g) names[g] = CGuildMgr::MakeEmblemFileName(g, 1 + g % 3);
    for (auto _ : state) {
        size_t total = 0;
        for (int g = 1; g <= kEmblems; ++g) {
            auto it = names.find(g);
            if (it != names.end()) total += it->second.size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kEmblems);
}
BENCHMARK(BM_EmblemMapBaseline);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv, {{"BM_EmblemFileNames", "BM_EmblemMapBaseline"}});
}
