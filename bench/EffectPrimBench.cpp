// Effect primitives. One frame of render steps of 200 ring-band primitives
// (kind 23, four closed bands each) against projecting the same vertices
// alone; and 1,000 primitives launched and deleted (one after the other, and
// all alive at once) against allocating, clearing and freeing the bytes a
// launch fills (a primitive without its face records, made as it draws).
// Ratios in the same run.
#include "BenchRatio.h"
#include "FrameClock.h"
#include "PrimLaunchBaseline.h"
#include "ProjectVertexBaseline.h"
#include "3dlib/CTexture.h"
#include "3dlib/TrigTables.h"
#include "3dlib/renderer/CRenderer.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "support/FakeWorldHost.h"
#include "world/CWorld.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr int kRingPrims = 200;
constexpr int kRingKind = 23;
constexpr int kLaunches = 1000;

struct PrimScene {
    PrimScene() {
        InitTrigTables();
        renderer.SetSize(1024, 768);
        g_renderer = &renderer;
        view = kIdentityMatrix;
        view.m[3][2] = 400.0f;
        static CTexture texture;
        for (int i = 0; i < kRingPrims; ++i) {
            CEffectPrim* prim = owner.LaunchEffectPrim(kRingKind, 0, 0, 0);
            prim->textures = new CTexture*[1]{&texture};
            prim->textureCount = 1;
            prim->lifeTime = 1000;
            prim->scale = 1.0f;
            for (int b = 0; b < 4; ++b) {
                RingBand& band = prim->bands[b];
                band.enabled = 1;
                band.alpha = 180;
                band.arc = 360;
                band.amplitude = 30.0f;
                band.ticks = 0;
                band.startAngle = static_cast<int16_t>(b * 30);
                band.tilt = 70;
                band.size = 40.0f + 12.0f * static_cast<float>(b);
                for (int j = 0; j < 21; ++j) band.heights[j] = 30.0f * GetSin(9 * j);
            }
            prim->pos[0] = static_cast<float>(i % 20 - 10) * 10.0f;
            prim->pos[2] = static_cast<float>(i / 20) * 10.0f;
        }
        world.OnProcess();
    }
    ~PrimScene() {
        world.ClearObjects();
        renderer.ClearRenderLists();
        g_renderer = nullptr;
    }

    // Held still: every frame draws the rings as their one tick left them.
    tal::bench::FrameClock clock;
    CRenderer renderer{nullptr, nullptr};
    CWorld world;
    tal::test::FakeWorldHost host{&world};
    CTalEffectBase owner;
    Matrix view;
};

void BM_PrimRingRender(benchmark::State& state) {
    PrimScene scene;
    size_t faces = 0;
    for (auto _ : state) {
        scene.renderer.ClearRenderLists();
        for (CGameObject* object : scene.world.objects) object->Render(scene.view);
        faces = tal::bench::QueuedPrimitives(scene.renderer);
    }
    state.counters["faces"] = static_cast<double>(faces);
}

// The corners the render step projects: four per quad, 20 quads per band.
void BM_PrimRingProjectOnly(benchmark::State& state) {
    PrimScene scene;
    std::vector<Vector3> points;
    for (const CGameObject* object : scene.world.objects) {
        const auto* prim = static_cast<const CEffectPrim*>(object);
        for (const RingBand& band : prim->bands)
            for (int k = 0; k < 20; ++k)
                for (int corner = 0; corner < 4; ++corner)
                    points.push_back(prim->Pos() + Vector3(band.size * GetCos(18 * k), -band.heights[k % 21],
                                                           band.size * GetSin(18 * k)));
    }
    tal::bench::ProjectVertices(state, scene.renderer, scene.view, points);
}

// Launched and deleted one after the other, as effects come and go.
void BM_PrimLaunchDelete(benchmark::State& state) {
    CWorld world;
    tal::test::FakeWorldHost host{&world};
    CTalEffectBase owner;
    for (auto _ : state) {
        for (int i = 0; i < kLaunches; ++i) world.RemoveObject(owner.LaunchEffectPrim(kRingKind, 0, 0, 0));
    }
}

// All 1,000 alive at once, then deleted.
void BM_PrimLaunchBurst(benchmark::State& state) {
    CWorld world;
    tal::test::FakeWorldHost host{&world};
    CTalEffectBase owner;
    for (auto _ : state) {
        for (int i = 0; i < kLaunches; ++i) owner.LaunchEffectPrim(kRingKind, 0, 0, 0);
        world.ClearObjects();
    }
}

// The bytes a launch fills, one after the other and all 1,000 at once.
void BM_NewDeleteLaunchBytes(benchmark::State& state) {
    tal::bench::RunPrimLaunchBytes(state, kLaunches, false, tal::bench::LaunchFreeing::kTimed);
}

void BM_NewDeleteLaunchBytesBurst(benchmark::State& state) {
    tal::bench::RunPrimLaunchBytes(state, kLaunches, true, tal::bench::LaunchFreeing::kTimed);
}

BENCHMARK(BM_PrimRingRender)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrimRingProjectOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrimLaunchDelete)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrimLaunchBurst)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NewDeleteLaunchBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NewDeleteLaunchBytesBurst)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv,
                                     {{"BM_PrimRingRender", "BM_PrimRingProjectOnly"},
                                      {"BM_PrimLaunchDelete", "BM_NewDeleteLaunchBytes"},
                                      {"BM_PrimLaunchBurst", "BM_NewDeleteLaunchBytesBurst"}});
}
