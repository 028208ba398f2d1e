// How skill effects end and what they leave behind, launched as the game
// launches them: the owner's colour back after a tint, the same length at
// any display rate, an endless id once per owner, a bound on what one
// owner carries, and the pieces of the ids that start their handler late.
#include "SkillEffectStage.h"
#include "effect/object/CEffectMgr.h"
#include "effect/skill/CRollingCutterTalEffect.h"
#include "effect/skill/TalEffectHost.h"
#include "world/EffectHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace skill_ends_test {

using tal::test::SkillEffectStage;

class SkillEffectEndsTest : public SkillEffectStage {
protected:
    void SetUp() override {
        SkillEffectStage::SetUp();
        tal::SetEffectHost(&effects);
    }
    void TearDown() override {
        tal::SetEffectHost(nullptr);
        SkillEffectStage::TearDown();
    }
    size_t LiveOfId(int effectId) const {
        size_t n = 0;
        for (CGameObject* object : world.objects)
            if (auto* e = dynamic_cast<CTalEffect*>(object); e && e->effectId == effectId) ++n;
        return n;
    }
    size_t LivePrims() const {
        size_t n = 0;
        for (CGameObject* object : world.objects) n += dynamic_cast<CEffectPrim*>(object) != nullptr;
        return n;
    }

    std::unique_ptr<CEffectMgr> manager = std::make_unique<CEffectMgr>();
    TalEffectHost effects{*manager};
};

TEST_F(SkillEffectEndsTest, AnOwnerTintedByAnEffectGetsItsColourBackWhenItEnds) {
    for (int id : {812, 379, 493, 361, 500, 521, 538, 303}) {
        SCOPED_TRACE(id);
        owner->SetColor(255, 200, 180, 160);
        CGameObject* effect = owner->LaunchEffect(id);
        ASSERT_NE(effect, nullptr);
        const uint64_t serial = effect->serial;
        bool tinted = false;
        for (int tick = 0; tick < 2000 && world.FindBySerial(serial); ++tick) {
            Tick();
            tinted = tinted || owner->GetColorWord() != 0xFFC8B4A0u;
        }
        ASSERT_EQ(world.FindBySerial(serial), nullptr) << "ended";
        EXPECT_TRUE(tinted) << "the effect tints its owner";
        Tick(5);
        EXPECT_EQ(owner->GetColorWord(), 0xFFC8B4A0u);
    }
}

TEST_F(SkillEffectEndsTest, TheColourComesBackWhenTheLastOfOverlappingTintsEndsUnlessAStatusTookIt) {
    owner->SetColor(255, 255, 255, 255);
    CGameObject* early = owner->LaunchEffect(521);
    Tick(10);
    CGameObject* late = owner->LaunchEffect(500);
    ASSERT_TRUE(early && late);
    const uint64_t lateSerial = late->serial;
    early->SendMsg(owner, CTalEffect::kMsgDetach);  // its owner lets the first go
    Tick();
    EXPECT_NE(owner->GetColorWord(), 0xFFFFFFFFu) << "the second still tints";
    while (world.FindBySerial(lateSerial)) Tick();
    EXPECT_EQ(owner->GetColorWord(), 0xFFFFFFFFu);

    // A status that locks its colour meanwhile keeps it.
    CGameObject* third = owner->LaunchEffect(500);
    const uint64_t thirdSerial = third->serial;
    Tick(3);
    owner->SetColor(-1, 10, 20, 30);
    owner->colorLocked = 1;
    while (world.FindBySerial(thirdSerial)) Tick();
    EXPECT_EQ(owner->GetColorWord(), 0xFF0A141Eu);
}

// Milliseconds from the launch until the effect has left the world, with a
// logic tick every 16 ms and a drawn frame at the rate (a frame without a
// tick steps only what steps without ticks, as the game mode does).
int LifeInMs(SkillEffectEndsTest* test, CWorld& world, CAbleToMakeEffect& owner, int effectId, int hertz) {
    CGameObject* effect = owner.LaunchEffect(effectId);
    if (!effect) return -1;
    const uint64_t serial = effect->serial;
    (void)test;
    double now = 0.0, nextTick = 16.0;
    while (world.FindBySerial(serial) && now < 60000.0) {
        now += 1000.0 / hertz;
        bool ticked = false;
        for (; nextTick <= now; nextTick += 16.0) {
            world.OnProcess();
            ticked = true;
        }
        if (!ticked) world.OnProcessWithoutTicks();
    }
    return static_cast<int>(now);
}

TEST_F(SkillEffectEndsTest, EffectsLastAsLongAtAnyDisplayRate) {
    // 37 ran once per drawn frame; 38 lives as long by ticks; 837 spins its owner.
    for (int id : {37, 38, 911, 837}) {
        SCOPED_TRACE(id);
        const int at60 = LifeInMs(this, world, *owner, id, 60);
        const int at240 = LifeInMs(this, world, *owner, id, 240);
        const int at144 = LifeInMs(this, world, *owner, id, 144);
        ASSERT_GT(at60, 100);
        EXPECT_NEAR(at240, at60, 17);
        EXPECT_NEAR(at144, at60, 17);
    }
    EXPECT_NEAR(LifeInMs(this, world, *owner, 37, 240), 1600, 20) << "100 ticks";
}

TEST_F(SkillEffectEndsTest, TheRollingCutterTurnsByTicksNotByFrames) {
    owner->angle = 30.0f;
    owner->LaunchEffect(CRollingCutterTalEffect::kEffectId);
    for (int i = 0; i < 10; ++i) world.OnProcessWithoutTicks();
    EXPECT_FLOAT_EQ(owner->angle, 30.0f);
    Tick();
    EXPECT_FLOAT_EQ(owner->angle, 42.0f);
}

TEST_F(SkillEffectEndsTest, IdsThatStartTheirHandlerLateShowItsPieces) {
    // 401 bursts its flares with each of its five cues (frames 20..60), 676
    // places its clock with its cue on frame 10.
    const struct {
        int id, kind;
        size_t least;
    } cases[] = {{401, 0, 5 * 8}, {676, 82, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        CGameObject* effect = owner->LaunchEffect(c.id);
        ASSERT_NE(effect, nullptr);
        auto* skill = dynamic_cast<CTalEffect*>(effect);
        const uint64_t serial = effect->serial;
        std::set<uint64_t> seen;
        for (int tick = 0; tick < 400 && world.FindBySerial(serial); ++tick) {
            Tick();
            if (!world.FindBySerial(serial)) break;
            for (CEffectPrim* prim : Prims(skill, c.kind)) seen.insert(prim->serial);
        }
        EXPECT_GE(seen.size(), c.least);
    }
}

TEST_F(SkillEffectEndsTest, AnEndlessIdRepeatedOnOneOwnerRunsOnce) {
    // The sky layers: 160 endless primitives a launch.
    for (int i = 0; i < 60; ++i) {
        owner->LaunchEffect(1115);
        Tick();
    }
    EXPECT_EQ(LiveOfId(1115), 1u);
    Tick(3);  // the children of refused copies are gone
    EXPECT_EQ(LivePrims(), 160u);

    // An id that loops its frames, launched twice before its first tick.
    owner->LaunchEffect(1131);
    owner->LaunchEffect(1131);
    Tick(300);
    EXPECT_EQ(LiveOfId(1131), 1u);

    // Another owner runs its own.
    auto* other = AddActor<tal::test::SkillOwnerActor>(kOwner + 1, 0.0f, 0.0f, 0.0f);
    EXPECT_NE(other->LaunchEffect(1115), nullptr);
    Tick();
    EXPECT_EQ(LiveOfId(1115), 2u);
}

TEST_F(SkillEffectEndsTest, OneOwnerCarriesABoundedNumberOfEffects) {
    size_t made = 0;
    for (size_t i = 0; i < CAbleToMakeEffect::kMaxAttachedEffects + 50; ++i)
        made += owner->LaunchEffect(105) != nullptr;
    EXPECT_EQ(made, CAbleToMakeEffect::kMaxAttachedEffects);
    EXPECT_EQ(owner->effects.size(), CAbleToMakeEffect::kMaxAttachedEffects);
    Tick(300);  // 105 lives 250 ticks
    EXPECT_EQ(LiveOfId(105), 0u);
    EXPECT_NE(owner->LaunchEffect(105), nullptr) << "room again once they ended";
}

}  // namespace skill_ends_test
