// Every effect id of the table, started on an actor in the world and ticked
// until it ends (or a cap for the endless ones), then the world cleared:
// no crash, no leak, and no effect that fills the world without bound.
#include "SkillEffectStage.h"
#include "effect/object/CEffectMgr.h"
#include "effect/prim/PrimBudget.h"
#include "effect/skill/TalEffectHost.h"
#include "foundation/Log.h"
#include "world/EffectHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace everyid_test {

using tal::test::SkillEffectStage;

// An actor that stays in the world (a bare actor leaves it at its first step).
class StayingActor : public CGameActor {
public:
    bool OnProcess() override { return true; }
};

constexpr int kLastTableId = 1933;
constexpr int kTickCap = 600;
// Far above what one effect keeps alive at once (the snow keeps about 640
// flakes: two a tick, each 320 ticks).
constexpr size_t kMaxLiveObjects = 1024;
// An endless effect has settled by then: from here to the cap its objects
// may not keep growing, as a spawner without a bound would.
constexpr int kSettledTick = 400;
constexpr size_t kMaxLateGrowth = 64;

class EveryIdRunsToItsEndTest : public SkillEffectStage {
protected:
    void SetUp() override {
        SkillEffectStage::SetUp();
        world.RemoveObject(owner);
        owner = AddActor<StayingActor>(kOwner, 10.0f, 0.0f, 20.0f);
        tal::SetEffectHost(&effects);
        tal::SetLogSink([](const std::string&) {});
    }
    void TearDown() override {
        tal::SetLogSink(nullptr);
        tal::SetEffectHost(nullptr);
        SkillEffectStage::TearDown();
    }

    // A fresh world with the player and the owner only.
    void ResetWorld() {
        world.player = nullptr;
        world.ClearObjects();
        player = new CPc();
        player->SetGid(kSelf);
        world.AddObject(player);
        world.player = player;
        owner = AddActor<StayingActor>(kOwner, 10.0f, 0.0f, 20.0f);
    }

    std::unique_ptr<CEffectMgr> manager = std::make_unique<CEffectMgr>();
    TalEffectHost effects{*manager};
};

TEST_F(EveryIdRunsToItsEndTest, EveryIdStartsRunsAndLeavesTheWorld) {
    for (int id = 0; id <= kLastTableId; ++id) {
        SCOPED_TRACE(id);
        // Made as a launch makes it (the rolling cutter too), without the
        // launcher's refusals and bookkeeping.
        CGameObject* effect = effects.MakeTalEffect(id);
        ASSERT_NE(effect, nullptr);
        effects.InitTalEffect(effect, owner, id, 0.0f, 0.0f, 0.0f);
        world.AddObject(effect);
        const uint64_t serial = effect->serial;
        size_t most = world.objects.size();
        size_t settled = 0;
        for (int tick = 0; tick < kTickCap && world.FindBySerial(serial); ++tick) {
            Tick();
            most = std::max(most, world.objects.size());
            if (tick == kSettledTick) settled = world.objects.size();
        }
        ASSERT_LE(most, kMaxLiveObjects);
        if (world.FindBySerial(serial)) {
            ASSERT_LE(world.objects.size(), settled + kMaxLateGrowth);
        }
        ResetWorld();
        ASSERT_EQ(world.objects.size(), 2u);
    }
}

// With the world's budget of pieces held by an effect at the player, each
// piece a farther effect asks for is refused: every id copes with none (or,
// sitting at the player itself, with what the older holder gives up).
TEST_F(EveryIdRunsToItsEndTest, EveryIdCopesWhenTheBudgetGivesItNoPieces) {
    // Tied to the player, past its launches, on an owner of its own.
    CGameActor* farOwner = owner;
    owner = AddActor<StayingActor>(kOwner + 1, 0.0f, 0.0f, 0.0f);
    CTalEffect* holder = Make(1115, 5);
    owner = farOwner;
    const auto fill = [&] {
        while (tal::prim::LivePrims() < tal::prim::kMaxLivePrims) {
            CEffectPrim* piece = holder->LaunchPrim(33);
            ASSERT_NE(piece, nullptr);
            piece->lifeTime = CTalEffect::kEndless;
        }
    };
    owner->pos[0] = 300.0f;
    for (int id = 0; id <= kLastTableId; ++id) {
        SCOPED_TRACE(id);
        fill();
        ASSERT_FALSE(HasFatalFailure());
        CGameObject* effect = effects.MakeTalEffect(id);
        ASSERT_NE(effect, nullptr);
        effects.InitTalEffect(effect, owner, id, 0.0f, 0.0f, 0.0f);
        world.AddObject(effect);
        const uint64_t serial = effect->serial;
        bool atThePlayer = false;
        for (int tick = 0; tick < 20; ++tick) {
            Tick();
            ASSERT_LE(tal::prim::LivePrims(), tal::prim::kMaxLivePrims);
            auto* running = dynamic_cast<CTalEffect*>(world.FindBySerial(serial));
            atThePlayer |= running && running->pos[0] == player->pos[0] && running->pos[2] == player->pos[2];
        }
        if (!atThePlayer) {
            ASSERT_EQ(holder->Children().size(), tal::prim::kMaxLivePrims);
        }
        if (CGameObject* still = world.FindBySerial(serial)) world.RemoveObject(still);
        Tick(2);
    }
}

}  // namespace everyid_test
