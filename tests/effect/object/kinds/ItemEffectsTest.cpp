// Thrown items fly along an arc to the target with a fading trail and then
// fade where they stand; four kunai circle their owner.
#include "KindLifeStage.h"
#include "EffectKindFrame.h"
#include "3dlib/CTexture.h"
#include "effect/object/kinds/ItemEffects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace item_test {

using tal::test::KindLifeStage;

constexpr uint32_t kTarget = 8202;
constexpr const char* kItemTestThrowSound = "effect\\\xB4\xD1\xC0\xDA_\xB4\xF8\xC1\xF6\xB1\xE2.wav";  // effect\닌자_던지기.wav

class ItemKind : public KindLifeStage {
protected:
    void SetUp() override {
        KindLifeStage::SetUp();
        InitTrigTables();
    }
    // Launches the id at a target placed dx, dz from the owner.
    CThrowItemEffect* Throw(int32_t id, float dx, float dz, float dy = 0.0f) {
        // The target must exist before Launch, which is given its id to aim at. Up is negative y,
        // so a negative dy puts the target above the owner. An effect of another class comes back
        // as null.
        AddActor(kTarget, owner->pos[0] + dx, owner->pos[1] + dy, owner->pos[2] + dz);
        return dynamic_cast<CThrowItemEffect*>(Launch(id, kOwner, kTarget));
    }
    std::string TextureName(const CParticle* p) const { return p->texture ? p->texture->name : ""; }
};

// What an id must set up when thrown 100 units along +x. particles counts the three trailing
// copies of each item along with the item itself, so 4 is one item, 32 is eight and 40 is ten.
struct SetupRow {
    int32_t id;
    int32_t particles, lifeTime, startDelay;
    float arcHeight, size, speed, angle;
    int16_t red, green, blue;
    int32_t destBlend;
};

// A target 100 units away along +x: distance-based speeds are 4.
TEST_F(ItemKind, EachIdSetsUpItsItems) {
    const SetupRow rows[] = {
        {298, 4, 300, 0, 30.0f, 1.5f, 4.0f, 0.0f, 135, 255, 135, 6},
        {299, 4, 300, 0, 30.0f, 1.5f, 4.0f, 0.0f, 255, 135, 135, 6},
        {308, 4, 300, 0, 10.0f, 1.0f, 2.0f, 0.0f, 255, 255, 255, 6},
        {539, 4, 300, 5, 1.0f, 1.5f, 4.0f, 0.0f, 255, 255, 255, 6},
        {600, 4, 200, 0, 1.0f, 2.0f, 3.0f, 330.0f, 255, 200, 255, 6},
        {616, 4, 200, 0, 1.0f, 2.0f, 3.0f, 330.0f, 255, 200, 255, 6},
        {980, 4, 300, 10, 1.0f, 1.5f, 4.0f, 0.0f, 255, 255, 255, 6},
        {981, 32, 200, 0, 1.0f, 3.0f, 1.5f, 330.0f, 255, 200, 255, 6},
        {982, 40, 200, 0, 10.0f, 2.5f, 2.0f, 330.0f, 255, 200, 0, 6},
        {983, 4, 200, 0, 1.0f, 2.0f, 1.0f, 330.0f, 255, 200, 255, 6},
    };
    for (const SetupRow& row : rows) {
        CThrowItemEffect* effect = Throw(row.id, 100.0f, 0.0f);
        ASSERT_NE(effect, nullptr) << row.id;
        ASSERT_EQ(static_cast<int>(effect->particles.size()), row.particles) << row.id;
        EXPECT_EQ(effect->lifeTime, row.lifeTime) << row.id;
        EXPECT_EQ(effect->startDelay, row.startDelay) << row.id;
        EXPECT_FLOAT_EQ(effect->arcHeight, row.arcHeight) << row.id;
        const CParticle* p = effect->particles[0];
        EXPECT_FLOAT_EQ(p->size, row.size) << row.id;
        EXPECT_FLOAT_EQ(p->speed, row.speed) << row.id;
        EXPECT_FLOAT_EQ(p->angle, row.angle) << row.id;
        EXPECT_EQ(p->red, row.red) << row.id;
        EXPECT_EQ(p->green, row.green) << row.id;
        EXPECT_EQ(p->blue, row.blue) << row.id;
        EXPECT_EQ(p->destBlend, row.destBlend) << row.id;
        EXPECT_EQ(p->alpha, 255) << row.id;
        EXPECT_EQ(p->renderFlags, 5) << row.id;
        EXPECT_FLOAT_EQ(p->offset[1], owner->pos[1] - 8.0f) << row.id;
        // The manager lets it go in the tick after its last step.
        EXPECT_EQ(RunToEnd(effect, 400), row.lifeTime + 1) << row.id;
        EXPECT_EQ(ParticlesOut(), 0u) << row.id;
        world.RemoveActorByAID(kTarget);
    }
}

TEST_F(ItemKind, ABottleAHundredUnitsAwayArrivesAfterTwentySixTicks) {
    CThrowItemEffect* effect = Throw(298, 0.0f, 100.0f);
    ASSERT_NE(effect, nullptr);
    const CParticle* head = effect->particles[0];
    EXPECT_FLOAT_EQ(head->speed, 4.0f);
    EXPECT_EQ(effect->framesToTarget, 26);  // 25 x 4 is not past 100
    // Directions are whole degrees from +x towards +z, so a target along +z is at 90 and one along
    // -x at 180. The bottle's speed comes from the distance: 100 / 25 = 4, and 0 when the target
    // is on the launch point.
    EXPECT_EQ(head->iParam1, 90);
    EXPECT_FLOAT_EQ(head->fParam0, 100.0f);
    EXPECT_EQ(TextureName(head), "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\\xBA\xF3\xBA\xB4.bmp");  // 유저인터페이스\item\빈병.bmp
}

TEST_F(ItemKind, TheTrailFollowsTheHeadOneTwoAndThreeStepsAheadWithFallingAlpha) {
    CThrowItemEffect* effect = Throw(613, 60.0f, 0.0f);
    ASSERT_NE(effect, nullptr);
    Tick();
    Tick();
    const auto& ps = effect->particles;
    const int alphas[] = {255, 105, 80, 55};
    // After two ticks the head has gone 2 x 3 = 6 units and copy k is k steps further on, at 9, 12
    // and 15, so the trail lies ahead of the head on the path.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(ps[k]->alpha, alphas[k]);
        // Knives fly 3 units a tick along +x.
        EXPECT_NEAR(ps[k]->offset[0], owner->pos[0] + 3.0f * static_cast<float>(2 + k), 1e-3f) << k;
    }
    // Two ticks of 45 degrees from a start of 330: 420 wraps to 60.
    EXPECT_FLOAT_EQ(ps[0]->angle, static_cast<float>((330 + 90) % 360));
}

TEST_F(ItemKind, AnItemPastItsTargetFadesByTwentyWhereItStands) {
    CThrowItemEffect* effect = Throw(613, 15.0f, 0.0f);  // arrives after 6 ticks
    ASSERT_NE(effect, nullptr);
    // The count is the first step that goes past the target. 5 x 3 is just 15, so it takes a
    // sixth.
    ASSERT_EQ(effect->framesToTarget, 6);
    for (int i = 0; i < 8; ++i) Tick();  // frames 0..6 fly (6 / 6 is not past 1.05)
    const CParticle* head = effect->particles[0];
    const float x = head->offset[0];
    // The eighth tick runs frame 7, and 7 / 6 is about 1.17, past 1.05, so it is the first to
    // fade: 235 now and 215 a tick later, with x no longer changing.
    EXPECT_EQ(head->alpha, 255 - 20);
    Tick();
    EXPECT_EQ(head->alpha, 255 - 40);
    EXPECT_FLOAT_EQ(head->offset[0], x);
}

struct LevelRow {
    int32_t variant;
    int16_t red, green, blue;
    int32_t destBlend;
};

TEST_F(ItemKind, ALevelBottleTakesTheColourOfItsLevel) {
    // -1 looks the same as level 1. 0 and 7 lie outside the levels and fall back to plain white
    // with blend 6, like level 4. Level 6 is white too and is told apart by destBlend 2 alone.
    const LevelRow rows[] = {
        {-1, 255, 135, 135, 6}, {1, 255, 135, 135, 6}, {2, 255, 205, 135, 6}, {3, 255, 255, 135, 6},
        {4, 255, 255, 255, 6},  {5, 135, 135, 255, 6}, {6, 255, 255, 255, 2}, {0, 255, 255, 255, 6},
        {7, 255, 255, 255, 6},
    };
    for (int32_t id : {299, 541, 914})
        for (const LevelRow& row : rows) {
            CThrowItemEffect effect;
            effect.effectId = id;
            effect.variant = row.variant;
            effect.Init();
            ASSERT_EQ(effect.particles.size(), 4u);
            const CParticle* p = effect.particles[0];
            EXPECT_EQ(p->red, row.red) << id << " level " << row.variant;
            EXPECT_EQ(p->green, row.green) << id << " level " << row.variant;
            EXPECT_EQ(p->blue, row.blue) << id << " level " << row.variant;
            EXPECT_EQ(p->destBlend, row.destBlend) << id << " level " << row.variant;
            effect.ReleaseParticles();
        }
    EXPECT_EQ(ParticlesOut(), 0u);
}

// Launch has already built the particles before the caller can touch variant, so the colour has to
// be taken again in a tick. The second change, from 5 to 6, shows that later writes count as well
// and not just the first.
TEST_F(ItemKind, APotionTakesTheLevelItsLauncherWritesAfterLaunch) {
    for (int32_t id : {299, 541, 914}) {
        CThrowItemEffect* effect = Throw(id, 40.0f, 0.0f);
        ASSERT_NE(effect, nullptr);
        effect->variant = 5;  // as the game mode does once the launch is made
        Tick();
        for (const CParticle* p : effect->particles) {
            EXPECT_EQ(p->red, 135) << id;
            EXPECT_EQ(p->green, 135) << id;
            EXPECT_EQ(p->blue, 255) << id;
        }
        effect->variant = 6;
        Tick();
        EXPECT_EQ(effect->particles[0]->destBlend, 2) << id;
        Effects().ClearAll();
        world.RemoveActorByAID(kTarget);
    }
    // Other items keep theirs.
    CThrowItemEffect* knife = Throw(613, 40.0f, 0.0f);
    ASSERT_NE(knife, nullptr);
    knife->variant = 5;
    Tick();
    EXPECT_EQ(knife->particles[0]->blue, 255);
    EXPECT_EQ(knife->particles[0]->green, 200);
}

TEST_F(ItemKind, EightKunaiWithoutATargetFlyOutwardFortyFiveDegreesApartAndTurnTheOwner) {
    owner->angle = 10.0f;
    auto* effect = dynamic_cast<CThrowItemEffect*>(Launch(981));
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->particles.size(), 32u);
    // Without a target the item aims 8 units along -x, which is why the directions start at 180.
    EXPECT_FLOAT_EQ(effect->targetPosition[0], owner->pos[0] - 8.0f);
    EXPECT_EQ(effect->framesToTarget, 6);  // 6 x 1.5 is past 8
    // counter is the kunai's number, shared by its four particles: number 0 flies at 180, number 3
    // at 315 and number 4 at 360, which wraps to 0.
    for (const CParticle* p : effect->particles) {
        EXPECT_EQ(p->iParam1, (180 + 45 * p->counter) % 360);
        EXPECT_FLOAT_EQ(p->fParam0, 8.0f);
    }
    Tick();
    EXPECT_FLOAT_EQ(owner->angle, 55.0f);
    Tick();
    EXPECT_FLOAT_EQ(owner->angle, 100.0f);
    // Once the first kunai has faded the owner stands still.
    for (int i = 0; i < 30; ++i) Tick();
    // 32 ticks are plenty: arrival takes 6 frames, and a fade of 20 a tick takes 13 steps from 255
    // to 0. The check also makes sure that the owner's stillness below is tested in the right
    // state.
    ASSERT_EQ(effect->particles[0]->alpha, 0);
    const float settled = owner->angle;
    Tick();
    EXPECT_FLOAT_EQ(owner->angle, settled);
}

TEST_F(ItemKind, TenCoinsFlyOneAndTheSamePath) {
    CThrowItemEffect* effect = Throw(982, 30.0f, 20.0f);
    ASSERT_NE(effect, nullptr);
    for (int i = 0; i < 5; ++i) Tick();
    const auto& ps = effect->particles;
    for (size_t k = 0; k < ps.size(); ++k) {
        const CParticle* same = ps[k % 4];
        for (int axis = 0; axis < 3; ++axis) EXPECT_FLOAT_EQ(ps[k]->offset[axis], same->offset[axis]) << k;
        EXPECT_EQ(ps[k]->alpha, same->alpha) << k;
    }
}

TEST_F(ItemKind, ADelayedItemNeitherMovesNorSpinsNorShowsBeforeItsStartFrame) {
    CThrowItemEffect* effect = Throw(980, 50.0f, 0.0f);
    ASSERT_NE(effect, nullptr);
    const CParticle* head = effect->particles[0];
    const float x = head->offset[0];
    // With a startDelay of 10, ticks one to ten run frames 0 to 9 and leave the item alone; the
    // eleventh runs frame 10 and is the first to move it, spin it by 45 and draw it. Tick draws as
    // well as steps, so a diffuse of 0 means that Render left the quad out.
    for (int i = 0; i < 10; ++i) {
        Tick();
        EXPECT_FLOAT_EQ(head->offset[0], x) << i;
        EXPECT_FLOAT_EQ(head->angle, 0.0f) << i;
        // Not drawn yet: its quad was never filled.
        for (const CParticle* p : effect->particles) EXPECT_EQ(p->quad.quadVertices[0].diffuse, 0u) << i;
    }
    Tick();
    EXPECT_FLOAT_EQ(head->angle, 45.0f);
    EXPECT_GT(head->offset[0], x);
    EXPECT_NE(head->quad.quadVertices[0].diffuse, 0u);
}

TEST_F(ItemKind, AnOrbitingKunaiIsNotDrawnBeforeItsFirstStep) {
    auto* effect = dynamic_cast<CRotateItemEffect*>(Launch(984));
    ASSERT_NE(effect, nullptr);
    for (int i = 0; i < 5; ++i) Tick();
    for (const CParticle* p : effect->particles) EXPECT_EQ(p->quad.quadVertices[0].diffuse, 0u);
    Tick();
    for (const CParticle* p : effect->particles) EXPECT_NE(p->quad.quadVertices[0].diffuse, 0u);
}

struct AimRow {
    const char* what;
    int32_t id;
    float dx, dz;
    float speed;
    int32_t direction;
    float distance;
};

// Items that never reach a frame count fade where they were launched.
TEST_F(ItemKind, TargetsOnTheLaunchPointOrOutOfReachLeaveTheItemFadingWhereItStarted) {
    // The bottle's speed is derived from the distance and drops to 0, while the knife keeps its 3.
    // At 300 units the knife would need 101 steps to get past the target, which is out of reach,
    // so its count stays 0.
    const AimRow rows[] = {
        {"bottle at the launch point", 298, 0.0f, 0.0f, 0.0f, 0, 0.0f},
        {"knife at the launch point", 613, 0.0f, 0.0f, 3.0f, 0, 0.0f},
        {"knife beyond its reach", 613, -300.0f, 0.0f, 3.0f, 180, 300.0f},
    };
    for (const AimRow& row : rows) {
        CThrowItemEffect* effect = Throw(row.id, row.dx, row.dz);
        ASSERT_NE(effect, nullptr) << row.what;
        const CParticle* head = effect->particles[0];
        EXPECT_FLOAT_EQ(head->speed, row.speed) << row.what;
        EXPECT_EQ(head->iParam1, row.direction) << row.what;
        EXPECT_FLOAT_EQ(head->fParam0, row.distance) << row.what;
        if (row.dx != 0.0f) {
            EXPECT_EQ(effect->framesToTarget, 0) << row.what;
        }
        const float start[3] = {head->offset[0], head->offset[1], head->offset[2]};
        Tick();
        Tick();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_TRUE(std::isfinite(head->offset[axis])) << row.what;
            // A count of 0 means that the item never arrives: it stays put and fades from the
            // first tick. The knife on its launch point does get a count, one step of 3 being past
            // 0, so for it just the finite check applies.
            if (effect->framesToTarget == 0) {
                EXPECT_FLOAT_EQ(head->offset[axis], start[axis]) << row.what;
            }
        }
        if (effect->framesToTarget == 0) {
            EXPECT_EQ(head->alpha, 255 - 40) << row.what;
        }
        Effects().ClearAll();
        world.RemoveActorByAID(kTarget);
    }
    EXPECT_EQ(ParticlesOut(), 0u);
}

TEST_F(ItemKind, AKnifeAtItsLaunchPointButAboveItStaysFinite) {
    // No horizontal run: the climb per tick would divide by zero.
    CThrowItemEffect* effect = Throw(613, 0.0f, 0.0f, -20.0f);
    ASSERT_NE(effect, nullptr);
    // The reach is measured on the ground, where one step of 3 is already past 0, so the item does
    // take a step, and the climb of 20 units has to be shared out without dividing by the zero
    // distance.
    EXPECT_EQ(effect->framesToTarget, 1);
    Tick();
    for (float v : effect->particles[0]->offset) EXPECT_TRUE(std::isfinite(v));
}

struct OrbRow {
    const char* what;
    bool withOwner;
    int32_t orbKind, orbCount;
    size_t particles;
    const char* texture;
    int32_t lifeTime;
};

TEST_F(ItemKind, SpiritOrbsFollowTheOwnersOrbs) {
    // One particle per orb and no trail, cut to 32 at the top and to 0 for a negative count. An
    // unknown kind still makes its particles, without a texture. Orbs live 200 ticks; no orbs
    // leave the life at 60, and a missing owner leaves it at 60 as well but with 4 plain
    // particles.
    const OrbRow rows[] = {
        {"three fire orbs", true, 3, 3, 3, "effect\\FireOrb.bmp", 200},
        {"water", true, 1, 1, 1, "effect\\WaterOrb.bmp", 200},
        {"unknown kind", true, 9, 2, 2, "", 200},
        {"no orbs", true, 1, 0, 0, "", 60},
        {"count beyond any owner", true, 2, 100000, 32, "effect\\StoneOrb.bmp", 200},
        {"negative count", true, 2, -5, 0, "", 60},
        {"no owner", false, 0, 0, 4, "", 60},
    };
    for (const OrbRow& row : rows) {
        if (!owner) owner = AddActor(kOwner, 3.0f, 0.0f, 4.0f);
        owner->orbKind = row.orbKind;
        owner->orbCount = row.orbCount;
        CThrowItemEffect effect;
        effect.effectId = 989;
        effect.ownerId = row.withOwner ? static_cast<int32_t>(kOwner) : 4444;
        std::copy_n(owner->pos, 3, effect.position);
        effect.Init();
        ASSERT_EQ(effect.particles.size(), row.particles) << row.what;
        EXPECT_EQ(effect.lifeTime, row.lifeTime) << row.what;
        for (const CParticle* p : effect.particles) {
            EXPECT_EQ(TextureName(p), row.texture) << row.what;
            if (row.withOwner) {
                EXPECT_EQ(p->destBlend, 2) << row.what;
            }
        }
        int ticks = 0;
        // Does by hand what the manager does per tick, with frameCount raised last so that Process
        // and Render see the same frame. There is no extra tick for removal here, so the count is
        // lifeTime itself and not lifeTime + 1. The 400 stops the loop if IsAlive never turns
        // false.
        while (effect.IsAlive() && ticks < 400) {
            effect.Process();
            effect.Render();
            ++effect.frameCount;
            ++ticks;
        }
        EXPECT_EQ(ticks, row.lifeTime) << row.what;
        effect.ReleaseParticles();
    }
    EXPECT_EQ(ParticlesOut(), 0u);
}

TEST_F(ItemKind, OnlyTheHealingBottleTheNinjaToolsAndTheSporeBombSound) {
    const std::pair<int32_t, const char*> rows[] = {
        {298, "_heal_effect.wav"},
        {613, kItemTestThrowSound},
        {614, kItemTestThrowSound},
        {615, kItemTestThrowSound},
        {616, kItemTestThrowSound},
        {914, "effect\\G\xBD\xBA\xC6\xF7\xBE\xEE\xC0\xCD\xBD\xBA\xC7\xC3\xB7\xCE\xC1\xAF.wav"},  // effect\G스포어익스플로젼.wav
        {299, nullptr}, {539, nullptr}, {981, nullptr}, {989, nullptr},
    };
    for (const auto& [id, sound] : rows) {
        CThrowItemEffect effect;
        effect.effectId = id;
        // LaunchSound queues a cue on the effect, so it can be checked without a launch. A null
        // sound in the table means that the id must stay silent.
        effect.LaunchSound();
        if (!sound) {
            EXPECT_TRUE(effect.soundCues.empty()) << id;
            continue;
        }
        ASSERT_EQ(effect.soundCues.size(), 1u) << id;
        EXPECT_EQ(effect.soundCues[0].name, sound) << id;
        EXPECT_EQ(effect.soundCues[0].type, 0) << id;
        EXPECT_EQ(effect.soundCues[0].frame, 0) << id;
    }
}

TEST_F(ItemKind, WithoutPoolsTheItemsAreLeftOutAndTheEffectStillRuns) {
    // With the memory manager gone no particle can be taken. Both effects must come out of Init
    // with empty lists and go through Process and Render without touching a particle.
    CEffectMemoryMgr::DestroyInstance();
    CThrowItemEffect thrown;
    thrown.effectId = 613;
    thrown.Init();
    CRotateItemEffect circling;
    circling.Init();
    EXPECT_TRUE(thrown.particles.empty());
    EXPECT_TRUE(circling.particles.empty());
    thrown.Process();
    thrown.Render();
    circling.Process();
    circling.Render();
    // The rest of the stage counts on the manager, so it is made again and each pool is wrapped in
    // a CountingPool. The loop variable is a reference to the pointer; a copy would leave the
    // plain pools in place.
    ASSERT_TRUE(CEffectMemoryMgr::CreateInstance());
    for (IEffectMemoryPool*& pool : CEffectMemoryMgr::GetInstance()->pools) pool = new tal::test::CountingPool(pool);
}

TEST_F(ItemKind, FourKunaiCircleTheOwnerFromFrameFiveWithTrailsFiveDegreesApart) {
    auto* effect = dynamic_cast<CRotateItemEffect*>(Launch(984));
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->particles.size(), 4u);
    const auto& ps = effect->particles;
    for (int i = 0; i < 5; ++i) Tick();
    EXPECT_FLOAT_EQ(ps[0]->angle, 360.0f);  // still until frame 5
    Tick();
    EXPECT_FLOAT_EQ(ps[0]->angle, 18.0f);
    // Bring the head to 0 on the next step.
    ps[0]->angle = 342.0f;
    Tick();
    // The launch angle is 360, and 360 + 18 comes back as 18. From 342 the next step reaches 360
    // and must read 0, with the copies following 5, 10 and 15 degrees behind on the other side of
    // the wrap.
    const float angles[] = {0.0f, 355.0f, 350.0f, 345.0f};
    const int alphas[] = {255, 105, 80, 55};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(ps[k]->angle, angles[k]) << k;
        EXPECT_EQ(ps[k]->alpha, alphas[k]) << k;
        // No owner position in the expected values: a circling kunai's offset is relative to the
        // owner, unlike a thrown item's, which is a place in the world.
        EXPECT_NEAR(ps[k]->offset[0], 13.0f * std::cos(angles[k] / 180.0f * 3.141592f), 1e-3f) << k;
        EXPECT_NEAR(ps[k]->offset[2], 13.0f * std::sin(angles[k] / 180.0f * 3.141592f), 1e-3f) << k;
        EXPECT_FLOAT_EQ(ps[k]->offset[1], -8.0f) << k;
    }
    // Seven of the 60 ticks are used up, and one more goes to the removal: 54.
    EXPECT_EQ(RunToEnd(effect, 100), 60 - 7 + 1);
    EXPECT_EQ(ParticlesOut(), 0u);
}

TEST_F(ItemKind, ItemsRunToTheirEndEvenWhenTheOwnerLeaves) {
    for (int32_t id : {613, 984}) {
        if (!owner) owner = AddActor(kOwner, 3.0f, 0.0f, 4.0f);
        CEffect* effect = Launch(id);
        ASSERT_NE(effect, nullptr);
        // Read before the run, because the effect is gone by the time it ends.
        const int lifeTime = effect->lifeTime;
        EXPECT_EQ(RunToEnd(effect, 400, 3), lifeTime + 1) << id;
        EXPECT_EQ(ParticlesOut(), 0u) << id;
    }
}

class ItemFrame : public tal::test::EffectKindFrameTest {};

TEST_F(ItemFrame, ThrownItemsInFlightAndKunaiCirclingTheirOwner) {
    // Two shapes: a disc of radius 0.8, or a spindle whose half width is 0.7 in the middle (v = 0)
    // and narrows to 0.3 at the ends (v = 1 or -1).
    auto item = [](uint32_t colour, bool round) {
        return [colour, round](float u, float v) -> uint32_t {
            const bool inside = round ? std::hypot(u, v) < 0.8f : std::fabs(u) < 0.3f + 0.4f * (1.0f - std::fabs(v));
            // Magenta is the pictures' transparent key.
            return inside ? 0xFF000000u | colour : 0xFFFF00FFu;
        };
    };
    WritePicture("유저인터페이스/item/화염병.bmp", 32, item(0xE06020, true));
    WritePicture("유저인터페이스/item/수리검.bmp", 32, item(0xC0C8FF, false));
    WritePicture("유저인터페이스/item/돌.bmp", 32, item(0x909090, true));
    WritePicture("유저인터페이스/item/쿠나이_독.bmp", 32, item(0x60FF60, false));
    WritePicture("effect/coin_a.bmp", 32, item(0xFFD040, true));
    AimCamera(0.0f, -35.0f, 110.0f, {3.0f, -12.0f, 6.0f});

    std::vector<CThrowItemEffect*> thrown;
    const struct {
        int32_t id;
        float from[3], to[3];
    } shots[] = {
        {539, {-20.0f, 0.0f, 8.0f}, {20.0f, 0.0f, 8.0f}},
        {613, {-24.0f, 0.0f, 0.0f}, {24.0f, 0.0f, 3.0f}},
        {308, {-20.0f, 0.0f, -6.0f}, {20.0f, 0.0f, -6.0f}},
        {982, {20.0f, 0.0f, 14.0f}, {-10.0f, 0.0f, 12.0f}},
    };
    for (const auto& shot : shots) {
        // Made without the manager: the test owns them, and both positions have to be in place
        // before Init, which works out direction, distance and speed from them.
        auto* effect = new CThrowItemEffect();
        effect->effectId = shot.id;
        std::copy_n(shot.from, 3, effect->position);
        std::copy_n(shot.to, 3, effect->targetPosition);
        effect->Init();
        thrown.push_back(effect);
    }
    CRotateItemEffect circling;
    circling.position[0] = 10.0f;
    circling.position[2] = -14.0f;
    circling.Init();
    // frameCount is raised by hand because start delays are measured against it. Nine ticks run
    // frames 0 to 8, enough for id 539 to pass its delay of 5 and for the circling kunai, still
    // until frame 5, to be under way.
    for (int i = 0; i < 9; ++i) {
        for (CThrowItemEffect* effect : thrown) {
            effect->Process();
            ++effect->frameCount;
        }
        circling.Process();
        ++circling.frameCount;
    }
    for (CThrowItemEffect* effect : thrown) {
        ASSERT_NE(effect->particles[0]->texture, nullptr);
        EXPECT_EQ(effect->particles[0]->texture->usedWidth, 32u) << effect->effectId;
    }
    const tal::test::RgbImage frame = DrawFrame(
        [&] {
            for (CThrowItemEffect* effect : thrown) effect->Render();
            circling.Render();
        },
        0xFF182028);
    for (CThrowItemEffect* effect : thrown) {
        effect->ReleaseParticles();
        delete effect;
    }
    circling.ReleaseParticles();
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "effect_thrown_items", 3, 24));
}

}  // namespace item_test
