// Effect objects on the real drawing device (headless, SDL's offscreen
// driver on Mesa): 500 effects of 10 pooled particles each (5,000 camera-
// facing quads) on 100 owners. One frame is one logic tick of every effect,
// every particle drawn, the frame drawn by the renderer and the end-of-frame
// clearing, which destroys the effects that ended, all through the effect
// manager (five effects a tick end and five new ones take their particles
// from the pools), against a minimal GL loop drawing the draws the renderer
// asked for, recorded from one frame, from one buffer in runs of the same
// texture, blending and depth state. Both clear, upload and wait for the
// frame. The same frame only queued, without the device, is the effect
// family's share.
//
// Then the state step of 100 looping `.str` animations of 60 layers each (one
// particle per effect, stepped by the manager's tick, not drawn) in
// microseconds per tick, against copying one key-sized state into each of
// those layers.
#include "3dlib/C3dModelRes.h"
#include "3dlib/CDisplayDevice.h"
#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "3dlib/TrigTables.h"
#include "3dlib/renderer/CRenderer.h"
#include "BenchDisplay.h"
#include "BenchRatio.h"
#include "EffectBenchScene.h"
#include "FrameClock.h"
#include "FrameDrawRecorder.h"
#include "actor/CGameActor.h"
#include "actor/CPc.h"
#include "effect/object/CAllocator.h"
#include "effect/object/CEffect.h"
#include "effect/object/CEZ2STRParticle.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CEffectMgr.h"
#include "effect/object/CParticle.h"
#include "StrWriter.h"
#include "effect/prim/PrimRandom.h"
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
#include "support/FakeWorldHost.h"
#include "support/TempDir.h"
#include "world/CView.h"
#include "world/CWorld.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kEffects = 500;
constexpr int kOwners = 100;
constexpr int kParticlesPerEffect = 10;
constexpr int kEffectLifeTicks = 100;
// As many launched per tick as end: 500 alive.
constexpr int kRelaunchesPerTick = kEffects / kEffectLifeTicks;
// An id no kind of the registry takes.
constexpr int kBenchEffectId = 59000;
constexpr uint32_t kSelf = 7001;
constexpr uint32_t kFirstOwner = 1000;

CTexture* g_sparkTexture = nullptr;

// The player at the origin and the owners on a 10 x 10 grid around it.
void PlaceOwnerGrid(CWorld& world, int owners) {
    tal::bench::PlaceOwnerGrid(world, kSelf, kFirstOwner, static_cast<size_t>(owners), 10, 9.0f, -45.0f);
}

// Ten particles rising around the owner, each fading as it goes; the effect
// ends after its lifetime.
class BenchSparkEffect : public CEffect {
public:
    BenchSparkEffect() : CEffect(kBenchEffectId) {}

    void Init() override {
        lifeTime = kEffectLifeTicks;
        for (int k = 0; k < kParticlesPerEffect; ++k) {
            CParticle* p = NewParticle(position[0], position[1], position[2], 5);
            if (!p) continue;
            p->texture = g_sparkTexture;
            p->index = k;
            p->velocity[0] = static_cast<float>(tal::PrimRand() % 21 - 10) * 0.02f;
            p->velocity[1] = -0.3f - static_cast<float>(k) * 0.02f;
            p->velocity[2] = static_cast<float>(tal::PrimRand() % 21 - 10) * 0.02f;
            p->localMatrix.MakeScale(2.0f, 2.0f, 1.0f);
            p->SetColor(255, static_cast<int16_t>(160 + k * 8), 80);
            p->age = k * 6;
            particles_.push_back(p);
        }
    }
    void Process() override {
        for (CParticle* p : particles_) {
            if (++p->age >= 60) p->age = 0;
            for (int c = 0; c < 3; ++c) p->offset[c] = p->velocity[c] * static_cast<float>(p->age);
            for (int c = 0; c < 3; ++c) p->position[c] = position[c] + p->offset[c];
            p->alpha = 255 - p->age * 4;
        }
    }
    void Render() override {
        for (CParticle* p : particles_) p->BuildVertices(false, 0.0f, 1.0f, 0.0f, 1.0f, true);
    }
    bool IsAlive() override { return frameCount < lifeTime; }
    void ReleaseParticles() override {
        for (CParticle* p : particles_) FreeParticle(p);
        particles_.clear();
    }

private:
    std::vector<CParticle*> particles_;
};

class EffectsScene {
public:
    bool Open(std::string& error) {
        renderer_ = tal::bench::OpenBenchDisplay(window_, display_, kWidth, kHeight, error);
        if (!renderer_) return false;
        g_renderer = renderer_.get();
        renderer_->backgroundColour = 0xFF203040;
        InitTrigTables();
        tal::SeedPrimRand(17);
        const std::vector<uint32_t> texels = tal::bench::EffectGlowTexels();
        texture_.reset(CTexMgr::GetInstance().CreateTextureFromPixels(16, 16, texels.data(), kTexARGB8888, 0, 1));
        g_sparkTexture = texture_.get();
        PlaceOwnerGrid(world_, kOwners);
        if (!tal::bench::OpenEffectManagers(error)) return false;
        CEffectMgr& mgr = *CEffectMgr::GetInstance();
        if (!mgr.RegisterAllocator(kBenchEffectId, new CEffectAllocator<BenchSparkEffect>)) {
            error = "the bench kind's id is taken";
            return false;
        }
        renderer_->SetDeletedEffectsFlush([] { CEffectMgr::GetInstance()->FlushDeleted(); });
        host_.view = &view_;
        tal::bench::AimEffectCamera(view_, 30.0f, -40.0f, 260.0f, -20.0f);
        // Ages spread so that as many end in every tick as are launched.
        for (int i = 0; i < kEffects; ++i)
            if (CEffect* effect = Launch()) effect->frameCount = i / kRelaunchesPerTick;
        return true;
    }

    // One logic tick and one frame, drawn on the device or only queued (the
    // effect family's own share: ProcessAll, RenderAll and FlushDeleted).
    void Frame(bool draw) {
        clock_.Step();
        CEffectMgr& mgr = *CEffectMgr::GetInstance();
        for (int i = 0; i < kRelaunchesPerTick; ++i) Launch();
        mgr.ProcessAll();
        if (draw) renderer_->ClearToBackgroundColour();
        ++renderer_->framesTotal;
        mgr.RenderAll();
        quads_ = tal::bench::QueuedFaces(*renderer_);
        if (draw) renderer_->DrawScene();
        renderer_->ClearRenderLists();
        if (draw) glFinish();
    }

    // One frame as the renderer asks the device to draw it, for the baseline.
    tal::bench::RecordedFrame Record() {
        clock_.Step();
        CEffectMgr& mgr = *CEffectMgr::GetInstance();
        for (int i = 0; i < kRelaunchesPerTick; ++i) Launch();
        mgr.ProcessAll();
        ++renderer_->framesTotal;
        tal::bench::RecordedFrame frame = tal::bench::RecordRendererFrame(*renderer_, [&] { mgr.RenderAll(); });
        // The recording renderer has no flush of its own.
        mgr.FlushDeleted();
        return frame;
    }

    size_t LastQuads() const { return quads_; }
    std::string Error() const { return display_.device3D ? display_.device3D->LastError() : std::string(); }

    ~EffectsScene() {
        tal::bench::CloseEffectScene(world_);
        g_renderer = nullptr;
        if (renderer_) {
            renderer_->SetDeletedEffectsFlush(nullptr);
            display_.DestroyRenderer(renderer_.release());
        }
        g_sparkTexture = nullptr;
        texture_.reset();
        CTexMgr::GetInstance().UnloadAll();
        display_.Release();
        window_.Destroy();
    }

private:
    CEffect* Launch() {
        const auto owner = static_cast<int32_t>(kFirstOwner + static_cast<uint32_t>(launches_++ % kOwners));
        return CEffectMgr::GetInstance()->LaunchEffect(owner, kBenchEffectId, 0.0f, 0.0f, 0.0f, 0, -1, false);
    }

    tal::bench::FrameClock clock_;
    tal::platform::Window window_;
    CDisplayDevice& display_ = CDisplayDevice::GetInstance();
    std::unique_ptr<CRenderer> renderer_;
    std::unique_ptr<CTexture> texture_;
    CWorld world_;
    tal::test::FakeWorldHost host_{&world_};
    CView view_;
    size_t launches_ = 0;
    size_t quads_ = 0;
};

// ---- .str animations: the state step alone -----------------------------------------

constexpr int kStrEffects = 100;
constexpr int kStrLayers = 60;
constexpr int kStrFrames = 120;
constexpr int kStrBenchEffectId = 59001;

// 60 layers, each a square with two textures that grows, turns, fades and
// loops its texture frame over the whole run, closed by a base key.
tal::tools::StrFile StrBenchFile() {
    tal::tools::StrFile str;
    str.frameCount = kStrFrames;
    str.layers.resize(kStrLayers);
    for (int l = 0; l < kStrLayers; ++l) {
        tal::tools::StrLayerFile& layer = str.layers[static_cast<size_t>(l)];
        layer.textures = {"benchglow_a", "benchglow_b"};
        tal::tools::StrKey start = tal::tools::SquareKey(l % 10, 0);
        start.x = 200.0f + static_cast<float>(l) * 4.0f;
        tal::tools::StrKey grow = tal::tools::SquareKey(l % 10, 1);
        for (int i = 0; i < 4; ++i) grow.xOffsets[i] = i == 0 || i == 3 ? -0.25f : 0.25f;
        grow.colour[3] = -1.0f;
        grow.rotation = 4.0f;
        grow.animationMode = 3;
        grow.animationStep = 0.25f;
        layer.keys = {start, grow, tal::tools::SquareKey(kStrFrames - 1, 0)};
    }
    return str;
}

// One looping `.str` particle stepped every tick and never drawn.
class BenchStrEffect : public CEffect {
public:
    BenchStrEffect() : CEffect(kStrBenchEffectId) {}

    void Init() override {
        particle_ = NewEZ2STRParticle(position[0], position[1], position[2], 5);
        if (!particle_) return;
        particle_->LoadStr("bench_layers.str");
        particle_->loop = 1;
    }
    void Process() override {
        if (particle_) particle_->Step(0.0f, 0.0f, 0.0f);
    }
    void ReleaseParticles() override {
        FreeParticle(particle_);
        particle_ = nullptr;
    }

private:
    CEZ2STRParticle* particle_ = nullptr;
};

class StrScene {
public:
    bool Open(std::string& error) {
        InitTrigTables();
        tal::Register3dResourceTypes();
        dir_.Write("data/texture/effect/bench_layers.str", tal::tools::BuildStr(StrBenchFile()));
        renderer_.SetSize(kWidth, kHeight);
        g_renderer = &renderer_;
        PlaceOwnerGrid(world_, kStrEffects);
        if (!tal::bench::OpenEffectManagers(error)) return false;
        CEffectMgr& mgr = *CEffectMgr::GetInstance();
        if (!mgr.RegisterAllocator(kStrBenchEffectId, new CEffectAllocator<BenchStrEffect>)) {
            error = "the bench kind's id is taken";
            return false;
        }
        host_.view = &view_;
        view_.viewMatrix.LookAt({0.0f, -200.0f, -200.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
        for (int i = 0; i < kStrEffects; ++i) {
            const auto owner = static_cast<int32_t>(kFirstOwner + static_cast<uint32_t>(i));
            CEffect* effect = mgr.LaunchEffect(owner, kStrBenchEffectId, 0.0f, 0.0f, 0.0f, 0, -1, false);
            if (!effect) {
                error = "an animation effect was not launched";
                return false;
            }
            // Spread over the run, so that every tick meets keys somewhere.
            for (int t = 0; t < i % kStrFrames; ++t) effect->Process();
        }
        return true;
    }
    void Tick() {
        clock_.Step();
        CEffectMgr::GetInstance()->ProcessAll();
    }

    ~StrScene() {
        tal::bench::CloseEffectScene(world_);
        g_renderer = nullptr;
        CResMgr::GetInstance().UnloadAll();
        CTexMgr::GetInstance().UnloadAll();
    }

private:
    tal::bench::FrameClock clock_;
    tal::test::TempDir dir_{true};
    CRenderer renderer_{nullptr, nullptr};
    CWorld world_;
    tal::test::FakeWorldHost host_{&world_};
    CView view_;
};

void BM_StrEffectsTick(benchmark::State& state) {
    StrScene scene;
    std::string error;
    if (!scene.Open(error)) {
        state.SkipWithError(("no scene: " + error).c_str());
        return;
    }
    for (auto _ : state) scene.Tick();
    state.counters["layers"] = kStrEffects * kStrLayers;
}

// The least a tick could do: copy one layer state of the size the keys
// carry into every layer of every animation.
void BM_StrLayerCopy(benchmark::State& state) {
    struct LayerBytes {
        float words[29];
    };
    std::vector<LayerBytes> keys(static_cast<size_t>(kStrLayers)), states(static_cast<size_t>(kStrEffects * kStrLayers));
    for (auto _ : state) {
        for (size_t i = 0; i < states.size(); ++i) std::memcpy(&states[i], &keys[i % keys.size()], sizeof(LayerBytes));
        benchmark::DoNotOptimize(states.data());
        benchmark::ClobberMemory();
    }
    state.counters["layers"] = kStrEffects * kStrLayers;
}

tal::bench::RecordedFrame g_frame;

template <bool kDraw>
void EffectsFrame(benchmark::State& state) {
    EffectsScene scene;
    std::string error;
    if (!scene.Open(error)) {
        state.SkipWithError(("no scene: " + error).c_str());
        return;
    }
    for (int i = 0; i < 60; ++i) scene.Frame(kDraw);
    for (auto _ : state) scene.Frame(kDraw);
    if (g_frame.runs.empty()) g_frame = scene.Record();
    state.counters["quads"] = static_cast<double>(scene.LastQuads());
    if (!scene.Error().empty()) state.SkipWithError(scene.Error().c_str());
}

void BM_EffectsFrame(benchmark::State& state) { EffectsFrame<true>(state); }
void BM_EffectsTick(benchmark::State& state) { EffectsFrame<false>(state); }

void BM_GlEffectQuadsFrame(benchmark::State& state) {
    tal::bench::RunRecordedFrameBaseline(state, kWidth, kHeight, g_frame, "BM_EffectsFrame");
}

// The same 30 frames in every run.
BENCHMARK(BM_EffectsFrame)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_EffectsTick)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_GlEffectQuadsFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrEffectsTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StrLayerCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv, {{"BM_EffectsFrame", "BM_GlEffectQuadsFrame"}, {"BM_EffectsTick", "BM_GlEffectQuadsFrame"},
                                      {"BM_StrEffectsTick", "BM_StrLayerCopy"}});
}
