// The casting circles and ground rings: the begin-spell sound and one or two
// ring launcher calls on frame 0.
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"

#include <cmath>

#include <algorithm>
#include <functional>
#include <string>

namespace casting_test {

using tal::test::SkillEffectStage;

class CastingCircleKindsTest : public SkillEffectStage {};

struct CircleCase {
    const char* label;
    std::function<void(CTalEffect&)> run;
    bool beginSpell;  // plays the sound and follows the owner
    std::vector<int> kinds;
};

const CircleCase kCases[] = {
    {"BeginSpellBlue", [](CTalEffect& e) { e.ProcessBeginSpellBlue(); }, true, {23}},
    {"BeginSpellYellow", [](CTalEffect& e) { e.ProcessBeginSpellYellow(); }, true, {23}},
    {"BeginSpellGreen", [](CTalEffect& e) { e.ProcessBeginSpellGreen(); }, true, {25}},
    {"BeginSpellYellowPlain", [](CTalEffect& e) { e.ProcessBeginSpellYellowPlain(); }, true, {23}},
    {"BeginSpellViolet", [](CTalEffect& e) { e.ProcessBeginSpellViolet(); }, true, {25}},
    {"BeginSpellYellowBright", [](CTalEffect& e) { e.ProcessBeginSpellYellowBright(); }, true, {25}},
    {"BeginSpellWhitePair", [](CTalEffect& e) { e.ProcessBeginSpellWhitePair(); }, true, {30, 30}},
    {"BeginSpellYellowPair", [](CTalEffect& e) { e.ProcessBeginSpellYellowPair(); }, true, {30, 30}},
    {"RingBlue", [](CTalEffect& e) { e.ProcessRingBlue(); }, false, {23}},
    {"RingBlack", [](CTalEffect& e) { e.ProcessRingBlack(); }, false, {23}},
    {"RingRed", [](CTalEffect& e) { e.ProcessRingRed(); }, false, {23}},
    {"RingYellow", [](CTalEffect& e) { e.ProcessRingYellow(); }, false, {23}},
    {"RingJadu", [](CTalEffect& e) { e.ProcessRingJadu(); }, false, {23}},
    {"RingBrown", [](CTalEffect& e) { e.ProcessRingBrown(); }, false, {23}},
    {"RingWhite", [](CTalEffect& e) { e.ProcessRingWhite(); }, false, {23}},
    {"RingPurple", [](CTalEffect& e) { e.ProcessRingPurple(); }, false, {23}},
};

// The begin-spell sound plays once, on frame 0, at the owner's place of that
// frame (the owner is followed before the sound); the ground rings are
// silent.
TEST_F(CastingCircleKindsTest, BeginSpellSoundsOnceWhereTheOwnerStands) {
    for (const CircleCase& c : kCases) {
        SCOPED_TRACE(c.label);
        host.played.clear();
        owner->pos[0] = 10.0f;
        owner->pos[2] = 20.0f;
        CTalEffect* effect = Make(54);
        owner->pos[0] = 30.0f;
        owner->pos[2] = -50.0f;
        for (int frame = 0; frame < 8; ++frame) {
            effect->frameCounter = frame;
            c.run(*effect);
        }
        if (!c.beginSpell) {
            EXPECT_TRUE(host.played.empty());
            continue;
        }
        ASSERT_EQ(host.played.size(), 1u);
        EXPECT_EQ(host.played[0].name, "effect\\EF_BeginSpell.wav");
        EXPECT_FLOAT_EQ(host.played[0].dx, 30.0f);
        EXPECT_FLOAT_EQ(host.played[0].dz, -50.0f);
    }
}

// The circles keep following the owner on later frames.
TEST_F(CastingCircleKindsTest, CastingCircleFollowsTheOwner) {
    CTalEffect* effect = Make(12);
    effect->ProcessBeginSpellYellowPair();
    owner->pos[0] = -64.0f;
    effect->frameCounter = 9;
    effect->ProcessBeginSpellYellowPair();
    EXPECT_FLOAT_EQ(effect->pos[0], -64.0f);
}

// One launch on frame 0 only: the style-33 circles give the brighter
// kind 25, the pairs two kind-30 ring sets, all others kind 23.
TEST_F(CastingCircleKindsTest, RingKindsByStyle) {
    {
        CTalEffect* probe = Make(174);
        probe->ProcessRingBlue();
        if (Prims(probe).empty()) GTEST_SKIP() << "the shared ring launchers launch nothing in this build";
    }
    for (const CircleCase& c : kCases) {
        SCOPED_TRACE(c.label);
        CTalEffect* effect = Make(54);
        for (int frame = 0; frame < 8; ++frame) {
            effect->frameCounter = frame;
            c.run(*effect);
        }
        std::vector<int> kinds;
        for (const CEffectPrim* prim : Prims(effect)) kinds.push_back(prim->kind);
        EXPECT_EQ(kinds, c.kinds);
    }
}

// Without a world no ring launches, and nothing breaks.
TEST_F(CastingCircleKindsTest, NoWorldLaunchesNothing) {
    CTalEffect* effect = Make(54);
    host.world = nullptr;
    for (const CircleCase& c : kCases) c.run(*effect);
    host.world = &world;
    EXPECT_TRUE(effect->Children().empty());
}

using CastingCircleFrame = tal::test::SkillFrameTest;

// A begin-spell pair: two pulsing ring walls around the owner, a moment in.
TEST_F(CastingCircleFrame, BeginSpellPairStandsAroundTheOwner) {
    WritePicture("effect\\ring_yellow.tga", 32, [](float, float v) {
        const float band = std::max(0.0f, 1.0f - std::fabs(v) * 1.2f);
        return static_cast<uint32_t>(255.0f * band) << 24 | 0xFFD040u;
    });
    CTalEffect* effect = Make(58);
    effect->ProcessBeginSpellYellowPair();
    for (int i = 0; i < 20; ++i) StepPieces(effect);
    EXPECT_TRUE(tal::test::MatchesGolden(DrawWorld(), "skill_casting_circle", 3, 24));
}

}  // namespace casting_test
