// A busy scene on the real drawing device (headless, SDL's offscreen driver
// on Mesa): the sample map with 100 composed player characters (body, head,
// cap and, while they attack, the blade) and 100 monsters walking around the
// player and attacking each other, their damage digits rising. One frame is
// one logic tick of the world (walks, states, hits, numbers) and one drawn
// frame through the camera (ground, models, every sprite with its shadow),
// against a minimal GL loop drawing the same number of textured quads from
// one buffer in one draw call. Both clear, upload and wait for the frame.
#include "3dlib/CDisplayDevice.h"
#include "3dlib/CTexMgr.h"
#include "3dlib/TrigTables.h"
#include "3dlib/renderer/CRenderer.h"
#include "BenchDisplay.h"
#include "BenchRatio.h"
#include "CharacterSprites.h"
#include "GlLoop.h"
#include "SampleMap.h"
#include "actor/CNpc.h"
#include "actor/CPc.h"
#include "actor/CPlayer.h"
#include "gamestate/CGameState.h"
#include "gamestate/PlayerValues.h"
#include "resource/CResMgr.h"
#include "3dlib/C3dModelRes.h"
#include "script/CLuaMgr.h"
#include "support/FakeWorldHost.h"
#include "support/TempDir.h"
#include "world/CActorPickNode.h"
#include "world/CPathFinder.h"
#include "world/CView.h"
#include "world/CWorld.h"

#include <lua.hpp>

#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kCharacters = 100;
constexpr int kMonsters = 100;
constexpr int kMonsterJob = 1002;
// Quads of the last busy frame, the baseline's count (a first guess until then).
size_t g_frameQuads = 2000;

class BusyScene {
public:
    bool Open(std::string& error) {
        renderer_ = tal::bench::OpenBenchDisplay(window_, display_, kWidth, kHeight, error);
        if (!renderer_) return false;
        g_renderer = renderer_.get();
        renderer_->backgroundColour = 0xFF6C90B8;
        InitTrigTables();
        tal::Register3dResourceTypes();
        for (const auto& [name, bytes] : tal::tools::BuildSampleMap()) dir_.Write("data/" + name, bytes);
        for (const auto& [name, bytes] : tal::tools::BuildSampleCharacters()) dir_.Write("data/" + name, bytes);
        CGameState& game = GetGameState();
        game.m_luaMgr = std::make_unique<CLuaMgr>();
        game.m_luaMgr->Init();
        luaL_dostring(game.m_luaMgr->GetState(), tal::tools::CharacterScript());
        game.BuildJobNameTableKR();
        game.BuildJobNameTable();
        game.SetServerTick(100000);
        game.SetStartPos(tal::tools::kSampleGroundCells, tal::tools::kSampleGroundCells, 0);
        host_.mapName = "sample.rsw";
        host_.makePlayer = [] { return new CPlayer; };
        host_.view = &view_;
        world_.LoadWorld();
        if (!world_.IsLoaded() || !world_.WaitForLoadedModels(30000)) {
            error = "the sample map did not load";
            return false;
        }
        for (int tick = 0; tick < 100 && world_.PendingModelCount() > 0; ++tick) world_.OnProcess();
        GetPathFinder().SetAttr(world_.attr);
        view_.world = &world_;
        view_.Reset();
        view_.distance = view_.destDistance = 330.0f;
        GetActorPickRoot().Build(1, 0, 0, kWidth, kHeight);
        Populate();
        return true;
    }

    // One logic tick and one drawn frame.
    void Frame() {
        ++ticks_;
        Drive();
        world_.OnProcess();
        view_.Build();
        renderer_->ClearToBackgroundColour();
        ++renderer_->framesTotal;
        GetActorPickRoot().Reset();
        view_.Draw();
        quads_ = renderer_->QuadPool().Borrowed();
        renderer_->DrawScene();
        glFinish();
    }

    size_t Quads() const { return quads_; }
    std::string Error() const { return display_.device3D ? display_.device3D->LastError() : std::string(); }

    ~BusyScene() {
        world_.ClearWorld();
        GetActorPickRoot().Reset();
        GetPathFinder().SetAttr(nullptr);
        CResMgr::GetInstance().UnloadAll();
        GetGameState().m_luaMgr.reset();
        g_renderer = nullptr;
        if (renderer_) display_.DestroyRenderer(renderer_.release());
        CTexMgr::GetInstance().UnloadAll();
        display_.Release();
        window_.Destroy();
    }

private:
    void Populate() {
        const int centre = tal::tools::kSampleGroundCells;
        std::uniform_int_distribution<int> offset(-5, 5);
        for (int i = 0; i < kCharacters + kMonsters; ++i) {
            const bool monster = i >= kCharacters;
            CGameActor* actor = monster ? static_cast<CGameActor*>(new CNpc) : new CPc;
            world_.AddObject(actor);
            world_.AddActor(actor);
            actor->SetGid(1000 + static_cast<uint32_t>(i));
            const int x = centre + offset(random_), y = centre + offset(random_);
            actor->SendMsg(nullptr, 61, x, y);
            actor->pos[1] = world_.GetHeight(actor->pos[0], actor->pos[2]);
            if (monster) {
                actor->SetJobAndSex(kMonsterJob, 0, 0);
                actor->objectType = 5;
            } else {
                actor->SetLooks(0, i % 2, i % 2 == 1 ? 1 : 2, 1, 0, 0, 5, 0, 0, 0, 0);
            }
            actor->moveSpeed = 300;
            actor->SetState(CGameActor::kStand, 1);
            actors_.push_back(actor);
        }
    }

    // What the server would send: new walks for those that stand, and a few
    // attacks every half second.
    void Drive() {
        std::uniform_int_distribution<int> step(-3, 3);
        std::uniform_int_distribution<size_t> pick(0, actors_.size() - 1);
        for (CGameActor* actor : actors_) {
            if (actor->state != CGameActor::kStand || (ticks_ + actor->gid) % 20 != 0) continue;
            MoveRecord move;
            move.words = {static_cast<int32_t>(GetGameState().GetServerTick()), actor->cellX, actor->cellY, 8, 8,
                          actor->cellX + step(random_), actor->cellY + step(random_)};
            actor->SendMsg(nullptr, 0, reinterpret_cast<intptr_t>(&move));
        }
        if (ticks_ % 30 != 0) return;
        for (int i = 0; i < 12; ++i) {
            CGameActor* attacker = actors_[pick(random_)];
            CGameActor* target = actors_[pick(random_)];
            if (attacker == target || attacker->state == CGameActor::kWalk) continue;
            ActionRecord attack;
            attack.words[1] = 1 + static_cast<int32_t>(pick(random_)) * 37;
            attack.words[4] = static_cast<int32_t>(target->gid);
            attack.words[6] = 1;
            attack.words[7] = attack.words[8] = -1;
            attack.words[9] = 432;
            attack.words[10] = 288;
            attacker->SendMsg(nullptr, 11, reinterpret_cast<intptr_t>(&attack));
        }
    }

    tal::platform::Window window_;
    CDisplayDevice& display_ = CDisplayDevice::GetInstance();
    std::unique_ptr<CRenderer> renderer_;
    tal::test::TempDir dir_{true};
    CWorld world_;
    tal::test::FakeWorldHost host_{&world_};
    tal::test::FakeEffectHost effects_;
    CView view_;
    std::vector<CGameActor*> actors_;
    std::mt19937 random_{29};
    uint64_t ticks_ = 0;
    size_t quads_ = 0;
};

void BM_BusySceneFrame(benchmark::State& state) {
    BusyScene scene;
    std::string error;
    if (!scene.Open(error)) {
        state.SkipWithError(("no scene: " + error).c_str());
        return;
    }
    // Walks and hits under way before the measured frames.
    for (int i = 0; i < 120; ++i) scene.Frame();
    for (auto _ : state) scene.Frame();
    g_frameQuads = scene.Quads();
    state.counters["quads"] = static_cast<double>(scene.Quads());
    if (!scene.Error().empty()) state.SkipWithError(scene.Error().c_str());
}

void BM_GlQuadsFrame(benchmark::State& state) {
    tal::bench::GlLoop gl(kWidth, kHeight);
    std::string error;
    if (!gl.Init(error)) {
        state.SkipWithError(("no OpenGL: " + error).c_str());
        return;
    }
    std::vector<uint32_t> texels(64 * 64);
    for (int i = 0; i < 64 * 64; ++i) texels[static_cast<size_t>(i)] = (i / 64 + i % 64) % 7 ? 0xFF3060A0u : 0;
    const GLuint texture = gl.Texture(64, texels, true);
    std::vector<uint32_t> light(256 * 256, 0xFF000000u);
    const GLuint lightmap = gl.Texture(256, light, false);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, lightmap);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    std::mt19937 random(29);
    std::uniform_real_distribution<float> px(0.0f, kWidth - 32.0f), py(0.0f, kHeight - 48.0f), depth(100.0f, 600.0f);
    std::vector<LightmapVertex> vertices;
    for (size_t q = 0; q < g_frameQuads; ++q) {
        const float x = px(random), y = py(random), rhw = 1.0f / depth(random);
        const float corners[4][4] = {{x, y, 0, 0}, {x + 32, y, 1, 0}, {x, y + 48, 0, 1}, {x + 32, y + 48, 1, 1}};
        for (int k : {0, 1, 2, 2, 1, 3})
            vertices.push_back({corners[k][0], corners[k][1], RhwToZ(rhw), rhw, 0xFFFFFFFFu, 0xFF000000u,
                                corners[k][2], corners[k][3], 0.5f / 256, 0.5f / 256});
    }
    const auto count = static_cast<GLsizei>(vertices.size());
    for (auto _ : state) {
        gl.Begin(vertices);
        glDrawArrays(GL_TRIANGLES, 0, count);
        glFinish();
    }
    state.counters["quads"] = static_cast<double>(g_frameQuads);
}

BENCHMARK(BM_BusySceneFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlQuadsFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv, {{"BM_BusySceneFrame", "BM_GlQuadsFrame"}});
}
