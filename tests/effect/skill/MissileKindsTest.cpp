// Pieces sent to the target or from the sky: homing sparks, fire-ball
// salvoes, the fire-arrow rain with embers and landing rings, the falcon
// strike and its shared count, and one drawn frame of the fire-ball volley.
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"

#include <cmath>
#include <functional>
#include <set>
#include <string>

namespace missile_test {

using tal::test::SkillEffectStage;

class MissileTest : public SkillEffectStage {
protected:
    // Frames (of 0..last) on which the kind's count grew, with the growth.
    std::vector<int> FramesOfNew(CTalEffect* e, int kind, int last, const std::function<void(CTalEffect*)>& run) {
        std::vector<int> frames;
        // Counting starts from the pieces already there, so only new ones are reported.
        size_t seen = Prims(e, kind).size();
        for (int f = 0; f <= last; ++f) {
            e->frameCounter = f;
            run(e);
            const size_t now = Prims(e, kind).size();
            // A frame is listed once for each new piece, so two launches in one frame appear as
            // the same number twice. The exact lists in the tests below therefore fix the number
            // of pieces as well as their frames.
            for (size_t i = seen; i < now; ++i) frames.push_back(f);
            seen = now;
        }
        return frames;
    }
};

TEST_F(MissileTest, HomingSparksAreAimedAtTheTarget) {
    struct Case {
        const char* label;
        std::function<void(CTalEffect*)> run;
        std::vector<float> rolls;
        int red, blue;
    };
    const Case cases[] = {
        {"red three", [](CTalEffect* e) { e->ProcessHomingSparksRed(3); }, {-90, 0, 90}, 250, 100},
        {"red one", [](CTalEffect* e) { e->ProcessHomingSparksRed(1); }, {-90}, 250, 100},
        {"blue", [](CTalEffect* e) { e->ProcessHomingSparksBlue(); }, {-90, 0, 90}, 100, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CTalEffect* e = Make(216, 0);
        // 30 along x and 40 along z make a distance of 50, which the sparks must carry in
        // paramFloat14.
        e->targetPoint = {e->pos[0] + 30.0f, 0.0f, e->pos[2] + 40.0f};
        c.run(e);
        const auto sparks = Prims(e, 8);
        ASSERT_EQ(sparks.size(), c.rolls.size());
        for (size_t i = 0; i < sparks.size(); ++i) {
            EXPECT_EQ(sparks[i]->spin, c.rolls[i]);
            EXPECT_FLOAT_EQ(sparks[i]->paramFloat14, 50.0f);
            // The speed is the distance divided by 60 and doubled, about 1.67; at that rate 50
            // units take 30 steps.
            EXPECT_FLOAT_EQ(sparks[i]->speed, 50.0f / 60.0f * 2.0f);
            EXPECT_EQ(sparks[i]->red, c.red);
            EXPECT_EQ(sparks[i]->blue, c.blue);
            EXPECT_EQ(sparks[i]->segmentCount, 7);
        }
        // Made one frame later, the effect must launch nothing at all, so the sparks belong to
        // frame 0.
        CTalEffect* later = Make(216, 1);
        c.run(later);
        EXPECT_TRUE(Prims(later).empty());
    }
}

TEST_F(MissileTest, HomingSparkOnItsOwnPositionStandsStill) {
    CTalEffect* e = Make(217, 0);
    // A distance of zero must give a speed of exactly zero. A NaN from dividing by the distance
    // would fail the comparisons below.
    e->targetPoint = {e->pos[0], e->pos[1], e->pos[2]};
    e->ProcessHomingSparksBlue();
    for (const CEffectPrim* p : Prims(e, 8)) {
        EXPECT_EQ(p->paramFloat14, 0.0f);
        EXPECT_EQ(p->speed, 0.0f);
    }
    CTalEffect* many = Make(216, 0);
    // The count comes from the caller, so both extremes are tried: a million must stay within 16
    // sparks and a negative number must give none.
    many->ProcessHomingSparksRed(1000000);
    CTalEffect* none = Make(216, 0);
    none->ProcessHomingSparksRed(-4);
    EXPECT_LE(Prims(many, 8).size(), 16u);
    EXPECT_TRUE(Prims(none, 8).empty());
}

TEST_F(MissileTest, FireBallSalvoFadesBallByBall) {
    CTalEffect* e = Make(24, 0);
    // Only z differs, by 60, which makes the speed easy to follow: 60 / 20 = 3, stored as a
    // negative number.
    e->targetPoint = {e->pos[0], 0.0f, e->pos[2] - 60.0f};
    EXPECT_EQ(FramesOfNew(e, 5, 40, [](CTalEffect* x) { x->ProcessFireBallSalvo(); }),
              (std::vector<int>{20, 24, 28, 32}));
    EXPECT_EQ(Waves().size(), 4u);
    const auto balls = Prims(e, 5);
    const float alphas[4] = {254.0f, 180.0f, 130.0f, 80.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(balls[i]->alpha, alphas[i]) << i;
        EXPECT_EQ(balls[i]->red, i == 0 ? 255 : 246) << i;
        EXPECT_FLOAT_EQ(balls[i]->speed, -3.0f) << i;  // 60 units in 20 frames
        EXPECT_EQ(balls[i]->scale, 1.3f);
    }
}

TEST_F(MissileTest, FireBallVolleyFiresThreeTurnedSalvoes) {
    CTalEffect* e = Make(751, 0);
    e->targetPoint = {e->pos[0], 0.0f, e->pos[2] + 50.0f};
    // Salvo s launches its ball k on frame 6 * s + k, so two empty frames separate the salvoes.
    // The ball order used below rests on this list.
    EXPECT_EQ(FramesOfNew(e, 5, 20, [](CTalEffect* x) { x->ProcessFireBallVolley(); }),
              (std::vector<int>{0, 1, 2, 3, 6, 7, 8, 9, 12, 13, 14, 15}));
    ASSERT_EQ(host.played.size(), 1u);
    EXPECT_EQ(host.played[0].name, "effect\\EF_FireBall.wav");
    EXPECT_EQ(host.played[0].dx, 0.0f);
    EXPECT_EQ(host.played[0].dz, 0.0f);
    const auto balls = Prims(e, 5);
    for (int salvo = 0; salvo < 3; ++salvo) {
        for (int k = 0; k < 4; ++k) EXPECT_EQ(balls[salvo * 4 + k]->alpha, 200.0f - 40.0f * k);
        // Straight, then five degrees to either side of the straight heading.
        const float turn = std::remainder(balls[salvo * 4]->direction - balls[0]->direction, 360.0f);
        EXPECT_NEAR(std::fabs(turn), salvo == 0 ? 0.0f : 5.0f, 0.01f);
    }
    EXPECT_EQ(balls[4]->green, 255);
    EXPECT_EQ(balls[8]->red, 255);
}

TEST_F(MissileTest, FireArrowsComeByLevelAndEmbersEveryFourthFrame) {
    struct Case {
        int level;
        std::vector<int> arrows;
    };
    // Arrow n, counted from zero, comes on frame 12 + 10 * n for as many arrows as the level.
    // Level 0 fires none, yet the embers and the sound are still expected.
    const Case cases[] = {{3, {12, 22, 32}}, {0, {}}, {1, {12}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        host.played.clear();
        CTalEffect* e = Make(31, 0);
        e->level = c.level;
        std::vector<int> embers;
        size_t seenEmbers = 0;
        // One run collects both lists: the helper watches the arrows of kind 16 while the function
        // passed to it notes the frames on which kind 5, the embers, grew.
        const auto arrows = FramesOfNew(e, 16, 60, [&](CTalEffect* x) {
            x->ProcessFireArrow();
            const size_t now = Prims(x, 5).size();
            if (now > seenEmbers) embers.push_back(x->frameCounter);
            seenEmbers = now;
        });
        EXPECT_EQ(arrows, c.arrows);
        std::vector<int> every4;
        // The embers begin on frame 4; frame 0 is a multiple of four too but must stay empty.
        for (int f = 4; f <= 60; f += 4) every4.push_back(f);
        EXPECT_EQ(embers, every4);
        ASSERT_EQ(Waves().size(), 1u);
        // Any one of the three sounds will do, but there must be exactly one in the whole run.
        EXPECT_TRUE(Waves()[0] == "effect\\EF_FireArrow1.wav" || Waves()[0] == "effect\\EF_FireArrow2.wav" ||
                    Waves()[0] == "effect\\EF_FireArrow3.wav");
        for (const CEffectPrim* arrow : Prims(e, 16)) {
            EXPECT_EQ(arrow->textureCount, 6);
            EXPECT_EQ(arrow->motionFlags, 0x14u);
        }
    }
}

TEST_F(MissileTest, LandingsOfOneFrameLeaveOneRing) {
    CTalEffect* e = Make(31, 13);
    // The landing mark is assigned, not added to, so two landings in one tick leave the same value
    // as one.
    e->landed = 1;
    e->landed = 1;  // a second arrow down in the same tick
    e->ProcessFireArrow();
    EXPECT_EQ(Prims(e, 12).size(), 1u);
    EXPECT_EQ(e->landed, 0);
    // The call before has reset the mark, so the next frame must not lay a second ring.
    e->frameCounter = 14;
    e->ProcessFireArrow();
    EXPECT_EQ(Prims(e, 12).size(), 1u);
}

TEST_F(MissileTest, FalconStrikesByLevelAfterItsFeathers) {
    CTalEffect* e = Make(115, 0);
    e->level = 5;
    // Five strikes for level 5, three frames apart from frame 36. The run goes on to frame 80 to
    // show that no sixth one follows.
    EXPECT_EQ(FramesOfNew(e, 13, 80, [](CTalEffect* x) { x->ProcessBlitzBeat(); }),
              (std::vector<int>{36, 39, 42, 45, 48}));
    EXPECT_EQ(Prims(e, 16).size(), 10u);
    EXPECT_EQ(Waves(), (std::vector<std::string>{"effect\\hunter_blitzbeat_1st.wav", "effect\\hunter_blitzbeat.wav"}));
}

// Each falcon counts its own strikes, whenever the other started.
TEST_F(MissileTest, EachFalconStrikesItsOwnLevelTimes) {
    // With no delay both falcons strike on the same frames. With a delay of 40 the first strikes
    // on frames 36 to 48 and the second on 76 to 88, so a count shared between them would leave
    // one of them short or over.
    for (int delay : {0, 40}) {
        SCOPED_TRACE(delay);
        CTalEffect* first = Make(115, 0);
        CTalEffect* second = Make(115, 0);
        first->level = second->level = 5;
        // The loop is longer by the delay, so the second effect also gets its full 100 frames,
        // while the first stops at its own frame 99.
        for (int frame = 0; frame < 100 + delay; ++frame) {
            if (frame < 100) {
                first->frameCounter = frame;
                first->ProcessBlitzBeat();
            }
            if (frame >= delay) {
                second->frameCounter = frame - delay;
                second->ProcessBlitzBeat();
            }
        }
        EXPECT_EQ(Prims(first, 13).size(), 5u);
        EXPECT_EQ(Prims(second, 13).size(), 5u);
    }
}

using MissileFrame = tal::test::SkillFrameTest;

TEST_F(MissileFrame, FireArrowRainWithLandingRings) {
    for (int i = 1; i <= 6; ++i)
        WritePicture("effect\\불화살" + std::to_string(i) + ".tga", 32, [](float u, float v) {
            // A bar along u: strongest at v = 0 and gone at 0.25 to either side. The comparison in
            // brackets counts as 0 or 1 and cuts the bar off near both ends.
            const float body = std::max(0.0f, 1.0f - std::fabs(v) * 4.0f) * (u > -0.9f && u < 0.9f);
            return static_cast<uint32_t>(255.0f * body) << 24 | 0xFF8020u;
        });
    WritePicture("effect\\ring_yellow.tga", 32, [](float u, float v) {
        const float d = std::hypot(u, v);
        const float band = std::max(0.0f, 1.0f - std::fabs(d - 0.7f) * 6.0f);
        return static_cast<uint32_t>(255.0f * band) << 24 | 0xFFE040u;
    });
    CTalEffect* e = Make(31);
    // At level 3 the arrows launch on frames 12, 22 and 32, all within the 46 frames run here.
    e->level = 3;
    for (int f = 0; f <= 45; ++f) {
        e->frameCounter = f;
        e->ProcessFireArrow();
        // The pieces are stepped after the effect, so a landing marked during the step is picked
        // up by ProcessFireArrow on the next frame.
        StepPieces(e);
    }
    EXPECT_TRUE(MatchesGolden(DrawWorld(), "skill_missile", 3, 24));
}

}  // namespace missile_test
