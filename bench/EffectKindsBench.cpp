// One live effect of every registered kind (the `.str` animation family
// aside), 20 level auras and 10 light spheres, each on its own owner on a
// grid around the player, on the real drawing device (headless, SDL's
// offscreen driver on Mesa). One frame is one logic tick of every effect
// (ProcessAll), every effect drawn (RenderAll), the frame drawn by the
// renderer and the end-of-frame clearing (FlushDeleted); an effect that
// ended is launched again, so every kind stays on screen. The baseline draws
// the same frame's faces through the minimal GL loop: one buffer, the draws
// in the renderer's order, each face with its own texture, blending and
// depth. The same frame only queued, without the device, is the effect
// kinds' own share.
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
#include "effect/object/CEZ2STREffect.h"
#include "effect/object/CEffect.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CEffectMgr.h"
#include "effect/prim/PrimRandom.h"
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
#include "support/FakeWorldHost.h"
#include "world/CView.h"
#include "world/CWorld.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kKindsWidth = 640;
constexpr int kKindsHeight = 480;
constexpr uint32_t kKindsSelf = 7001;
constexpr uint32_t kKindsFirstOwner = 1000;
constexpr int kKindsAuras = 20;
constexpr int kKindsSpheres = 10;
constexpr int32_t kKindsAuraIds[] = {200, 978};
constexpr int32_t kKindsSphereId = 1197;
// Owners stand within this distance of the player on either axis, well
// inside the distance at which effects stop being stepped.
constexpr float kKindsGridReach = 60.0f;

// The registered ids outside the animation family.
std::vector<int32_t> KindsRegisteredIds() {
    std::vector<int32_t> ids;
    CEffectMgr& mgr = *CEffectMgr::GetInstance();
    for (const auto& [id, allocator] : mgr.registry) {
        std::unique_ptr<CEffect> made(mgr.CreateEffect(id));
        if (made && !dynamic_cast<CEZ2STREffect*>(made.get())) ids.push_back(id);
    }
    return ids;
}

class KindsScene {
public:
    bool Open(std::string& error) {
        renderer_ = tal::bench::OpenBenchDisplay(window_, display_, kKindsWidth, kKindsHeight, error);
        if (!renderer_) return false;
        g_renderer = renderer_.get();
        renderer_->backgroundColour = 0xFF203040;
        InitTrigTables();
        tal::SeedPrimRand(23);
        if (!tal::bench::OpenEffectManagers(error)) return false;
        CEffectMgr& mgr = *CEffectMgr::GetInstance();
        for (int32_t id : KindsRegisteredIds()) slots_.push_back({0, id});
        for (int i = 0; i < kKindsAuras; ++i) slots_.push_back({0, kKindsAuraIds[i % 2]});
        if (mgr.IsRegistered(kKindsSphereId))
            for (int i = 0; i < kKindsSpheres; ++i) slots_.push_back({0, kKindsSphereId});
        PlaceOwners();
        renderer_->SetDeletedEffectsFlush([] { CEffectMgr::GetInstance()->FlushDeleted(); });
        host_.view = &view_;
        tal::bench::AimEffectCamera(view_, 30.0f, -45.0f, 230.0f, -15.0f);
        RelaunchEnded();
        return true;
    }

    // One logic tick and one frame, drawn on the device or only queued.
    void Frame(bool draw) {
        clock_.Step();
        CEffectMgr& mgr = *CEffectMgr::GetInstance();
        RelaunchEnded();
        mgr.ProcessAll();
        if (draw) renderer_->ClearToBackgroundColour();
        ++renderer_->framesTotal;
        mgr.RenderAll();
        quads_ = tal::bench::QueuedFaces(*renderer_);
        if (draw) renderer_->DrawScene();
        renderer_->ClearRenderLists();
        // Drawing flushed already; a second flush finds nothing.
        mgr.FlushDeleted();
        if (draw) glFinish();
    }

    // One frame as the renderer asks the device to draw it, for the baseline.
    tal::bench::RecordedFrame Record() {
        clock_.Step();
        CEffectMgr& mgr = *CEffectMgr::GetInstance();
        RelaunchEnded();
        mgr.ProcessAll();
        tal::bench::RecordedFrame frame = tal::bench::RecordRendererFrame(*renderer_, [&] { mgr.RenderAll(); });
        mgr.FlushDeleted();
        return frame;
    }

    size_t LastQuads() const { return quads_; }
    size_t Effects() const { return slots_.size(); }
    std::string Error() const { return display_.device3D ? display_.device3D->LastError() : std::string(); }

    ~KindsScene() {
        tal::bench::CloseEffectScene(world_);
        g_renderer = nullptr;
        if (renderer_) {
            renderer_->SetDeletedEffectsFlush(nullptr);
            display_.DestroyRenderer(renderer_.release());
        }
        CResMgr::GetInstance().UnloadAll();
        CTexMgr::GetInstance().UnloadAll();
        display_.Release();
        window_.Destroy();
    }

private:
    // The player at the origin and one owner per effect on a square grid around it.
    void PlaceOwners() {
        const int side = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(slots_.size())))));
        const float step = 2.0f * kKindsGridReach / static_cast<float>(side);
        tal::bench::PlaceOwnerGrid(world_, kKindsSelf, kKindsFirstOwner, slots_.size(), static_cast<size_t>(side), step,
                                   -kKindsGridReach + 0.5f * step);
        for (size_t i = 0; i < slots_.size(); ++i)
            slots_[i].first = static_cast<int32_t>(kKindsFirstOwner + static_cast<uint32_t>(i));
    }
    // Every slot whose effect has ended gets a new one.
    void RelaunchEnded() {
        CEffectMgr& mgr = *CEffectMgr::GetInstance();
        for (size_t i = 0; i < slots_.size(); ++i) {
            const auto [owner, id] = slots_[i];
            if (mgr.FindOwnerEffect(owner, id)) continue;
            CGameObject* actor = FindActor(owner);
            float at[3] = {0.0f, 0.0f, 0.0f};
            if (actor) actor->GetWorldPosition(at);
            // Kinds that fly to a target aim at the next owner.
            const int32_t target = slots_[(i + 1) % slots_.size()].first;
            mgr.LaunchEffect(owner, id, at[0], at[1], at[2], target, -1, false);
        }
    }

    tal::bench::FrameClock clock_;
    tal::platform::Window window_;
    CDisplayDevice& display_ = CDisplayDevice::GetInstance();
    std::unique_ptr<CRenderer> renderer_;
    CWorld world_;
    tal::test::FakeWorldHost host_{&world_};
    CView view_;
    // (owner, effect id) of every effect kept alive.
    std::vector<std::pair<int32_t, int32_t>> slots_;
    size_t quads_ = 0;
};

tal::bench::RecordedFrame g_kindsFrame;

template <bool kDraw>
void KindsFrame(benchmark::State& state) {
    KindsScene scene;
    std::string error;
    if (!scene.Open(error)) {
        state.SkipWithError(("no scene: " + error).c_str());
        return;
    }
    for (int i = 0; i < 30; ++i) scene.Frame(kDraw);
    for (auto _ : state) scene.Frame(kDraw);
    if (g_kindsFrame.runs.empty()) g_kindsFrame = scene.Record();
    state.counters["effects"] = static_cast<double>(scene.Effects());
    state.counters["quads"] = static_cast<double>(scene.LastQuads());
    if (!scene.Error().empty()) state.SkipWithError(scene.Error().c_str());
}

void BM_EffectKindsFrame(benchmark::State& state) { KindsFrame<true>(state); }
void BM_EffectKindsTick(benchmark::State& state) { KindsFrame<false>(state); }

void BM_GlKindQuadsFrame(benchmark::State& state) {
    tal::bench::RunRecordedFrameBaseline(state, kKindsWidth, kKindsHeight, g_kindsFrame, "BM_EffectKindsFrame");
}

// The same 10 frames in every run.
BENCHMARK(BM_EffectKindsFrame)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_EffectKindsTick)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_GlKindQuadsFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv,
                                     {{"BM_EffectKindsFrame", "BM_GlKindQuadsFrame"},
                                      {"BM_EffectKindsTick", "BM_GlKindQuadsFrame"}});
}
