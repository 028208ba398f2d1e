// Loading a 300 x 300 ground with lightmaps, against reading the same file
// into memory; a million height and passability queries on a 300 x 300
// attribute grid, against reading the raw cell arrays.
#include "BenchRatio.h"
#include "GatWriter.h"
#include "GndWriter.h"
#include "resource/C3dAttr.h"
#include "resource/CFile.h"
#include "resource/CGndRes.h"
#include "support/TempDir.h"

#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kSide = 300;
constexpr int kQueries = 1000000;

// Writes the ground file on the first call and hands out the same folder afterwards, so both file
// benchmarks read identical bytes.
tal::test::TempDir& Dir() {
    static tal::test::TempDir dir(true);
    static bool written = false;
    if (!written) {
        written = true;
        tal::tools::GndFile gnd;
        gnd.minor = 9;
        gnd.width = gnd.height = kSide;
        gnd.textures = {"ground\\a.bmp", "ground\\b.bmp"};
        // One lightmap for every four cells, 22,500 in all.
        gnd.lightmaps.resize(kSide * kSide / 4);
        // The byte wraps after 32 lightmaps: number 31 is filled with 248, number 32 with 0 again.
        for (size_t i = 0; i < gnd.lightmaps.size(); ++i) gnd.lightmaps[i].fill(static_cast<uint8_t>(i * 8));
        gnd.surfaces.resize(gnd.lightmaps.size());
        // Surface i uses lightmap i. With 22,500 surfaces the remainder changes nothing; it keeps
        // the index within 16 bits if kSide grows.
        for (size_t i = 0; i < gnd.surfaces.size(); ++i) gnd.surfaces[i].lightmap = static_cast<uint16_t>(i % 65536);
        gnd.cells.resize(kSide * kSide);
        // The 90,000 cells go round the 22,500 surfaces four times, so cell 22,500 uses surface 0
        // again.
        for (size_t i = 0; i < gnd.cells.size(); ++i) gnd.cells[i].top = static_cast<int32_t>(i % gnd.surfaces.size());
        dir.Write("data/bench.gnd", tal::tools::BuildGnd(gnd));
    }
    return dir;
}

const C3dAttr& Grid() {
    static C3dAttr attr;
    // A width of 0 marks the grid as not yet filled. The fixed seed gives the same heights, 0 to
    // 99, and types, 0 to 5, in every run.
    if (attr.width == 0) {
        attr.SetSize(kSide, kSide);
        std::mt19937 rng(7);
        for (AttrCell& cell : attr.cells) {
            for (float& h : cell.h) h = static_cast<float>(rng() % 100);
            cell.type = static_cast<int32_t>(rng() % 6);
        }
    }
    return attr;
}

// Positions inside the grid (half-width 750 world units), fixed for every run.
const std::vector<float>& Positions() {
    static std::vector<float> xs = [] {
        std::vector<float> v(2 * kQueries);
        std::mt19937 rng(11);
        // Two values per query, x and then the other axis. Stopping at 749 keeps the raw index in
        // range: (749 + 750) / 5 is 299.8, cell 299, and -749 gives cell 0.
        std::uniform_real_distribution<float> d(-749.0f, 749.0f);
        for (float& f : v) f = d(rng);
        return v;
    }();
    return xs;
}

void BM_GndLoad(benchmark::State& state) {
    Dir();
    for (auto _ : state) {
        // A new object per iteration, so each load starts from nothing; its destruction is timed
        // too.
        CGndRes gnd;
        benchmark::DoNotOptimize(gnd.Load("bench.gnd"));
    }
}

void BM_FileRead(benchmark::State& state) {
    Dir();
    for (auto _ : state) {
        CFile file;
        benchmark::DoNotOptimize(file.Open("bench.gnd", 0, true, false));
    }
}

void BM_HeightAndPassability(benchmark::State& state) {
    // The grid and the positions are built here, before the timed loop.
    const C3dAttr& attr = Grid();
    const std::vector<float>& p = Positions();
    for (auto _ : state) {
        float sum = 0;
        int open = 0;
        for (int i = 0; i < kQueries; ++i) {
            sum += attr.GetHeight(p[2 * i], p[2 * i + 1]);
            // Walks the cells row by row and starts again at cell 0 after 90,000 queries, while
            // the heights are taken at random positions.
            open += attr.IsPassable(i % kSide, (i / kSide) % kSide);
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(open);
    }
}

// The same cells read straight from the arrays: one corner height and one
// type comparison per query, no bounds tests or interpolation.
void BM_RawArrays(benchmark::State& state) {
    const C3dAttr& attr = Grid();
    const std::vector<float>& p = Positions();
    for (auto _ : state) {
        float sum = 0;
        int open = 0;
        for (int i = 0; i < kQueries; ++i) {
            // Adding the half-width makes the value positive, so the cast rounds down to the cell:
            // x = -749 gives column 0, x = 3 gives column 150.
            const size_t c = static_cast<size_t>((p[2 * i] + 750.0f) / 5.0f);
            const size_t r = static_cast<size_t>((p[2 * i + 1] + 750.0f) / 5.0f);
            sum += attr.cells[r * kSide + c].h[0];
            open += attr.cells[static_cast<size_t>((i / kSide) % kSide) * kSide + static_cast<size_t>(i % kSide)].type != 1;
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(open);
    }
}

BENCHMARK(BM_GndLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeightAndPassability)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawArrays)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Each pair puts the measured benchmark before its baseline, under the names registered above.
    return tal::bench::RunWithRatios(argc, argv,
                                     {{"BM_GndLoad", "BM_FileRead"}, {"BM_HeightAndPassability", "BM_RawArrays"}});
}
