// A burst of moves: 300 actors each given a server move in one tick (a path
// search each, then the tick that walks them), against the attribute-cell
// reads those searches make, alone. And the world's actor lookup by id with
// 500 actors, against a plain walk of the list. And the same 300 short path
// searches on a 40 x 40 and a 400 x 400 map: a search's cost must not follow
// the map's size.
#include "BenchRatio.h"
#include "actor/CGameActor.h"
#include "gamestate/CGameState.h"
#include "resource/C3dAttr.h"
#include "world/CPathFinder.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <memory>
#include <vector>

namespace {

// Side of the default map in cells. MoveOf's starts reach 99 and its goals 111, so a smaller side
// has to keep those cells on the grid.
constexpr int kSide = 120;
constexpr int kMovers = 300;
constexpr int kLookupActors = 500;

class Walker : public CGameActor {
public:
    // Runs only the actor's state machine, so a tick measures the walk and no other per-actor
    // work.
    bool OnProcess() override { return ProcessState(); }
};

// The game mode's cell centre on the world's grid; nothing else is asked.
class Host : public tal::WorldHost {
public:
    // Installs itself as the global world host and the destructor clears it again, so only one
    // Host, and so one Map, may be alive at a time.
    explicit Host(CWorld* w) : world_(w) { tal::SetWorldHost(this); }
    ~Host() override { tal::SetWorldHost(nullptr); }
    CWorld* GetWorld() override { return world_; }
    float GetCameraRotation() const override { return 0.0f; }
    int64_t SendMsg(int64_t, int64_t, int64_t, int64_t, int64_t) override { return 0; }
    std::string GetMapName() override { return {}; }
    void SetGroundExtents(int32_t, int32_t, int32_t, int32_t) override {}
    // Cells are 5 units wide with the grid centred on the origin: x = 60 gives 2.5 and x = 0 gives
    // -297.5. The offset comes from kSide, not from the map's own side; the bench that varies the
    // side adds no actors.
    bool CellToWorld(int x, int y, float& wx, float& wz) override {
        wx = static_cast<float>(x - kSide / 2) * 5.0f + 2.5f;
        wz = static_cast<float>(y - kSide / 2) * 5.0f + 2.5f;
        return true;
    }
    bool WorldToCellSub(float, float, int&, int&, int&, int&) override { return false; }
    bool CellSubToWorld(int, int, int, int, float&, float&) override { return false; }
    void ResetFollowTimers(int, int) override {}
    void ClearHeldActorId() override {}
    std::string GetActorName(uint32_t) override { return {}; }
    tal::ActorNameCard GetActorNameCard(uint32_t) override { return {}; }
    void MakeEmblemWnd(CGameActor*, int32_t, int32_t) override {}
    void UnregisterEmblemWnd(CGameActor*) override {}
    void AddWorldObject(CGameObject* object) override { world_->AddObject(object); }
    CGameObject* MakePlayer() override { return nullptr; }
    CGameObject* MakeEffectMaker() override { return nullptr; }
    CGameObject* MakeSoundMaker() override { return nullptr; }
    CGameObject* AddCorpse(float, float, float, const std::string&, const std::string&, int, int, float) override {
        return nullptr;
    }
    void LaunchArrowEffect(const float*, uint32_t, float, int) override {}
    void LaunchMandraAttackEffect(uint32_t, int, float) override {}
    void PlayWave(const std::string&, float, float, float, float, float, float) override {}
    void ShowLoadProgress(int) override {}

private:
    CWorld* world_;
};

// A grid with short walls every few cells, so that searches turn.
struct Map {
    explicit Map(int side = kSide) {
        grid.SetSize(side, side);
        // Walls stand in columns 4, 13, 22 and so on, four cells long with gaps of three: column
        // 13 is closed at rows 7 to 10 and open at 11 to 13. The pattern depends on the cell
        // alone, so maps of different sizes agree where they overlap.
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                if (x % 9 == 4 && y % 7 < 4) grid.GetCell(x, y)->type = 1;
        world.attr = &grid;
        GetPathFinder().SetAttr(&grid);
    }
    ~Map() {
        // The objects go first, while the host and the grid still exist. Then the world and the
        // shared path finder drop their pointers to the grid, which dies with this Map.
        world.ClearObjects();
        world.attr = nullptr;
        GetPathFinder().SetAttr(nullptr);
    }
    // Order matters: the world points at the grid and the host at the world, and members are
    // destroyed in reverse, so each user goes before what it uses.
    C3dAttr grid;
    CWorld world;
    Host host{&world};
};

// Mover i walks from its cell to a cell 8 to 12 cells away.
MoveRecord MoveOf(int i) {
    // Record 1 starts at (17, 23) and ends at (26, 20). Starts lie in 10 to 99 on both axes, and
    // goals in 18 to 111 by 6 to 103.
    const int sx = 10 + (i * 7) % 90, sy = 10 + (i * 13) % 90;
    MoveRecord r;
    r.words = {static_cast<int32_t>(GetGameState().GetServerTick()), sx, sy, 8, 8, sx + 8 + i % 5, sy + (i % 9) - 4};
    return r;
}

void BM_MoveBurst(benchmark::State& state) {
    Map map;
    std::vector<Walker*> movers;
    // The actors are made once, outside the timing. Nothing here deletes them; they are left to
    // the world, which ~Map clears.
    for (int i = 0; i < kMovers; ++i) {
        auto* w = new Walker;
        w->moveSpeed = 150;
        w->SetGid(static_cast<uint32_t>(i + 1));
        map.world.AddObject(w);
        map.world.AddActor(w);
        movers.push_back(w);
    }
    int walking = 0;
    for (auto _ : state) {
        for (int i = 0; i < kMovers; ++i) {
            // The record is built inside the timed loop and passed by address, so it must outlive
            // the SendMsg call. Its cells depend only on i, so each iteration hands out the same
            // 300 moves.
            const MoveRecord r = MoveOf(i);
            movers[static_cast<size_t>(i)]->SendMsg(nullptr, 0, reinterpret_cast<intptr_t>(&r));
        }
        map.world.OnProcess();
        // Reset per iteration, so the counter shows how many of the 300 were walking after the
        // last tick, not a running sum.
        walking = 0;
        for (Walker* w : movers) walking += w->state == CGameActor::kWalk;
    }
    state.counters["walking"] = walking;
    state.SetItemsProcessed(state.iterations() * kMovers);
}

// The cell tests of the same searches: every expanded node's eight moves.
void BM_SearchCellReadsOnly(benchmark::State& state) {
    Map map;
    CPathFinder& finder = GetPathFinder();
    std::vector<std::pair<int, int>> expanded;
    PathRecord path;
    // The searches run once, untimed, with the same cells and the same speed of 150 as the burst.
    // The finder is shared, so its nodes are collected straight after each search, before the next
    // one reuses it.
    for (int i = 0; i < kMovers; ++i) {
        const MoveRecord r = MoveOf(i);
        finder.FindPath(1, r.words[1], r.words[2], 8, 8, r.words[5], r.words[6], 150, path, 4);
        for (int n = 0; n < finder.nodeCount; ++n)
            if (finder.pool[static_cast<size_t>(n)].state == 2)
                expanded.emplace_back(finder.pool[static_cast<size_t>(n)].x, finder.pool[static_cast<size_t>(n)].y);
    }
    // The eight neighbours of a cell, as steps in x and y.
    static constexpr int kStep[8][2] = {{1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}};
    for (auto _ : state) {
        int open = 0;
        for (const auto& [x, y] : expanded)
            for (const auto& d : kStep) open += finder.CanMove(x, y, x + d[0], y + d[1], 4);
        // Consuming the sum keeps the compiler from dropping the reads as unused.
        benchmark::DoNotOptimize(open);
    }
    state.counters["expanded"] = static_cast<double>(expanded.size());
    // Counted in movers, not cells, so the rate compares directly with the burst's.
    state.SetItemsProcessed(state.iterations() * kMovers);
}

// Searches of 8 to 12 cells within the first 40 x 40 cells.
void BM_PathSearchOnMap(benchmark::State& state) {
    Map map(static_cast<int>(state.range(0)));
    CPathFinder& finder = GetPathFinder();
    PathRecord path;
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (int i = 0; i < kMovers; ++i) {
            // Starts lie in 3 to 22 by 5 to 32 and goals in 11 to 34 by 1 to 36, so every start
            // and goal fits the 40 x 40 map as well as the large one.
            const int sx = 3 + (i * 7) % 20, sy = 5 + (i * 13) % 28;
            found += finder.FindPath(1, sx, sy, 8, 8, sx + 8 + i % 5, sy + (i % 9) - 4, 150, path, 4);
        }
    }
    state.counters["found"] = found;
    state.SetItemsProcessed(state.iterations() * kMovers);
}

struct Crowd {
    Crowd() {
        for (int i = 0; i < kLookupActors; ++i) {
            auto* w = new Walker;
            // Ids are spaced 37 apart, from 100000 to 118463, so an id is not simply a list
            // position.
            w->SetGid(static_cast<uint32_t>(100000 + i * 37));
            map.world.AddObject(w);
            map.world.AddActor(w);
        }
    }
    Map map;
};

void BM_ActorLookup(benchmark::State& state) {
    Crowd crowd;
    uint32_t i = 0;
    for (auto _ : state) {
        // 7919 shares no factor with 500, so 500 lookups in a row touch every actor once in a
        // scattered order: the second asks for index 419, id 115503. When the 32-bit product
        // wraps, the remainder still names an existing actor.
        const uint32_t id = 100000 + (i++ * 7919 % kLookupActors) * 37;
        benchmark::DoNotOptimize(crowd.map.world.GetActorByAID(id));
    }
}

void BM_ActorLookupListWalk(benchmark::State& state) {
    Crowd crowd;
    uint32_t i = 0;
    for (auto _ : state) {
        // The same id sequence as BM_ActorLookup, so that the two differ only in how the actor is
        // found.
        const uint32_t id = 100000 + (i++ * 7919 % kLookupActors) * 37;
        CGameObject* found = nullptr;
        for (CGameObject* o : crowd.map.world.actors)
            if (o->GetListId() == id) {
                found = o;
                break;
            }
        benchmark::DoNotOptimize(found);
    }
}

BENCHMARK(BM_MoveBurst)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchCellReadsOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ActorLookup);
BENCHMARK(BM_ActorLookupListWalk);
BENCHMARK(BM_PathSearchOnMap)->Arg(40)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Each ratio is baseline time over measured time, so a burst taking twice as long as its cell
    // reads prints 0.500x. For the two map sizes, a value near 1 means the cost does not follow
    // the size. A pair is left out when either benchmark was filtered away.
    return tal::bench::RunWithRatios(argc, argv, {{"BM_MoveBurst", "BM_SearchCellReadsOnly"},
                                                  {"BM_ActorLookup", "BM_ActorLookupListWalk"},
                                                  {"BM_PathSearchOnMap/400", "BM_PathSearchOnMap/40"}});
}
