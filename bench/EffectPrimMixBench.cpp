// Effect primitives of mixed kinds. 300 primitives, cycling through every
// kind of 55..134 that has a process or a render step, each given the same
// lively band set-up: one tick and one frame of all of them against
// projecting as many vertices alone (the faces' three corners each) with
// CRenderer::ProjectVertex. Also the faces a primitive queues on average,
// and one tick and frame of a single kind-112 primitive. Ratio in the same run.
#include "BenchRatio.h"
#include "FrameClock.h"
#include "ProjectVertexBaseline.h"
#include "3dlib/CTexture.h"
#include "3dlib/TrigTables.h"
#include "3dlib/renderer/CRenderer.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimKindTable.h"
#include "effect/prim/PrimRandom.h"
#include "resource/C3dAttr.h"
#include "support/FakeWorldHost.h"
#include "world/C3dGround.h"
#include "world/CWorld.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kMixPrims = 300;
constexpr int kMixFirstKind = 55;
constexpr int kMixLastKind = 134;
constexpr int kMixSingleKind = 112;

std::vector<int> MixKinds() {
    std::vector<int> kinds;
    for (int kind = kMixFirstKind; kind <= kMixLastKind; ++kind) {
        const PrimKindSteps* steps = PrimKindTable::Find(kind);
        if (steps && (steps->process || steps->render)) kinds.push_back(kind);
    }
    return kinds;
}

// Four lit bands of closed rings with a raised profile, points about the
// primitive and two textures: enough for every kind to draw.
void MixSetUp(CEffectPrim& prim, CTexture* texture, int index) {
    prim.textures = new CTexture*[2]{texture, texture};
    prim.textureCount = 2;
    prim.lifeTime = 1 << 30;
    prim.scale = 1.0f;
    prim.width = prim.height = 20.0f;
    prim.alpha = 200.0f;
    prim.segmentCount = 10;
    for (int b = 0; b < 4; ++b) {
        RingBand& band = prim.bands[b];
        band.enabled = 1;
        band.alpha = 180;
        band.tag = static_cast<int16_t>(b == 1 ? 135 : 0);
        band.arc = 360;
        band.amplitude = 12.0f;
        band.startAngle = static_cast<int16_t>(30 * b);
        band.tilt = 60;
        band.size = 20.0f + 6.0f * static_cast<float>(b);
        for (int j = 0; j < 21; ++j) band.heights[j] = 12.0f * GetSin(9 * j) + static_cast<float>(j % 4);
        for (int j = 0; j < 21; ++j) band.reached[j] = 0;
        band.reached[5] = 10;
        for (int p = 0; p < 4; ++p)
            band.points[p] = {static_cast<float>(10 * p - 15), -20.0f - static_cast<float>(5 * b), 12.0f};
    }
    prim.pos[0] = static_cast<float>(index % 20 - 10) * 12.0f;
    prim.pos[2] = static_cast<float>(index / 20) * 12.0f;
    prim.CopyToSegments();
}

struct MixScene {
    explicit MixScene(const std::vector<int>& kinds, int count) {
        InitTrigTables();
        tal::SeedPrimRand(7);
        renderer.SetSize(1024, 768);
        g_renderer = &renderer;
        view = kIdentityMatrix;
        view.m[3][2] = 400.0f;
        // A 16 x 16 attribute grid under the primitives, for the kinds that draw on ground cells.
        grid.SetSize(16, 16);
        world.ground = std::make_unique<C3dGround15>();
        world.ground->SetSize(8, 8);
        world.ground->attr = &grid;
        world.attr = &grid;
        for (int i = 0; i < count && !kinds.empty(); ++i) {
            CEffectPrim* prim = owner.LaunchEffectPrim(kinds[static_cast<size_t>(i) % kinds.size()], 0, 0, 0);
            MixSetUp(*prim, &texture, i);
            prims.push_back(prim);
        }
    }
    ~MixScene() {
        world.ClearObjects();
        world.ground.reset();
        world.attr = nullptr;
        renderer.ClearRenderLists();
        g_renderer = nullptr;
    }

    // One logic tick and one frame of every primitive; the faces queued.
    size_t TickAndDraw() {
        clock.Step();
        renderer.ClearRenderLists();
        for (CEffectPrim* prim : prims) {
            // An ended primitive stays in the set: the load is the point here.
            prim->OnProcess();
            prim->Render(view);
        }
        return tal::bench::QueuedPrimitives(renderer);
    }

    tal::bench::FrameClock clock;
    C3dAttr grid;
    CTexture texture;
    CRenderer renderer{nullptr, nullptr};
    CWorld world;
    tal::test::FakeWorldHost host{&world};
    CTalEffectBase owner;
    Matrix view;
    std::vector<CEffectPrim*> prims;
};

size_t g_mixFaces = 0;

void BM_PrimMixTickFrame(benchmark::State& state) {
    const std::vector<int> kinds = MixKinds();
    MixScene scene(kinds, kMixPrims);
    size_t faces = 0;
    for (auto _ : state) faces = scene.TickAndDraw();
    g_mixFaces = faces;
    state.counters["kinds"] = static_cast<double>(kinds.size());
    state.counters["faces"] = static_cast<double>(faces);
    state.counters["faces_per_prim"] = static_cast<double>(faces) / kMixPrims;
}

// As many vertices as the mixed frame's faces have corners.
void BM_PrimMixProjectOnly(benchmark::State& state) {
    MixScene scene({}, 0);
    if (g_mixFaces == 0) {
        MixScene mix(MixKinds(), kMixPrims);
        g_mixFaces = mix.TickAndDraw();
    }
    tal::bench::ProjectVertices(state, scene.renderer, scene.view, tal::bench::PointsForFaces(g_mixFaces));
}

void BM_PrimKind112TickFrame(benchmark::State& state) {
    MixScene scene({kMixSingleKind}, 1);
    // In the middle of the grid, so that all its 7 x 7 cells are drawn.
    scene.prims.front()->SetPos({0.0f, 0.0f, 0.0f});
    for (auto _ : state) scene.TickAndDraw();
    // The decal goes to the ground's keyed list, not the face pool.
    state.counters["decal_faces"] = static_cast<double>(scene.renderer.KeyedList(4).size());
}

BENCHMARK(BM_PrimMixTickFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrimMixProjectOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrimKind112TickFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv, {{"BM_PrimMixTickFrame", "BM_PrimMixProjectOnly"}});
}
