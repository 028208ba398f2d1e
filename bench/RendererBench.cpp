// The renderer's own per-frame work on a device that does nothing: queueing
// (list choice and vertex fog) and the draw-time sorts, each against a plain
// baseline of the same size. A frame: 2,000 textured sprite quads and 20,000
// ground triangles over 64 textures at random depths.
#include "3dlib/CTexture.h"
#include "3dlib/renderer/CRenderer.h"
#include "BenchRatio.h"
#include "support/FakeGpuDevice.h"

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace tal::platform::gpu;

constexpr int kQuads = 2000;
constexpr int kTriangles = 20000;

// The logging fake without its log: the device calls cost a virtual call.
class QuietDevice : public tal::test::FakeGpuDevice {
public:
    bool BeginScene() override { return true; }
    void EndScene() override {}
    void SetRenderState(RS, uint32_t) override {}
    void SetTextureStageState(int, TSS, uint32_t) override {}
    void SetTexture(int, Texture*) override {}
    void SetTransform(TransformType, const float*) override {}
    bool DrawPrimitive(PrimitiveType, uint32_t, const void*, uint32_t) override { return true; }
    bool DrawIndexedPrimitive(PrimitiveType, uint32_t, const void*, uint32_t, const uint16_t*, uint32_t) override {
        return true;
    }
};

struct Scene {
    std::array<CTexture, 64> textures;
    std::vector<TriFace> triangles = std::vector<TriFace>(kTriangles);
    std::vector<float> quadDepth = std::vector<float>(kQuads);
    std::vector<int> quadTexture = std::vector<int>(kQuads);

    Scene() {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> rhw(1.0f / 1500.0f, 0.1f);
        std::uniform_int_distribution<int> texture(0, 63);
        for (TriFace& t : triangles) {
            t.texture = &textures[texture(random)];
            for (TLVertex& v : t.vertices) v.rhw = rhw(random);
        }
        for (int i = 0; i < kQuads; ++i) {
            quadDepth[i] = rhw(random);
            quadTexture[i] = texture(random);
        }
    }

    void Queue(CRenderer& r) {
        for (TriFace& t : triangles) r.AddFace(&t, 0);
        for (int i = 0; i < kQuads; ++i) {
            RPQuad* q = r.BorrowQuadRP();
            q->texture = &textures[quadTexture[i]];
            for (TLVertex& v : q->quadVertices) v.rhw = quadDepth[i];
            r.AddRP(q, RP_BLEND);
        }
    }
};

void QueueFrame(benchmark::State& state, bool fog) {
    Scene scene;
    QuietDevice device;
    CRenderer renderer(&device, nullptr);
    renderer.vertexFog = fog ? 1 : 0;
    g_fogSettings.start = 0.2f;
    g_fogSettings.end = 0.9f;
    for (auto _ : state) {
        scene.Queue(renderer);
        benchmark::DoNotOptimize(renderer.ListSize(0));
        renderer.ClearRenderLists();
    }
    state.SetItemsProcessed(state.iterations() * (kQuads + kTriangles));
}

void BM_QueueFrame(benchmark::State& state) { QueueFrame(state, true); }
void BM_QueueFrameNoFog(benchmark::State& state) { QueueFrame(state, false); }

// The same records filled in plain arrays and pushed into two vectors, with
// no pools, no list choice and no fog.
void BM_QueueBaseline(benchmark::State& state) {
    Scene scene;
    std::vector<RPFace*> opaque;
    std::vector<KeyedRP> keyed;
    std::vector<RPFace> faces(kTriangles);
    std::vector<RPQuad> quads(kQuads);
    opaque.reserve(kTriangles);
    keyed.reserve(kQuads);
    for (auto _ : state) {
        for (int i = 0; i < kTriangles; ++i) {
            TriFace& t = scene.triangles[i];
            RPFace& f = faces[i];
            f.vertices = t.vertices;
            f.vertexCount = 3;
            f.texture = t.texture;
            f.srcBlend = t.srcBlend;
            f.destBlend = t.destBlend;
            f.stageMode = 0;
            f.indexCount = 0;
            opaque.push_back(&f);
        }
        for (int i = 0; i < kQuads; ++i) {
            RPQuad& q = quads[i];
            q.texture = &scene.textures[scene.quadTexture[i]];
            for (TLVertex& v : q.quadVertices) v.rhw = scene.quadDepth[i];
            keyed.push_back({q.quadVertices[0].rhw, static_cast<uint32_t>(keyed.size()), &q});
        }
        benchmark::DoNotOptimize(opaque.data());
        benchmark::DoNotOptimize(keyed.data());
        opaque.clear();
        keyed.clear();
    }
    state.SetItemsProcessed(state.iterations() * (kQuads + kTriangles));
}

// Queue and draw a frame; the queueing is measured above, the rest is the
// sorts and the per-primitive binding and draw calls.
template <typename DeviceType>
void DrawFrame(benchmark::State& state) {
    Scene scene;
    DeviceType device;
    CRenderer renderer(&device, nullptr);
    for (auto _ : state) {
        scene.Queue(renderer);
        renderer.DrawScene();
        if constexpr (std::is_same_v<DeviceType, tal::test::FakeGpuDevice>) device.log.clear();
    }
    state.SetItemsProcessed(state.iterations() * (kQuads + kTriangles));
}

void BM_QueueAndDrawFrameQuiet(benchmark::State& state) { DrawFrame<QuietDevice>(state); }
void BM_QueueAndDrawFrameLoggingFake(benchmark::State& state) { DrawFrame<tal::test::FakeGpuDevice>(state); }

// The sorts alone: as many texture pointers and depth keys as a frame has.
void BM_SortBaseline(benchmark::State& state) {
    Scene scene;
    std::vector<const CTexture*> textures;
    std::vector<float> keys;
    for (auto _ : state) {
        textures.clear();
        keys.assign(scene.quadDepth.begin(), scene.quadDepth.end());
        for (const TriFace& t : scene.triangles) textures.push_back(t.texture);
        std::sort(textures.begin(), textures.end());
        std::sort(keys.begin(), keys.end());
        benchmark::DoNotOptimize(textures.data());
        benchmark::DoNotOptimize(keys.data());
    }
    state.SetItemsProcessed(state.iterations() * (kQuads + kTriangles));
}

BENCHMARK(BM_QueueFrame);
BENCHMARK(BM_QueueFrameNoFog);
BENCHMARK(BM_QueueBaseline);
BENCHMARK(BM_QueueAndDrawFrameQuiet);
BENCHMARK(BM_QueueAndDrawFrameLoggingFake);
BENCHMARK(BM_SortBaseline);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv,
                                     {{"BM_QueueFrame", "BM_QueueBaseline"},
                                      {"BM_QueueFrameNoFog", "BM_QueueBaseline"},
                                      {"BM_QueueAndDrawFrameQuiet", "BM_QueueFrame"},
                                      {"BM_QueueAndDrawFrameQuiet", "BM_SortBaseline"}});
}
