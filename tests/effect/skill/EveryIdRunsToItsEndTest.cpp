// Every effect id of the table, started on an actor in the world and ticked
// until it ends (or a cap for the endless ones), then the world cleared:
// no crash, no leak, and no effect that fills the world without bound.
#include "SkillEffectStage.h"
#include "effect/object/CEffectMgr.h"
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

}  // namespace everyid_test
