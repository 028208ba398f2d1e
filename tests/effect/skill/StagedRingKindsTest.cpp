// Staged and timed ring effects: on which frames each member launches which
// kinds, the sounds, the values that change from launch to launch, and a
// golden frame.
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"
#include "support/GoldenImage.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace staged_ring_test {

using tal::test::SkillEffectStage;
using Launches = std::vector<std::pair<int, int>>;  // (frame, kind) per primitive

// Drives the staged ring handlers of an effect by hand and checks what each call leaves behind. A
// test makes an effect, writes its frame counter, calls one handler and then reads the primitives
// bound to the effect, the recorded sounds or the effect's own counters. Because the handlers pick
// their launches by frame number, the counter has to be written before the call. The world and the
// list of played sounds are shared within a test, so loops over cases remove their effect and,
// where sounds are compared, clear that list. The last test draws a whole frame instead and
// compares it with a stored image.
class StagedRingKindsTest : public SkillEffectStage {
protected:
    // Runs the handler on frames 0..last and lists every primitive it launched.
    Launches RunFrames(CTalEffect* e, int last, const std::function<void(CTalEffect&)>& run) {
        Launches out;
        // Counts the primitives already listed. This works as long as Prims gives them in launch
        // order and none leaves the effect during the run; a removal would shift the indexes and
        // hide a new launch.
        size_t seen = 0;
        // The last frame is included: a run to 42 makes 43 calls, so a period of 14 is met four
        // times, at 0, 14, 28 and 42.
        for (int f = 0; f <= last; ++f) {
            e->frameCounter = f;
            run(*e);
            const std::vector<CEffectPrim*> prims = Prims(e);
            // Two primitives launched on the same frame give two entries with the same frame
            // number, in launch order.
            for (size_t i = seen; i < prims.size(); ++i) out.emplace_back(f, prims[i]->kind);
            seen = prims.size();
        }
        return out;
    }
};

struct StagedCase {
    const char* name;
    std::function<void(CTalEffect&)> run;
    // The complete expected list. It is compared as a whole, so an extra launch, a missing one or
    // a changed order fails the case.
    Launches launches;
};

TEST_F(StagedRingKindsTest, EachMemberLaunchesItsKindsOnItsFramesOnly) {
    const StagedCase cases[] = {
        {"violet stages", [](CTalEffect& e) { e.ProcessVioletRingStages(0); }, {{0, 60}, {1, 63}, {2, 62}}},
        {"violet cloud", [](CTalEffect& e) { e.ProcessVioletRingCloud(1); }, {{0, 60}, {2, 62}}},
        {"cloud swirl", [](CTalEffect& e) { e.ProcessCloudSwirl(2); }, {{0, 62}}},
        {"ready portal", [](CTalEffect& e) { e.ProcessReadyPortal(); }, {{0, 63}}},
        {"white pulse", [](CTalEffect& e) { e.ProcessWhiteRingPulse(); }, {{0, 63}, {100, 63}, {200, 63}}},
        {"blast break",
         [](CTalEffect& e) { e.ProcessBlastBreak("effect\\ring_yellow.tga"); },
         {{27, 73}, {30, 73}, {33, 73}, {36, 73}, {39, 73}, {42, 73}, {45, 73}, {48, 73}, {51, 73}, {54, 73}}},
        {"heal 0",
         [](CTalEffect& e) { e.ProcessHealEffect("effect\\alpha_down.tga", 0); },
         {{0, 60}, {6, 59}, {12, 59}, {18, 59}, {24, 59}, {30, 59}, {36, 59}, {42, 59}, {48, 59}}},
        {"heal 1",
         [](CTalEffect& e) { e.ProcessHealEffect("effect\\alpha_down.tga", 1); },
         {{0, 60}, {6, 59}, {12, 59}, {18, 59}, {24, 59}}},
        {"heal 2", [](CTalEffect& e) { e.ProcessHealEffect("effect\\alpha_down.tga", 2); }, {{0, 60}}},
        {"teleport", [](CTalEffect& e) { e.ProcessTeleportRingWalls("effect\\Magic_Violet.tga", 0); }, {{0, 57}}},
        {"wing quads", [](CTalEffect& e) { e.ProcessWingQuads("effect\\wing003.bmp"); }, {{0, 76}}},
        {"target arcs", [](CTalEffect& e) { e.ProcessBlueTargetRingArcs(); }, {{0, 121}}},
    };
    for (const StagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The same id serves every case, since run calls the member under test directly instead of
        // going through the effect's own dispatch.
        CTalEffect* e = Make(339);
        // Frame 250 lies past the last expected launch of each case, the pulse's at 200, so a
        // schedule that failed to stop would show up as extra entries.
        EXPECT_EQ(RunFrames(e, 250, c.run), c.launches);
        world.RemoveObject(e);
    }
}

TEST_F(StagedRingKindsTest, StagedRingsOpenOneAfterAnotherLaterForTheRedStyle) {
    struct StyleCase {
        int style;
        int32_t delays[3];
        float size;
    };
    // The start ticks fall by 10 per ring for style 0 and by 20 for style 3, so the third ring
    // begins at -20 or at -40.
    for (const StyleCase& c : {StyleCase{0, {0, -10, -20}, 4.0f}, StyleCase{3, {0, -20, -40}, 10.0f}}) {
        SCOPED_TRACE(c.style);
        CTalEffect* e = Make(341);
        // Kind 63 is launched on frame 1 in this handler's schedule. On frame 0 it launches kind
        // 60, and the at(0) below would throw on an empty list.
        e->frameCounter = 1;
        e->ProcessVioletRingStages(c.style);
        const CEffectPrim* p = Prims(e, 63).at(0);
        EXPECT_EQ(p->scale, c.size);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(p->bands[i].ticks, c.delays[i]);
            EXPECT_EQ(p->bands[i].tag, 3111);
            EXPECT_EQ(p->bands[i].tilt, 2 + i);
        }
        // The fourth band draws no ring, but its tag still carries the style, so it must not be
        // treated as unused.
        EXPECT_EQ(p->bands[3].enabled, 0);
        EXPECT_EQ(p->bands[3].tag, c.style);
        world.RemoveObject(e);
    }
}

TEST_F(StagedRingKindsTest, PortalSoundsEveryFourteenFramesAndThePulseStaysSilent) {
    CTalEffect* portal = Make(316);
    RunFrames(portal, 42, [](CTalEffect& e) { e.ProcessReadyPortal(); });
    EXPECT_EQ(Waves(), std::vector<std::string>(4, "effect\\EF_ReadyPortal.wav"));
    // Without this the portal's four sounds would still be in the list when the pulse is checked
    // for silence.
    host.played.clear();
    CTalEffect* pulse = Make(754);
    // Running to 200 takes in all three launches of the pulse, so the silence is checked for the
    // later ones too.
    RunFrames(pulse, 200, [](CTalEffect& e) { e.ProcessWhiteRingPulse(); });
    EXPECT_TRUE(Waves().empty());
    EXPECT_EQ(Prims(pulse, 63).at(0)->scale, 16.0f);
}

TEST_F(StagedRingKindsTest, BlastBreakWallsShrinkAndWidenFromLaunchToLaunch) {
    CTalEffect* e = Make(339);
    // The ten launches fall on frames 27 to 54 in steps of three; 60 leaves room to catch an
    // eleventh at 57 or 60.
    RunFrames(e, 60, [](CTalEffect& x) { x.ProcessBlastBreak("effect\\ring_yellow.tga"); });
    EXPECT_EQ(Waves(), (std::vector<std::string>{"permeter_attack.wav", "effect\\EF_BlastBreak.wav"}));
    const std::vector<CEffectPrim*> walls = Prims(e, 73);
    ASSERT_EQ(walls.size(), 10u);
    // The effect's landed field serves as a launch count here: it ends at 10, one for each wall.
    EXPECT_EQ(e->landed, 10);
    // Starts at 1 because each wall is compared with the one before it. Both comparisons are
    // strict, so two equal neighbours fail.
    for (size_t i = 1; i < walls.size(); ++i) {
        EXPECT_LT(walls[i]->bands[0].amplitude, walls[i - 1]->bands[0].amplitude);
        EXPECT_GT(walls[i]->bands[0].size, walls[i - 1]->bands[0].size);
    }
    EXPECT_FLOAT_EQ(walls[0]->bands[0].amplitude, 18.6f);
    EXPECT_EQ(walls[0]->bands[1].tilt, 120 - 54 - 8);
    EXPECT_EQ(walls[0]->bands[2].enabled, 0);
}

TEST_F(StagedRingKindsTest, EndlessArcsRestartWithAFreshPrimitiveAtTheEndlessMark) {
    CTalEffect* e = Make(679);
    e->ProcessEndlessRingArcs("effect\\ring_white.tga", 1);
    e->frameCounter = 99999998;
    // Any value other than kEndless would do; it lets the check below prove that the restart
    // writes the lifetime again.
    e->lifeTime = 77;
    e->ProcessEndlessRingArcs("effect\\ring_white.tga", 1);
    EXPECT_EQ(e->frameCounter, 0);
    EXPECT_EQ(e->lifeTime, CTalEffect::kEndless);
    const std::vector<CEffectPrim*> arcs = Prims(e, 23);
    // One set comes from the first call and one from the restart. The assertion also guards the
    // reads of arcs[1], which is the fresh one.
    ASSERT_EQ(arcs.size(), 2u) << "the first set lives on";
    EXPECT_EQ(arcs[1]->lifeTime, CTalEffect::kEndless);
    EXPECT_EQ(arcs[1]->scale, 7.0f);
    EXPECT_FLOAT_EQ(arcs[1]->bands[2].size, 4.3f);
    EXPECT_EQ(arcs[1]->bands[3].enabled, 0);
}

TEST_F(StagedRingKindsTest, TargetArcsAreWiderExactlyWhenTheSecondVectorHasNoRise) {
    struct RiseCase {
        float rise;
        float radius0;
    };
    // The -0.001 case pins an exact comparison with zero: a tolerance, or a test for "not above
    // zero", would give it the wide radius of 3.4.
    for (const RiseCase& c : {RiseCase{0.0f, 3.4f}, RiseCase{-0.001f, 2.4f}, RiseCase{5.0f, 2.4f}}) {
        SCOPED_TRACE(c.rise);
        for (bool blue : {false, true}) {
            CTalEffect* e = Make(552);
            e->vec2 = {1.0f, c.rise, 2.0f};
            e->targetPoint = {30.0f, 0.0f, 40.0f};
            if (blue)
                e->ProcessBlueTargetRingArcs();
            else
                e->ProcessTargetRingArcs("effect\\ring_blue.tga");
            const CEffectPrim* p = Prims(e, 121).at(0);
            EXPECT_FLOAT_EQ(p->bands[0].size, c.radius0);
            // The third band is 0.4 wider than the first in both cases: 3.8 beside 3.4, and 2.8
            // beside 2.4.
            EXPECT_FLOAT_EQ(p->bands[2].size, c.radius0 + 0.4f);
            EXPECT_EQ(p->bands[0].tag, blue ? 99 : 0);
            // The offset takes its x from the target point, while the base takes its y from vec2;
            // the differing numbers would reveal a mix-up.
            EXPECT_EQ(p->offset.x, 30.0f);
            EXPECT_EQ(p->base.y, c.rise);
            world.RemoveObject(e);
        }
    }
}

TEST_F(StagedRingKindsTest, TeleportWallsRiseWithTheirArgumentAndKeepTheHeightInADoneByte) {
    struct WallCase {
        int s;
        float heights[4];
        float radius3;
    };
    // Going from 0 to 2 adds 120 to each of the four heights, for example 15 to 135, while the
    // last band's radius drops from 5 to 1.
    for (const WallCase& c : {WallCase{0, {100, 70, 40, 15}, 5.0f}, WallCase{2, {220, 190, 160, 135}, 1.0f}}) {
        SCOPED_TRACE(c.s);
        // The host outlives the loop pass; otherwise the second case would find two sounds.
        host.played.clear();
        CTalEffect* e = Make(304);
        e->ProcessTeleportRingWalls("effect\\Magic_Violet.tga", c.s);
        EXPECT_EQ(Waves(), std::vector<std::string>{"effect\\EF_Teleportation.wav"});
        const CEffectPrim* p = Prims(e, 57).at(0);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(p->bands[i].amplitude, c.heights[i]);
            // The height is cut to a whole number and then to a byte. The largest here, 220, still
            // fits; from 256 on it would wrap.
            EXPECT_EQ(p->bands[i].reached[1], static_cast<uint8_t>(static_cast<int>(c.heights[i])));
        }
        EXPECT_EQ(p->bands[3].size, c.radius3);
        world.RemoveObject(e);
    }
}

TEST_F(StagedRingKindsTest, HeartOfTwentyRingsAndAHalfRingFacingTheCamera) {
    CTalEffect* heart = Start(343);
    Tick();
    const std::vector<CEffectPrim*> rings = Prims(heart, 110);
    ASSERT_EQ(rings.size(), 20u);
    EXPECT_EQ(rings[10]->bands[0].points[0].z, -16.2f);
    EXPECT_EQ(rings[10]->bands[1].points[0].y, 1234.5f);
    // The tag is 16 bits wide, so the expected value is narrowed in the same way before comparing.
    EXPECT_EQ(rings[0]->bands[0].tag, static_cast<int16_t>(heart->lifeTime - 25));
    EXPECT_EQ(rings[0]->bands[0].reached[20], 33);

    // The half degree matters: 360 - 30.5 is 329.5, and both tilt and tag must hold the whole
    // number 330.
    camera.longitude = 30.5f;
    CTalEffect* half = Make(410);
    half->ProcessFacingHalfRing("effect\\alpha_center.tga", 0);
    const CEffectPrim* p = Prims(half, 93).at(0);
    EXPECT_EQ(p->bands[0].tilt, 330);
    EXPECT_EQ(p->bands[0].tag, 330);
    EXPECT_EQ(p->bands[0].enabled, 1);
    EXPECT_EQ(p->bands[1].enabled, 0);
}

TEST(StagedRingKindsLooseTest, NothingLaunchesWithoutAWorld) {
    CTalEffect loose;
    // These frames hit launch points of the handlers below: 0 to 2 for the violet stages, 27 and
    // 54 for the first and last blast wall, and 99999998 for the arcs' restart.
    for (int f : {0, 1, 2, 27, 54, 99999998}) {
        loose.frameCounter = f;
        loose.ProcessVioletRingStages(3);
        loose.ProcessBlastBreak(nullptr);
        loose.ProcessHealEffect(nullptr, 1);
        loose.ProcessEndlessRingArcs(nullptr, 0);
        loose.ProcessTeleportRingWalls(nullptr, 1);
        loose.ProcessFacingHalfRing(nullptr, 0);
    }
    EXPECT_EQ(loose.lastPrim, nullptr);
}

// ---- Frame ------------------------------------------------------------------------------

class StagedRingFrameTest : public tal::test::SkillFrameTest {};

TEST_F(StagedRingFrameTest, VioletStagesRiseAroundTheOwner) {
    WritePicture("effect\\magic_violet.tga", 16, [](float, float v) {
        // Alpha is full on the middle line and falls to zero at 0.6 on either side: v = 0.3 gives
        // half, about 127 of 255.
        const float band = std::fabs(v) < 0.6f ? 1.0f - std::fabs(v) / 0.6f : 0.0f;
        return static_cast<uint32_t>(255.0f * band) << 24 | 0xB060FFu;
    });
    WritePicture("effect\\ring_blue.tga", 16, [](float u, float v) { return Glow(0x4080FF, u, v, true); });
    WritePicture("effect\\cloud11.tga", 16, [](float u, float v) { return Glow(0xE0E0FF, u, v, true); });
    AimCamera(15.0f, -30.0f, 150.0f, {0.0f, -25.0f, 0.0f});
    CTalEffect* e = Make(317);
    for (int f = 0; f <= 24; ++f) {
        e->frameCounter = f;
        e->ProcessVioletRingStages(0);
        // Stepping follows the handler in the same pass, so by the end the piece from frame 0 has
        // been stepped 25 times, and those from frames 1 and 2 have had 24 and 23 steps.
        StepPieces(e);
    }
    const tal::test::RgbImage frame = DrawWorld(0xFF101820);
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "skill_stagedring", 3, 24));
}

}  // namespace staged_ring_test
