// Aimed lines and music notes: the aim toward the target point in every
// quarter, the side a bundle is thrown to, the acting frames, the spread
// angles kept in 0..359 and which ids launch what.
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"
#include "support/GoldenImage.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace aimed_line_test {

using tal::test::SkillEffectStage;

// Launches aimed effects on a staged owner and reads back the primitives they leave in the world.
// The fixture's helper places the target relative to the owner, so an expected angle depends on
// the offset alone. Tests then call one launcher directly, or let OnProcess pick it from the
// effect id, and collect the results by primitive kind. Because the launchers draw random spreads,
// much is checked as ranges rather than exact values. The last test draws a beam and a fan and
// compares them with a stored picture.
class AimedLineKindsTest : public SkillEffectStage {
protected:
    // An effect on the owner aimed at the owner's position plus (dx, dz).
    CTalEffect* Aimed(int id, float dx, float dz) {
        CTalEffect* e = Make(id, 0);
        // The target keeps the owner's height, so the aim comes from dx and dz alone.
        e->targetPoint = {owner->pos[0] + dx, owner->pos[1], owner->pos[2] + dz};
        return e;
    }
};

TEST_F(AimedLineKindsTest, EveryMemberAimsAtTheTargetInEachQuarter) {
    // The aim counts from +x toward +z, which is why (0, 30) expects 90. The first two offsets lie
    // near 44.5 and 134.5 degrees and expect 45 and 135; the next two lie near 225.5 and 315.5 and
    // expect 225 and 315.
    struct Quarter {
        float dx, dz;
        int aim;
    };
    // Half a degree inside each whole degree, so table rounding cannot tip it.
    const Quarter quarters[] = {{14.265f, 14.018f, 45},   {-14.018f, 14.265f, 135}, {-14.018f, -14.265f, 225},
                                {14.265f, -14.018f, 315}, {0.0f, 30.0f, 90}};
    for (const Quarter& q : quarters) {
        SCOPED_TRACE(q.aim);
        CTalEffect* e = Aimed(854, q.dx, q.dz);
        e->ProcessLineBeam(0, "effect\\line3.tga");
        e->ProcessThrowLines(10, "effect\\throw.bmp");
        e->ProcessMelodyFan("effect\\melody_a.bmp", 0);
        ASSERT_EQ(Prims(e, 154).size(), 1u);
        ASSERT_EQ(Prims(e, 56).size(), 1u);
        ASSERT_EQ(Prims(e, 155).size(), 1u);
        // The same aim is stored differently by kind: the beam and the throw lines keep it as a
        // band's tilt, while the fan keeps it as a float in heights[0], with its other angles in
        // the slots after it.
        EXPECT_EQ(Prims(e, 154)[0]->bands[0].tilt, q.aim);
        for (const RingBand& band : Prims(e, 56)[0]->bands) EXPECT_EQ(band.tilt, q.aim);
        EXPECT_EQ(Prims(e, 155)[0]->bands[0].heights[0], static_cast<float>(q.aim));
    }
}

TEST_F(AimedLineKindsTest, ThrowLinesGoToTheSideOfTheArgument) {
    struct Case {
        int argument;
        float low, high;
    };
    // Argument 11 throws to the positive side; 10 and 0 both go to the negative one. The range of
    // reached[0], 10 to 12, is the same for all three.
    for (const Case& c : {Case{10, -25.0f, -15.0f}, Case{11, 15.0f, 25.0f}, Case{0, -25.0f, -15.0f}}) {
        SCOPED_TRACE(c.argument);
        CTalEffect* e = Aimed(836, 20.0f, 0.0f);
        e->ProcessThrowLines(c.argument, "effect\\throw.bmp");
        ASSERT_EQ(Prims(e, 56).size(), 1u);
        const CEffectPrim* p = Prims(e, 56)[0];
        EXPECT_EQ(p->renderFlags, 513);
        for (const RingBand& band : p->bands) {
            EXPECT_EQ(band.enabled, 1);
            EXPECT_GE(band.heights[0], c.low);
            EXPECT_LE(band.heights[0], c.high);
            EXPECT_GE(band.reached[0], 10);
            EXPECT_LE(band.reached[0], 12);
        }
    }
}

TEST_F(AimedLineKindsTest, Line3BurstAboveNineLeavesThePrimitivesOwnValues) {
    CTalEffect* e = Aimed(893, 5.0f, 5.0f);
    e->ProcessLine3Burst(12);
    e->ProcessLine3Burst(1);
    const auto lines = Prims(e, 56);
    ASSERT_EQ(lines.size(), 2u);
    // A newly built primitive supplies the expected values, so the test still holds if the
    // defaults change. The burst of 12 must match it band by band, while the burst of 1 must have
    // written its own ranges.
    const CEffectPrim fresh;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[0]->bands[i].amplitude, fresh.bands[i].amplitude);
        EXPECT_EQ(lines[0]->bands[i].heights[2], fresh.bands[i].heights[2]);
        EXPECT_EQ(lines[0]->bands[i].reached[0], fresh.bands[i].reached[0]);
        EXPECT_GE(lines[1]->bands[i].reached[0], 30);
        EXPECT_GE(lines[1]->bands[i].heights[2], 20.0f);
    }
}

TEST_F(AimedLineKindsTest, MelodiesActOnFramesZeroTenAndTwentyOnly) {
    // The run member wraps launchers with different parameters in one signature, so a single loop
    // can drive them all.
    struct Case {
        const char* label;
        std::function<void(CTalEffect&)> run;
        int kind;
        size_t count;
    };
    const Case cases[] = {
        {"fan", [](CTalEffect& e) { e.ProcessMelodyFan("effect\\melody_a.bmp", 1); }, 155, 3},
        {"notes", [](CTalEffect& e) { e.ProcessMelodyNotes("effect\\melody_a.bmp", 3); }, 170, 3},
        {"rise", [](CTalEffect& e) { e.ProcessMelodyRise("effect\\melody_a.bmp", 2); }, 156, 1},
        {"beam", [](CTalEffect& e) { e.ProcessLineBeam(1, "effect\\line3.tga"); }, 154, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CTalEffect* e = Aimed(858, 10.0f, 3.0f);
        // The loop runs past 20 on purpose: a launch at frame 30 would raise the fan and the notes
        // from 3 to 4, and any repeat would raise the rise and the beam from 1.
        for (int f = 0; f <= 30; ++f) {
            // The counter is moved by hand because OnProcess does not run here, and the launchers
            // decide from it whether to act.
            e->frameCounter = f;
            c.run(*e);
        }
        EXPECT_EQ(Prims(e, c.kind).size(), c.count);
    }
}

// A spread below 0 or past 359 comes back into the circle.
TEST_F(AimedLineKindsTest, NoteAnglesStayWithinOneTurn) {
    // The spread is random, so twenty fresh effects are tried to make a stray angle likely to
    // show.
    for (int i = 0; i < 20; ++i) {
        CTalEffect* e = Aimed(854, 30.0f, 5.0f);  // aim 10
        e->ProcessMelodyFan("effect\\melody_a.bmp", 0);
        e->ProcessMelodyNotes("effect\\melody_b.bmp", 1);
        const RingBand& fan = Prims(e, 155)[0]->bands[0];
        EXPECT_EQ(fan.heights[0], 10.0f);
        // These slots may stray 45 degrees from the aim of 10, so from -35 to 55. A negative angle
        // comes back as itself plus 360, for example -35 as 325, which gives the two accepted
        // ranges.
        for (int k : {1, 2, 6, 7}) {
            const float a = fan.heights[k];
            EXPECT_TRUE((a >= 325.0f && a < 360.0f) || (a >= 0.0f && a <= 55.0f)) << a;
        }
        for (const RingBand& band : Prims(e, 170)[0]->bands)
            for (int k = 0; k <= 9; ++k) {
                EXPECT_GE(band.heights[k], 0.0f);
                // The upper bound is strict: a full 360 has to be stored as 0.
                EXPECT_LT(band.heights[k], 360.0f);
            }
    }
}

TEST_F(AimedLineKindsTest, IdsLaunchTheirBundlesOnTheFirstTick) {
    struct Case {
        int id;
        int kind;
        size_t count;
    };
    // Id 854 appears twice because one tick launches two kinds, a single 154 and two 155.
    const Case cases[] = {{893, 56, 8}, {836, 56, 8}, {904, 56, 8}, {1409, 56, 8}, {1568, 56, 8}, {854, 154, 1},
                          {854, 155, 2}, {863, 154, 1}, {969, 170, 4}, {1594, 170, 2}, {856, 156, 1}, {1569, 156, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CTalEffect* e = Aimed(c.id, 40.0f, 10.0f);
        e->lifeTime = 100;
        // This goes through the id dispatch rather than a direct launcher call, so it covers which
        // launchers an id is wired to.
        e->OnProcess();
        EXPECT_EQ(Prims(e, c.kind).size(), c.count);
    }
}

// ---- Golden frame -------------------------------------------------------------------

using AimedLineFrame = tal::test::SkillFrameTest;

// A beam and a fan of notes thrown toward a target to the right.
TEST_F(AimedLineFrame, BeamAndNotesTowardTheTarget) {
    WritePicture("effect\\line3.tga", 32, [](float u, float v) {
        // The beam is brightest at the middle: k is 1 at u = v = 0, drops to 0 once |v| reaches
        // 1/3, and halves toward |u| = 1. It goes into the alpha byte, while the colour stays
        // constant.
        const float k = std::max(0.0f, 1.0f - std::fabs(v) * 3.0f) * (1.0f - std::fabs(u) * 0.5f);
        return static_cast<uint32_t>(255.0f * k) << 24 | 0x80E0FFu;
    });
    WritePicture("effect\\melody_a.bmp", 32, [](float u, float v) {
        const bool head = std::hypot(u + 0.3f, v - 0.5f) < 0.3f;
        const bool stem = u > -0.05f && u < 0.1f && v > -0.8f && v < 0.5f;
        return head || stem ? 0xFFFFE040u : 0xFF000000u;
    });
    AimCamera(0.0f, -35.0f, 160.0f, {25.0f, -15.0f, 0.0f});
    CTalEffect* e = Make(854);
    e->lifeTime = 100;
    e->targetPoint = {60.0f, 0.0f, 10.0f};
    e->ProcessLineBeam(0, "effect\\line3.tga");
    e->ProcessMelodyFan("effect\\melody_a.bmp", 0);
    // The pieces are advanced ten steps after both launches, so the picture shows them under way.
    for (int i = 0; i < 10; ++i) StepPieces(e);
    EXPECT_TRUE(tal::test::MatchesGolden(DrawWorld(), "skill_aimed_line", 3, 24));
}

}  // namespace aimed_line_test
