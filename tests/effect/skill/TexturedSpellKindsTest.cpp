// Textured spells: the ice-arrow volley by level and its impact rings, the
// ice-wall shards, napalm blasts, the sonic-blow slash and the frost gale
// with and without the minimal-effects option.
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"
#include "support/GoldenImage.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace textured_spell_test {

using tal::test::SkillEffectStage;

class TexturedSpellKindsTest : public SkillEffectStage {
protected:
    // Takes the handler as a callable, so a test drives one handler directly with a frame counter
    // it sets itself. Both ends are included, and the pieces are not stepped in between.
    template <class Run>
    void RunFrames(CTalEffect* e, int first, int last, Run run) {
        for (int f = first; f <= last; ++f) {
            e->frameCounter = f;
            run(*e);
        }
    }
};

TEST_F(TexturedSpellKindsTest, IceArrowVolleyGivesOneArrowPerLevelTenFramesApart) {
    struct Case {
        int level;
        std::vector<int> arrowFrames;
    };
    // Arrow k, counted from 0, comes on frame 12 + 10k, so level 3 gives 12, 22 and 32. Level 0
    // gives none, though the sound is still expected once.
    const Case cases[] = {{0, {}}, {1, {12}}, {3, {12, 22, 32}}, {5, {12, 22, 32, 42, 52}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        host.played.clear();
        CTalEffect* e = Make(26);
        e->level = c.level;
        std::vector<int> frames;
        // Runs far beyond frame 52, the last one expected, so that any extra arrow is caught.
        for (int f = 0; f <= 120; ++f) {
            // Comparing the count before and after the call tells on which frame an arrow was
            // launched.
            const size_t before = Prims(e, 16).size();
            e->frameCounter = f;
            e->ProcessIceArrow();
            if (Prims(e, 16).size() != before) frames.push_back(f);
        }
        EXPECT_EQ(frames, c.arrowFrames);
        // The handler rewrites the level to ten times its value, once and not on each frame: level
        // 3 is 30 after 121 calls. The level therefore has to be set before the first call.
        EXPECT_EQ(e->level, c.level * 10);
        ASSERT_EQ(host.played.size(), 1u);
        const std::string& wave = host.played[0].name;
        // The sound may be any of three, so the test accepts each of them but only one play.
        EXPECT_TRUE(wave == "effect\\EF_IceArrow1.wav" || wave == "effect\\EF_IceArrow2.wav" ||
                    wave == "effect\\EF_IceArrow3.wav")
            << wave;
    }
}

TEST_F(TexturedSpellKindsTest, IceArrowsFallFromBesideTheOwnerAndTheEffectKeepsTheLastAim) {
    CTalEffect* e = Make(26);
    // Level 4 puts the arrows on frames 12, 22, 32 and 42, all inside the run to frame 50.
    e->level = 4;
    RunFrames(e, 0, 50, [](CTalEffect& x) { x.ProcessIceArrow(); });
    const auto arrows = Prims(e, 16);
    ASSERT_EQ(arrows.size(), 4u);
    // The base is an offset from the owner. Negative y is up, so each arrow starts 60 above and to
    // the positive side in both x and z, spread over 9 units on each axis.
    for (const CEffectPrim* a : arrows) {
        EXPECT_GE(a->base.x, 25.0f);
        EXPECT_LE(a->base.x, 34.0f);
        EXPECT_FLOAT_EQ(a->base.y, -60.0f);
        EXPECT_GE(a->base.z, 15.0f);
        EXPECT_LE(a->base.z, 24.0f);
        EXPECT_EQ(a->motionFlags, 0x14u);
        // Heading back toward the owner's feet: between west and north.
        EXPECT_GT(a->direction, -360.0f);
        EXPECT_LT(a->direction, -270.0f);
        // The pitch follows from the height and the flat distance to the feet. A base of 25 and 15
        // lies about 29.2 away, so the scattered start changes the pitch as well as the heading.
        EXPECT_FLOAT_EQ(a->pitch, AngleBetween(-60.0f, std::hypot(a->base.x, a->base.z), 0.0f, 0.0f));
    }
    // Each arrow overwrites the effect's own angles, so the values left are those of the last one
    // launched.
    EXPECT_FLOAT_EQ(e->ownerAngle, arrows.back()->direction);
    EXPECT_FLOAT_EQ(e->aimPitch, arrows.back()->pitch);
}

TEST_F(TexturedSpellKindsTest, EachLandingGivesOneImpactRing) {
    // Frame 5 comes before the first arrow frame, so nothing but a landing can add pieces here.
    CTalEffect* e = Make(26, 5);
    e->ProcessIceArrow();
    EXPECT_TRUE(Prims(e, 12).empty());
    // Set by hand in place of an arrow reaching the ground. The handler turns it into a ring and
    // clears it; without the clearing, the third call would add a second ring.
    e->landed = 1;
    e->ProcessIceArrow();
    EXPECT_EQ(e->landed, 0);
    ASSERT_EQ(Prims(e, 12).size(), 1u);
    e->ProcessIceArrow();
    EXPECT_EQ(Prims(e, 12).size(), 1u);
    const CEffectPrim* ring = Prims(e, 12)[0];
    EXPECT_FLOAT_EQ(ring->alphaSpeed, ring->alphaMax / 10.0f);
    EXPECT_FLOAT_EQ(ring->paramFloat16, 1.2f / 70.0f * -2.0f);
}

TEST_F(TexturedSpellKindsTest, IceWallStandsThreeShardsInARowAndLastsUntilStopped) {
    CTalEffect* e = Make(74, 1);
    // An ordinary lifetime to begin with, so that the change to kEndFrame below is seen to come
    // from the handler.
    e->lifeTime = 40;
    e->ProcessIceWallStones();
    EXPECT_TRUE(Prims(e).empty());
    // The call on frame 1 launched nothing; going back to frame 0 shows that the launch is tied to
    // that frame.
    e->frameCounter = 0;
    e->ProcessIceWallStones();
    EXPECT_EQ(e->lifeTime, CTalEffect::kEndFrame);
    EXPECT_EQ(Waves(), std::vector<std::string>{"effect\\wizard_icewall.wav"});
    const auto shards = Prims(e, 9);
    ASSERT_EQ(shards.size(), 3u);
    EXPECT_FLOAT_EQ(shards[1]->base.z, 0.0f) << "the middle shard stands on the owner's line";
    for (const CEffectPrim* s : shards) {
        // Positive y is down, so the shards are based 30 below the owner's height.
        EXPECT_FLOAT_EQ(s->base.y, 30.0f);
        EXPECT_LE(std::fabs(s->base.z), 2.0f);
        EXPECT_GE(s->pitch, 87.0f);
        EXPECT_LE(s->pitch, 92.0f);
        EXPECT_EQ(s->lifeTime, CTalEffect::kEndFrame);
    }
}

TEST_F(TexturedSpellKindsTest, NapalmBeatScattersFifteenOneShotBlastsOnAVerticalDisc) {
    CTalEffect* e = Make(32);
    RunFrames(e, 0, 40, [](CTalEffect& x) { x.ProcessNapalmBeat(); });
    const auto blasts = Prims(e, 0);
    ASSERT_EQ(blasts.size(), 15u);
    EXPECT_EQ(Waves(), std::vector<std::string>{"effect\\EF_NapalmBeat.wav"});
    for (const CEffectPrim* b : blasts) {
        EXPECT_EQ(b->textureCount, 8);
        EXPECT_EQ(b->loopAnim, 0);
        EXPECT_EQ(b->animDelay, 2);
        EXPECT_EQ(b->width, b->height);
        // The blasts lie around a centre 20 above the origin, and only x and y enter the distance,
        // which makes the disc vertical. The small margin allows for rounding in the float
        // arithmetic.
        const float r = std::hypot(b->base.x, b->base.y + 20.0f);
        EXPECT_GE(r, 10.0f - 0.01f);
        EXPECT_LE(r, 59.0f + 0.01f);
    }
}

TEST_F(TexturedSpellKindsTest, SonicBlowSlashFacesAwayFromTheOwnersFacing) {
    struct Case {
        float facing;
        float yaw;
    };
    // The yaw is 180 less the facing, brought into 0 to 360: a facing of 200 gives -20, so 340,
    // and 270 gives -90, so 270.
    const Case cases[] = {{0.0f, 180.0f}, {90.0f, 90.0f}, {200.0f, 340.0f}, {270.0f, 270.0f}, {180.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.facing);
        owner->angle = c.facing;
        CTalEffect* e = Make(122);
        e->ProcessSonicBlow();
        const auto slash = Prims(e, 13);
        ASSERT_EQ(slash.size(), 1u);
        EXPECT_FLOAT_EQ(slash[0]->direction, c.yaw);
        EXPECT_GE(slash[0]->base.x, 0.0f);
        EXPECT_LE(slash[0]->base.x, 2.0f);
        EXPECT_GE(slash[0]->base.y, -11.0f);
        EXPECT_LE(slash[0]->base.y, -1.0f);
        EXPECT_EQ(slash[0]->base.x, std::floor(slash[0]->base.x)) << "integer divisions";
        EXPECT_EQ(slash[0]->fadeOutFrame, 6);
    }
    // On frame 1 the handler launches nothing, so calling it on each frame still leaves a single
    // slash.
    CTalEffect* later = Make(122, 1);
    later->ProcessSonicBlow();
    EXPECT_TRUE(Prims(later).empty());
}

TEST_F(TexturedSpellKindsTest, FrostGaleThrowsTwoShardsOnItsFourFramesUnlessEffectsAreMinimal) {
    struct Case {
        bool minimal;
        size_t shards;
    };
    // The minimal option removes the shards but not the sound, so the wave check comes before the
    // early continue.
    for (const Case& c : {Case{false, 8}, Case{true, 0}}) {
        SCOPED_TRACE(c.minimal);
        effectSwitch.minEffect = c.minimal;
        host.played.clear();
        CTalEffect* e = Make(89);
        std::vector<int> frames;
        for (int f = 0; f <= 215; ++f) {
            const size_t before = Prims(e, 9).size();
            e->frameCounter = f;
            e->ProcessFrostGale();
            // A frame is recorded only when exactly two shards were added; a lone shard would
            // leave it out and fail the list below.
            if (Prims(e, 9).size() == before + 2) frames.push_back(f);
        }
        const auto shards = Prims(e, 9);
        ASSERT_EQ(shards.size(), c.shards);
        EXPECT_EQ(Waves(), std::vector<std::string>{"effect\\wizard_frostgale.wav"});
        if (c.minimal) continue;
        // The frames are 29 apart. Shards are listed in launch order, two to a frame, so shard i
        // belongs to frames[i / 2]: the first pair lives 215 - 58 = 157 frames, the last 215 - 145
        // = 70.
        EXPECT_EQ(frames, (std::vector<int>{58, 87, 116, 145}));
        // Every shard ends by frame 215 of the effect.
        for (size_t i = 0; i < shards.size(); ++i) EXPECT_EQ(shards[i]->lifeTime, 215 - frames[i / 2]);
        for (const CEffectPrim* s : shards) {
            // The shards stand on a flat ring around the effect, from 3 to 27 units out.
            const float d = std::hypot(s->base.x, s->base.z);
            EXPECT_GE(d, 3.0f - 0.01f);
            EXPECT_LE(d, 27.0f + 0.01f);
            EXPECT_GE(s->scale, 4.0f);
            EXPECT_LE(s->scale, 4.99f + 1e-5f);
        }
    }
    // The last case left the option on; it is put back so that it does not carry over to whatever
    // runs next.
    effectSwitch.minEffect = false;
}

TEST_F(TexturedSpellKindsTest, SpellsWithoutAnOwnerStillLaunchAtTheEffect) {
    CTalEffect* e = Make(122);
    // With no owner to read a facing from, the handler has to use the angle kept in the effect
    // itself.
    e->owner = nullptr;
    e->ownerAngle = 90.0f;
    e->ProcessSonicBlow();
    ASSERT_EQ(Prims(e, 13).size(), 1u);
    EXPECT_FLOAT_EQ(Prims(e, 13)[0]->direction, 90.0f);
    // Frame 12 is the first arrow frame, so a single call is enough to launch at level 1.
    CTalEffect* arrows = Make(26, 12);
    arrows->owner = nullptr;
    arrows->level = 1;
    arrows->ProcessIceArrow();
    EXPECT_EQ(Prims(arrows, 16).size(), 1u);
}

// ---- Golden frame -------------------------------------------------------------------

class TexturedSpellFrameTest : public tal::test::SkillFrameTest {};

TEST_F(TexturedSpellFrameTest, IceWallShardsStandInARow) {
    WritePicture("effect\\ice.tga", 16, [](float u, float v) {
        // The larger of the two distances gives square outlines. Alpha falls with its square: 255
        // in the middle, 191 halfway out and 0 at the border.
        const float edge = std::max(std::fabs(u), std::fabs(v));
        const auto a = static_cast<uint32_t>(255.0f * (1.0f - edge * edge));
        return a << 24 | 0x90D8FFu;
    });
    AimCamera(30.0f, -25.0f, 140.0f, {0.0f, -10.0f, 0.0f});
    // This effect is built by hand and belongs to the test, so it has to be given its owner, id
    // and lifetime here. The loop below calls the handler itself and then ticks the world.
    auto e = std::make_unique<CTalEffect>();
    e->owner = owner;
    e->effectId = 74;
    e->lifeTime = CTalEffect::kEndless;
    for (int f = 0; f <= 12; ++f) {
        e->frameCounter = f;
        e->ProcessIceWallStones();
        Tick();
    }
    const tal::test::RgbImage frame = DrawWorld(0xFF181C28);
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "skill_texturedspell", 3, 24));
}

}  // namespace textured_spell_test
