// Skill effects at scale, as the game runs them. 1,000 actors on a grid
// around the player each carry one skill effect of a mixed set of ids
// (glows, flashes, textured spells, the shared launchers and keyframe
// animations from small .str files), launched through
// CAbleToMakeEffect::LaunchEffect with the game's effect host. One tick is
// CWorld::OnProcess (every effect's dispatch, handlers and keyframe step, the
// primitives' steps, ended objects gone) and the relaunch of the effects
// that ended, so the mix stays on screen. (1) A frame: the tick, every
// object drawn (keyframe layers and primitives) and the frame drawn by the
// renderer on the real device (headless, SDL's offscreen driver on Mesa),
// against the same frame's faces drawn through the minimal GL loop: one
// buffer, the draws in the renderer's order, each face with its own texture,
// blending and depth. (2) The tick alone, against stepping as many trivial
// objects through CWorld::OnProcess. (3) 200 primitives launched in one tick,
// against allocating and clearing the bytes a primitive fills before its
// first draw (all but its face records, which are made as it draws them).
#include "3dlib/C3dModelRes.h"
#include "3dlib/CDisplayDevice.h"
#include "3dlib/CTexMgr.h"
#include "3dlib/TrigTables.h"
#include "3dlib/renderer/CRenderer.h"
#include "BenchDisplay.h"
#include "BenchRatio.h"
#include "EffectBenchScene.h"
#include "FrameClock.h"
#include "FrameDrawRecorder.h"
#include "PrimLaunchBaseline.h"
#include "StrWriter.h"
#include "actor/CGameActor.h"
#include "actor/CPc.h"
#include "effect/object/CEffectMgr.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/PrimRandom.h"
#include "effect/skill/CTalEffect.h"
#include "effect/skill/TalEffectHost.h"
#include "effect/skill/TalEffectStrFiles.h"
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
#include "support/FakeWorldHost.h"
#include "support/ImageWriters.h"
#include "support/TempDir.h"
#include "world/CView.h"
#include "world/CWorld.h"
#include "world/EffectHost.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSkillWidth = 640;
constexpr int kSkillHeight = 480;
constexpr uint32_t kSkillSelf = 7001;
constexpr uint32_t kSkillFirstOwner = 1000;
constexpr size_t kSkillEffects = 1000;
constexpr float kSkillGridReach = 60.0f;
constexpr int kSkillLaunches = 200;

// The mix: ids whose handlers launch primitives, and ids that play a
// keyframe animation (40, 41, 66 and 23, whose files the scene writes).
constexpr int kSkillIds[] = {43, 37, 220, 40, 82, 128, 121, 215, 46, 48, 26, 74, 32, 122, 89, 41,
                             54, 12, 366, 318, 278, 348, 298, 330, 66, 202, 23};
constexpr int kSkillStrIds[] = {40, 41, 66, 23};

// An actor that stays in the world through its ticks.
class SkillOwner : public CGameActor {
public:
    bool OnProcess() override { return true; }
};

// Eight layers of two keyed squares each, over 40 frames.
tal::tools::StrFile SkillStrFile() {
    tal::tools::StrFile str;
    str.frameCount = 40;
    str.layers.resize(8);
    for (size_t l = 0; l < str.layers.size(); ++l) {
        tal::tools::StrLayerFile& layer = str.layers[l];
        layer.textures = {"benchskill_a.bmp", "benchskill_b.bmp"};
        tal::tools::StrKey start = tal::tools::SquareKey(static_cast<int>(l), 0);
        start.x = 300.0f + static_cast<float>(l) * 5.0f;
        tal::tools::StrKey grow = tal::tools::SquareKey(static_cast<int>(l) + 1, 1);
        for (int i = 0; i < 4; ++i) grow.xOffsets[i] = i == 0 || i == 3 ? -0.3f : 0.3f;
        grow.rotation = 6.0f;
        grow.animationMode = 3;
        grow.animationStep = 0.5f;
        layer.keys = {start, grow, tal::tools::SquareKey(39, 0)};
    }
    return str;
}

class SkillScene {
public:
    bool Open(std::string& error) {
        renderer_ = tal::bench::OpenBenchDisplay(window_, display_, kSkillWidth, kSkillHeight, error);
        if (!renderer_) return false;
        g_renderer = renderer_.get();
        renderer_->backgroundColour = 0xFF203040;
        InitTrigTables();
        tal::SeedPrimRand(23);
        tal::Register3dResourceTypes();
        const std::vector<uint8_t> str = tal::tools::BuildStr(SkillStrFile());
        for (int id : kSkillStrIds) dir_.Write("data/texture/effect/" + tal::TalEffectStrFile(id, false).name, str);
        const std::vector<uint32_t> glow = tal::bench::EffectGlowTexels();
        dir_.Write("data/texture/effect/benchskill_a.bmp", tal::test::WriteBmp24(16, 16, glow));
        dir_.Write("data/texture/effect/benchskill_b.bmp", tal::test::WriteBmp24(16, 16, glow));
        tal::SetEffectHost(&effects_);
        GetGameState().m_identity.accountId = kSkillSelf;
        auto* player = new CPc();
        player->SetGid(kSkillSelf);
        world_.AddObject(player);
        world_.player = player;
        const auto side = static_cast<size_t>(std::ceil(std::sqrt(static_cast<double>(kSkillEffects))));
        const float step = 2.0f * kSkillGridReach / static_cast<float>(side);
        for (size_t i = 0; i < kSkillEffects; ++i) {
            auto* owner = new SkillOwner();
            owner->SetGid(kSkillFirstOwner + static_cast<uint32_t>(i));
            owner->pos[0] = -kSkillGridReach + step * (0.5f + static_cast<float>(i % side));
            owner->pos[2] = -kSkillGridReach + step * (0.5f + static_cast<float>(i / side));
            world_.AddObject(owner);
            world_.AddActor(owner);
            owners_.push_back(owner);
        }
        host_.view = &view_;
        tal::bench::AimEffectCamera(view_, 30.0f, -45.0f, 230.0f, -15.0f);
        Relaunch();
        return true;
    }

    void Frame(bool draw) {
        Tick();
        if (draw) renderer_->ClearToBackgroundColour();
        ++renderer_->framesTotal;
        Render();
        faces_ = tal::bench::QueuedFaces(*renderer_);
        if (draw) {
            renderer_->DrawScene();
            glFinish();
        }
        renderer_->ClearRenderLists();
    }

    void Tick() {
        clock_.Step();
        world_.OnProcess();
        Relaunch();
    }

    // One frame as the renderer asks the device to draw it, for the baseline.
    tal::bench::RecordedFrame Record() {
        Tick();
        return tal::bench::RecordRendererFrame(*renderer_, [&] { Render(); });
    }

    size_t Objects() const { return world_.objects.size(); }
    size_t Effects() const {
        size_t n = 0;
        for (const CGameObject* object : world_.objects) n += dynamic_cast<const CTalEffect*>(object) != nullptr;
        return n;
    }
    size_t Animated() const {
        size_t n = 0;
        for (const CGameObject* object : world_.objects)
            if (const auto* effect = dynamic_cast<const CTalEffect*>(object)) n += effect->strRes != nullptr;
        return n;
    }
    size_t Faces() const { return faces_; }
    std::string Error() const { return display_.device3D ? display_.device3D->LastError() : std::string(); }

    ~SkillScene() {
        world_.player = nullptr;
        world_.ClearObjects();
        tal::SetEffectHost(nullptr);
        GetGameState().m_identity.accountId = 0;
        g_renderer = nullptr;
        if (renderer_) display_.DestroyRenderer(renderer_.release());
        CResMgr::GetInstance().UnloadAll();
        CTexMgr::GetInstance().UnloadAll();
        display_.Release();
        window_.Destroy();
    }

private:
    // Each owner whose effect ended gets the next of its ids, aimed at the next owner.
    void Relaunch() {
        for (size_t i = 0; i < owners_.size(); ++i) {
            SkillOwner& owner = *owners_[i];
            if (!owner.effects.empty()) continue;
            const int id = kSkillIds[(i + launches_[i]++) % std::size(kSkillIds)];
            const SkillOwner& next = *owners_[(i + 1) % owners_.size()];
            CGameObject* effect = owner.LaunchEffect(id, next.pos[0] - owner.pos[0], 0.0f, next.pos[2] - owner.pos[2]);
            if (auto* skill = dynamic_cast<CTalEffect*>(effect)) {
                skill->level = 3;
                // The endless ones come round again too.
                skill->lifeTime = std::min(skill->lifeTime, 200);
            }
        }
    }
    // The effect layer's share of the frame: the owners have no sprites here.
    void Render() {
        for (CGameObject* object : world_.objects)
            if (dynamic_cast<CTalEffectBase*>(object) || dynamic_cast<CEffectPrim*>(object)) object->Render(view_.viewMatrix);
    }

    tal::bench::FrameClock clock_;
    tal::test::TempDir dir_{true};
    tal::platform::Window window_;
    CDisplayDevice& display_ = CDisplayDevice::GetInstance();
    std::unique_ptr<CRenderer> renderer_;
    CWorld world_;
    tal::test::FakeWorldHost host_{&world_};
    std::unique_ptr<CEffectMgr> manager_ = std::make_unique<CEffectMgr>();
    TalEffectHost effects_{*manager_};
    CView view_;
    std::vector<SkillOwner*> owners_;
    std::vector<size_t> launches_ = std::vector<size_t>(kSkillEffects);
    size_t faces_ = 0;
};

tal::bench::RecordedFrame g_skillFrame;
size_t g_skillObjects = 0;

template <bool kDraw>
void SkillFrame(benchmark::State& state) {
    SkillScene scene;
    std::string error;
    if (!scene.Open(error)) {
        state.SkipWithError(("no scene: " + error).c_str());
        return;
    }
    for (int i = 0; i < 120; ++i) scene.Frame(kDraw);
    for (auto _ : state) {
        if (kDraw)
            scene.Frame(true);
        else
            scene.Tick();
    }
    if (g_skillFrame.runs.empty()) g_skillFrame = scene.Record();
    g_skillObjects = scene.Objects();
    state.counters["effects"] = static_cast<double>(scene.Effects());
    state.counters["animated"] = static_cast<double>(scene.Animated());
    state.counters["objects"] = static_cast<double>(scene.Objects());
    state.counters["faces"] = static_cast<double>(scene.Faces());
    if (!scene.Error().empty()) state.SkipWithError(scene.Error().c_str());
}

void BM_SkillEffectsFrame(benchmark::State& state) { SkillFrame<true>(state); }
void BM_SkillEffectsTick(benchmark::State& state) { SkillFrame<false>(state); }

void BM_GlSkillFacesFrame(benchmark::State& state) {
    tal::bench::RunRecordedFrameBaseline(state, kSkillWidth, kSkillHeight, g_skillFrame, "BM_SkillEffectsFrame");
}

// The least a tick of that many objects does: each steps a counter.
class TrivialObject : public CGameObject {
public:
    bool OnProcess() override {
        ++steps;
        return true;
    }
    int64_t steps = 0;
};

void BM_TrivialObjectsTick(benchmark::State& state) {
    if (g_skillObjects == 0) {
        state.SkipWithError("run with BM_SkillEffectsTick, whose object count it steps");
        return;
    }
    tal::bench::FrameClock clock;
    CWorld world;
    tal::test::FakeWorldHost host{&world};
    for (size_t i = 0; i < g_skillObjects; ++i) world.AddObject(new TrivialObject);
    for (auto _ : state) {
        clock.Step();
        world.OnProcess();
    }
    state.counters["objects"] = static_cast<double>(g_skillObjects);
    world.ClearObjects();
}

// The kinds launched in one tick, round the launchers' and spells' kinds.
constexpr int kSkillLaunchKinds[] = {0, 3, 4, 9, 12, 13, 15, 16, 23, 29, 30, 47, 53, 64, 70, 82, 89};

void BM_SkillPrimLaunch(benchmark::State& state) {
    tal::bench::FrameClock clock;
    CWorld world;
    tal::test::FakeWorldHost host{&world};
    InitTrigTables();
    CGameActor owner;
    CTalEffect effect;
    effect.owner = &owner;
    effect.lifeTime = CTalEffect::kEndless;
    for (auto _ : state) {
        for (int i = 0; i < kSkillLaunches; ++i) {
            CEffectPrim* p = effect.LaunchPrim(kSkillLaunchKinds[i % std::size(kSkillLaunchKinds)]);
            benchmark::DoNotOptimize(p);
        }
        state.PauseTiming();
        // Detached, they end at the world's next tick.
        for (CEffectPrim* child : std::vector<CEffectPrim*>(effect.Children().begin(), effect.Children().end()))
            child->SendMsg(&effect, 24);
        clock.Step();
        world.OnProcess();
        state.ResumeTiming();
    }
    state.counters["prims"] = kSkillLaunches;
}

// The bytes the launches fill, freed outside the timing as the launched are.
void BM_PrimLaunchBytes(benchmark::State& state) {
    tal::bench::RunPrimLaunchBytes(state, kSkillLaunches, true, tal::bench::LaunchFreeing::kUntimed);
}

// The same frames in every run.
BENCHMARK(BM_SkillEffectsFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SkillEffectsTick)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GlSkillFacesFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrivialObjectsTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SkillPrimLaunch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrimLaunchBytes)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv,
                                     {{"BM_SkillEffectsFrame", "BM_GlSkillFacesFrame"},
                                      {"BM_SkillEffectsTick", "BM_TrivialObjectsTick"},
                                      {"BM_SkillPrimLaunch", "BM_PrimLaunchBytes"}});
}
