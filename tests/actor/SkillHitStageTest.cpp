// A skill hit's impact on the map: what a caster's skill message shows on
// the actors, the effect manager and the game mode, and the stage's own
// answers about the map and the camera.
#include "CharacterFixture.h"
#include "actor/ActorSkillEffectStage.h"
#include "gamestate/PlayerValues.h"
#include "world/CView.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using tal::test::CharacterTest;
using tal::test::RecordingEffect;

class SkillHitStageTest : public CharacterTest {
protected:
    void TearDown() override {
        world.player = nullptr;
        GetActorViewOptions() = ActorViewOptions{};
        CharacterTest::TearDown();
    }

    // The caster's skill message 37 on the target 200.
    void Cast(CGameActor& caster, int skill, int type, int count) {
        const SkillHitRecord r = SkillHit(skill, type, 200, 5, count, 90);
        effects.made.clear();
        effects.managerLaunches.clear();
        host.messages.clear();
        host.waves.clear();
        caster.SendMsg(nullptr, 37, reinterpret_cast<intptr_t>(&r));
    }

    // The effect of an id made by this cast; null when none.
    RecordingEffect* Made(int effectId) {
        for (RecordingEffect* e : effects.made)
            if (e->effectId == effectId) return e;
        return nullptr;
    }

    ActorSkillEffectStage stage;
};

TEST_F(SkillHitStageTest, ASkillHitShowsItsRowOnTheActors) {
    CNpc* caster = Monster(100, 9, 10);
    CNpc* target = Monster(200, 12, 10);

    // A bolt of three: the target's effect shows the count of the hit.
    Cast(*caster, 14, 8, 3);
    RecordingEffect* bolt = Made(26);
    ASSERT_NE(bolt, nullptr);
    EXPECT_EQ(bolt->owner, target);
    ASSERT_EQ(bolt->Count(44), 1);
    EXPECT_EQ(bolt->received.back().p1, 3);

    // Aimed at the target from the caster, with a shake and a sound.
    Cast(*caster, 2012, 6, 1);
    RecordingEffect* wind = Made(589);
    ASSERT_NE(wind, nullptr);
    EXPECT_EQ(wind->owner, target);
    EXPECT_THAT(host.MessagesOf(122), ElementsAre(0));
    EXPECT_THAT(host.waves, ElementsAre("_enemy_hit_wind2.wav"));

    Cast(*caster, 15, 6, 1);
    RecordingEffect* aimed = Made(27);
    ASSERT_NE(aimed, nullptr);
    EXPECT_EQ(aimed->owner, caster);
    EXPECT_EQ(aimed->Count(14), 1);
    // The point itself lives only during the message; the aim is the target's place.
    float at[3];
    stage.GetPosition(target, at);
    EXPECT_THAT(at, ElementsAre(target->pos[0], target->pos[1], target->pos[2]));

    // Effect-manager effects carry the target's id as their owner.
    Cast(*caster, 2211, 6, 1);
    EXPECT_THAT(effects.managerLaunches, ElementsAre(Pair(200u, 1274), Pair(200u, 1275)));
    GetActorViewOptions().alternativeEffects = 1;
    Cast(*caster, 2211, 6, 1);
    EXPECT_THAT(effects.managerLaunches, ElementsAre(Pair(200u, 1441), Pair(200u, 1442)));

    // A type-5 hit shows the row too, and the hit is still queued.
    target->delayedMsgs.clear();
    Cast(*caster, 2226, 5, 1);
    EXPECT_NE(Made(52), nullptr);
    EXPECT_EQ(target->delayedMsgs.size(), 1u);

    // Without a target nothing of the row shows.
    world.RemoveActorByAID(200);
    Cast(*caster, 2012, 6, 1);
    EXPECT_EQ(Made(589), nullptr);
    EXPECT_THAT(host.waves, IsEmpty());
}

TEST_F(SkillHitStageTest, ThePlayerAndTheActorEffectsOfTheGameMode) {
    CNpc* caster = Monster(100, 9, 10);
    CNpc* target = Monster(200, 12, 10);
    CNpc* player = Monster(300, 4, 4);
    world.player = player;
    EXPECT_EQ(stage.GetPlayer(), player);
    Cast(*caster, 219, 6, 1);
    RecordingEffect* onPlayer = Made(227);
    ASSERT_NE(onPlayer, nullptr);
    EXPECT_EQ(onPlayer->owner, player);
    EXPECT_EQ(onPlayer->Count(14), 1);

    // An unregistered id is made on the source and sent to the target.
    Cast(*caster, 152, 6, 1);
    RecordingEffect* actorEffect = Made(308);
    ASSERT_NE(actorEffect, nullptr);
    EXPECT_EQ(actorEffect->owner, caster);
    EXPECT_EQ(actorEffect->Count(14), 1);
    // A registered one is the source's manager effect aimed at the target.
    effects.registered = {308, 539, 980};
    Cast(*caster, 152, 6, 1);
    EXPECT_THAT(effects.managerLaunches, ElementsAre(Pair(100u, 308)));
    effects.managerLaunches.clear();
    stage.LaunchActorEffect(539, caster, target);
    EXPECT_THAT(effects.managerLaunches, ElementsAre(Pair(100u, 539), Pair(100u, 980)));
    stage.LaunchActorEffect(539, caster, nullptr);
    EXPECT_EQ(effects.managerLaunches.size(), 2u);
}

TEST_F(SkillHitStageTest, AnActorEffectCarriesItsVariant) {
    CNpc* caster = Monster(100, 9, 10);
    CNpc* target = Monster(200, 12, 10);
    effects.registered = {541};
    effects.managerMakes = {541};
    ActorSkillEffectStage::LaunchAimedEffect(541, caster, target, 4);
    ASSERT_EQ(effects.managerCalls.size(), 1u);
    EXPECT_EQ(effects.managerCalls[0].owner, 100u);
    EXPECT_EQ(effects.managerCalls[0].target, 200u);
    EXPECT_EQ(effects.managerCalls[0].parameter, -1) << "the variant is written after the launch";
    ASSERT_EQ(effects.variants.size(), 1u);
    EXPECT_EQ(effects.variants[0].first, effects.managerEffects.back().get());
    EXPECT_EQ(effects.variants[0].second, 4);
    ActorSkillEffectStage::LaunchAimedEffect(541, caster, target, -1);
    EXPECT_EQ(effects.variants.size(), 1u) << "-1 writes nothing";

    // The other family: the level message follows the aim.
    for (int variant : {4, -1}) {
        effects.made.clear();
        ActorSkillEffectStage::LaunchAimedEffect(299, caster, target, variant);
        RecordingEffect* own = Made(299);
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->owner, caster);
        ASSERT_EQ(own->received.size(), variant == -1 ? 1u : 2u);
        EXPECT_EQ(own->received[0].msg, 14);
        if (variant == -1) continue;
        EXPECT_EQ(own->received[1].msg, 44);
        EXPECT_EQ(own->received[1].p1, variant);
    }
    effects.made.clear();
    ActorSkillEffectStage::LaunchAimedEffect(299, nullptr, target, 4);
    ActorSkillEffectStage::LaunchAimedEffect(299, caster, nullptr, 4);
    EXPECT_TRUE(effects.made.empty());
}

TEST_F(SkillHitStageTest, CellsGroundAndCamera) {
    for (float& corner : grid.GetCell(7, 6)->h) corner = -3.0f;
    CNpc* actor = Monster(100, 7, 6);
    int x = 0, y = 0;
    ASSERT_TRUE(stage.GetCell(actor->pos, x, y));
    EXPECT_EQ(std::pair(x, y), std::pair(7, 6));
    float point[3];
    ASSERT_TRUE(stage.GetCellPoint(7, 6, point));
    EXPECT_FLOAT_EQ(point[0], actor->pos[0]);
    EXPECT_FLOAT_EQ(point[2], actor->pos[2]);
    EXPECT_FLOAT_EQ(point[1], -3.0f);

    EXPECT_EQ(stage.GetViewLongitude(), 0.0f) << "no camera";
    CView view;
    view.longitude = 135.0f;
    view.destLongitude = 400.0f;
    host.view = &view;
    EXPECT_EQ(stage.GetViewLongitude(), 135.0f) << "where the camera looks now, not where it turns to";
    host.view = nullptr;

    actor->angle = 90.0f;
    actor->zoom = 1.25f;
    EXPECT_EQ(stage.GetHeading(actor), 90.0f);
    EXPECT_EQ(stage.GetScale(actor), 1.25f);

    tal::SetWorldHost(nullptr);
    EXPECT_FALSE(stage.GetCell(actor->pos, x, y));
    EXPECT_FALSE(stage.GetCellPoint(7, 6, point));
    EXPECT_EQ(stage.GetPlayer(), nullptr);
    tal::SetWorldHost(&host);
}

}  // namespace
