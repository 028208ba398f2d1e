// The camera: easing through the short way round, the eye held above the
// ground, the shake and its end, the snap option, and models drawn once per
// frame however many leaves they lie in.
#include "world/CView.h"

#include "3dlib/TrigTables.h"
#include "3dlib/renderer/CRenderer.h"
#include "resource/C3dAttr.h"
#include "support/FakeWorldHost.h"
#include "support/ManualClock.h"
#include "world/C3dActor.h"
#include "world/CQuadTreeNode.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class CountingModel : public C3dActor {
public:
    void Render(const Matrix&, bool clip) override {
        ++renders;
        lastClip = clip;
    }
    void Animate() override { ++animations; }
    int renders = 0, animations = 0;
    bool lastClip = false;
};

// The player as the camera sees it: an object with a position.
struct CRenderObjectStandIn : CGameObject {
    bool GetWorldPosition(float out[3]) const override {
        for (int i = 0; i < 3; ++i) out[i] = at[i];
        return true;
    }
    float at[3] = {};
};

class CViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitTrigTables();
        GetCameraOptions() = CameraOptions{};
        renderer.SetSize(640, 480);
        g_renderer = &renderer;
        grid.SetSize(200, 200);
        grid.cellSize = 5;
        world.attr = &grid;
        view.world = &world;
        view.Reset();
    }
    void TearDown() override {
        g_renderer = nullptr;
        world.attr = nullptr;
        GetCameraOptions() = CameraOptions{};
    }

    tal::test::ManualMillisecondClock clock{10000};
    CRenderer renderer{nullptr, nullptr};
    C3dAttr grid;
    CWorld world;
    tal::test::FakeWorldHost host{&world};
    CView view;
};

TEST_F(CViewTest, TurningGoesTheShortWayAndEases) {
    view.longitude = 350.0f;
    view.destLongitude = 10.0f;
    for (int i = 0; i < 10; ++i) view.MoveToward();
    // 1 - 0.9^10 of the 20 degrees: through 0, not back across 180.
    const float covered = 20.0f * (1.0f - std::pow(0.9f, 10.0f));
    EXPECT_NEAR(view.longitude, std::fmod(350.0f + covered, 360.0f), 1e-3f);
    view.destLongitude = -30.0f;
    view.MoveToward();
    EXPECT_FLOAT_EQ(view.destLongitude, 330.0f) << "destinations wrap into 0..360";
    // The sprite factors follow the tilt: at -45 degrees both slopes agree.
    view.latitude = view.destLatitude = -45.0f;
    view.MoveToward();
    EXPECT_NEAR(SpriteDepthSlope, SpriteDepthSlopeInv, 1e-5f);
    EXPECT_NEAR(SpriteDepthBias, 0.000009f, 1e-9f);
}

TEST_F(CViewTest, TheEyeNeverSinksBelowTheGround) {
    view.Build();
    const Vector3 flat = view.eye;
    EXPECT_LT(flat.y, 0.0f) << "above the target (heights grow downward)";
    // A hill behind the player, higher than the eye.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (AttrCell* cell = grid.GetCell(x, y))
                for (float& h : cell->h) h = -500.0f;
    view.Build();
    EXPECT_FLOAT_EQ(view.eye.y, -500.0f);
    EXPECT_LT(flat.y, -100.0f);
}

TEST_F(CViewTest, AShakeEndsOnTimeWithEverythingBackInPlace) {
    view.destTarget = {5.0f, 0.0f, 5.0f};
    GetCameraOptions().snap = 1;
    view.Build();
    EXPECT_FLOAT_EQ(view.target.x, 5.0f) << "no player: the destination stays, and snaps";
    view.OnShakeMessage(1);
    ASSERT_EQ(view.shaking, 1);
    EXPECT_EQ(view.shakeDuration, 200u);
    view.Draw();  // a frame lets one shake step through
    view.Build();
    clock.Advance(199);
    view.Build();
    EXPECT_EQ(view.shaking, 1);
    clock.Advance(1);
    view.Build();
    EXPECT_EQ(view.shaking, 0);
    EXPECT_FLOAT_EQ(view.latitude, view.destLatitude);
    EXPECT_FLOAT_EQ(view.distance, view.destDistance);
    // Without the shake option the message starts nothing.
    GetCameraOptions().shake = 0;
    view.OnShakeMessage(700);
    EXPECT_EQ(view.shaking, 0);
}

TEST_F(CViewTest, SnapFollowsAtOnceWhileAnglesStillEase) {
    CRenderObjectStandIn player;
    player.at[0] = 30.0f;
    world.AddObject(&player);
    world.player = &player;
    GetCameraOptions().snap = 1;
    view.destLatitude = -60.0f;
    view.Build();
    EXPECT_FLOAT_EQ(view.target.x, 30.0f);
    EXPECT_NEAR(view.latitude, -46.5f, 1e-4f);
    GetCameraOptions().snap = 0;
    player.at[0] = 40.0f;
    view.Build();
    EXPECT_FLOAT_EQ(view.target.x, 31.0f) << "a tenth of the way";
    world.objects.clear();
    world.player = nullptr;
}

TEST_F(CViewTest, AModelInSeveralLeavesIsDrawnOncePerFrame) {
    world.sceneRoot.boxMin = {-100.0f, 0.0f, -100.0f};
    world.sceneRoot.boxMax = {99.0f, 0.0f, 99.0f};
    world.sceneRoot.Subdivide(0);
    CountingModel model;
    model.box.centre = {0.0f, -5.0f, 0.0f};
    model.box.halfExtents[0] = model.box.halfExtents[1] = model.box.halfExtents[2] = 4.0f;
    model.box.axes[0] = {1, 0, 0};
    model.box.axes[1] = {0, 1, 0};
    model.box.axes[2] = {0, 0, 1};
    for (auto& quadrant : world.sceneRoot.children)
        if (OrientedBoxOverlapsBox(model.box, *quadrant)) quadrant->InsertModel(&model, 1);
    model.frameStamp = -1;
    view.Build();
    view.Draw();
    EXPECT_EQ(model.renders, 1) << "four leaves, one draw";
    EXPECT_GE(model.animations, 1);
    ++renderer.framesTotal;
    view.Draw();
    EXPECT_EQ(model.renders, 2) << "and again the next frame";
    EXPECT_TRUE(view.fullLeaves.empty() && view.partLeaves.empty()) << "the lists are emptied after the frame";
    // A frame that ran no logic tick draws the model without stepping it.
    const int animations = model.animations;
    view.frameHadTick = 0;
    ++renderer.framesTotal;
    view.Draw();
    EXPECT_EQ(model.renders, 3);
    EXPECT_EQ(model.animations, animations);
    view.frameHadTick = 1;
    // Looking away from it, nothing is drawn.
    view.destLongitude = view.longitude = 180.0f;
    view.target = view.destTarget = {0.0f, 0.0f, 400.0f};
    view.Build();
    ++renderer.framesTotal;
    view.Draw();
    EXPECT_EQ(model.renders, 3);
    for (auto& quadrant : world.sceneRoot.children) quadrant->RemoveModel(&model, 1);
}

}  // namespace
