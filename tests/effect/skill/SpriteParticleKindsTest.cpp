// The sprite particle kinds: what each launches on which frame, the values
// that shape them (radii, turn speeds, lifetimes, sizes), the torch's
// arguments, the repeating and ending counters, the snow's lifetime test.
#include "SkillEffectStage.h"
#include "platform/CodePage.h"
#include "SkillFrameFixture.h"
#include "kinds/ShapeSprite.h"
#include "platform/Fs.h"
#include "support/DiskPath.h"
#include "support/GoldenImage.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace sprite_particle_test {

using tal::test::SkillEffectStage;
using Handler = void (CTalEffect::*)();

// The order of the pieces is kept, so comparing the result with a list checks launch order as well
// as number.
std::vector<int> Kinds(const std::vector<CEffectPrim*>& prims) {
    std::vector<int> kinds;
    for (const CEffectPrim* prim : prims) kinds.push_back(prim->kind);
    return kinds;
}

// One row of the launch table: a single call of the handler on a fresh effect standing at the
// given frame. Empty kinds mean that the call must launch nothing.
struct LaunchCase {
    const char* name;
    Handler handler;
    int frame;
    // The kinds launched by that one call, in launch order.
    std::vector<int> kinds;
    // The sounds that call must play, in order. An empty list demands silence, so a sound repeated
    // on a later frame fails its row.
    std::vector<std::string> waves;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// LaunchCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const LaunchCase& c, std::ostream* out) { *out << c.name << " frame " << c.frame; }

class SpriteLaunchTest : public SkillEffectStage, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(SpriteLaunchTest, LaunchesItsPiecesOnItsFrames) {
    const LaunchCase& c = GetParam();
    // The id 18 serves every row because the handler is called directly through its pointer, not
    // chosen by id.
    CTalEffect* effect = Make(18, c.frame);
    // The sparks rows depend on this count. With 3 cycles frame 20 still launches, while frame 60,
    // which is 3 times 20, is past the last cycle and must stay empty.
    effect->cycleCount = 3;
    (effect->*c.handler)();
    EXPECT_EQ(Kinds(Prims(effect)), c.kinds);
    EXPECT_EQ(Waves(), c.waves);
}

// Round brackets matter here: they give ten copies of kind 6, whereas braces would give the two
// elements 10 and 6. The same holds for the list below.
const std::vector<int> kTenCoins(10, 6);
const std::vector<int> kTwelveCircling(12, 7);

// Most handlers have a row on a launching frame and one on a frame that must launch nothing, such
// as 9 and 10 for the spiral. For the blue ring, 28 and 112 are multiples of 28 that give kind 12,
// yet 140, also a multiple, gives just a 7. Frame 145 must give the same three pieces as frame 0.
INSTANTIATE_TEST_SUITE_P(
    Members, SpriteLaunchTest,
    ::testing::Values(
        LaunchCase{"steal", &CTalEffect::ProcessSteal, 0, kTenCoins, {"effect\\EF_Steal.wav"}},
        LaunchCase{"steal", &CTalEffect::ProcessSteal, 1, {}, {}},
        LaunchCase{"yellowring", &CTalEffect::ProcessYellowRingParticles, 0, {12, 7}, {}},
        LaunchCase{"yellowring", &CTalEffect::ProcessYellowRingParticles, 2, {7}, {}},
        LaunchCase{"yellowring", &CTalEffect::ProcessYellowRingParticles, 3, {}, {}},
        LaunchCase{"sight", &CTalEffect::ProcessSight, 4, {5, 5}, {}},
        LaunchCase{"sight", &CTalEffect::ProcessSight, 5, {}, {}},
        LaunchCase{"spiral", &CTalEffect::ProcessParticle2Spiral, 9, {5, 5}, {}},
        LaunchCase{"spiral", &CTalEffect::ProcessParticle2Spiral, 10, {}, {}},
        LaunchCase{"poisonhit", &CTalEffect::ProcessPoisonHit, 0, {5}, {}},
        LaunchCase{"poisonhit", &CTalEffect::ProcessPoisonHit, 1, {}, {}},
        LaunchCase{"bluering", &CTalEffect::ProcessBlueRingParticles, 0, {12, 12, 7}, {}},
        LaunchCase{"bluering", &CTalEffect::ProcessBlueRingParticles, 28, {12}, {}},
        LaunchCase{"bluering", &CTalEffect::ProcessBlueRingParticles, 112, {12}, {}},
        LaunchCase{"bluering", &CTalEffect::ProcessBlueRingParticles, 140, {7}, {}},
        LaunchCase{"bluering", &CTalEffect::ProcessBlueRingParticles, 145, {12, 12, 7}, {}},
        LaunchCase{"rasher", &CTalEffect::ProcessSightRasher, 10, std::vector<int>{5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 12}, {}},
        LaunchCase{"rasher", &CTalEffect::ProcessSightRasher, 3, {}, {}},
        LaunchCase{"column", &CTalEffect::ProcessParticle1Column, 30, {7}, {}},
        LaunchCase{"column", &CTalEffect::ProcessParticle1Column, 31, {}, {}},
        LaunchCase{"sparks", &CTalEffect::ProcessYellowRingSparks, 0, {13}, {}},
        LaunchCase{"sparks", &CTalEffect::ProcessYellowRingSparks, 20, {13, 5, 5, 5, 5, 6, 6, 6, 6}, {}},
        LaunchCase{"sparks", &CTalEffect::ProcessYellowRingSparks, 60, {}, {}},
        LaunchCase{"removetrap", &CTalEffect::ProcessRemoveTrap, 0, kTwelveCircling, {"effect\\hunter_removetrap.wav"}},
        LaunchCase{"removetrap", &CTalEffect::ProcessRemoveTrap, 7, kTwelveCircling, {}},
        LaunchCase{"removetrap", &CTalEffect::ProcessRemoveTrap, 14, {}, {}},
        LaunchCase{"burst", &CTalEffect::ProcessParticle3Burst, 15, {5}, {}},
        LaunchCase{"burst", &CTalEffect::ProcessParticle3Burst, 16, {}, {}},
        LaunchCase{"burstground", &CTalEffect::ProcessParticle3BurstOnGround, 5, {5}, {}},
        LaunchCase{"faint", &CTalEffect::ProcessSightFaint, 8, {5}, {}},
        LaunchCase{"faint", &CTalEffect::ProcessSightFaint, 9, {}, {}},
        LaunchCase{"thunderstorm", &CTalEffect::ProcessThunderStormSprite, 0, {5}, {"effect\\EF_ThunderStorm.wav"}},
        LaunchCase{"thunderstorm", &CTalEffect::ProcessThunderStormSprite, 1, {}, {}},
        LaunchCase{"poisonattack", &CTalEffect::ProcessPoisonAttackParticles, 0, {5}, {"effect\\EF_PoisonAttack.wav"}},
        LaunchCase{"poisonattack", &CTalEffect::ProcessPoisonAttackParticles, 10, {5}, {}},
        LaunchCase{"poisonattack", &CTalEffect::ProcessPoisonAttackParticles, 11, {}, {}}));

using SpriteKindTest = SkillEffectStage;

// An owner that keeps the messages effects send it.
class MessageKeeper : public CGameActor {
public:
    // The message is recorded before it is passed on, and the base class still handles it, so the
    // actor behaves as usual. The sender and p2 to p4 are not recorded.
    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1, int64_t p2, int64_t p3, int64_t p4) override {
        kept.push_back({msg, p1});
        return CGameActor::SendMsg(sender, msg, p1, p2, p3, p4);
    }
    // Pairs of message and first argument, in order of arrival.
    std::vector<std::pair<int64_t, int64_t>> kept;
};

TEST_F(SpriteKindTest, SightRasherStopsTheOwnersSightFirst) {
    auto* keeper = AddActor<MessageKeeper>(8202, 5.0f, 0.0f, 5.0f);
    // The stage's owner is replaced before Make, so that the effect belongs to the actor that
    // records.
    owner = keeper;
    CTalEffect* effect = Make(62);
    effect->ProcessSightRasher();
    effect->frameCounter = 5;
    effect->ProcessSightRasher();
    // Exactly one message over both calls: the rasher launches again on frame 5, but must not send
    // 109 a second time.
    EXPECT_EQ(keeper->kept, (std::vector<std::pair<int64_t, int64_t>>{{109, 22}}));
}

TEST_F(SpriteKindTest, TorchWithoutArgumentsIsOfSizeOneAndOneFramePerStep) {
    struct Case {
        float size, delay;
        float wantSize;
        int wantDelay;
    };
    // The NaN row matters because every ordered comparison with NaN is false: a plain test for
    // "size <= 0" would let it through.
    const Case cases[] = {{0.0f, 0.0f, 1.0f, 1},
                          {-2.0f, 0.5f, 1.0f, 1},
                          {2.5f, 3.7f, 2.5f, 3},
                          {std::nanf(""), std::nanf(""), 1.0f, 1}};
    for (const Case& c : cases) {
        CTalEffect* effect = Make(47);
        // bit_cast keeps the float's bit pattern. An ordinary conversion would turn 2.5 into the
        // integer 2, which read back as a float is almost zero.
        effect->param[0] = std::bit_cast<int32_t>(c.size);
        effect->param[1] = std::bit_cast<int32_t>(c.delay);
        effect->ProcessTorch();
        ASSERT_EQ(Prims(effect, 5).size(), 1u);
        EXPECT_FLOAT_EQ(effect->lastPrim->scale, c.wantSize);
        EXPECT_EQ(effect->lastPrim->animDelay, c.wantDelay);
        // The corrected values must also be written back to the params, not just used for the
        // piece.
        EXPECT_FLOAT_EQ(std::bit_cast<float>(effect->param[0]), c.wantSize);
        EXPECT_GE(std::bit_cast<float>(effect->param[1]), 1.0f);
    }
}

TEST_F(SpriteKindTest, YellowRingParticlesCircleAtOneOfTwoRadiiAndSpeeds) {
    CTalEffect* effect = Make(8);
    std::set<std::pair<float, float>> seen;
    // Even frames are the launching ones, as the table's rows for frames 2 and 3 show. The 199
    // launches must between them produce both pairs.
    for (int frame = 2; frame < 400; frame += 2) {
        effect->frameCounter = frame;
        effect->ProcessYellowRingParticles();
        seen.insert({effect->lastPrim->paramFloat14, effect->lastPrim->paramFloat12});
    }
    // The set compares floats exactly, with no tolerance, so these must be the very values the
    // handler stores.
    const std::set<std::pair<float, float>> expected = {{1.0f, 3.0f}, {0.7f + 1.0f, 6.0f}};
    EXPECT_EQ(seen, expected);
}

TEST_F(SpriteKindTest, SightRasherSpritesLaunchedLaterLiveShorter) {
    CTalEffect* effect = Make(62);
    for (int frame = 0; frame <= 20; ++frame) {
        effect->frameCounter = frame;
        effect->ProcessSightRasher();
    }
    const auto sprites = Prims(effect, 5);
    // Four batches of sixteen, from frames 0, 5, 10 and 15. Frame 20 is run as well and must add
    // none.
    ASSERT_EQ(sprites.size(), 64u);
    EXPECT_EQ(Prims(effect, 12).size(), 1u);
    for (size_t i = 0; i < sprites.size(); ++i) {
        // Recovers the launch frame from the index. Sprite 20 is in batch 20 / 16 = 1, so f is 5,
        // its lifetime 80 and its switch frame 30. All batches therefore reach both points on the
        // same frame of the effect.
        const int f = static_cast<int>(i / 16) * 5;
        EXPECT_EQ(sprites[i]->lifeTime, 85 - f) << i;
        EXPECT_EQ(sprites[i]->switchFrame, 35 - f) << i;
    }
    // The shadows lie on the ground; the orbs float above.
    EXPECT_FLOAT_EQ(sprites[8]->base.y, 0.0f);
    // Height grows towards negative y, so less than -10 means more than 10 above the ground.
    EXPECT_LT(sprites[0]->base.y, -10.0f);
    // One sound for all 21 calls, however many batches are launched.
    EXPECT_EQ(Waves(), std::vector<std::string>{"effect\\wizard_sightrasher.wav"});
}

TEST_F(SpriteKindTest, YellowRingSparksStopAfterTheCycles) {
    CTalEffect* effect = Make(81);
    effect->cycleCount = 2;
    for (int frame = 0; frame <= 80; ++frame) {
        effect->frameCounter = frame;
        effect->ProcessYellowRingSparks();
    }
    // With two cycles, frame 0 gives one piece of kind 13, and frame 20 gives another with four
    // each of kinds 5 and 6. Frames 40, 60 and 80 must add nothing.
    EXPECT_EQ(Prims(effect, 13).size(), 2u);
    EXPECT_EQ(Prims(effect, 5).size(), 4u);
    EXPECT_EQ(Prims(effect, 6).size(), 4u);
}

TEST_F(SpriteKindTest, YellowRingSparksFlyWithinFortyDegreesOfTheirSide) {
    owner->angle = 30.0f;
    // The direction expected for an owner's angle of 30. The kind 13 piece takes it exactly, and
    // the sparks and coins scatter around it.
    const int h = 150;
    // Frame 20 is needed because the sparks and coins do not come on frame 0.
    CTalEffect* effect = Make(81, 20);
    effect->cycleCount = 2;
    effect->ProcessYellowRingSparks();
    for (CEffectPrim* spark : Prims(effect, 5)) {
        // The range is 110 up to but not including 190.
        EXPECT_GE(spark->direction, h - 40);
        EXPECT_LT(spark->direction, h + 40);
        EXPECT_EQ(spark->segmentCount, 3);
    }
    for (CEffectPrim* coin : Prims(effect, 6)) {
        // The coins go to the opposite side, centred on 150 + 180 = 330, from 290 up to 370. The
        // direction is not wrapped at 360: a value folded to between 0 and 10 would fail here.
        EXPECT_GE(coin->direction, h + 140);
        EXPECT_LT(coin->direction, h + 220);
    }
    EXPECT_FLOAT_EQ(Prims(effect, 13)[0]->direction, static_cast<float>(h));
}

TEST_F(SpriteKindTest, StealScattersTenCoinsWithinTheirRanges) {
    CTalEffect* effect = Make(18);
    // Set before the call, because the coins take their lifetime, fade frame and slowing from it.
    effect->lifeTime = 60;
    effect->ProcessSteal();
    const auto coins = Prims(effect, 6);
    ASSERT_EQ(coins.size(), 10u);
    for (CEffectPrim* coin : coins) {
        EXPECT_EQ(coin->lifeTime, 60);
        EXPECT_EQ(coin->fadeOutFrame, 40);
        EXPECT_GE(coin->speed, 0.5f);
        EXPECT_LE(coin->speed, 0.99f);
        // Summed over the 60 frames, the slowing takes away half the starting speed. A coin of
        // speed 0.6 gets -0.005 a frame, which makes -0.3 in all.
        EXPECT_FLOAT_EQ(coin->speedAccel, coin->speed / 60.0f * -0.5f);
        EXPECT_LE(coin->paramFloat2, -0.6f);
        EXPECT_GE(coin->paramFloat2, -1.49f);
        EXPECT_GE(coin->scale, 1.0f);
        EXPECT_LE(coin->scale, 1.99f);
        const float d = std::hypot(coin->paramVec.x, coin->paramVec.y, coin->paramVec.z);
        // The offset is 4 to 7 long; the extra hundredth at either end allows for rounding in the
        // three components.
        EXPECT_GE(d, 3.99f);
        EXPECT_LE(d, 7.01f);
        // Each coin starts at its offset raised by 10, since negative y is up.
        EXPECT_FLOAT_EQ(coin->base.y, coin->paramVec.y - 10.0f);
    }
}

TEST_F(SpriteKindTest, ChimneyPuffsNumberOneToFour) {
    std::set<size_t> counts;
    // The number of puffs varies from call to call, so many effects are sampled. If the four
    // counts are equally likely, the chance that 60 calls miss a given one is 0.75 to the power
    // 60, about 3 in 100 million.
    for (int i = 0; i < 60; ++i) {
        CTalEffect* effect = Make(44);
        effect->ProcessChimneySmokePuffs();
        counts.insert(Prims(effect, 5).size());
    }
    // Equality of the sets also rules out a call with no puffs or with five.
    EXPECT_EQ(counts, (std::set<size_t>{1, 2, 3, 4}));
}

// An effect of no lifetime spreads its pieces' rates over one frame.
TEST_F(SpriteKindTest, AnEffectWithoutLifetimeGivesFiniteRates) {
    const Handler handlers[] = {&CTalEffect::ProcessSteal, &CTalEffect::ProcessYellowRingParticles,
                                &CTalEffect::ProcessChimneySmokePuffs, &CTalEffect::ProcessPoisonHit};
    for (Handler handler : handlers) {
        CTalEffect* effect = Make(18);
        // Dividing by this zero would give an infinity or a NaN, and isfinite rejects both.
        effect->lifeTime = 0;
        (effect->*handler)();
        // Without a piece the loop below would check nothing and the test would pass for no
        // reason.
        ASSERT_FALSE(Prims(effect).empty());
        for (CEffectPrim* prim : Prims(effect)) {
            EXPECT_TRUE(std::isfinite(prim->speedAccel));
            EXPECT_TRUE(std::isfinite(prim->paramFloat3));
            EXPECT_TRUE(std::isfinite(prim->paramFloat10));
            EXPECT_TRUE(std::isfinite(prim->paramFloat16));
        }
    }
}

TEST_F(SpriteKindTest, BlueRingParticlesRepeatEvery145Frames) {
    CTalEffect* effect = Make(61, 145);
    effect->ProcessBlueRingParticles();
    // The counter goes back to 0 within the call, and that same call launches the two kind 12
    // pieces of a new round, so no frame is lost between rounds.
    EXPECT_EQ(effect->frameCounter, 0);
    EXPECT_EQ(Prims(effect, 12).size(), 2u);
}

TEST_F(SpriteKindTest, ParticleColumnEndsItsEffectAfterFrame250) {
    CTalEffect* effect = Make(72);
    for (int frame = 0; frame <= 260; ++frame) {
        effect->frameCounter = frame;
        effect->ProcessParticle1Column();
    }
    // The last call is on frame 260, so 240 is expected, a lifetime already behind the counter.
    EXPECT_EQ(effect->lifeTime, 500 - 260);
    EXPECT_EQ(effect->lastPrim->keyFrames, std::vector<float>{95.0f});
    EXPECT_EQ(effect->lastPrim->radiusKeysOn, 1);
}

TEST_F(SpriteKindTest, SnowFallsOnlyWhileMoreThan160FramesRemain) {
    struct Case {
        int frame;
        size_t flakes;
    };
    // The two middle rows sit on either side of the limit: at frame 339 of 500 there are 161
    // frames left and snow falls, at 340 there are exactly 160 and it does not.
    for (const Case c : {Case{0, 2u}, Case{339, 2u}, Case{340, 0u}, Case{480, 0u}}) {
        CTalEffect* effect = Make(162, c.frame);
        effect->lifeTime = 500;
        effect->ProcessSnow();
        EXPECT_EQ(Prims(effect, 21).size(), c.flakes) << c.frame;
    }
}

TEST_F(SpriteKindTest, SnowFollowsThePlayer) {
    // It is the player who is moved, not the owner, so an effect that followed its owner would
    // fail.
    player->pos[0] = -40.0f;
    player->pos[2] = 15.0f;
    CTalEffect* effect = Make(162);
    effect->lifeTime = 500;
    effect->ProcessSnow();
    // The effect itself moves to the player, and the flakes below take the same x and z as their
    // origin.
    EXPECT_EQ(effect->pos[0], -40.0f);
    EXPECT_EQ(effect->pos[2], 15.0f);
    for (CEffectPrim* flake : Prims(effect, 21)) {
        EXPECT_EQ(flake->origin, (Vector3{-40.0f, 0.0f, 15.0f}));
        // Off the map the flakes start 100 above the ground's height 0.
        EXPECT_NEAR(flake->base.y, -100.0f, 0.01f);
    }
}

TEST_F(SpriteKindTest, BurstOnGroundSitsJustAboveTheGround) {
    CTalEffect* effect = Make(1933, 1);
    effect->pos[1] = -30.0f;
    effect->ProcessParticle3BurstOnGround();
    // The starting height of -30 must not survive: the effect is put 4.5 above the ground, whose
    // height is 0 here.
    EXPECT_FLOAT_EQ(effect->pos[1], -4.5f);
}

TEST_F(SpriteKindTest, SightKeepsTheAnimationAnchoredOnTheOwner) {
    owner->pos[0] = 30.0f;
    CTalEffect* effect = Make(22, 1);
    effect->ProcessSight();
    Vector3 screen;
    // Asserted, because the comparisons below mean nothing if the point cannot be projected.
    ASSERT_TRUE(CTalEffect::ProjectToScreen({30.0f, 0.0f, 20.0f}, screen));
    EXPECT_FLOAT_EQ(effect->screenPointX, screen.x);
    EXPECT_FLOAT_EQ(effect->screenPointY, screen.y);
    EXPECT_EQ(effect->pos[0], 30.0f);
}

TEST_F(SpriteKindTest, SightFaintIsTheFaintOrbWithoutShadow) {
    CTalEffect* effect = Make(601);
    effect->ProcessSightFaint();
    const auto orbs = Prims(effect, 5);
    // ProcessSight launches two pieces of kind 5, the second being the shadow; the faint one must
    // stop at the orb.
    ASSERT_EQ(orbs.size(), 1u);
    EXPECT_FLOAT_EQ(orbs[0]->alpha, 50.0f);
    EXPECT_FLOAT_EQ(orbs[0]->base.y, -20.0f);
}

TEST_F(SpriteKindTest, NothingIsLaunchedWithoutAWorld) {
    tal::SetWorldHost(nullptr);
    const Handler handlers[] = {&CTalEffect::ProcessSteal, &CTalEffect::ProcessYellowRingParticles,
                                &CTalEffect::ProcessSight, &CTalEffect::ProcessChimneySmokePuffs,
                                &CTalEffect::ProcessTorch, &CTalEffect::ProcessBlueRingParticles,
                                &CTalEffect::ProcessSightRasher, &CTalEffect::ProcessYellowRingSparks,
                                &CTalEffect::ProcessSnow, &CTalEffect::ProcessParticle3BurstOnGround};
    for (Handler handler : handlers) {
        CTalEffect* effect = Make(18, 20);
        // Frame 0 launches for the steal and both rings in the table above, so a null lastPrim
        // there comes from the absent host and not from a quiet frame.
        effect->frameCounter = 0;
        (effect->*handler)();
        EXPECT_EQ(effect->lastPrim, nullptr);
    }
    // The host pointer is global, so it is put back before the stage is torn down. EXPECT does not
    // leave the function, so this line is reached even after a failure.
    tal::SetWorldHost(&host);
}

// The sprite files each member names, loaded from this test's data folder.
class SpriteNameTest : public tal::test::SkillFrameTest {
protected:
    void SetUp() override {
        SkillFrameTest::SetUp();
    }
    // A filled disc reaching about 0.71 from the centre.
    static bool Dot(float u, float v) { return u * u + v * v < 0.5f; }
};

TEST_F(SpriteNameTest, EachMemberNamesItsSpriteAndActionFiles) {
    struct Case {
        Handler handler;
        int frame;
        std::vector<std::string> stems;
    };
    // The names are code page 949 bytes written as escapes, so they do not depend on the encoding
    // of the source. Stems stand in launch order. The yellow ring is run on frame 2, where its one
    // kind 7 piece comes without the kind 12 piece of frame 0.
    const Case cases[] = {
        {&CTalEffect::ProcessSteal, 0, std::vector<std::string>(10, "\xc0\xcc\xc6\xd1\xc6\xae\\particle7")},  // 이팩트\particle7
        {&CTalEffect::ProcessSight, 0, {"\xc0\xcc\xc6\xd1\xc6\xae\\Sight", "Shadow"}},  // 이팩트\Sight
        {&CTalEffect::ProcessParticle2Spiral, 0, {"\xc0\xcc\xc6\xd1\xc6\xae\\particle2", "Shadow"}},  // 이팩트\particle2
        {&CTalEffect::ProcessTorch, 0, {"\xc0\xcc\xc6\xd1\xc6\xae\\torch_01"}},  // 이팩트\torch_01
        {&CTalEffect::ProcessPoisonHit, 0, {"\xc0\xcc\xc6\xd1\xc6\xae\\PoisonHit"}},  // 이팩트\PoisonHit
        {&CTalEffect::ProcessYellowRingParticles, 2, {"\xc0\xcc\xc6\xd1\xc6\xae\\particle1"}},  // 이팩트\particle1
        {&CTalEffect::ProcessParticle3Burst, 0, {"\xc0\xcc\xc6\xd1\xc6\xae\\particle3"}},  // 이팩트\particle3
        {&CTalEffect::ProcessThunderStormSprite, 0, {"\xc0\xcc\xc6\xd1\xc6\xae\\\xbd\xe3\xb4\xf5\xbd\xba\xc5\xe8"}},  // 이팩트\썬더스톰
        {&CTalEffect::ProcessSnow, 0, {"\xc0\xcc\xc6\xd1\xc6\xae\\ef_snow", "\xc0\xcc\xc6\xd1\xc6\xae\\ef_snow"}},  // 이팩트\ef_snow, 이팩트\ef_snow
    };
    // The files for all the cases are written before the first effect runs. A stem that occurs
    // twice is simply written again.
    for (const Case& c : cases)
        for (const std::string& stem : c.stems) {
            // The disk keeps the names in UTF-8.
            const std::string path = tal::test::DiskPath(tal::platform::ToUtf8(949, "data/sprite/" + stem));
            tal::test::WriteShapeSprite(dir, path, 1, 20, Dot);
        }
    for (const Case& c : cases) {
        CTalEffect* effect = Make(18);
        effect->frameCounter = c.frame;
        (effect->*c.handler)();
        std::vector<std::string> stems;
        for (CGameObject* object : world.objects) {
            auto* prim = dynamic_cast<CEffectPrim*>(object);
            // Pieces from earlier cases may still be in the world, so they are told apart by their
            // owner.
            if (!prim || prim->owner != effect) continue;
            const char* spr = prim->GetSprName();
            const char* act = prim->GetActName();
            // Checked before the strings are built, since constructing a std::string from a null
            // pointer is undefined.
            ASSERT_NE(spr, nullptr);
            ASSERT_NE(act, nullptr);
            const std::string sprName = spr, actName = act;
            // Both names must share one stem; the 4 is the length of ".spr".
            EXPECT_EQ(sprName.substr(0, sprName.size() - 4) + ".act", actName);
            stems.push_back(sprName.substr(0, sprName.size() - 4));
        }
        // The resource manager keeps names under their folder, in lower case.
        std::vector<std::string> expected;
        for (const std::string& stem : c.stems) {
            std::string name = "sprite\\" + stem;
            // Only ASCII capitals are changed, so "Shadow" is expected as "sprite\shadow". The
            // Korean bytes used here all lie above 0x7F and stay as they are.
            for (char& ch : name)
                if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
            expected.push_back(name);
        }
        EXPECT_EQ(stems, expected);
    }
}

class SpriteFrameTest : public tal::test::SkillFrameTest {};

TEST_F(SpriteFrameTest, BlueRingsSpreadAroundTheOwner) {
    // A soft ring held in the alpha byte over one flat colour. Alpha is full at distance 0.8 and
    // reaches zero 0.2 to either side; at 0.9 the factor is 0.5, giving an alpha of 127.
    WritePicture("effect\\ring_blue.tga", 32, [](float u, float v) {
        const float d = std::hypot(u, v);
        const float k = std::max(0.0f, 1.0f - std::fabs(d - 0.8f) * 5.0f);
        return static_cast<uint32_t>(255.0f * k) << 24 | 0x4080FFu;
    });
    WritePicture("effect\\alpha_down.tga", 32,
                 [](float u, float v) { return tal::test::SkillFrameTest::Glow(0x3060FF, u, v, true); });
    AimCamera(0.0f, -35.0f, 120.0f, {0.0f, 0.0f, 0.0f});
    CTalEffect* effect = Make(61);
    // The range takes in frame 28, on which a further kind 12 piece is launched, so the picture
    // shows rings of different ages.
    for (int frame = 0; frame <= 40; ++frame) {
        effect->frameCounter = frame;
        effect->ProcessBlueRingParticles();
        // The loop runs over a copy, because stepping a piece could change the world's list and
        // invalidate its iterators.
        for (CGameObject* object : std::vector<CGameObject*>(world.objects.begin(), world.objects.end())) {
            auto* prim = dynamic_cast<CEffectPrim*>(object);
            // Pieces are stepped by hand, once per frame, because the handler is called directly
            // and the world is not ticked.
            if (prim && prim->owner == effect) prim->OnProcess();
        }
    }
    EXPECT_TRUE(tal::test::MatchesGolden(DrawWorld(), "skill_sprite_particle", 3, 24));
}

}  // namespace sprite_particle_test
