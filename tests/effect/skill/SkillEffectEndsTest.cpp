// How skill effects end and what they leave behind, launched as the game
// launches them: the owner's colour back after a tint, the same length at
// any display rate, an endless id once per owner, a bound on what one
// owner carries and on the launches of one id, the world's budget of
// pieces, and the pieces of the ids that start their handler late.
#include "SkillEffectStage.h"
#include "effect/object/CEffectMgr.h"
#include "effect/skill/CRollingCutterTalEffect.h"
#include "effect/prim/PrimBudget.h"
#include "effect/skill/TalEffectHost.h"
#include "support/HeapFigures.h"
#include "world/EffectHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <vector>

namespace skill_ends_test {

using tal::test::HeapInUse;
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
    // Finite ids of short lives, each as often as one owner carries one id.
    std::vector<int> ids;
    for (int id = 100; id < 1000 && ids.size() * tal::kMaxSameIdLaunches <
                                        CAbleToMakeEffect::kMaxAttachedEffects + 50;
         ++id) {
        const int life = effects.GetLifeTime(id);
        if (life > 0 && life <= 300) ids.push_back(id);
    }
    size_t made = 0;
    for (int id : ids)
        for (size_t i = 0; i < tal::kMaxSameIdLaunches; ++i) made += owner->LaunchEffect(id) != nullptr;
    EXPECT_EQ(made, CAbleToMakeEffect::kMaxAttachedEffects);
    EXPECT_EQ(owner->effects.size(), CAbleToMakeEffect::kMaxAttachedEffects);
    // Their table gives them at most 300 ticks; a few set a longer life as they run.
    for (int tick = 0; tick < 10100 && !owner->effects.empty(); ++tick) Tick();
    EXPECT_EQ(owner->effects.size(), 0u);
    EXPECT_NE(owner->LaunchEffect(105), nullptr) << "room again once they ended";
}

TEST_F(SkillEffectEndsTest, AFiniteIdRepeatedOnOneOwnerReplacesItsOldestLaunches) {
    // The sparks: 81 pieces a launch, 1000 ticks.
    std::vector<uint64_t> serials;
    for (int i = 0; i < 10; ++i) {
        CGameObject* effect = owner->LaunchEffect(348);
        ASSERT_NE(effect, nullptr);
        serials.push_back(effect->serial);
        Tick();
    }
    Tick(2);
    EXPECT_EQ(LiveOfId(348), tal::kMaxSameIdLaunches);
    for (size_t i = 0; i < serials.size(); ++i)
        EXPECT_EQ(world.FindBySerial(serials[i]) != nullptr, i + tal::kMaxSameIdLaunches >= serials.size())
            << "launch " << i;
    // Another owner's launches are its own.
    auto* other = AddActor<tal::test::SkillOwnerActor>(kOwner + 1, 30.0f, 0.0f, 0.0f);
    EXPECT_NE(other->LaunchEffect(348), nullptr);
    Tick();
    EXPECT_EQ(LiveOfId(348), tal::kMaxSameIdLaunches + 1);
}

// Past the world's budget of pieces the effect farthest from the player
// gives up its oldest pieces, the oldest of equally far effects first; a
// launcher farther than all others gets none.
TEST_F(SkillEffectEndsTest, PastTheBudgetTheFarthestEffectGivesUpItsPiecesFirst) {
    const size_t most = tal::prim::kMaxLivePrims;
    auto launchAt = [&](uint32_t id, float distance) {
        auto* at = AddActor<tal::test::SkillOwnerActor>(id, distance, 0.0f, 0.0f);
        CGameObject* effect = at->LaunchEffect(348);
        Tick();
        return effect ? effect->serial : 0;
    };
    auto pieces = [&](uint64_t serial) {
        auto* effect = dynamic_cast<CTalEffect*>(world.FindBySerial(serial));
        return effect ? effect->Children().size() : 0;
    };
    // Effects 100 apart, nearly filling it.
    const uint64_t first = launchAt(9000, 100.0f);
    const size_t full = pieces(first);
    ASSERT_GT(full, 0u);
    std::vector<uint64_t> serials{first};
    while ((serials.size() + 1) * full <= most)
        serials.push_back(launchAt(9000 + static_cast<uint32_t>(serials.size()), 100.0f * (serials.size() + 1)));
    const size_t spare = most - serials.size() * full;
    ASSERT_LT(spare, full);
    EXPECT_EQ(LivePrims(), serials.size() * full);

    // One nearer than all: the farthest gives up what it needs, oldest first.
    const uint64_t farthest = serials.back();
    const std::vector<CEffectPrim*> before = Prims(dynamic_cast<CTalEffect*>(world.FindBySerial(farthest)));
    const uint64_t nearest = launchAt(9100, 50.0f);
    EXPECT_EQ(pieces(nearest), full);
    EXPECT_EQ(pieces(farthest), spare);
    const std::vector<CEffectPrim*> after = Prims(dynamic_cast<CTalEffect*>(world.FindBySerial(farthest)));
    EXPECT_TRUE(std::equal(after.begin(), after.end(), before.end() - static_cast<long>(after.size())))
        << "its newest pieces stay";
    for (size_t i = 0; i + 1 < serials.size(); ++i) EXPECT_EQ(pieces(serials[i]), full) << i;
    EXPECT_EQ(LivePrims(), most);
    EXPECT_EQ(tal::prim::LivePrims(), most);

    // One farther than all gets none.
    const uint64_t beyond = launchAt(9101, 100000.0f);
    EXPECT_NE(world.FindBySerial(beyond), nullptr);
    EXPECT_EQ(pieces(beyond), 0u);
    EXPECT_EQ(LivePrims(), most);

    // One beside the farthest: of the two the older gives up its pieces, and
    // then the newcomer is the farthest itself.
    const uint64_t beside = launchAt(9102, 100.0f * static_cast<float>(serials.size()));
    EXPECT_EQ(pieces(farthest), 0u);
    EXPECT_EQ(pieces(beside), spare);
    for (size_t i = 0; i + 1 < serials.size(); ++i) EXPECT_EQ(pieces(serials[i]), full) << i;
    EXPECT_EQ(pieces(nearest), full);
    EXPECT_EQ(LivePrims(), most);
}

// The bursts a hostile server sent, as the packet handler launches them: the
// world keeps its budget of pieces, a tick stays short, and what the
// effects held is given back once their owners leave.
TEST_F(SkillEffectEndsTest, BurstsOfHeavyEffectsKeepTheWorldsBudget) {
    const struct {
        const char* what;
        int owners, launches, id;
    } cases[] = {
        {"300 owners, each with the endless sky layers", 300, 1, 1115},
        {"600 sparks on one owner", 1, 600, 348},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t heapBefore = HeapInUse();
        std::vector<CGameActor*> owners;
        for (int i = 0; i < c.owners; ++i)
            owners.push_back(AddActor<tal::test::SkillOwnerActor>(20000 + static_cast<uint32_t>(i),
                                                                   5.0f * static_cast<float>(i % 20), 0.0f,
                                                                   5.0f * static_cast<float>(i / 20)));
        for (CGameActor* at : owners)
            for (int i = 0; i < c.launches; ++i) at->LaunchEffect(c.id);
        std::chrono::steady_clock::duration slowest{};
        size_t most = 0;
        for (int tick = 0; tick < 60; ++tick) {
            const auto start = std::chrono::steady_clock::now();
            Tick();
            slowest = std::max(slowest, std::chrono::steady_clock::now() - start);
            most = std::max(most, LivePrims());
        }
        const size_t heapAfter = HeapInUse();
        std::printf("%s: %zu pieces at most, slowest tick %lld ms, heap %zu -> %zu KB\n", c.what, most,
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count()),
                    heapBefore >> 10, heapAfter >> 10);
        EXPECT_GT(most, 0u);
        EXPECT_LE(most, tal::prim::kMaxLivePrims);
        EXPECT_LT(heapAfter, heapBefore + (size_t{100} << 20));
        EXPECT_LT(slowest, std::chrono::milliseconds(200));

        for (CGameActor* at : owners) world.RemoveActorByAID(at->gid);
        Tick(3);
        EXPECT_EQ(LivePrims(), 0u);
        EXPECT_EQ(tal::prim::LivePrims(), 0u);
        // What waits for reuse is a few dozen pieces.
        EXPECT_LT(HeapInUse(), heapBefore + 64 * sizeof(CEffectPrim) + (size_t{4} << 20)) << "given back";
    }
}

}  // namespace skill_ends_test
