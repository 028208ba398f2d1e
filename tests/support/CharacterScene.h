#pragma once
// The scene characters are drawn in headless: the sample character sprites
// and the job script on disk, the job name tables, default view options, a
// 40 x 40 grid of 5-unit cells that the path finder walks, and the clock and
// effect host the actors step on. A fixture calls SetUp after its frame is
// made (and stops on a fatal failure) and TearDown before the frame goes.
#include "3dlib/TrigTables.h"
#include "CharacterSprites.h"
#include "gamestate/CGameState.h"
#include "gamestate/PlayerValues.h"
#include "resource/C3dAttr.h"
#include "resource/CResMgr.h"
#include "script/CLuaMgr.h"
#include "support/FakeWorldHost.h"
#include "support/ManualClock.h"
#include "support/TempDir.h"
#include "world/CActorPickNode.h"
#include "world/CPathFinder.h"
#include "world/CView.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <memory>

namespace tal::test {

struct CharacterScene {
    void SetUp() {
        InitTrigTables();
        for (const auto& [name, bytes] : tal::tools::BuildSampleCharacters()) dir.Write("data/" + name, bytes);
        CGameState& game = GetGameState();
        game.SetServerTick(100000);
        game.m_luaMgr = std::make_unique<CLuaMgr>();
        game.m_luaMgr->Init();
        ASSERT_EQ(luaL_dostring(game.m_luaMgr->GetState(), tal::tools::CharacterScript()), 0);
        game.BuildJobNameTableKR();
        game.BuildJobNameTable();
        GetActorViewOptions() = ActorViewOptions{};
        GetCameraOptions() = CameraOptions{};
        grid.SetSize(40, 40);
        grid.cellSize = 5;
        world.attr = &grid;
        GetPathFinder().SetAttr(&grid);
    }

    void TearDown() {
        world.ClearObjects();
        world.attr = nullptr;
        GetPathFinder().SetAttr(nullptr);
        GetActorPickRoot().Reset();
        CResMgr::GetInstance().UnloadAll();
        GetGameState().CloseLuaMgr();
    }

    // n world steps of 16 ms each.
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(16);
            world.OnProcess();
        }
    }

    ManualMillisecondClock clock{50000};
    TempDir dir{true};
    FakeEffectHost effects;
    C3dAttr grid;
    CWorld world;
};

}  // namespace tal::test
