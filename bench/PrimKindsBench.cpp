// Effect primitives of kinds 135..173. 200 primitives, cycling through every
// kind of that range that has a render step, each set up to draw as much as
// its kind draws (four lit bands with closed rings and raised profiles, 50
// trail segments, 120 textures) and stepped 40 ticks: one frame of their
// render steps against projecting the vertices of the faces they queued,
// alone, with CRenderer::ProjectVertex. Ratio in the same run; the kinds and
// faces per primitive are counters.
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
#include "support/FakeWorldHost.h"
#include "world/CWorld.h"

#include <vector>

namespace {

constexpr int kKindsPrims = 200;
constexpr int kKindsFirst = 135;
constexpr int kKindsLast = 173;
constexpr int kKindsTextures = 120;
constexpr int kKindsWarmTicks = 40;

std::vector<int> KindsWithRenderSteps() {
    std::vector<int> kinds;
    for (int kind = kKindsFirst; kind <= kKindsLast; ++kind)
        if (const PrimKindSteps* steps = PrimKindTable::Find(kind); steps && steps->render) kinds.push_back(kind);
    return kinds;
}

void KindsSetUp(CEffectPrim& prim, CTexture* texture, int index) {
    prim.textures = new CTexture*[kKindsTextures];
    for (int i = 0; i < kKindsTextures; ++i) prim.textures[i] = texture;
    prim.textureCount = kKindsTextures;
    prim.lifeTime = 1 << 30;
    prim.segmentCount = CEffectPrim::kSegmentCount;
    prim.alpha = 220.0f;
    prim.width = prim.height = 16.0f;
    for (int b = 0; b < 4; ++b) {
        RingBand& band = prim.bands[b];
        band.enabled = 1;
        band.alpha = 200;
        band.arc = 360;
        band.amplitude = 8.0f;
        band.startAngle = static_cast<int16_t>(40 * b);
        band.tilt = 74;
        band.size = 4.0f + 3.0f * static_cast<float>(b);
        for (int j = 0; j < 21; ++j) band.heights[j] = 8.0f + 4.0f * GetSin(9 * j);
        for (int p = 0; p < 4; ++p) band.points[p] = {static_cast<float>(6 * p - 9), -10.0f, 4.0f};
        band.points[1].x = band.size;  // the pulsing rings' base radius
    }
    prim.pos[0] = static_cast<float>(index % 20 - 10) * 12.0f;
    prim.pos[2] = static_cast<float>(index / 20) * 12.0f;
    prim.CopyToSegments();
}

struct KindsScene {
    explicit KindsScene(const std::vector<int>& kinds, int count) {
        InitTrigTables();
        tal::SeedPrimRand(11);
        renderer.SetSize(1024, 768);
        g_renderer = &renderer;
        view = kIdentityMatrix;
        view.m[3][2] = 400.0f;
        for (int i = 0; i < count && !kinds.empty(); ++i) {
            CEffectPrim* prim = owner.LaunchEffectPrim(kinds[static_cast<size_t>(i) % kinds.size()], 0, 0, 0);
            KindsSetUp(*prim, &texture, i);
            prims.push_back(prim);
        }
        owner.lifeTime = 1 << 30;
        for (int tick = 0; tick < kKindsWarmTicks; ++tick)
            for (CEffectPrim* prim : prims) prim->OnProcess();
    }
    ~KindsScene() {
        world.ClearObjects();
        renderer.ClearRenderLists();
        g_renderer = nullptr;
    }

    // One frame of every primitive's render step; the faces queued.
    size_t Draw() {
        renderer.ClearRenderLists();
        for (CEffectPrim* prim : prims) prim->Render(view);
        return tal::bench::QueuedPrimitives(renderer);
    }

    // Held still: every frame draws the primitives as the warm ticks left them.
    tal::bench::FrameClock clock;
    CTexture texture;
    CRenderer renderer{nullptr, nullptr};
    CWorld world;
    tal::test::FakeWorldHost host{&world};
    CTalEffectBase owner;
    Matrix view;
    std::vector<CEffectPrim*> prims;
};

size_t g_kindsFaces = 0;

void BM_PrimKindsFrame(benchmark::State& state) {
    const std::vector<int> kinds = KindsWithRenderSteps();
    KindsScene scene(kinds, kKindsPrims);
    size_t faces = 0;
    for (auto _ : state) faces = scene.Draw();
    g_kindsFaces = faces;
    state.counters["kinds"] = static_cast<double>(kinds.size());
    state.counters["faces"] = static_cast<double>(faces);
    state.counters["faces_per_prim"] = static_cast<double>(faces) / kKindsPrims;
}

// As many vertices as the frame's faces have corners.
void BM_PrimKindsProjectOnly(benchmark::State& state) {
    KindsScene scene({}, 0);
    if (g_kindsFaces == 0) {
        KindsScene kinds(KindsWithRenderSteps(), kKindsPrims);
        g_kindsFaces = kinds.Draw();
    }
    tal::bench::ProjectVertices(state, scene.renderer, scene.view, tal::bench::PointsForFaces(g_kindsFaces));
}

BENCHMARK(BM_PrimKindsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrimKindsProjectOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv, {{"BM_PrimKindsFrame", "BM_PrimKindsProjectOnly"}});
}
