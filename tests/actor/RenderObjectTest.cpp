// Render objects: serials, facing, directions, actions and their clocks,
// timed and staged motions, and frame sounds.
#include "ActorFixture.h"
#include "actor/CRenderObject.h"

#include <cmath>
#include <limits>

namespace {

using tal::test::ActorTest;

class RenderObjectTest : public ActorTest {
protected:
    // A render object that lives on (the plain one lives one tick).
    struct Drawn : CRenderObject {
        bool OnProcess() override { return true; }
    };
};

TEST_F(RenderObjectTest, SerialsGrowAndAreNeverShared) {
    const uint64_t before = CGameObjectIDGenerator::Last();
    Drawn a, b;
    EXPECT_EQ(a.serial, before + 1);
    EXPECT_EQ(b.serial, before + 2);
}

TEST_F(RenderObjectTest, FacingAndDirections) {
    Drawn o;
    o.pos[0] = 10.0f;
    o.pos[2] = 10.0f;
    o.angle = 33.0f;
    o.FaceTo(10.0f, 10.0f);
    EXPECT_EQ(o.angle, 33.0f) << "toward its own position: unchanged";
    o.FaceTo(10.0f, 0.0f);
    EXPECT_NEAR(o.angle, 0.0f, 1e-4f);
    o.FaceTo(20.0f, 10.0f);
    EXPECT_NEAR(o.angle, 90.0f, 1e-4f);
    o.FaceTo(0.0f, 10.0f);
    EXPECT_NEAR(o.angle, 270.0f, 1e-4f);

    // 22.5 degrees from the camera: truncated 0, rounded 1.
    EXPECT_EQ(GetDirectionOf(-22.5f, false), 0);
    EXPECT_EQ(GetDirectionOf(-22.5f, true), 1);
    EXPECT_EQ(GetDirectionOf(-22.4f, true), 0);
    EXPECT_EQ(GetDirectionOf(-340.0f, true), 0) << "beyond 337.5";
    host.cameraRotation = 90.0f;
    EXPECT_EQ(o.GetDirection(-90.0f), 0);
    EXPECT_EQ(GetRelativeAngle(0.0f), 270);
    tal::SetWorldHost(nullptr);
    EXPECT_EQ(o.GetDirection(-100.0f), 0) << "without a game mode";
    tal::SetWorldHost(&host);
}

TEST_F(RenderObjectTest, RelativeAnglesMatchTheRemainderEverywhere) {
    // The same value as the remainder-then-steps reduction, near the range
    // (where steps alone do it) and far from it.
    auto reference = [](float a) {
        a = std::fmod(a, 360.0f);
        while (a < 0.0f) a += 360.0f;
        while (a >= 360.0f) a -= 360.0f;
        return a;
    };
    const float angles[] = {0.0f,    -0.0f,   1e-8f,   -1e-8f,   22.5f,   359.99997f, 360.0f,  -360.0f, 719.9999f,
                            720.0f,  -719.9999f, -720.0f, 1000.25f, -1000.25f, 1.5e7f, -3.7e9f, 123.456f, -0.5f};
    for (float camera : {0.0f, 90.0f, -45.5f, 355.0f}) {
        host.cameraRotation = camera;
        for (float angle : angles) {
            const float expected = reference(-camera - angle);
            const float got = RelativeToCamera(angle);
            EXPECT_EQ(got, expected) << angle << " with the camera at " << camera;
            EXPECT_GE(got, 0.0f);
            EXPECT_LT(got, 360.0f);
        }
    }
    EXPECT_EQ(RelativeToCamera(std::numeric_limits<float>::infinity()), 0.0f);
}

TEST_F(RenderObjectTest, ActionDelaysSetTheMotionSpeed) {
    dir.Write("data/sprite/probe.act", tal::test::MakeAct({4, 4, 4, 4}, {6.0f, 0.0f, 0.5f, -2.0f}));
    Drawn o;
    o.SetActName("probe.act");
    ASSERT_NE(o.GetActRes(), nullptr);
    o.SetAction(0, 2, 0);
    EXPECT_EQ(o.motionSpeed, 6.0f);
    o.SetAction(1, 3, 0);
    EXPECT_EQ(o.motionSpeed, 6.0f) << "a delay of 0 keeps the speed";
    o.SetAction(3, 3, 0);
    EXPECT_EQ(o.motionSpeed, 6.0f) << "a negative delay keeps it too";
    o.SetAction(2, 4, 0);
    EXPECT_EQ(o.motionSpeed, 1.0f) << "below 1 outside a replay";
    o.speedFactor = 2.0f;
    o.SetAction(0, 2, 1);
    EXPECT_EQ(o.motionSpeed, 12.0f);
    EXPECT_EQ(o.speedFactor, 1.0f);
    EXPECT_EQ(o.motionType, 1);
    o.SetColor(-1, 10, -1, 30);
    EXPECT_EQ(o.GetColorWord(), 0xFF0AFF1Eu);
    o.colorLocked = 1;
    o.AddColor(-300, 0, 0, 0);
    EXPECT_EQ(o.colorA, 255);
    o.colorLocked = 0;
    o.AddColor(-300, 0, 300, 0);
    EXPECT_EQ(o.GetColorWord(), 0x000AFF1Eu);
}

TEST_F(RenderObjectTest, AOnceMotionEndsAfterOnePassAndHoldsItsLastFrame) {
    dir.Write("data/sprite/probe.act", tal::test::MakeAct({4}, {1.0f}));
    Drawn o;
    o.SetActName("probe.act");
    o.SetAction(0, 2, 1);
    o.motionStartTime = clock.Now();
    clock.Advance(24 * 3);
    o.ProcessMotion();
    EXPECT_EQ(o.curMotion, 3);
    EXPECT_EQ(o.motionDone, 0);
    clock.Advance(24);
    o.ProcessMotion();
    EXPECT_EQ(o.motionDone, 1) << "one full pass";
    EXPECT_EQ(o.curMotion, 3);
    clock.Advance(24 * 5);
    o.ProcessMotion();
    EXPECT_EQ(o.curMotion, 3) << "the last frame from then on";
}

TEST_F(RenderObjectTest, AnUntimedMotionNeitherAdvancesNorEnds) {
    dir.Write("data/sprite/probe.act", tal::test::MakeAct({8}, {1.0f}));
    Drawn o;
    o.SetActName("probe.act");
    o.seqStepTicks = 1;
    o.SetTimedMotion(0, 2, 5, 0, 0, 0, 100, 0);
    for (int i = 0; i < 20; ++i) {
        clock.Advance(16);
        o.ProcessMotion();
        EXPECT_EQ(o.curMotion, 2);
    }
    EXPECT_EQ(o.timedMotionOn, 1);
    o.SetStagedMotion(0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 100, 0);
    for (int i = 0; i < 20; ++i) o.ProcessMotion();
    EXPECT_EQ(o.curMotion, 1);
    EXPECT_EQ(o.stagedMotionOn, 1);

    // Timed: steps every tick, then holds its last frame until the end time.
    o.SetTimedMotion(0, 1, 3, 0, 3, 1, 100, 0);
    std::vector<int> frames;
    for (int i = 0; i < 5; ++i) {
        o.ProcessMotion();
        frames.push_back(o.curMotion);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 3, 3}));
    EXPECT_EQ(o.seqHolding, 1);
    clock.Advance(101);
    o.ProcessMotion();
    EXPECT_EQ(o.timedMotionOn, 0);
    EXPECT_EQ(o.motionDone, 1);

    // A loop without a hold action swings 1, 2, 3, 2, 1, 2, ...
    o.SetTimedMotion(0, 1, 3, 0, 0, 1, 100000, 1);
    frames.clear();
    for (int i = 0; i < 8; ++i) {
        o.ProcessMotion();
        frames.push_back(o.curMotion);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 2, 1, 2, 3, 2}));
}

TEST_F(RenderObjectTest, FrameSoundsAfterAWrapPlayTheEndThenTheStart) {
    dir.Write("data/sprite/probe.act",
              tal::test::MakeAct({4}, {1.0f}, {"end.wav", "start.wav", "atk"}, {{3, 0}, {0, 1}, {1, 2}}));
    Drawn o;
    o.SetActName("probe.act");
    o.soundAction = o.baseAction = 0;
    o.soundMotion = 2;
    o.curMotion = 0;
    o.PlayFrameSounds();
    EXPECT_EQ(host.waves, (std::vector<std::string>{"end.wav", "start.wav"}));
    host.waves.clear();
    o.curMotion = 1;
    o.PlayFrameSounds();
    EXPECT_TRUE(host.waves.empty()) << "\"atk\" names no wave";
    EXPECT_EQ(o.soundMotion, 1);
}

}  // namespace
