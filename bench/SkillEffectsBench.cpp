// Skill effects at scale. (1) 1,000 live skill effects of mixed kinds (glows,
// flashes, textured spells and every shared launcher), each on its own actor
// on a grid around the player, on the real drawing device (headless, SDL's
// offscreen driver on Mesa). One frame is one tick of every effect's handler
// (as its dispatcher runs it), one logic tick of the world (the primitives
// step, ended ones go) and every primitive drawn through the renderer; an
// effect whose time is up is launched again, so the mix stays on screen. The
// baseline draws the same frame's faces from one buffer in one call through
// the minimal GL loop. (2) 200 primitives launched in one tick, against
// copying the same primitives' bytes.
#include "3dlib/CDisplayDevice.h"
#include "3dlib/CTexMgr.h"
#include "3dlib/TrigTables.h"
#include "3dlib/renderer/CRenderer.h"
#include "BenchDisplay.h"
#include "BenchRatio.h"
#include "EffectBenchScene.h"
#include "actor/CGameActor.h"
#include "actor/CPc.h"
#include "gamestate/CGameState.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/PrimRandom.h"
#include "effect/skill/CTalEffect.h"
#include "resource/CResMgr.h"
#include "support/FakeWorldHost.h"
#include "world/CView.h"
#include "world/CWorld.h"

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

// One kind of the mix: its id, how many frames it runs before it is
// launched again, its level, and its handler.
struct SkillKind {
    int id;
    int period;
    int level;
    void (*run)(CTalEffect&);
};

const SkillKind kSkillKinds[] = {
    {43, 60, 0, [](CTalEffect& e) { e.ProcessIncAgiDex(); }},
    {37, 60, 0, [](CTalEffect& e) { e.ProcessIncAgility(); }},
    {220, 160, 0, [](CTalEffect& e) { e.ProcessConcentrationGlow(); }},
    {40, 70, 0, [](CTalEffect& e) { e.ProcessSignum(); }},
    {82, 80, 0, [](CTalEffect& e) { e.ProcessBashRingLiner(); }},
    {128, 90, 0, [](CTalEffect& e) { e.ProcessOverThrust(); }},
    {121, 60, 0, [](CTalEffect& e) { e.ProcessStoneCurse(); }},
    {215, 60, 0, [](CTalEffect& e) { e.ProcessAlphaCenterSparks(); }},
    {46, 100, 0, [](CTalEffect& e) { e.ProcessSand(); }},
    {48, 80, 0, [](CTalEffect& e) { e.ProcessPondWater(); }},
    {26, 80, 3, [](CTalEffect& e) { e.ProcessIceArrow(); }},
    {74, 100, 0, [](CTalEffect& e) { e.ProcessIceWallStones(); }},
    {32, 40, 0, [](CTalEffect& e) { e.ProcessNapalmBeat(); }},
    {122, 30, 0, [](CTalEffect& e) { e.ProcessSonicBlow(); }},
    {89, 160, 0, [](CTalEffect& e) { e.ProcessFrostGale(); }},
    {54, 70, 0, [](CTalEffect& e) { e.LaunchTexturePrim23("effect\\ring_blue.tga", 2); }},
    {12, 70, 0,
     [](CTalEffect& e) {
         e.LaunchTexturePrim30(45, "effect\\ring_yellow.tga", 1);
         e.LaunchTexturePrim30(25, "effect\\ring_yellow.tga", 1);
     }},
    {366, 60, 0,
     [](CTalEffect& e) {
         for (int i = 0; i < 5; ++i) e.LaunchTexturePrim89("effect\\alpha_center.tga", i, 0);
     }},
    {318, 90, 0, [](CTalEffect& e) { e.LaunchPrim64("effect\\ring_red.tga", 0); }},
    {278, 90, 0, [](CTalEffect& e) { e.LaunchNotePrim47("effect\\zz.bmp", 1); }},
    {348, 90, 0, [](CTalEffect& e) { e.LaunchPrim82("effect\\thunder_center.bmp", 0); }},
    {298, 60, 0, [](CTalEffect& e) { e.LaunchTexturePrim53("effect\\coin_a.bmp", 0); }},
    {330, 60, 0, [](CTalEffect& e) { e.LaunchRayPrim70(0); }},
    {202, 90, 0, [](CTalEffect& e) { e.LaunchGlowPrim29(0); }},
};
constexpr size_t kSkillKindCount = sizeof(kSkillKinds) / sizeof(kSkillKinds[0]);

class SkillScene {
public:
    bool Open(std::string& error) {
        renderer_ = tal::bench::OpenBenchDisplay(window_, display_, kSkillWidth, kSkillHeight, error);
        if (!renderer_) return false;
        g_renderer = renderer_.get();
        renderer_->backgroundColour = 0xFF203040;
        InitTrigTables();
        tal::SeedPrimRand(23);
        GetGameState().m_identity.accountId = kSkillSelf;
        auto* player = new CPc();
        player->SetGid(kSkillSelf);
        world_.AddObject(player);
        world_.player = player;
        // The owners stay out of the object list: the world steps only the
        // player and the primitives, and the owners stand still.
        const auto side = static_cast<size_t>(std::ceil(std::sqrt(static_cast<double>(kSkillEffects))));
        const float step = 2.0f * kSkillGridReach / static_cast<float>(side);
        for (size_t i = 0; i < kSkillEffects; ++i) {
            auto owner = std::make_unique<CGameActor>();
            owner->SetGid(kSkillFirstOwner + static_cast<uint32_t>(i));
            owner->pos[0] = -kSkillGridReach + step * (0.5f + static_cast<float>(i % side));
            owner->pos[2] = -kSkillGridReach + step * (0.5f + static_cast<float>(i / side));
            owners_.push_back(std::move(owner));
        }
        host_.view = &view_;
        tal::bench::AimEffectCamera(view_, 30.0f, -45.0f, 230.0f, -15.0f);
        slots_.resize(owners_.size());
        for (size_t i = 0; i < slots_.size(); ++i) Launch(i);
        return true;
    }

    void Frame(bool draw) {
        Step();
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

    std::vector<LightmapVertex> QueueOnly() {
        Step();
        Render();
        std::vector<LightmapVertex> out = tal::bench::QueuedTriangles(*renderer_);
        renderer_->ClearRenderLists();
        return out;
    }

    size_t Effects() const { return slots_.size(); }
    size_t Faces() const { return faces_; }
    size_t Prims() const { return world_.objects.size() - 1; }
    std::string Error() const { return display_.device3D ? display_.device3D->LastError() : std::string(); }

    ~SkillScene() {
        // The effects go first: they detach their primitives and tell their owners.
        slots_.clear();
        world_.player = nullptr;
        world_.ClearObjects();
        GetGameState().m_identity.accountId = 0;
        g_renderer = nullptr;
        if (renderer_) display_.DestroyRenderer(renderer_.release());
        CResMgr::GetInstance().UnloadAll();
        CTexMgr::GetInstance().UnloadAll();
        display_.Release();
        window_.Destroy();
    }

private:
    struct Slot {
        std::unique_ptr<CTalEffect> effect;
        const SkillKind* kind = nullptr;
    };

    // A fresh effect of the slot's kind on its owner, aimed at the next owner.
    void Launch(size_t i) {
        Slot& slot = slots_[i];
        slot.kind = &kSkillKinds[i % kSkillKindCount];
        slot.effect.reset();
        auto effect = std::make_unique<CTalEffect>();
        CGameActor* owner = owners_[i].get();
        const CGameActor* next = owners_[(i + 1) % owners_.size()].get();
        effect->owner = owner;
        effect->effectId = slot.kind->id;
        effect->lifeTime = slot.kind->period;
        effect->level = slot.kind->level;
        std::copy_n(owner->pos, 3, effect->pos);
        effect->targetPoint = {next->pos[0], next->pos[1], next->pos[2]};
        slot.effect = std::move(effect);
    }
    // Every handler once, the effects' frames on, then the world's tick.
    void Step() {
        for (size_t i = 0; i < slots_.size(); ++i) {
            CTalEffect& e = *slots_[i].effect;
            if (e.frameCounter >= slots_[i].kind->period) {
                Launch(i);
                continue;
            }
            slots_[i].kind->run(e);
            ++e.frameCounter;
        }
        world_.OnProcess();
    }
    void Render() {
        for (CGameObject* object : world_.objects)
            if (auto* prim = dynamic_cast<CEffectPrim*>(object)) prim->Render(view_.viewMatrix);
    }

    tal::platform::Window window_;
    CDisplayDevice& display_ = CDisplayDevice::GetInstance();
    std::unique_ptr<CRenderer> renderer_;
    CWorld world_;
    tal::test::FakeWorldHost host_{&world_};
    CView view_;
    std::vector<std::unique_ptr<CGameActor>> owners_;
    std::vector<Slot> slots_;
    size_t faces_ = 0;
};

std::vector<LightmapVertex> g_skillTriangles;

template <bool kDraw>
void SkillFrame(benchmark::State& state) {
    SkillScene scene;
    std::string error;
    if (!scene.Open(error)) {
        state.SkipWithError(("no scene: " + error).c_str());
        return;
    }
    for (int i = 0; i < 60; ++i) scene.Frame(kDraw);
    for (auto _ : state) scene.Frame(kDraw);
    if (g_skillTriangles.empty()) g_skillTriangles = scene.QueueOnly();
    state.counters["effects"] = static_cast<double>(scene.Effects());
    state.counters["prims"] = static_cast<double>(scene.Prims());
    state.counters["faces"] = static_cast<double>(scene.Faces());
    if (!scene.Error().empty()) state.SkipWithError(scene.Error().c_str());
}

void BM_SkillEffectsFrame(benchmark::State& state) { SkillFrame<true>(state); }
void BM_SkillEffectsTick(benchmark::State& state) { SkillFrame<false>(state); }

void BM_GlSkillFacesFrame(benchmark::State& state) {
    tal::bench::RunGlQuadsBaseline(state, kSkillWidth, kSkillHeight, g_skillTriangles, "BM_SkillEffectsFrame");
}

// The kinds launched in one tick, round the launchers' and spells' kinds.
constexpr int kSkillLaunchKinds[] = {0, 3, 4, 9, 12, 13, 15, 16, 23, 29, 30, 47, 53, 64, 70, 82, 89};

void BM_SkillPrimLaunch(benchmark::State& state) {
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
        world.OnProcess();
        state.ResumeTiming();
    }
    state.counters["prims"] = kSkillLaunches;
}

void BM_MemcpyPrimBytes(benchmark::State& state) {
    std::vector<CEffectPrim> source(1);
    std::vector<unsigned char> target(sizeof(CEffectPrim) * kSkillLaunches);
    const auto* bytes = reinterpret_cast<const unsigned char*>(source.data());
    for (auto _ : state) {
        for (int i = 0; i < kSkillLaunches; ++i)
            std::memcpy(target.data() + static_cast<size_t>(i) * sizeof(CEffectPrim), bytes, sizeof(CEffectPrim));
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = static_cast<double>(target.size());
}

BENCHMARK(BM_SkillEffectsFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkillEffectsTick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlSkillFacesFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkillPrimLaunch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyPrimBytes)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv,
                                     {{"BM_SkillEffectsFrame", "BM_GlSkillFacesFrame"},
                                      {"BM_SkillEffectsTick", "BM_GlSkillFacesFrame"},
                                      {"BM_SkillPrimLaunch", "BM_MemcpyPrimBytes"}});
}
