// Ray bursts and crackles: the launch windows, the pre-grown quick burst,
// the turn of the aimed rays, the crackle's pictures and colours, and a
// golden frame.
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"
#include "support/GoldenImage.h"

#include <functional>
#include <memory>
#include <vector>

namespace ray_burst_test {

using tal::test::SkillEffectStage;

// Checks the ray primitives of kind 100 and the spark crackle. The ray tests call the effect's
// members directly while moving frameCounter by hand, then read the bands of the new primitives.
// The crackle test instead starts an effect by its id and lets a tick run it. Delays, turns and
// colours vary between rays, so those tests check ranges and matching pairs of values. The last
// tests cover an effect that belongs to no world and a drawn frame of both effects together.
class RayBurstKindsTest : public SkillEffectStage {
protected:
    // The frames 0..last on which the handler launched a primitive.
    std::vector<int> LaunchFrames(CTalEffect* e, int last, const std::function<void(CTalEffect&)>& run) {
        std::vector<int> frames;
        size_t seen = 0;
        for (int f = 0; f <= last; ++f) {
            e->frameCounter = f;
            run(*e);
            const size_t now = Prims(e, 100).size();
            // Adds the frame once for each new primitive, so two launched on frame 0 would read
            // {0, 0} and fail a case that wants one. The count relies on primitives not being
            // removed during the run, as nothing steps them.
            for (size_t i = seen; i < now; ++i) frames.push_back(f);
            seen = now;
        }
        return frames;
    }
};

struct WindowCase {
    const char* name;
    std::function<void(CTalEffect&)> run;
    std::vector<int> frames;
};

TEST_F(RayBurstKindsTest, EachMemberLaunchesOnItsWindowOnly) {
    // The number passed selects the window as well as the look: burst 0 launches nothing, burst 1
    // covers two frames and burst 3 five.
    const WindowCase cases[] = {
        {"burst 0", [](CTalEffect& e) { e.ProcessWhiteRayBurst(0); }, {}},
        {"burst 1", [](CTalEffect& e) { e.ProcessWhiteRayBurst(1); }, {0, 1}},
        {"burst 3", [](CTalEffect& e) { e.ProcessWhiteRayBurst(3); }, {0, 1, 2, 3, 4}},
        {"late 3", [](CTalEffect& e) { e.ProcessLateWhiteRays(3); }, {6, 7, 8, 9}},
        {"aimed 3", [](CTalEffect& e) { e.ProcessAimedWhiteRays(3); }, {0, 1, 2}},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTalEffect* e = Make(431);
        // Running to frame 30 also shows that each window closes and doesn't open again.
        EXPECT_EQ(LaunchFrames(e, 30, c.run), c.frames);
        world.RemoveObject(e);
    }
}

TEST_F(RayBurstKindsTest, QuickBurstRaysStartSixtyLongWithAThreeStepTrail) {
    CTalEffect* e = Make(434);
    e->ProcessWhiteRayBurst(1);
    const CEffectPrim* p = Prims(e, 100).at(0);
    EXPECT_EQ(p->scale, 0.0f);
    for (const RingBand& b : p->bands) {
        // heights[0] is the ray's present length and the entries after it hold the trail, each 6
        // shorter than the last: 60, 54, 48. Starting with these filled in is what makes the burst
        // look already grown.
        EXPECT_EQ(b.heights[0], 60.0f);
        EXPECT_EQ(b.heights[1], 60.0f);
        EXPECT_EQ(b.heights[2], 54.0f);
        EXPECT_EQ(b.heights[3], 48.0f);
        EXPECT_EQ(b.heights[4], 0.0f) << "the trail is three long";
        EXPECT_EQ(b.points[1].y, 3.0f);
        EXPECT_EQ(b.tag, 1);
        EXPECT_LE(b.ticks, 0);
        EXPECT_GE(b.ticks, -10);
    }
    // The slow burst starts from nothing.
    CTalEffect* slow = Make(431);
    slow->ProcessWhiteRayBurst(3);
    for (const RingBand& b : Prims(slow, 100).at(0)->bands) {
        EXPECT_EQ(b.heights[0], 0.0f);
        EXPECT_EQ(b.heights[1], 0.0f);
        EXPECT_EQ(b.points[1].y, 4.0f);
        // The slow rays wait at least 30 ticks, while the quick ones above wait 10 at most.
        EXPECT_LE(b.ticks, -30);
    }
}

TEST_F(RayBurstKindsTest, AimedRaysTurnAtMostSixtyDegreesAndStayWithinAFullCircle) {
    // Targets that put the backward heading near 0 and near 359, where the turn wraps.
    for (float dz : {-0.5f, 0.5f, 0.0f}) {
        SCOPED_TRACE(dz);
        CTalEffect* e = Make(430);
        // The target lies 50 to one side of the effect, and dz tips the line slightly to either
        // side of the axis.
        e->targetPoint = {e->pos[0] - 50.0f, 0.0f, e->pos[2] + dz};
        uint16_t back = 0;
        // Takes the angle from the target back to the effect, hence the reversed signs, and
        // returns it through the last argument.
        FloatVectorAngle(50.0f, -dz, back);
        for (int f = 0; f < 3; ++f) {
            e->frameCounter = f;
            e->ProcessAimedWhiteRays(3);
        }
        const std::vector<CEffectPrim*> prims = Prims(e, 100);
        ASSERT_EQ(prims.size(), 3u);
        for (const CEffectPrim* p : prims) {
            EXPECT_EQ(p->offset.x, e->targetPoint.x);
            for (const RingBand& b : p->bands) {
                EXPECT_GE(b.tilt, 0);
                EXPECT_LE(b.tilt, 359);
                // Gives the shortest signed turn, from -180 to 179. With back 359 and tilt 20 it
                // is (-339 + 540) % 360 - 180 = 21, where plain subtraction would give -339.
                // Adding 540 also keeps the left side of % positive, since both angles are below
                // 360.
                const int turn = (b.tilt - back + 540) % 360 - 180;
                EXPECT_LE(std::abs(turn), 60);
                EXPECT_GE(b.ticks, -45);
                EXPECT_LE(b.ticks, -25);
            }
        }
        world.RemoveObject(e);
    }
}

TEST_F(RayBurstKindsTest, CrackleLoadsOnePictureOfTwoAndPicksOneOfTwoColours) {
    // Started by id and driven by a tick, because the repeat count belongs to the id's handling
    // and a single direct call wouldn't show it.
    CTalEffect* e = Start(348);
    Tick();
    const std::vector<CEffectPrim*> sparks = Prims(e, 81);
    ASSERT_EQ(sparks.size(), 80u) << "the id repeats the crackle eighty times";
    EXPECT_EQ(Prims(e, 82).size(), 1u);
    int blue = 0;
    for (const CEffectPrim* p : sparks) {
        // The array has room for two pictures but only the first slot is filled, so code that
        // walks it must expect a null entry.
        ASSERT_EQ(p->textureCount, 2);
        EXPECT_NE(p->textures[0], nullptr);
        EXPECT_EQ(p->textures[1], nullptr);
        for (const RingBand& b : p->bands) {
            // The third value decides which colour the band has, and the checks below then require
            // the first value to match it. A mix such as 105 with 225 fails.
            const bool isBlue = b.heights[2] == 255.0f;
            EXPECT_EQ(b.heights[0], isBlue ? 105.0f : 55.0f);
            EXPECT_EQ(b.heights[2], isBlue ? 255.0f : 225.0f);
            EXPECT_TRUE(b.amplitude == 1.0f || b.amplitude == 2.0f);
            blue += isBlue;
        }
    }
    EXPECT_GT(blue, 0);
    // 80 sparks of four bands make 320. Staying strictly between 0 and 320 means both colours
    // occurred, without fixing the share of each.
    EXPECT_LT(blue, 320);
    Tick();
    EXPECT_EQ(Prims(e, 81).size(), 80u);
}

TEST(RayBurstKindsLooseTest, NothingLaunchesWithoutAWorld) {
    CTalEffect loose;
    // Frames 0 to 9 include the windows of burst 1 and late 3, so the members reach the point
    // where they would launch.
    for (int f = 0; f < 10; ++f) {
        loose.frameCounter = f;
        loose.ProcessWhiteRayBurst(1);
        loose.ProcessLateWhiteRays(3);
        loose.ProcessAimedWhiteRays(0);
        loose.ProcessSparkCrackle(nullptr);
    }
    // lastPrim would point at a new primitive had one been made, so null shows that the calls gave
    // up before that.
    EXPECT_EQ(loose.lastPrim, nullptr);
}

// ---- Frame ------------------------------------------------------------------------------

class RayBurstFrameTest : public tal::test::SkillFrameTest {};

TEST_F(RayBurstFrameTest, RaysShootOutOfTheOwnerThroughACrackle) {
    WritePicture("effect\\white02.bmp", 16, [](float, float) { return 0xFFFFFFFFu; });
    AimCamera(0.0f, -50.0f, 40.0f, {0.0f, -5.0f, 0.0f});
    CTalEffect* rays = Make(431);
    CTalEffect* crackle = Make(348);
    // The slow rays wait at least 30 ticks before they grow, so the run has to go well beyond that
    // to show them.
    for (int f = 0; f <= 55; ++f) {
        rays->frameCounter = f;
        rays->ProcessWhiteRayBurst(3);
        // Stepping follows the launch, so a new primitive gets its first step on the frame it
        // appears.
        StepPieces(rays);
        crackle->frameCounter = f;
        crackle->ProcessSparkCrackle("effect\\white02.bmp");
        StepPieces(crackle);
    }
    const tal::test::RgbImage frame = DrawWorld(0xFF101820);
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "skill_rayburst", 3, 24));
}

}  // namespace ray_burst_test
