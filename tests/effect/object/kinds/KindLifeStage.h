#pragma once
// What the effect-kind tests share: the manager and the particle pools made
// for the test, each pool counting the particles it handed out and has not
// had back, an owner actor in the test world, and a run of ticks and frames
// until an effect has left the manager.
#include "EffectTestWorld.h"
#include "effect/object/CEffect.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CEffectMgr.h"
#include "effect/object/CParticle.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>

namespace tal::test {

// Forwards to the real pool and remembers what is out.
class CountingPool : public IEffectMemoryPool {
public:
    explicit CountingPool(IEffectMemoryPool* inner) : inner_(inner) {}
    ~CountingPool() override { delete inner_; }
    CParticle* Allocate() override {
        CParticle* particle = inner_->Allocate();
        if (particle) out_.insert(particle);
        return particle;
    }
    void Free(CParticle* particle) override {
        out_.erase(particle);
        inner_->Free(particle);
    }
    std::size_t FreeCount() const override { return inner_->FreeCount(); }
    std::size_t OutCount() const { return out_.size(); }

private:
    IEffectMemoryPool* inner_;
    std::set<CParticle*> out_;
};

class KindLifeStage : public EffectWorldTest {
protected:
    static constexpr uint32_t kOwner = 8101;

    void SetUp() override {
        EffectWorldTest::SetUp();
        ASSERT_TRUE(CEffectMemoryMgr::CreateInstance());
        ASSERT_TRUE(CEffectMgr::CreateInstance());
        for (IEffectMemoryPool*& pool : CEffectMemoryMgr::GetInstance()->pools) pool = new CountingPool(pool);
        owner = AddActor(kOwner, 3.0f, 0.0f, 4.0f);
    }
    void TearDown() override {
        CEffectMgr::DestroyInstance();
        CEffectMemoryMgr::DestroyInstance();
        EffectWorldTest::TearDown();
    }

    CEffectMgr& Effects() { return *CEffectMgr::GetInstance(); }
    CEffect* Launch(int32_t effectId, uint32_t ownerId = kOwner, int32_t targetId = 0) {
        return Effects().LaunchEffect(static_cast<int32_t>(ownerId), effectId, owner->pos[0], owner->pos[1],
                                      owner->pos[2], targetId, -1, false);
    }
    // Particles handed out by all pools and not given back.
    std::size_t ParticlesOut() const {
        std::size_t n = 0;
        for (IEffectMemoryPool* pool : CEffectMemoryMgr::GetInstance()->pools)
            n += static_cast<CountingPool*>(pool)->OutCount();
        return n;
    }
    bool IsLive(const CEffect* effect) {
        for (const auto& [ownerId, list] : Effects().ownerEffects)
            for (const CEffect* e : list)
                if (e == effect) return true;
        return false;
    }
    // One logic tick and one frame, as the game runs them.
    void Tick() {
        Effects().ProcessAll();
        Effects().RenderAll();
        Effects().FlushDeleted();
    }
    // Ticks until the effect has left the manager; the ticks it took, or -1
    // when it still lives after `maxTicks`. The owner leaves the world after
    // `ownerTicks` (never when negative).
    int RunToEnd(CEffect* effect, int maxTicks, int ownerTicks = -1) {
        for (int tick = 0; tick < maxTicks; ++tick) {
            if (tick == ownerTicks) RemoveOwner();
            if (!IsLive(effect)) return tick;
            Tick();
        }
        return IsLive(effect) ? -1 : maxTicks;
    }
    void RemoveOwner() {
        if (!owner) return;
        world.RemoveActorByAID(kOwner);
        owner = nullptr;
    }

    CGameActor* owner = nullptr;
};

}  // namespace tal::test
