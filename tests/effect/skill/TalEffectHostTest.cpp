// The launch seam whole: actors, skill hits, status visuals and ground
// skills make live skill effects through it, with their messages.
#include "SkillEffectStage.h"
#include "actor/ActorRecords.h"
#include "actor/ActorSkillEffectStage.h"
#include "actor/CDummyEffectLauncher.h"
#include "effect/object/CEffectMgr.h"
#include "effect/skill/CRollingCutterTalEffect.h"
#include "effect/skill/TalEffectHost.h"
#include "world/EffectHost.h"

#include <gtest/gtest.h>

#include <memory>

namespace talhost_test {

using tal::test::SkillEffectStage;

// An actor that stays in the world (a bare actor leaves it at its first step).
class StayingActor : public CGameActor {
public:
    bool OnProcess() override { return true; }
};

class TalEffectHostTest : public SkillEffectStage {
protected:
    void SetUp() override {
        SkillEffectStage::SetUp();
        world.RemoveObject(owner);
        owner = AddActor<StayingActor>(kOwner, 10.0f, 0.0f, 20.0f);
        tal::SetEffectHost(&effects);
    }
    void TearDown() override {
        tal::SetEffectHost(nullptr);
        SkillEffectStage::TearDown();
    }

    // The skill effect of an id attached to an actor; null when none.
    static CTalEffect* Attached(CAbleToMakeEffect& actor, int effectId) {
        for (const CAbleToMakeEffect::Attached& entry : actor.effects)
            if (entry.effectId == effectId) return dynamic_cast<CTalEffect*>(actor.Resolve(entry.serial));
        return nullptr;
    }

    std::unique_ptr<CEffectMgr> manager = std::make_unique<CEffectMgr>();
    TalEffectHost effects{*manager};
};

TEST_F(TalEffectHostTest, AnActorsLaunchMakesALiveEffectInTheWorldAndItsList) {
    owner->angle = 0.0f;
    CGameObject* made = owner->LaunchEffect(105, 0.0f, 0.0f, 5.0f, 90.0f);
    auto* effect = dynamic_cast<CTalEffect*>(made);
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(IsLive(effect));
    EXPECT_EQ(Attached(*owner, 105), effect);
    EXPECT_EQ(effect->owner, owner);
    EXPECT_EQ(effect->GetLifeTime(), 250);
    // The offset turned by the launcher's 90 degrees.
    EXPECT_NEAR(effect->targetPoint.x, -5.0f, 1e-4f);
    EXPECT_NEAR(effect->targetPoint.z, 0.0f, 1e-4f);

    EXPECT_EQ(effects.GetEffectLifeTime(effect), 250);
    effects.SetEffectLifeTime(effect, 2);
    Tick(2);
    EXPECT_FALSE(IsLive(effect));
    EXPECT_EQ(Attached(*owner, 105), nullptr) << "the ending effect left its owner's list";
}

TEST_F(TalEffectHostTest, TheSeamsServicesReachTheEffect) {
    CGameObject* effect = owner->LaunchEffect(105);
    ASSERT_NE(effect, nullptr);
    auto* skill = dynamic_cast<CTalEffect*>(effect);
    const float at[3] = {1.0f, 2.0f, 3.0f};
    effects.SetTalEffectPosition(effect, at);
    effects.SetForceRender(effect, true);
    effects.SetColourOverride(effect, 20, 180, -1);
    Tick(3);
    EXPECT_FLOAT_EQ(skill->pos[1], 2.0f);
    EXPECT_TRUE(skill->forceRender);
    EXPECT_EQ(skill->primGreenOverride, 180);
    EXPECT_EQ(skill->primBlueOverride, -1);
    EXPECT_EQ(effects.GetEffectElapsed(effect), 3);
    EXPECT_EQ(effects.GetLifeTime(164), 999999999);
    EXPECT_EQ(effects.GetLifeTime(60000), 60000);
    // Anything else is refused quietly.
    effects.SetTalEffectPosition(player, at);
    EXPECT_EQ(effects.GetEffectLifeTime(player), 0);
    EXPECT_EQ(effects.GetEffectElapsed(nullptr), 0);
}

TEST_F(TalEffectHostTest, TheRollingCutterIsItsOwnKindAndCountsItsSpinsOnTheActor) {
    owner->angle = 90.5f;
    CGameObject* first = owner->LaunchEffect(837);
    ASSERT_NE(dynamic_cast<CRollingCutterTalEffect*>(first), nullptr);
    EXPECT_EQ(owner->vars.Get(1), 1);
    EXPECT_EQ(owner->vars.Get(0), 90500);
    owner->angle = 200.0f;
    owner->LaunchEffect(837);
    EXPECT_EQ(owner->vars.Get(1), 2);
    EXPECT_EQ(owner->vars.Get(0), 90500) << "the first spin's facing is kept";
    EXPECT_EQ(dynamic_cast<CRollingCutterTalEffect*>(owner->LaunchEffect(836)), nullptr);
    EXPECT_EQ(owner->vars.Get(1), 2);
}

TEST_F(TalEffectHostTest, ASkillHitRowGivesLiveEffectsWithLevelAndPointMessages) {
    CGameActor* target = AddActor<StayingActor>(8303, 40.0f, 0.0f, -10.0f);
    ActorSkillEffectStage stage;
    // Skill 267: effect 265 on the source, aimed at the target, with the level.
    GetGameState().PlaySkillHitEffect(stage, 267, 8, owner, target);
    CTalEffect* aimed = Attached(*owner, 265);
    ASSERT_NE(aimed, nullptr);
    EXPECT_TRUE(IsLive(aimed));
    EXPECT_EQ(aimed->level, 8);
    EXPECT_FLOAT_EQ(aimed->targetPoint.x, 40.0f);
    EXPECT_FLOAT_EQ(aimed->targetPoint.z, -10.0f);
    // Skill 467: one effect on each side.
    GetGameState().PlaySkillHitEffect(stage, 467, 1, owner, target);
    ASSERT_NE(Attached(*owner, 547), nullptr);
    EXPECT_FLOAT_EQ(Attached(*owner, 547)->targetPoint.x, 40.0f);
    EXPECT_NE(Attached(*target, 550), nullptr);
}

TEST_F(TalEffectHostTest, StatusVisualsAndGroundSkillsLaunchLiveEffects) {
    // A status bit of the option word repeats its effect once its lifetime passed.
    owner->optionBits = 1;
    owner->statusTick = 1000;
    owner->UpdateStatusTick();
    CTalEffect* status = Attached(*owner, 22);
    ASSERT_NE(status, nullptr);
    EXPECT_GE(status->level, 1);
    EXPECT_LE(status->level, 10);

    // A ground skill asks the game mode for a launcher that lives the
    // effect's lifetime and 10 frames more; the launcher makes the effect.
    GroundSkillRecord record;
    record.words = {21, 0, 5, 6, 0};
    owner->OnGroundSkill(record);
    ASSERT_EQ(host.dummies.size(), 1u);
    EXPECT_EQ(host.dummies[0].id, 30);
    EXPECT_EQ(host.dummies[0].duration, 104 + 10);
    ASSERT_FALSE(effects.IsRegistered(30));
    auto* launcher = new CDummyEffectLauncher;
    world.AddObject(launcher);
    const float at[3] = {3.0f, 0.0f, 4.0f};
    launcher->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(at), 30, host.dummies[0].duration);
    CTalEffect* ground = Attached(*launcher, 30);
    ASSERT_NE(ground, nullptr);
    EXPECT_FLOAT_EQ(ground->pos[2], 4.0f);
    EXPECT_TRUE(IsLive(ground));
}

}  // namespace talhost_test
