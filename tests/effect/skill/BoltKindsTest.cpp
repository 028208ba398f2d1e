// The bolt and thunder-ball kinds: bolts by level on their frames with the
// fan of rolls, aiming at the target point, the fading spears, the trap's
// centre and ball, the thunder flashes and their one ball.
#include "SkillEffectStage.h"
#include "platform/CodePage.h"
#include "SkillFrameFixture.h"
#include "kinds/ShapeSprite.h"
#include "platform/Fs.h"
#include "support/GoldenImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace bolt_test {

using tal::test::SkillEffectStage;

// Drives the launchers of thrown bolts, spears, balls and flashes frame by frame and checks what
// they add to the world. Tests set the frame counter themselves, call a launcher and read the new
// primitives by kind, together with the sounds the host recorded. The owner stands at (10, 0, 20),
// so a target's distance, and from it the expected speed, can be worked out by hand. Two further
// fixtures supply sprite files and a camera, for checking the chosen sprite names and one drawn
// picture.
class BoltKindTest : public SkillEffectStage {
protected:
    // (frame, roll) of every bolt launched over frames 0..100.
    std::vector<std::pair<int, float>> Bolts(int level, bool variant = false) {
        CTalEffect* effect = Make(15);
        effect->level = level;
        effect->targetPoint = {10.0f, 0.0f, 120.0f};
        std::vector<std::pair<int, float>> bolts;
        for (int frame = 0; frame <= 100; ++frame) {
            effect->frameCounter = frame;
            // The count before the call marks where this frame's bolts begin. It relies on Prims
            // listing pieces in launch order and on none being removed, which holds as the world
            // is not stepped here.
            const size_t before = Prims(effect, 8).size();
            effect->ProcessSpiritStrike(variant);
            const auto all = Prims(effect, 8);
            for (size_t i = before; i < all.size(); ++i) bolts.emplace_back(frame, all[i]->spin);
        }
        return bolts;
    }
};

TEST_F(BoltKindTest, BoltsFollowTheLevelInNumberFramesAndRolls) {
    struct Case {
        int level;
        std::vector<std::pair<int, float>> bolts;
    };
    // Bolt n, counted from 0, starts at frame 6 + 11n, so the seventh of level 7 comes at 72.
    // Level 7 steps its rolls by 25 around a middle of 10. Levels 0, 8 and -3 launch nothing.
    const Case cases[] = {
        {0, {}},
        {1, {{6, 0.0f}}},
        {2, {{6, 90.0f}, {17, 270.0f}}},
        {3, {{6, 0.0f}, {17, 90.0f}, {28, 180.0f}}},
        {7, {{6, -65.0f}, {17, -40.0f}, {28, -15.0f}, {39, 10.0f}, {50, 35.0f}, {61, 60.0f}, {72, 85.0f}}},
        {8, {}},
        {-3, {}},
    };
    for (const Case& c : cases) {
        // The host is shared by all cases, so earlier sounds are cleared to let the count match
        // this level's bolts.
        host.played.clear();
        EXPECT_EQ(Bolts(c.level), c.bolts) << "level " << c.level;
        EXPECT_EQ(host.played.size(), c.bolts.size()) << "one sound a bolt, level " << c.level;
    }
}

TEST_F(BoltKindTest, BoltsCoverTheDistanceToTheTargetInTheirLifetime) {
    // The effect starts at frame 6, the frame of the first bolt, so a single call is enough to
    // launch it.
    CTalEffect* effect = Make(15, 6);
    effect->level = 1;
    effect->targetPoint = {10.0f, 0.0f, 120.0f};
    effect->ProcessSpiritStrike(false);
    ASSERT_EQ(Prims(effect, 8).size(), 1u);
    CEffectPrim* bolt = effect->lastPrim;
    EXPECT_FLOAT_EQ(bolt->paramFloat14, 100.0f);
    // From z 20 to z 120 is 100 units; spread over 40 ticks that is 2.5 a tick.
    EXPECT_FLOAT_EQ(bolt->speed, 100.0f / 40.0f);
    EXPECT_FLOAT_EQ(bolt->angle, 180.0f);
    EXPECT_FLOAT_EQ(bolt->direction, -180.0f);
    EXPECT_EQ(bolt->segmentCount, 12);
    EXPECT_EQ(bolt->axis, bolt->paramVec);
    EXPECT_EQ(Waves(), std::vector<std::string>{"effect\\EF_SpiritStrike.wav"});
}

TEST_F(BoltKindTest, ATargetUnderTheOwnerGivesNoSpeedAndKeepsTheFacing) {
    CTalEffect* effect = Make(117);
    // This is the owner's own position, so the distance is 0 and there is no direction to take an
    // angle from. The ball has to stay at speed 0 and angle 0.
    effect->targetPoint = {10.0f, 0.0f, 20.0f};
    effect->ProcessWaterBallSprite();
    ASSERT_EQ(Prims(effect, 8).size(), 1u);
    EXPECT_EQ(effect->lastPrim->speed, 0.0f);
    EXPECT_EQ(effect->lastPrim->angle, 0.0f);
    EXPECT_FLOAT_EQ(effect->lastPrim->spin, 0.0f);
    EXPECT_FLOAT_EQ(effect->lastPrim->scale, 0.75f);
    EXPECT_EQ(Waves(), std::vector<std::string>{"effect\\wizard_waterball_chulung.wav"});
}

TEST_F(BoltKindTest, FourSpearsFlyAndFade) {
    CTalEffect* effect = Make(80);
    effect->targetPoint = {10.0f, 0.0f, 50.0f};
    for (int frame = 0; frame <= 20; ++frame) {
        effect->frameCounter = frame;
        effect->ProcessFireBallSpear();
    }
    const auto spears = Prims(effect, 5);
    ASSERT_EQ(spears.size(), 4u);
    // These alphas are listed in launch order, so each later spear starts fainter than the one
    // before.
    const float alphas[] = {254.0f, 180.0f, 130.0f, 80.0f};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(spears[i]->alpha, alphas[i]);
        // The target is 30 units away, and 30 over 15 gives 2 a tick. The sign is negative, unlike
        // the bolts' speed.
        EXPECT_FLOAT_EQ(spears[i]->speed, -30.0f / 15.0f);
        // Faced at 180 toward the target, then mirrored into 0..360.
        EXPECT_NEAR(std::remainder(spears[i]->angle, 360.0f), 0.0f, 0.01f);
        // The remainder check above accepts a value near 0 or near 360 alike; this bound also
        // rules out a slightly negative angle.
        EXPECT_GE(spears[i]->angle, 0.0f);
        // Both bits of 0x120 must be set; other flags may be present and are ignored.
        EXPECT_EQ(spears[i]->motionFlags & 0x120u, 0x120u);
    }
    // Parentheses matter here: they build four copies of the name, one sound for each spear.
    EXPECT_EQ(Waves(), std::vector<std::string>(4, "effect\\EF_FireBall.wav"));
}

TEST_F(BoltKindTest, ShockwaveTrapSendsACentreAndAnAnimatedBall) {
    CTalEffect* effect = Make(93);
    effect->targetPoint = {50.0f, 0.0f, 20.0f};
    effect->ProcessShockwaveTrap();
    // The two calls at frames 0 and 1 together give two quads and one sound. The first quad has a
    // single texture, the second is the animated one with six.
    effect->frameCounter = 1;
    effect->ProcessShockwaveTrap();
    const auto quads = Prims(effect, 15);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0]->textureCount, 1);
    EXPECT_EQ(quads[1]->textureCount, 6);
    EXPECT_EQ(quads[1]->motionFlags, 0x400u);
    for (CEffectPrim* quad : quads) {
        // The target is 40 units along x, and 40 over 20 gives a speed of 2, stored negative.
        EXPECT_FLOAT_EQ(quad->speed, -40.0f / 20.0f);
        EXPECT_EQ(quad->renderFlags & 2, 2);
    }
    EXPECT_EQ(Waves(), std::vector<std::string>{"effect\\hunter_shockwavetrap.wav"});
}

TEST_F(BoltKindTest, ThunderPangFlashesEveryTwentyFramesWithOneBall) {
    for (bool variant : {false, true}) {
        // A new effect for each variant keeps the quads of the first run out of the second count,
        // since Prims is asked for one effect.
        CTalEffect* effect = Make(94);
        std::vector<int> flashFrames;
        for (int frame = 0; frame <= 100; ++frame) {
            effect->frameCounter = frame;
            const size_t before = Prims(effect, 15).size();
            effect->ProcessThunderPang(variant);
            // Flashes and the ball share kind 15, so lifetime tells them apart: 10 for a flash,
            // 300 for the ball.
            for (size_t i = before; i < Prims(effect, 15).size(); ++i)
                if (Prims(effect, 15)[i]->lifeTime == 10) flashFrames.push_back(frame);
        }
        EXPECT_EQ(flashFrames, (std::vector<int>{0, 20, 40, 60, 80, 100}));
        int balls = 0;
        for (CEffectPrim* quad : Prims(effect, 15))
            if (quad->lifeTime == 300) {
                ++balls;
                EXPECT_EQ(quad->textureCount, 5);
            }
        EXPECT_EQ(balls, 1);
    }
}

TEST_F(BoltKindTest, NothingIsLaunchedWithoutAWorld) {
    // The host is removed before the effect is made, so the launchers run with no world from the
    // start.
    tal::SetWorldHost(nullptr);
    // Frame 6 and level 3 would normally launch a bolt, so a null lastPrim shows that the missing
    // world stopped it.
    CTalEffect* effect = Make(15, 6);
    effect->level = 3;
    effect->ProcessSpiritStrike(true);
    effect->frameCounter = 0;
    effect->ProcessWaterBallSprite();
    effect->ProcessFireBallSpear();
    effect->ProcessShockwaveTrap();
    effect->ProcessThunderPang(false);
    EXPECT_EQ(effect->lastPrim, nullptr);
    // The host is put back for the teardown. The check above is an EXPECT, so this line is reached
    // even when it fails.
    tal::SetWorldHost(&host);
}

// The sprite of each thrown piece, loaded from this test's data folder.
class BoltSpriteTest : public tal::test::SkillFrameTest {
protected:
    void SetUp() override {
        // The base fixture is set up before the sprites are written into its folder.
        SkillFrameTest::SetUp();
        for (const char* stem : {"\xc0\xcc\xc6\xd1\xc6\xae/particle1", "\xc0\xcc\xc6\xd1\xc6\xae/particle5", "\xc0\xcc\xc6\xd1\xc6\xae/Waterball", "\xc0\xcc\xc6\xd1\xc6\xae/\xc3\xa2"})  // 이팩트/particle1, 이팩트/particle5, 이팩트/Waterball, 이팩트/창
            tal::test::WriteShapeSprite(dir, tal::platform::ToUtf8(949, std::string("data/sprite/") + stem), 1, 20,
                                        [](float u, float v) { return u * u + v * v < 0.5f; });
    }
    // The lower-case resource name of the effect's last piece.
    static std::string LastSprite(const CTalEffect* effect) {
        // A missing piece or a null name becomes an empty string, so a failed launch shows up as a
        // mismatch instead of building a string from null.
        const char* name = effect->lastPrim ? effect->lastPrim->GetSprName() : nullptr;
        return name ? name : "";
    }
};

TEST_F(BoltSpriteTest, TheVariantPicksTheBoltSprite) {
    for (bool variant : {false, true}) {
        CTalEffect* effect = Make(451);
        effect->level = 1;
        // Level 1 launches at frame 6, so this one call leaves the bolt as the last piece.
        effect->frameCounter = 6;
        effect->ProcessSpiritStrike(variant);
        EXPECT_EQ(LastSprite(effect), variant ? "sprite\\\xc0\xcc\xc6\xd1\xc6\xae\\particle5.spr" : "sprite\\\xc0\xcc\xc6\xd1\xc6\xae\\particle1.spr");  // sprite\이팩트\particle5.spr, sprite\이팩트\particle1.spr
    }
    CTalEffect* water = Make(117);
    water->ProcessWaterBallSprite();
    EXPECT_EQ(LastSprite(water), "sprite\\\xc0\xcc\xc6\xd1\xc6\xae\\waterball.spr");  // sprite\이팩트\waterball.spr
    CTalEffect* spear = Make(80);
    spear->ProcessFireBallSpear();
    EXPECT_EQ(LastSprite(spear), "sprite\\\xc0\xcc\xc6\xd1\xc6\xae\\\xc3\xa2.spr");  // sprite\이팩트\창.spr
}

class BoltFrameTest : public tal::test::SkillFrameTest {};

TEST_F(BoltFrameTest, ThunderBallGlowsOnTheOwner) {
    // Colours and picture names pair up by index, so both lists must keep the same order and
    // length.
    const uint32_t colours[] = {0x80A0FF, 0xA0C0FF, 0xC0E0FF, 0x6080FF, 0x90B0FF};
    const char* names[] = {"effect\\thunder_plazma_blast_a.bmp", "effect\\thunder_plazma_blast_b.bmp",
                           "effect\\thunder_ball_d.bmp", "effect\\thunder_ball_e.bmp", "effect\\thunder_ball_f.bmp"};
    for (int i = 0; i < 5; ++i)
        WritePicture(names[i], 32, [&](float u, float v) { return Glow(colours[i], u, v, false); });
    WritePicture("effect\\thunder_pang.bmp", 32, [](float u, float v) { return Glow(0xFFFFA0, u, v, false); });
    // The flat quads face the camera from the side.
    AimCamera(90.0f, -20.0f, 90.0f, {0.0f, -5.0f, 0.0f});
    CTalEffect* effect = Make(94);
    // Flashes start at frames 0 and 20 and last 10, so stopping at 24 catches the second one part
    // way through.
    for (int frame = 0; frame <= 24; ++frame) {
        effect->frameCounter = frame;
        effect->ProcessThunderPang(false);
        // The object list is copied first, so a piece that adds or removes objects while it is
        // processed cannot invalidate the loop.
        for (CGameObject* object : std::vector<CGameObject*>(world.objects.begin(), world.objects.end())) {
            auto* prim = dynamic_cast<CEffectPrim*>(object);
            // Pieces of this effect are stepped and the effect itself is not; its launcher is
            // called by hand above.
            if (prim && prim->owner == effect) prim->OnProcess();
        }
    }
    EXPECT_TRUE(tal::test::MatchesGolden(DrawWorld(), "skill_bolt", 3, 24));
}

}  // namespace bolt_test
