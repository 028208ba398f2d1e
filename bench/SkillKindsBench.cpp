// The heaviest skill-effect kinds at once, on the real drawing device
// (headless, SDL's offscreen driver on Mesa): the sky layers of 1115 (its
// four layer sets, forty times over) and 945 (65 calls), the forty-primitive
// sphere of 908, and 100 keyframe effects playing their animations. Each is
// started as a launch starts it, sits in the world, and is stepped by its
// dispatcher as the world ticks; one that ends is launched again, so the mix
// stays on screen. One frame is one world tick and every primitive and
// animation drawn through the renderer. The baseline draws the same frame's
// faces from one buffer in one call through the minimal GL loop. The
// pictures are the sample data's.
#include "3dlib/C3dModelRes.h"
#include "3dlib/CDisplayDevice.h"
#include "3dlib/CTexMgr.h"
#include "3dlib/TrigTables.h"
#include "3dlib/renderer/CRenderer.h"
#include "BenchDisplay.h"
#include "BenchRatio.h"
#include "EffectBenchScene.h"
#include "FrameClock.h"
#include "SampleData.h"
#include "StrWriter.h"
#include "actor/CGameActor.h"
#include "actor/CPc.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/PrimRandom.h"
#include "effect/skill/CTalEffect.h"
#include "effect/skill/TalEffectStrFiles.h"
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
#include "support/FakeWorldHost.h"
#include "support/TempDir.h"
#include "world/CView.h"
#include "world/CWorld.h"

#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kKindsWidth = 640;
constexpr int kKindsHeight = 480;
constexpr uint32_t kKindsSelf = 7101;
constexpr uint32_t kKindsFirstOwner = 2000;
constexpr int kKindsKeyframeEffects = 100;
// Keyframe ids whose file names take no random number.
constexpr int kKindsKeyframeIds[] = {13, 23, 29, 30, 40, 64, 65, 67, 69};
constexpr int kKindsStrFrames = 60;

// A keyframe file of four layers of growing, turning squares.
tal::tools::StrFile KindsStrFile() {
    tal::tools::StrFile str;
    str.frameCount = kKindsStrFrames;
    str.layers.resize(4);
    for (int l = 0; l < 4; ++l) {
        tal::tools::StrLayerFile& layer = str.layers[static_cast<size_t>(l)];
        layer.textures = {"alpha_down.tga"};
        tal::tools::StrKey start = tal::tools::SquareKey(l * 3, 0);
        start.x = 260.0f + static_cast<float>(l) * 20.0f;
        tal::tools::StrKey grow = tal::tools::SquareKey(l * 3, 1);
        grow.rotation = 3.0f;
        grow.colour[3] = -1.0f;
        layer.keys = {start, grow, tal::tools::SquareKey(kKindsStrFrames - 1, 0)};
    }
    return str;
}

class KindsScene {
public:
    bool Open(std::string& error) {
        renderer_ = tal::bench::OpenBenchDisplay(window_, display_, kKindsWidth, kKindsHeight, error);
        if (!renderer_) return false;
        g_renderer = renderer_.get();
        renderer_->backgroundColour = 0xFF182838;
        InitTrigTables();
        tal::Register3dResourceTypes();
        tal::SeedPrimRand(31);
        // The pictures, sprites and sounds the kinds load, as the sample data
        // makes them; the keyframe files are the bench's own.
        const tal::tools::SampleDataSet set = tal::tools::BuildSampleData();
        for (const auto& [name, bytes] : set.archive) dir_.Write(name, bytes);
        const std::vector<uint8_t> str = tal::tools::BuildStr(KindsStrFile());
        for (int id : kKindsKeyframeIds)
            dir_.Write("data/texture/effect/" + tal::TalEffectStrFile(id, false).name, str);
        GetGameState().m_identity.accountId = kKindsSelf;
        auto* player = new CPc();
        player->SetGid(kKindsSelf);
        world_.AddObject(player);
        world_.player = player;
        host_.view = &view_;
        tal::bench::AimEffectCamera(view_, 30.0f, -45.0f, 260.0f, -15.0f);
        // The bursts by the player, the keyframe effects on a ring around it.
        for (int id : {1115, 945, 908}) AddSlot(id, 0.0f, 0.0f);
        for (int i = 0; i < kKindsKeyframeEffects; ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) / kKindsKeyframeEffects;
            AddSlot(kKindsKeyframeIds[i % std::size(kKindsKeyframeIds)], 80.0f * std::cos(angle),
                    80.0f * std::sin(angle));
        }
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
    size_t Objects() const { return world_.objects.size(); }
    size_t Animations() const {
        size_t n = 0;
        for (CGameObject* object : world_.objects)
            if (auto* effect = dynamic_cast<CTalEffect*>(object); effect && effect->strRes) ++n;
        return n;
    }
    std::string Error() const { return display_.device3D ? display_.device3D->LastError() : std::string(); }

    ~KindsScene() {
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
        int id;
        CGameActor* owner;
        uint64_t serial = 0;
    };

    void AddSlot(int id, float x, float z) {
        auto owner = std::make_unique<CGameActor>();
        owner->SetGid(kKindsFirstOwner + static_cast<uint32_t>(owners_.size()));
        owner->pos[0] = x;
        owner->pos[2] = z;
        slots_.push_back({id, owner.get()});
        owners_.push_back(std::move(owner));
        Launch(slots_.back());
    }
    void Launch(Slot& slot) {
        auto* effect = new CTalEffect;
        effect->Init(slot.owner, slot.id, 0.0f, 0.0f, 0.0f);
        world_.AddObject(effect);
        slot.serial = effect->serial;
    }
    void Step() {
        clock_.Step();
        world_.OnProcess();
        for (Slot& slot : slots_)
            if (!world_.FindBySerial(slot.serial)) Launch(slot);
    }
    void Render() {
        for (CGameObject* object : world_.objects) {
            if (auto* prim = dynamic_cast<CEffectPrim*>(object)) prim->Render(view_.viewMatrix);
            else if (auto* effect = dynamic_cast<CTalEffect*>(object)) effect->Render(view_.viewMatrix);
        }
    }

    tal::bench::FrameClock clock_;
    tal::test::TempDir dir_{true};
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

std::vector<LightmapVertex> g_kindsTriangles;

template <bool kDraw>
void KindsFrame(benchmark::State& state) {
    KindsScene scene;
    std::string error;
    if (!scene.Open(error)) {
        state.SkipWithError(("no scene: " + error).c_str());
        return;
    }
    for (int i = 0; i < 60; ++i) scene.Frame(kDraw);
    for (auto _ : state) scene.Frame(kDraw);
    if (g_kindsTriangles.empty()) g_kindsTriangles = scene.QueueOnly();
    state.counters["effects"] = static_cast<double>(scene.Effects());
    state.counters["objects"] = static_cast<double>(scene.Objects());
    state.counters["animations"] = static_cast<double>(scene.Animations());
    state.counters["faces"] = static_cast<double>(scene.Faces());
    if (!scene.Error().empty()) state.SkipWithError(scene.Error().c_str());
}

void BM_SkillKindsFrame(benchmark::State& state) { KindsFrame<true>(state); }
void BM_SkillKindsTick(benchmark::State& state) { KindsFrame<false>(state); }

void BM_GlSkillKindsFacesFrame(benchmark::State& state) {
    tal::bench::RunGlQuadsBaseline(state, kKindsWidth, kKindsHeight, g_kindsTriangles, "BM_SkillKindsFrame");
}

// The same frames in every run.
BENCHMARK(BM_SkillKindsFrame)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SkillKindsTick)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_GlSkillKindsFacesFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv,
                                     {{"BM_SkillKindsFrame", "BM_GlSkillKindsFacesFrame"},
                                      {"BM_SkillKindsTick", "BM_GlSkillKindsFacesFrame"}});
}
