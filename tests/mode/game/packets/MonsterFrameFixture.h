#pragma once
// Monsters on a 40 x 40 cell ground drawn headless as the game draws them,
// through the camera and the window manager: the sample characters' sprites,
// a manual clock for the world's ticks, a recording effect host.
#include "3dlib/TrigTables.h"
#include "CharacterSprites.h"
#include "actor/CGameActor.h"
#include "gamestate/CGameState.h"
#include "gamestate/PlayerValues.h"
#include "mode/game/CGameMode.h"
#include "network/AppearancePackets.h"
#include "network/CConnection.h"
#include "resource/C3dAttr.h"
#include "resource/CResMgr.h"
#include "script/CLuaMgr.h"
#include "support/FakeWorldHost.h"
#include "support/HeadlessFrame.h"
#include "support/ManualClock.h"
#include "support/TempDir.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CActorPickNode.h"
#include "world/CPathFinder.h"
#include "world/CView.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>
#include <lua.hpp>

namespace tal::test {

class MonsterFrameTest : public tal::test::HeadlessFrameTest {
protected:
    MonsterFrameTest() : HeadlessFrameTest(320, 240) {}

    void SetUp() override {
        HeadlessFrameTest::SetUp();
        if (HasFatalFailure()) return;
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
        mode.world = &world;
        CView& view = *mode.view;
        view.world = &world;
        view.Reset();
        view.distance = view.destDistance = 140.0f;
    }

    void TearDown() override {
        world.ClearObjects();
        mode.world = nullptr;
        world.attr = nullptr;
        GetPathFinder().SetAttr(nullptr);
        GetActorPickRoot().Reset();
        CResMgr::GetInstance().UnloadAll();
        GetGameState().m_luaMgr.reset();
        HeadlessFrameTest::TearDown();
    }

    void Ticks(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(16);
            world.OnProcess();
        }
    }

    RgbImage DrawFrame() {
        CView& view = *mode.view;
        float x = 0.0f, z = 0.0f;
        mode.CellToWorld(20, 19, x, z);
        view.destTarget.x = x;
        view.destTarget.z = z;
        view.target = view.destTarget;
        renderer->backgroundColour = 0xFF4A5A4A;
        renderer->ClearToBackgroundColour();
        ++renderer->framesTotal;
        GetActorPickRoot().Reset();
        view.Build();
        view.Draw();
        UIWindowMgr::GetInstance().Draw();
        RgbImage image;
        if (!renderer->DrawScene()) {
            ADD_FAILURE() << "the scene did not begin";
            return image;
        }
        image = ReadBack();
        EXPECT_EQ(renderer->Flip(false), 0);
        return image;
    }

    tal::test::ManualMillisecondClock clock{50000};
    tal::test::TempDir dir{true};
    tal::test::FakeEffectHost effects;
    C3dAttr grid;
    CWorld world;
    CTalConnection connection;
    CGameMode mode{connection};
};

}  // namespace tal::test
