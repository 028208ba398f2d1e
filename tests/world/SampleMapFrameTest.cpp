// The sample map loaded through the world and drawn headless as the game
// draws it: the lightmapped ground with its pond, the grid marker on two
// cells, the placed models posed by their animations (the far ones handed
// over by the loader thread), and the skinned model with its arm raised,
// compared with a golden image.
#include "3dlib/C3dGrannyModelRes.h"
#include "3dlib/C3dModelRes.h"
#include "3dlib/GrannyAnimationBank.h"
#include "3dlib/TrigTables.h"
#include "SampleMap.h"
#include "actor/CPlayer.h"
#include "actor/GrannyMeshFaces.h"
#include "gamestate/CGameState.h"
#include "resource/C3dAttr.h"
#include "resource/C3dWorldRes.h"
#include "resource/CGndRes.h"
#include "resource/CResMgr.h"
#include "support/FakeWorldHost.h"
#include "support/HeadlessFrame.h"
#include "support/TempDir.h"
#include "world/C3dActor.h"
#include "world/C3dGround.h"
#include "world/CWorld.h"
#include "world/MapWeather.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using tal::test::RgbImage;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

class SampleMapFrameTest : public tal::test::HeadlessFrameTest {
protected:
    SampleMapFrameTest() : HeadlessFrameTest(kWidth, kHeight) {}

    void SetUp() override {
        HeadlessFrameTest::SetUp();
        if (HasFatalFailure()) return;
        for (const auto& [name, bytes] : tal::tools::BuildSampleMap()) dir.Write("data/" + name, bytes);
        tal::Register3dResourceTypes();
        InitTrigTables();
        GetMapWeather() = MapWeather{};
        LoadMap();
    }

    void TearDown() override {
        skinnedFaces.Release();
        world.ClearWorld();
        CResMgr::GetInstance().UnloadAll();
        GrannyAnimationBank::GetInstance().Release();
        GetMapWeather() = MapWeather{};
        HeadlessFrameTest::TearDown();
    }

    // What the game mode does on entering the map: the world loads it, the
    // far models arrive from the loader, a few ticks animate the water.
    void LoadMap() {
        host.mapName = "sample.rsw";
        host.makePlayer = [] { return new CPlayer; };
        GetGameState().SetStartPos(tal::tools::kSampleGroundCells, tal::tools::kSampleGroundCells, 0);
        world.LoadWorld();
        ASSERT_TRUE(world.IsLoaded());
        ASSERT_TRUE(world.WaitForLoadedModels(30000));
        for (int tick = 0; tick < 100 && world.PendingModelCount() > 0; ++tick) world.OnProcess();
        ASSERT_EQ(world.models.size(), static_cast<size_t>(tal::tools::kSampleModelCount));
        for (int tick = 0; tick < 10; ++tick) world.ground->AnimateWater();
        GetMapWeather().UpdateAmbient();

        CResMgr& mgr = CResMgr::GetInstance();
        skinned = dynamic_cast<C3dGrannyModelRes*>(mgr.Get("npc_7.gr2"));
        ASSERT_NE(skinned, nullptr);
        ASSERT_NE(skinned->binding, nullptr);
        ASSERT_NE(skinned->PlayAnimation(1, skinned->binding->instance.get(), nullptr, 0), nullptr);
        skinnedFaces.Allocate(skinned);
    }

    // One frame with every model at the given pose times (version 1 in
    // frames, version 2 in milliseconds) and the skinned model at its clock.
    RgbImage DrawFrame(double modelFrames, double modelMs, float skinnedClock) {
        Matrix view;
        view.LookAt({-110.0f, -190.0f, -200.0f}, {0.0f, -4.0f, 2.0f}, {0.0f, 1.0f, 0.0f});
        renderer->ClearToBackgroundColour();
        ++renderer->framesTotal;
        C3dGround15& ground = *world.ground;
        ground.RenderCells(view, CellRect{0, 0, ground.width - 1, ground.height - 1}, true);
        // The cursor's cell on the hill's west slope, and a marked cell.
        ground.RenderCellMarker(view, 34, 38, 0xFFFFFFFFu);
        ground.RenderCellMarker(view, 42, 34, 0xFEFF0000u);
        for (const auto& actor : world.models) {
            actor->SetAnimTime(dynamic_cast<C3dActorV1*>(actor.get()) ? modelFrames : modelMs);
            actor->Render(view, true);
        }
        // Standing on the hill's east slope, facing the camera.
        skinned->SamplePose(skinnedClock, skinned->binding->instance.get());
        const float x = -6.0f, z = -24.0f;
        const Matrix model = GrannyModelMatrix("npc_7.gr2", 200.0f, {x, world.GetHeight(x, z), z});
        Matrix toWorld;
        toWorld.Invert(view);
        float sun[3];
        MapWeather::GetSunPosition(sun);
        const Vector3 light = Unit(toWorld.TransformPoint({sun[0], sun[1], sun[2]}));
        skinnedFaces.Draw(skinned, model, view, light, GrannyShading{});

        return DrawSceneAndReadBack();
    }

    tal::test::TempDir dir{true};
    CWorld world;
    tal::test::FakeWorldHost host{&world};
    C3dGrannyModelRes* skinned = nullptr;
    GrannyMeshFaces skinnedFaces;
};

TEST_F(SampleMapFrameTest, GroundModelsAndSkinnedModelDrawAsTheGolden) {
    renderer->backgroundColour = 0xFF6C90B8;
    const RgbImage frame = DrawFrame(1000.0, 500.0, 1.0f);
    EXPECT_EQ(display.device3D->LastError(), "");
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "sample_map_frame", 3, 24));

    // The animations show: another pose draws another picture.
    const RgbImage rest = DrawFrame(0.0, 0.0, 0.0f);
    EXPECT_FALSE(tal::test::ImagesMatch(rest, frame, 3, 24)) << "the models did not move";
}

}  // namespace
