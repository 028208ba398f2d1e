// Effect 837: the owner spins two full turns and gets its facing back when
// the last of its overlapping spins ends.
#include "SkillEffectStage.h"
#include "actor/CEffectMaker.h"
#include "effect/skill/CRollingCutterTalEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace cutter_test {

class RollingCutterTest : public tal::test::SkillEffectStage {
protected:
    // The world deletes its objects in list order: the owner would go before
    // the spins that still point at it.
    void TearDown() override {
        for (CGameObject* object : world.objects)
            if (auto* effect = dynamic_cast<CTalEffect*>(object)) effect->owner = nullptr;
        SkillEffectStage::TearDown();
    }
    // A spin launched on the owner, with the bookkeeping the launcher does.
    CRollingCutterTalEffect* Spin() {
        if (owner->vars.Get(1) <= 0) {
            owner->vars.Set(1, 0, 0);
            owner->vars.Set(0, static_cast<int>(owner->angle * 1000.0f), 0);
        }
        owner->vars.Set(1, owner->vars.Get(1) + 1, 0);
        auto* effect = new CRollingCutterTalEffect;
        effect->Init(owner, CRollingCutterTalEffect::kEffectId, 0.0f, 0.0f, 0.0f);
        world.AddObject(effect);
        running.push_back(effect);
        return effect;
    }
    // Calls of every spin still running, as the world makes them; a spin
    // that returns false has ended (the world keeps it until the test ends).
    void Calls(int count = 1) {
        for (int i = 0; i < count; ++i)
            std::erase_if(running, [](CRollingCutterTalEffect* effect) { return !effect->OnProcess(); });
    }
    bool Running(const CRollingCutterTalEffect* effect) const {
        return std::find(running.begin(), running.end(), effect) != running.end();
    }

    std::vector<CRollingCutterTalEffect*> running;
};

TEST_F(RollingCutterTest, OneSpinTurnsTwiceAndRestoresTheFacing) {
    owner->angle = 30.0f;
    CRollingCutterTalEffect* effect = Spin();
    // The facing the launch saved is what comes back, whatever the spin did.
    owner->vars.Set(0, 100000, 0);
    Calls();
    ASSERT_EQ(Waves(), std::vector<std::string>{"effect\\EF_BeginSpell.wav"});
    EXPECT_FLOAT_EQ(host.played[0].dy, -100.0f);
    EXPECT_FLOAT_EQ(owner->angle, 42.0f);
    Calls(58);
    ASSERT_TRUE(Running(effect));
    EXPECT_FLOAT_EQ(owner->angle, 18.0f);  // 30 + 59 x 12, less two turns
    EXPECT_EQ(owner->vars.Get(1), 1);
    Calls();
    EXPECT_FALSE(Running(effect));
    EXPECT_EQ(owner->vars.Get(1), 0);
    EXPECT_FLOAT_EQ(owner->angle, 100.0f);
    EXPECT_EQ(Waves().size(), 1u);
}

TEST_F(RollingCutterTest, OverlappingSpinsRestoreOnlyAtTheLastEnd) {
    owner->angle = 90.0f;
    CRollingCutterTalEffect* first = Spin();
    Calls(10);
    CRollingCutterTalEffect* second = Spin();
    EXPECT_EQ(owner->vars.Get(1), 2);
    Calls(50);
    EXPECT_FALSE(Running(first));
    EXPECT_EQ(owner->vars.Get(1), 1);
    EXPECT_NE(owner->angle, 90.0f);
    Calls(10);
    EXPECT_FALSE(Running(second));
    EXPECT_EQ(owner->vars.Get(1), 0);
    EXPECT_FLOAT_EQ(owner->angle, 90.0f);
}

TEST_F(RollingCutterTest, TurnWrapsPast360) {
    owner->angle = 350.0f;
    CRollingCutterTalEffect* effect = Spin();
    EXPECT_TRUE(effect->OnProcess());
    EXPECT_FLOAT_EQ(owner->angle, 2.0f);
    EXPECT_EQ(effect->GetLifeTime(), 60);
    EXPECT_EQ(effect->frameCounter, 0);
}

TEST_F(RollingCutterTest, DetachedSpinStillCountsDown) {
    owner->angle = 45.0f;
    CRollingCutterTalEffect* cut = Spin();
    CRollingCutterTalEffect* kept = Spin();
    Calls(5);
    cut->SendMsg(nullptr, CTalEffectBase::kMsgDetach);
    EXPECT_EQ(owner->vars.Get(1), 1);
    // A second detach changes nothing.
    cut->SendMsg(nullptr, CTalEffectBase::kMsgDetach);
    EXPECT_EQ(owner->vars.Get(1), 1);
    Calls();
    EXPECT_FALSE(Running(cut));
    Calls(54);
    EXPECT_FALSE(Running(kept));
    EXPECT_EQ(owner->vars.Get(1), 0);
    EXPECT_FLOAT_EQ(owner->angle, 45.0f);
}

TEST_F(RollingCutterTest, OwnerThatIsNoActorSpinsWithoutBookkeeping) {
    auto* source = new CEffectMaker;
    world.AddObject(source);
    source->angle = 10.0f;
    source->vars.Set(1, 1, 0);
    source->vars.Set(0, 200000, 0);
    auto* effect = new CRollingCutterTalEffect;
    effect->Init(source, CRollingCutterTalEffect::kEffectId, 0.0f, 0.0f, 0.0f);
    world.AddObject(effect);
    running.push_back(effect);
    Calls(60);
    EXPECT_FALSE(Running(effect));
    EXPECT_FLOAT_EQ(source->angle, 10.0f);  // two whole turns, nothing restored
    EXPECT_EQ(source->vars.Get(1), 1);
    effect->SendMsg(nullptr, CTalEffectBase::kMsgDetach);
    EXPECT_EQ(source->vars.Get(1), 1);
}

TEST_F(RollingCutterTest, SpinRingsLaunchFourDelayedWalls) {
    CRollingCutterTalEffect* effect = Spin();
    effect->LaunchSpinRings(20, "effect\\ring_blue.tga");
    const std::vector<CEffectPrim*> rings = Prims(effect, 30);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0]->lifeTime, 60);
    EXPECT_EQ(rings[0]->textureCount, 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rings[0]->bands[i].enabled, 1);
        EXPECT_EQ(rings[0]->bands[i].alpha, 0);
        EXPECT_EQ(rings[0]->bands[i].ticks, -5 * i);
    }
    effect->spinLifeTime = 61;
    effect->LaunchSpinRings(20, "effect\\ring_blue.tga");
    const std::vector<CEffectPrim*> later = Prims(effect, 30);
    ASSERT_EQ(later.size(), 2u);
    EXPECT_EQ(later[1]->bands[0].alpha, 155);
    EXPECT_EQ(later[1]->bands[3].alpha, 20);
    EXPECT_EQ(later[1]->bands[3].ticks, 0);
}

}  // namespace cutter_test
