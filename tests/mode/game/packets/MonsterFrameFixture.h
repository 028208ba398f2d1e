#pragma once
// Monsters on a 40 x 40 cell ground drawn headless as the game draws them,
// through the camera and the window manager, in the shared character scene.
#include "actor/CGameActor.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"
#include "support/CharacterScene.h"
#include "support/FakeWorldHost.h"
#include "support/HeadlessFrame.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CActorPickNode.h"
#include "world/CView.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

namespace tal::test {

class MonsterFrameTest : public tal::test::HeadlessFrameTest {
protected:
    MonsterFrameTest() : HeadlessFrameTest(320, 240) {}

    void SetUp() override {
        HeadlessFrameTest::SetUp();
        if (HasFatalFailure()) return;
        scene.SetUp();
        if (HasFatalFailure()) return;
        // Windows an earlier test of the process left would draw into the frame.
        UIWindowMgr::ResetInstance();
        mode.world = &world;
        CView& view = *mode.view;
        view.world = &world;
        view.Reset();
        view.distance = view.destDistance = 140.0f;
    }

    void TearDown() override {
        scene.TearDown();
        mode.world = nullptr;
        HeadlessFrameTest::TearDown();
    }

    void Ticks(int n) { scene.Ticks(n); }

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
        return DrawSceneAndReadBack();
    }

    CharacterScene scene;
    CWorld& world = scene.world;
    CTalConnection connection;
    CGameMode mode{connection};
};

}  // namespace tal::test
