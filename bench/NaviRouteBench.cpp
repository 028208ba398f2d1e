// A cross-map route search over a synthetic set of 1,000 maps (400 x 400
// grids, 30 links a map, every link's exit edges to the links of the map it
// leads to), against a baseline that makes only the bare path finder runs the
// search asks for, same goals. The stall is the longest single search.
#include "BenchRatio.h"
#include "resource/C3dAttr.h"
#include "ui/windows/navigation/CNaviMgr.h"
#include "world/CPathFinder.h"
#include "world/PathRecord.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRouteBenchMaps = 1000;
constexpr int kRouteBenchLinks = 30;
constexpr int kRouteBenchSide = 400;
// The 1,000 maps share these few grids, picked by a hash of the map name.
constexpr int kRouteBenchGrids = 4;
constexpr int kRouteBenchGoals = 16;

// One path finder run as the search asked for it. The grid pointer is borrowed from the host's
// grids, which live in the static world and so outlast the recorded calls.
struct RouteBenchCall {
    const C3dAttr* grid;
    int sx, sy, dx, dy, speed;
};

// Walls every 50 columns with two gaps each: paths wind a little.
std::unique_ptr<C3dAttr> RouteBenchGrid(std::mt19937& random) {
    auto grid = std::make_unique<C3dAttr>();
    grid->SetSize(kRouteBenchSide, kRouteBenchSide);
    // Wall columns stand at x = 50, 100 and so on up to 350. A gap leaves the cells within 3 of
    // its centre open: a centre of 100 opens y 97 to 103, while one at 0 opens only y 0 to 3.
    for (int x = 50; x < kRouteBenchSide; x += 50) {
        const int gapA = static_cast<int>(random() % kRouteBenchSide), gapB = static_cast<int>(random() % kRouteBenchSide);
        for (int y = 0; y < kRouteBenchSide; ++y)
            if (std::abs(y - gapA) > 3 && std::abs(y - gapB) > 3) grid->GetCell(x, y)->type = 1;
    }
    return grid;
}

// Answers the route search's questions about the player and the map grids from fixed data.
// UseMapGrid selects the grid that IsCellPassable and FindGridPath then work on, so one of the Use
// calls has to come before them.
class RouteBenchHost : public NaviHost {
public:
    std::vector<std::unique_ptr<C3dAttr>> grids;
    std::string current = "field0000";
    int px = 25, py = 200;
    // While this is set, each FindGridPath call is appended to it; null turns recording off. The
    // host does not own the vector.
    std::vector<RouteBenchCall>* record = nullptr;

    RouteBenchHost() {
        // The fixed seed gives the same walls in every run.
        std::mt19937 random(5);
        for (int i = 0; i < kRouteBenchGrids; ++i) grids.push_back(RouteBenchGrid(random));
        finder_.wholeGrid = 1;
    }
    const C3dAttr* GridOf(const std::string& name) const {
        return grids[std::hash<std::string>{}(name) % grids.size()].get();
    }
    std::string CurrentMapName() override { return current; }
    bool PlayerCell(int& x, int& y) override {
        x = px;
        y = py;
        return true;
    }
    bool UseWorldGrid() override { return UseMapGrid(current); }
    bool UseMapGrid(const std::string& name) override {
        inUse_ = GridOf(name);
        finder_.SetAttr(inUse_);
        return true;
    }
    bool IsCellPassable(int x, int y) override { return finder_.IsPassable(x, y); }
    bool FindGridPath(int startTime, int sx, int sy, int dx, int dy, int speed,
                      std::vector<NaviPathCell>& cells) override {
        // Recorded before the run, so searches that find no path are also replayed in the
        // baseline.
        if (record) record->push_back({inUse_, sx, sy, dx, dy, speed});
        const bool found = finder_.FindPath(static_cast<uint32_t>(startTime), sx, sy, 8, 8, dx, dy, speed, path_, 14);
        // Placed ahead of the early return so that the finder is reset on both outcomes. The
        // result lives in path_, a separate object, and is read afterwards; on failure the
        // caller's cells are left as they were.
        finder_.Reset();
        if (!found) return false;
        cells.resize(path_.cells.size());
        for (size_t i = 0; i < cells.size(); ++i) cells[i] = {path_.cells[i].x, path_.cells[i].y, path_.cells[i].dir};
        return true;
    }

private:
    CPathFinder finder_;
    const C3dAttr* inUse_ = nullptr;
    PathRecord path_;
};

// An open cell of the map's grid near the wanted one.
std::pair<int, int> RouteBenchOpenCell(const C3dAttr* grid, int x, int y) {
    while (!grid->IsPassable(x, y)) x = (x + 1) % kRouteBenchSide;
    // The walk stays in row y and wraps at the right edge. Walls are single columns 50 apart, so
    // one step clears them: a blocked (50, y) becomes (51, y).
    return {x, y};
}

// The whole synthetic world, built in three passes: maps, then links, then exit edges. Each pass
// needs the one before it complete.
struct RouteBenchWorld {
    CNaviMgr mgr;
    RouteBenchHost host;
    std::vector<CNavi_Map*> maps;

    RouteBenchWorld() {
        mgr.SetHost(&host);
        char name[32];
        for (int i = 0; i < kRouteBenchMaps; ++i) {
            // Zero-padded to four digits, so map 0 is "field0000", the host's current map and the
            // start of each search.
            std::snprintf(name, sizeof name, "field%04d", i);
            auto* map = new CNavi_Map(i, name, name, kRouteBenchSide, kRouteBenchSide, 5001);
            mgr.AddMap(map);
            maps.push_back(map);
        }
        std::mt19937 random(11);
        for (int i = 0; i < kRouteBenchMaps; ++i) {
            CNavi_Map* from = maps[static_cast<size_t>(i)];
            const C3dAttr* grid = host.GridOf(from->GetName());
            for (int l = 0; l < kRouteBenchLinks; ++l) {
                // The first link of each map leads to the next: every map can be reached.
                const int to = l == 0 ? (i + 1) % kRouteBenchMaps : static_cast<int>(random() % kRouteBenchMaps);
                CNavi_Map* dest = maps[static_cast<size_t>(to)];
                // The cell (x, y) is where the link stands on its own map; (dx, dy) below is where
                // it lands, and so is checked against the destination's grid.
                const auto [x, y] = RouteBenchOpenCell(grid, static_cast<int>(random() % kRouteBenchSide),
                                                       static_cast<int>(random() % kRouteBenchSide));
                const auto [dx, dy] = RouteBenchOpenCell(host.GridOf(dest->GetName()),
                                                         static_cast<int>(random() % kRouteBenchSide),
                                                         static_cast<int>(random() % kRouteBenchSide));
                auto* link = new CNavi_Link(kNaviKindWarp, 0, "gate", nullptr, x, y, from, dest, dx, dy);
                link->SetId(l + 1);
                from->AddLink(link);
            }
        }
        // A link's exit edges point at the links of its destination map, which may come later in
        // the list, so they can only be added once all maps have theirs.
        for (CNavi_Map* map : maps)
            for (CNavi_Link* link : map->Links()) {
                const auto [dx, dy] = link->GetDestPos();
                for (CNavi_Link* next : link->GetDestMap()->Links()) {
                    const auto [nx, ny] = next->GetPos();
                    // The cost is the larger of the two axis distances plus 1, ignoring walls.
                    // Landing at (10, 20) with the next link at (13, 25) costs max(3, 5) + 1 = 6;
                    // the 1 keeps an edge between equal cells from costing nothing.
                    link->AddExitEdge({next, std::max(std::abs(nx - dx), std::abs(ny - dy)) + 1});
                }
            }
    }
    // Goals 0 to 15 fall on the maps 97, 156 and so on up to 982: all different and none of them
    // the starting map 0, so each search has to cross maps. Column 330 lies between two walls.
    NaviTarget Goal(int n) const {
        CNavi_Map* map = maps[static_cast<size_t>(97 + n * 59) % maps.size()];
        const auto [x, y] = RouteBenchOpenCell(host.GridOf(map->GetName()), 330, 120 + n * 9);
        return {0, map, x, y, {}};
    }
};

// Built on the first call and kept for the whole process, so both benchmarks search the same world
// and neither times its construction.
RouteBenchWorld& RouteBenchWorldOnce() {
    static RouteBenchWorld world;
    return world;
}

// Global because the library may call a benchmark function several times with different iteration
// counts. The maximum is kept over all those calls and printed by main.
double g_routeBenchStallMs = 0.0;

void BM_NaviCrossMapSearch(benchmark::State& state) {
    RouteBenchWorld& world = RouteBenchWorldOnce();
    int n = 0;
    size_t links = 0;
    for (auto _ : state) {
        const NaviTarget goal = world.Goal(n++ % kRouteBenchGoals);
        // The clock starts after the goal is made, so the stall figure covers the search alone.
        const auto start = std::chrono::steady_clock::now();
        const int code = world.mgr.SearchAcrossMaps(goal, goal.x, goal.y);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        g_routeBenchStallMs = std::max(g_routeBenchStallMs, ms);
        if (code != 0) state.SkipWithError("no route");
        links += world.mgr.RouteLinks().size();
    }
    state.counters["stall_ms"] = g_routeBenchStallMs;
    // kAvgIterations divides the sum by the iteration count, giving the mean number of links in a
    // route.
    state.counters["links"] = benchmark::Counter(static_cast<double>(links), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_NaviCrossMapSearch)->Unit(benchmark::kMillisecond);

// The same goals' path finder runs, recorded once, made on a bare finder.
void BM_NaviBarePathFinderRuns(benchmark::State& state) {
    RouteBenchWorld& world = RouteBenchWorldOnce();
    std::vector<std::vector<RouteBenchCall>> calls(kRouteBenchGoals);
    for (int g = 0; g < kRouteBenchGoals; ++g) {
        // Each goal is searched once, outside the timed loop, with its runs collected in a list of
        // its own.
        world.host.record = &calls[static_cast<size_t>(g)];
        const NaviTarget goal = world.Goal(g);
        world.mgr.SearchAcrossMaps(goal, goal.x, goal.y);
    }
    // The world outlives this function but the calls vector does not; a later search would
    // otherwise write through a dangling pointer.
    world.host.record = nullptr;
    CPathFinder finder;
    // Set as in the host's finder, so that the replayed runs do the same work.
    finder.wholeGrid = 1;
    PathRecord path;
    int n = 0;
    for (auto _ : state) {
        // One iteration replays all the runs of one goal, which makes it comparable to one full
        // search. The goals cycle in the same order as there.
        for (const RouteBenchCall& c : calls[static_cast<size_t>(n++ % kRouteBenchGoals)]) {
            finder.SetAttr(c.grid);
            benchmark::DoNotOptimize(finder.FindPath(1, c.sx, c.sy, 8, 8, c.dx, c.dy, c.speed, path, 14));
            finder.Reset();
        }
    }
}
BENCHMARK(BM_NaviBarePathFinderRuns)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const int rc = tal::bench::RunWithRatios(argc, argv, {{"BM_NaviCrossMapSearch", "BM_NaviBarePathFinderRuns"}});
    // Printed after the benchmarks have run, since they fill in the value; it stays 0.00 if the
    // search benchmark was filtered out.
    std::printf("longest single route search (frame stall): %.2f ms\n", g_routeBenchStallMs);
    return rc;
}
