#pragma once
// The busy scene of the frame benches: the sample map with 100 composed
// player characters (body, head, cap and, while they attack, the blade) and
// 100 monsters walking around the player and attacking each other, their
// damage digits rising. One frame is one logic tick of the world and one
// drawn frame through the camera, 16 ms of the scene's clock; a frame may
// draw the window manager's windows over it before the scene is flushed.
#include "3dlib/C3dModelRes.h"
#include "3dlib/CDisplayDevice.h"
#include "3dlib/CTexMgr.h"
#include "3dlib/TrigTables.h"
#include "3dlib/renderer/CRenderer.h"
#include "BenchDisplay.h"
#include "CharacterSprites.h"
#include "FrameClock.h"
#include "GlLoop.h"
#include "SampleMap.h"
#include "actor/CNpc.h"
#include "actor/CPc.h"
#include "actor/CPlayer.h"
#include "effect/prim/PrimRandom.h"
#include "gamestate/CGameState.h"
#include "gamestate/PlayerValues.h"
#include "resource/CResMgr.h"
#include "script/CLuaMgr.h"
#include "support/FakeWorldHost.h"
#include "support/TempDir.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CActorPickNode.h"
#include "world/CPathFinder.h"
#include "world/CView.h"
#include "world/CWorld.h"

#include <lua.hpp>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace tal::bench {

inline constexpr int kBusyWidth = 640;
inline constexpr int kBusyHeight = 480;
inline constexpr int kBusyCharacters = 100;
inline constexpr int kBusyMonsters = 100;
inline constexpr int kBusyMonsterJob = 1002;

class BusyScene {
public:
    explicit BusyScene(int width = kBusyWidth, int height = kBusyHeight) : width_(width), height_(height) {}

    bool Open(std::string& error) {
        renderer_ = tal::bench::OpenBenchDisplay(window_, display_, width_, height_, error);
        if (!renderer_) return false;
        g_renderer = renderer_.get();
        renderer_->backgroundColour = 0xFF6C90B8;
        InitTrigTables();
        // The game's random choices (hit sparks, idle motions, effects) the
        // same in every run.
        std::srand(1);
        tal::SeedPrimRand(1);
        tal::Register3dResourceTypes();
        for (const auto& [name, bytes] : tal::tools::BuildSampleMap()) dir_.Write("data/" + name, bytes);
        for (const auto& [name, bytes] : tal::tools::BuildSampleCharacters()) dir_.Write("data/" + name, bytes);
        WriteSceneSprites();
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
        GetActorPickRoot().Build(1, 0, 0, width_, height_);
        Populate();
        return true;
    }

    // One logic tick and one drawn frame; with windows, the window manager's
    // windows are stepped and drawn over the scene, as the game mode does.
    void Frame(bool windows = false) {
        Tick();
        Queue(windows);
        Flush();
    }

    // The frame in its three steps: the logic tick; the scene (and windows)
    // queued to the renderer; the queue drawn and waited for.
    void Tick() {
        clock_.Step();
        ++ticks_;
        Drive();
        world_.OnProcess();
    }
    void Queue(bool windows) {
        view_.Build();
        renderer_->ClearToBackgroundColour();
        ++renderer_->framesTotal;
        GetActorPickRoot().Reset();
        view_.Draw();
        if (windows) {
            UIWindowMgr& mgr = UIWindowMgr::GetInstance();
            mgr.ProcessWindows();
            mgr.ResetFrameState();
            mgr.Draw();
        }
        quads_ = renderer_->QuadPool().Borrowed();
    }
    void Flush() {
        renderer_->DrawScene();
        glFinish();
    }

    // A sprite and its actions under the data folder, as base.spr and base.act.
    void WriteSprite(const std::string& base, const tal::tools::CharacterPart& part) {
        dir_.Write("data/" + base + ".spr", part.spr);
        dir_.Write("data/" + base + ".act", part.act);
    }

    CWorld& World() { return world_; }
    CRenderer& Renderer() { return *renderer_; }
    const std::vector<CGameActor*>& Actors() const { return actors_; }
    const tal::test::TempDir& Folder() const { return dir_; }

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
    // What the scene's figures ask for beyond the sample characters: the
    // blade's glow over the attack frames, and the placeholder figure every
    // actor holds until its own sprites are set.
    void WriteSceneSprites() {
        const tal::tools::CharacterPart glow = tal::tools::BuildCharacterPart(tal::tools::CharacterPartKind::Weapon, 7);
        WriteSprite("sprite/인간족/초보자/초보자_남_mirel_blade_검광", glow);
        WriteSprite("sprite/인간족/초보자/초보자_여_mirel_blade_검광", glow);
        WriteSprite("sprite/npc/glubby", tal::tools::BuildCharacterPart(tal::tools::CharacterPartKind::Monster, 1));
    }

    void Populate() {
        const int centre = tal::tools::kSampleGroundCells;
        std::uniform_int_distribution<int> offset(-5, 5);
        for (int i = 0; i < kBusyCharacters + kBusyMonsters; ++i) {
            const bool monster = i >= kBusyCharacters;
            CGameActor* actor = monster ? static_cast<CGameActor*>(new CNpc) : new CPc;
            world_.AddObject(actor);
            world_.AddActor(actor);
            actor->SetGid(1000 + static_cast<uint32_t>(i));
            const int x = centre + offset(random_), y = centre + offset(random_);
            actor->SendMsg(nullptr, 61, x, y);
            actor->pos[1] = world_.GetHeight(actor->pos[0], actor->pos[2]);
            if (monster) {
                actor->SetJobAndSex(kBusyMonsterJob, 0, 0);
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

    int width_, height_;
    // First made and last gone: everything the scene holds reads it.
    FrameClock clock_;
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

}  // namespace tal::bench
