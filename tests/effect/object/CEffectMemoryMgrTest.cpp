// The particle pools: first freed, first reused; a pool per class chosen by
// the particle's pool index; the singleton's life; frees that must not
// queue an object; the budget of the bytes in use.
#include "effect/object/CEffectMemoryMgr.h"

#include "effect/object/CEZ2STRParticle.h"
#include "effect/object/CMultiTexParticle.h"
#include "effect/object/CSpriteParticle.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

class CEffectMemoryMgrTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CEffectMemoryMgr::CreateInstance()); }
    void TearDown() override { CEffectMemoryMgr::DestroyInstance(); }

    static std::size_t FreeCount(int32_t pool) { return CEffectMemoryMgr::GetInstance()->FreeCount(pool); }
};

// The four requests by pool index, as CParticle*.
const std::function<CParticle*(float, float, float, int32_t)> kPoolRequests[CEffectMemoryMgr::kPoolCount] = {
    [](float x, float y, float z, int32_t f) -> CParticle* { return NewParticle(x, y, z, f); },
    [](float x, float y, float z, int32_t f) -> CParticle* { return NewSpriteParticle(x, y, z, f); },
    [](float x, float y, float z, int32_t f) -> CParticle* { return NewEZ2STRParticle(x, y, z, f); },
    [](float x, float y, float z, int32_t f) -> CParticle* { return NewMultiTexParticle(x, y, z, f); },
};

TEST_F(CEffectMemoryMgrTest, ParticlesComeBackInTheOrderTheyWereFreed) {
    CParticle* a = NewParticle(0.0f, 0.0f, 0.0f, 5);
    CParticle* b = NewParticle(0.0f, 0.0f, 0.0f, 5);
    CParticle* c = NewParticle(0.0f, 0.0f, 0.0f, 5);
    ASSERT_TRUE(a && b && c);
    FreeParticle(a);
    FreeParticle(b);
    FreeParticle(c);
    EXPECT_EQ(FreeCount(0), 3u);
    CParticle* again[3] = {NewParticle(0.0f, 0.0f, 0.0f, 5), NewParticle(0.0f, 0.0f, 0.0f, 5),
                           NewParticle(0.0f, 0.0f, 0.0f, 5)};
    EXPECT_EQ(again[0], a);
    EXPECT_EQ(again[1], b);
    EXPECT_EQ(again[2], c);
    EXPECT_EQ(FreeCount(0), 0u);
    for (CParticle* p : again) FreeParticle(p);
}

TEST_F(CEffectMemoryMgrTest, AReusedParticleIsResetAndTakesTheRequestsValues) {
    CParticle* p = NewParticle(1.0f, 2.0f, 3.0f, 5);
    ASSERT_NE(p, nullptr);
    p->size = 4.0f;
    p->alpha = 12;
    p->iParam0 = 33;  // the kinds' own values survive
    FreeParticle(p);
    CParticle* q = NewParticle(-4.0f, 5.0f, 6.0f, 513);
    ASSERT_EQ(q, p);
    EXPECT_EQ(q->size, 1.0f);
    EXPECT_EQ(q->alpha, 255);
    EXPECT_EQ(q->iParam0, 33);
    EXPECT_EQ(q->position[0], -4.0f);
    EXPECT_EQ(q->position[1], 5.0f);
    EXPECT_EQ(q->position[2], 6.0f);
    EXPECT_EQ(q->renderFlags, 513);
    EXPECT_EQ(q->poolIndex, 0);
    FreeParticle(q);
}

TEST_F(CEffectMemoryMgrTest, EachRequestTakesFromItsOwnPoolAndAnEmptyPoolConstructs) {
    for (int32_t pool = 0; pool < CEffectMemoryMgr::kPoolCount; ++pool) {
        EXPECT_EQ(FreeCount(pool), 0u);
        CParticle* p = kPoolRequests[pool](7.0f, 8.0f, 9.0f, 257);
        ASSERT_NE(p, nullptr) << pool;
        // A fresh object: the queue holds it only once it is freed.
        EXPECT_EQ(FreeCount(pool), 0u) << pool;
        EXPECT_EQ(p->poolIndex, pool);
        EXPECT_EQ(p->renderFlags, 257);
        EXPECT_EQ(p->position[2], 9.0f);
        FreeParticle(p);
        for (int32_t other = 0; other < CEffectMemoryMgr::kPoolCount; ++other)
            EXPECT_EQ(FreeCount(other), other <= pool ? 1u : 0u) << pool << " " << other;
    }
    // A sprite particle in pool 1 is never handed out by pool 0.
    CSpriteParticle* sprite = NewSpriteParticle(0.0f, 0.0f, 0.0f, 5);
    FreeParticle(sprite);
    CParticle* plain = NewParticle(0.0f, 0.0f, 0.0f, 5);
    EXPECT_NE(plain, static_cast<CParticle*>(sprite));
    EXPECT_EQ(FreeCount(1), 1u);
    EXPECT_EQ(NewSpriteParticle(0.0f, 0.0f, 0.0f, 5), sprite);
    FreeParticle(plain);
    FreeParticle(sprite);
}

TEST_F(CEffectMemoryMgrTest, APoolIsChosenByThePoolIndexOfTheObject) {
    // A sprite particle that names pool 0 goes there and serves plain requests.
    CSpriteParticle* sprite = NewSpriteParticle(0.0f, 0.0f, 0.0f, 5);
    sprite->poolIndex = 0;
    FreeParticle(sprite);
    EXPECT_EQ(FreeCount(0), 1u);
    EXPECT_EQ(FreeCount(1), 0u);
    CParticle* plain = NewParticle(0.0f, 0.0f, 0.0f, 5);
    EXPECT_EQ(plain, static_cast<CParticle*>(sprite));
    FreeParticle(plain);
}

TEST_F(CEffectMemoryMgrTest, FreesThatWouldCorruptAPoolAreRefused) {
    CParticle* p = NewParticle(0.0f, 0.0f, 0.0f, 5);
    FreeParticle(p);
    FreeParticle(p);  // a second free is not queued again
    EXPECT_EQ(FreeCount(0), 1u);
    CParticle* first = NewParticle(0.0f, 0.0f, 0.0f, 5);
    CParticle* second = NewParticle(0.0f, 0.0f, 0.0f, 5);
    EXPECT_EQ(first, p);
    EXPECT_NE(second, p);
    // Freed, taken again and freed: a particle may go round any number of times.
    FreeParticle(first);
    EXPECT_EQ(FreeCount(0), 1u);

    FreeParticle(nullptr);
    CEffectMemoryMgr::GetInstance()->Free(2, nullptr);
    EXPECT_EQ(FreeCount(0), 1u);
    EXPECT_EQ(FreeCount(2), 0u);

    // An index outside the pools, or a pool of another class: the object
    // stays its holder's.
    for (int32_t index : {-1, 1, 2, 3, 4, 1000}) {
        second->poolIndex = index;
        FreeParticle(second);
        for (int32_t pool = 0; pool < CEffectMemoryMgr::kPoolCount; ++pool)
            EXPECT_EQ(FreeCount(pool), pool == 0 ? 1u : 0u) << index;
    }
    EXPECT_EQ(CEffectMemoryMgr::GetInstance()->Allocate(4), nullptr);
    EXPECT_EQ(CEffectMemoryMgr::GetInstance()->Allocate(-1), nullptr);
    EXPECT_EQ(CEffectMemoryMgr::GetInstance()->FreeCount(9), 0u);
    delete second;
}

// The particles in use across the pools stay within their byte budget, and
// what is given back makes room again and is handed out again.
TEST_F(CEffectMemoryMgrTest, ParticlesInUseStayWithinTheBudgetAndWhatComesBackIsReused) {
    CEffectMemoryMgr& pools = *CEffectMemoryMgr::GetInstance();
    std::vector<CParticle*> held;
    for (int pool = 0;; pool = (pool + 1) % CEffectMemoryMgr::kPoolCount) {
        CParticle* p = kPoolRequests[pool](0.0f, 0.0f, 0.0f, 0);
        if (!p) break;
        held.push_back(p);
        ASSERT_LT(held.size(), size_t{1} << 20) << "no bound";
    }
    EXPECT_LE(pools.LiveBytes(), CEffectMemoryMgr::kMaxLiveBytes);
    EXPECT_GT(pools.LiveBytes() + sizeof(CEZ2STRParticle), CEffectMemoryMgr::kMaxLiveBytes) << "it is full";
    FreeParticle(held.back());
    held.pop_back();
    CParticle* again = NewParticle(0.0f, 0.0f, 0.0f, 0);
    ASSERT_NE(again, nullptr) << "room once one came back";
    held.push_back(again);
    for (CParticle* p : held) FreeParticle(p);
    EXPECT_EQ(pools.LiveBytes(), 0u);
    // What waits is reused: a second fill makes nothing new.
    const auto waiting = [&] {
        size_t n = 0;
        for (int pool = 0; pool < CEffectMemoryMgr::kPoolCount; ++pool) n += FreeCount(pool);
        return n;
    };
    const size_t waitingBefore = waiting();
    EXPECT_GE(waitingBefore, held.size()) << "all that came back waits";
    held.clear();
    for (int pool = 0;; pool = (pool + 1) % CEffectMemoryMgr::kPoolCount) {
        CParticle* p = kPoolRequests[pool](0.0f, 0.0f, 0.0f, 0);
        if (!p) break;
        held.push_back(p);
    }
    EXPECT_GT(held.size(), 0u);
    EXPECT_EQ(waitingBefore - waiting(), held.size());
    for (CParticle* p : held) FreeParticle(p);
}

TEST(CEffectMemoryMgrLifeTest, OneInstanceAtATime) {
    EXPECT_EQ(CEffectMemoryMgr::GetInstance(), nullptr);
    CEffectMemoryMgr::DestroyInstance();  // nothing to destroy
    EXPECT_EQ(NewParticle(0.0f, 0.0f, 0.0f, 5), nullptr);
    EXPECT_EQ(NewMultiTexParticle(0.0f, 0.0f, 0.0f, 5), nullptr);
    // No pools: a particle given back goes (the leak checker watches).
    FreeParticle(new CSpriteParticle(0.0f, 0.0f, 0.0f, 5));
    FreeParticle(nullptr);

    ASSERT_TRUE(CEffectMemoryMgr::CreateInstance());
    CEffectMemoryMgr* mgr = CEffectMemoryMgr::GetInstance();
    ASSERT_NE(mgr, nullptr);
    EXPECT_TRUE(mgr->ok);
    EXPECT_EQ(mgr->pools.size(), 4u);
    FreeParticle(NewParticle(0.0f, 0.0f, 0.0f, 5));

    EXPECT_FALSE(CEffectMemoryMgr::CreateInstance());
    EXPECT_EQ(CEffectMemoryMgr::GetInstance(), mgr);
    EXPECT_EQ(mgr->FreeCount(0), 1u);

    // The free objects go with the manager (the leak checker watches).
    CEffectMemoryMgr::DestroyInstance();
    EXPECT_EQ(CEffectMemoryMgr::GetInstance(), nullptr);
    ASSERT_TRUE(CEffectMemoryMgr::CreateInstance());
    EXPECT_EQ(CEffectMemoryMgr::GetInstance()->FreeCount(0), 0u);
    CEffectMemoryMgr::DestroyInstance();
}

}  // namespace
