// The sample map drawn headless as the game draws it: the lightmapped ground,
// its placed models posed by their animations, and the skinned model with
// its arm raised, compared with a golden image.
#include "3dlib/C3dGrannyModelRes.h"
#include "3dlib/C3dModelRes.h"
#include "3dlib/GrannyAnimationBank.h"
#include "SampleMap.h"
#include "actor/GrannyMeshFaces.h"
#include "resource/C3dAttr.h"
#include "resource/C3dWorldRes.h"
#include "resource/CGndRes.h"
#include "resource/CResMgr.h"
#include "support/HeadlessFrame.h"
#include "support/TempDir.h"
#include "world/C3dActor.h"
#include "world/C3dGround.h"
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
        GetMapWeather() = MapWeather{};
        LoadMap();
    }

    void TearDown() override {
        actors.clear();
        skinnedFaces.Release();
        ground.reset();
        CResMgr::GetInstance().UnloadAll();
        GrannyAnimationBank::GetInstance().Release();
        GetMapWeather() = MapWeather{};
        HeadlessFrameTest::TearDown();
    }

    // What the world loader does: ground, cell attributes and light grid, then
    // every placed model built, placed and lit.
    void LoadMap() {
        CResMgr& mgr = CResMgr::GetInstance();
        auto* world = dynamic_cast<C3dWorldRes*>(mgr.Get("sample.rsw"));
        ASSERT_NE(world, nullptr);
        GetMapWeather().UpdateAmbient();
        auto* gnd = dynamic_cast<CGndRes*>(mgr.Get(world->groundFile.c_str()));
        ASSERT_NE(gnd, nullptr);
        attr = dynamic_cast<C3dAttr*>(mgr.Get(world->attrFile.c_str()));
        ASSERT_NE(attr, nullptr);

        const Vector3 light{world->lightDirection[0], world->lightDirection[1], world->lightDirection[2]};
        const Vector3 diffuse{world->diffuse[0], world->diffuse[1], world->diffuse[2]};
        const Vector3 ambient{world->ambient[0], world->ambient[1], world->ambient[2]};
        ground = std::make_unique<C3dGround15>();
        ground->Build(gnd, light, world->diffuse, world->ambient);
        ground->attr = attr;
        ground->BuildLightGrid();

        for (const auto& record : world->models) {
            auto* model = dynamic_cast<C3dModelRes*>(mgr.Get(record->modelFile.c_str()));
            ASSERT_NE(model, nullptr) << record->modelFile;
            std::unique_ptr<C3dActor> actor = MakeC3dActor(model);
            ASSERT_NE(actor, nullptr) << record->modelFile;
            actor->CopyVolumeBoxes(model);
            actor->SetAnimSpeed(record->animSpeed);
            actor->animType = record->animType;
            actor->SetPosition({record->position[0], record->position[1], record->position[2]});
            actor->SetRotation({record->rotation[0], record->rotation[1], record->rotation[2]});
            actor->SetScale({record->scale[0], record->scale[1], record->scale[2]});
            actor->Init(model);
            actor->ApplyLighting(light, diffuse, ambient, ground.get());
            actors.push_back(std::move(actor));
        }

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
        ground->RenderCells(view, CellRect{0, 0, ground->width - 1, ground->height - 1}, true);
        for (const auto& actor : actors) {
            actor->SetAnimTime(dynamic_cast<C3dActorV1*>(actor.get()) ? modelFrames : modelMs);
            actor->Render(view, true);
        }
        // Standing on the hill's east slope, facing the camera.
        skinned->SamplePose(skinnedClock, skinned->binding->instance.get());
        const float x = -6.0f, z = -24.0f;
        const Matrix model = GrannyModelMatrix("npc_7.gr2", 200.0f, {x, attr->GetHeight(x, z), z});
        Matrix toWorld;
        toWorld.Invert(view);
        float sun[3];
        MapWeather::GetSunPosition(sun);
        const Vector3 light = Unit(toWorld.TransformPoint({sun[0], sun[1], sun[2]}));
        skinnedFaces.Draw(skinned, model, view, light, GrannyShading{});

        RgbImage image;
        if (!renderer->DrawScene()) {
            ADD_FAILURE() << "the scene did not begin";
            return image;
        }
        image = ReadBack();
        EXPECT_EQ(renderer->Flip(false), 0);
        return image;
    }

    tal::test::TempDir dir{true};
    std::unique_ptr<C3dGround15> ground;
    C3dAttr* attr = nullptr;
    std::vector<std::unique_ptr<C3dActor>> actors;
    C3dGrannyModelRes* skinned = nullptr;
    GrannyMeshFaces skinnedFaces;
};

TEST_F(SampleMapFrameTest, GroundModelsAndSkinnedModelDrawAsTheGolden) {
    renderer->backgroundColour = 0xFF6C90B8;
    ASSERT_EQ(actors.size(), 3u);
    const RgbImage frame = DrawFrame(1000.0, 500.0, 1.0f);
    EXPECT_EQ(display.device3D->LastError(), "");
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "sample_map_frame", 3, 24));

    // The animations show: another pose draws another picture.
    const RgbImage rest = DrawFrame(0.0, 0.0, 0.0f);
    EXPECT_FALSE(tal::test::ImagesMatch(rest, frame, 3, 24)) << "the models did not move";
}

}  // namespace
