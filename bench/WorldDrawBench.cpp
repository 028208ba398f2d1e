// Queuing the map for a frame on the CPU fake of the drawing device: every
// cell of a 64 x 64 lightmapped ground, and a 2,000-face model drawn 20 times,
// each against projecting the same vertices alone (the work no drawing can
// skip).
#include "3dlib/C3dModelRes.h"
#include "3dlib/renderer/CRenderer.h"
#include "BenchRatio.h"
#include "FakeRendererStage.h"
#include "FrameClock.h"
#include "GndWriter.h"
#include "RsmWriter.h"
#include "resource/CGndRes.h"
#include "resource/CResMgr.h"
#include "support/TempDir.h"
#include "world/C3dActor.h"
#include "world/C3dGround.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kSide = 64;
constexpr int kModelCopies = 20;

// The renderer on the fake device, the data files and a camera.
struct Stage : tal::bench::FakeRendererStage {
    Stage() {
        // The types must be registered before Model asks the resource manager for an .rsm file.
        tal::Register3dResourceTypes();
        // Negative y is up, so the eye sits 250 above and 250 behind the origin, looking down at
        // 45 degrees.
        view.LookAt({0, -250, -250}, {0, 0, 0}, {0, 1, 0});
    }
    // Runs before the members and the base go, so resources are released while the renderer still
    // exists. The benchmarks declare their actors after the stage, so those are gone by then.
    ~Stage() { CResMgr::GetInstance().UnloadAll(); }

    tal::bench::FrameClock clock;
    tal::test::TempDir dir{true};
    Matrix view;
};

// Writes a map file, loads it into res and builds the ground from it. Build is given the address
// of res, so callers declare res before the ground and it outlives it.
std::unique_ptr<C3dGround15> Ground(Stage& stage, CGndRes& res) {
    tal::tools::GndFile gnd;
    gnd.minor = 7;
    gnd.width = gnd.height = kSide;
    gnd.cellSize = 4.0f;
    gnd.textures = {"ground\\a.bmp"};
    gnd.lightmaps.resize(kSide * kSide);
    // The cast wraps at 256, so the brightness repeats every 32 lightmaps: number 33 gets 264 -
    // 256 = 8.
    for (size_t i = 0; i < gnd.lightmaps.size(); ++i) gnd.lightmaps[i].fill(static_cast<uint8_t>(i * 8));
    gnd.surfaces.resize(kSide * kSide);
    gnd.cells.resize(kSide * kSide);
    for (size_t i = 0; i < gnd.cells.size(); ++i) {
        // Each surface has a lightmap of its own, 4,096 in all, which fits the 16-bit index.
        gnd.surfaces[i].lightmap = static_cast<uint16_t>(i);
        gnd.surfaces[i].u[1] = gnd.surfaces[i].u[3] = gnd.surfaces[i].v[2] = gnd.surfaces[i].v[3] = 1.0f;
        gnd.cells[i].top = static_cast<int32_t>(i);
        // All four corners share one height between -3 and 3, so each cell is flat and neighbours
        // differ by a step.
        for (float& h : gnd.cells[i].h) h = std::sin(static_cast<float>(i)) * 3.0f;
    }
    stage.dir.Write("data/bench.gnd", tal::tools::BuildGnd(gnd));
    res.Load("bench.gnd");
    auto ground = std::make_unique<C3dGround15>();
    const float diffuse[3] = {1, 1, 1}, ambient[3] = {0.3f, 0.3f, 0.3f};
    ground->Build(&res, Unit(Vector3{1, -1, 1}), diffuse, ambient);
    return ground;
}

void BM_GroundCells(benchmark::State& state) {
    Stage stage;
    CGndRes res;
    auto ground = Ground(stage, res);
    // The bounds are inclusive: 0 to 63 on both axes covers all 4,096 cells.
    const CellRect all{0, 0, kSide - 1, kSide - 1};
    for (auto _ : state) {
        stage.clock.Step();
        // The frame counter is advanced by hand for each simulated frame; ground cells carry a
        // stamp that is compared with it.
        ++stage.renderer->framesTotal;
        ground->RenderCells(stage.view, all, true);
        // Empties the lists so that each iteration queues the same amount and nothing piles up.
        // The clearing is part of the measured time.
        stage.renderer->ClearRenderLists();
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

// Projects the four top corners of each cell, 16,384 vertices per iteration, with no culling,
// lighting or queuing. It builds the same ground as BM_GroundCells, so the ratio shows what
// drawing adds.
void BM_GroundProjectOnly(benchmark::State& state) {
    Stage stage;
    CGndRes res;
    auto ground = Ground(stage, res);
    TLVertex out[4];
    for (auto _ : state) {
        for (const GroundCell& cell : ground->cells) {
            if (!cell.top) continue;
            for (int k = 0; k < 4; ++k) {
                const GroundVertex& v = cell.top->vertices[k];
                const float p[3] = {v.x, v.y, v.z};
                stage.renderer->ProjectVertex(p, stage.view, &out[k]);
            }
            benchmark::DoNotOptimize(out);
        }
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

// A 2,000-face strip of quads on two textures, runs of 50 faces each.
C3dModelRes* Model(Stage& stage) {
    tal::tools::RsmFile f;
    f.major = 1;
    f.minor = 5;
    f.shadeType = 2;
    f.textures = {"a.bmp", "b.bmp"};
    f.rootNames = {"mesh"};
    tal::tools::RsmNode n;
    n.name = "mesh";
    n.textureIndices = {0, 1};
    n.texVertices = {{0xFFFFFFFF, 0, 0}, {0xFFFFFFFF, 1, 0}, {0xFFFFFFFF, 1, 1}};
    // The 1,001 steps push two vertices each, 2,002 in all, wrapping to a new row every 40 steps.
    // Step 39 is at x 39, y 0 and step 40 at x 0, y -1, so the quad between them stretches back
    // across the row.
    for (int i = 0; i <= 1000; ++i) {
        n.vertices.push_back({static_cast<float>(i % 40), -static_cast<float>(i / 40), 0});
        n.vertices.push_back({static_cast<float>(i % 40), -static_cast<float>(i / 40), 1});
    }
    for (uint16_t i = 0; i < 1000; ++i) {
        // Quad i uses vertices 2i to 2i + 3, sharing an edge with the next quad. The last, i =
        // 999, ends at 2,001, the final vertex.
        const auto v = static_cast<uint16_t>(2 * i);
        // Quads 0 to 24 take texture 0, quads 25 to 49 texture 1, and so on: 25 quads are the run
        // of 50 faces.
        const auto texture = static_cast<uint16_t>(i / 25 % 2);
        n.faces.push_back(tal::tools::MakeRsmFace(v, v + 1, v + 2, texture, {0}, 1));
        n.faces.push_back(tal::tools::MakeRsmFace(v + 1, v + 3, v + 2, texture, {0}, 1));
    }
    f.nodes = {n};
    stage.dir.Write("data/model/bench.rsm", tal::tools::BuildRsm(f));
    // The cast gives null if the file did not load as a model. The pointer stays the manager's,
    // and the stage's UnloadAll ends its life.
    return dynamic_cast<C3dModelRes*>(CResMgr::GetInstance().Get("bench.rsm"));
}

std::vector<std::unique_ptr<C3dActor>> Models(C3dModelRes* model) {
    std::vector<std::unique_ptr<C3dActor>> actors;
    for (int i = 0; i < kModelCopies; ++i) {
        std::unique_ptr<C3dActor> actor = MakeC3dActor(model);
        // Stopping at the first failure leaves the list empty when the model is unusable, which
        // both model benchmarks check for.
        if (!actor) break;
        // Spreads the copies over x from -80 to 72 and z from 0 to 40; copy 7 stands at x -24, z
        // 20.
        actor->SetPosition({static_cast<float>(i * 8 - 80), 0, static_cast<float>(i % 5 * 10)});
        actor->Init(model);
        actor->ApplyLighting(Unit(Vector3{1, -1, 1}), {1, 1, 1}, {0.3f, 0.3f, 0.3f});
        actors.push_back(std::move(actor));
    }
    return actors;
}

void BM_ModelRender(benchmark::State& state) {
    Stage stage;
    auto actors = Models(Model(stage));
    // After SkipWithError the timed loop runs no iterations, so an empty list is never measured.
    if (actors.empty()) state.SkipWithError("the model did not load");
    for (auto _ : state) {
        stage.clock.Step();
        for (const auto& actor : actors) actor->Render(stage.view, true);
        stage.renderer->ClearRenderLists();
    }
    state.SetItemsProcessed(state.iterations() * kModelCopies * 2000);
}

void BM_ModelProjectOnly(benchmark::State& state) {
    Stage stage;
    auto actors = Models(Model(stage));
    if (actors.empty()) state.SkipWithError("the model did not load");
    // One slot per model vertex, two for each of the 1,001 steps in Model. Every actor overwrites
    // the same slots.
    std::vector<TLVertex> out(2002);
    for (auto _ : state) {
        for (const auto& actor : actors) {
            const auto* v1 = dynamic_cast<const C3dActorV1*>(actor.get());
            Matrix m;
            // Combines mesh to world to view once per actor, so each vertex costs a single
            // ProjectVertex call.
            m.Multiply(v1->root->localMatrix, actor->worldMatrix);
            m.Multiply(m, stage.view);
            size_t k = 0;
            for (const Vector3& v : v1->root->mesh->vertices) {
                const float p[3] = {v.x, v.y, v.z};
                stage.renderer->ProjectVertex(p, m, &out[k++]);
            }
            benchmark::DoNotOptimize(out.data());
        }
    }
    // Counts faces, as BM_ModelRender does, although the work here is per vertex; equal counts
    // keep the rates comparable.
    state.SetItemsProcessed(state.iterations() * kModelCopies * 2000);
}

BENCHMARK(BM_GroundCells)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GroundProjectOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModelRender)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModelProjectOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Each pair is the measured benchmark and then its baseline, and the names must match the
    // registered functions.
    return tal::bench::RunWithRatios(argc, argv, {{"BM_GroundCells", "BM_GroundProjectOnly"},
                                                  {"BM_ModelRender", "BM_ModelProjectOnly"}});
}
