/*
 * Checks how a primitive is launched, stepped, ended and freed, mostly with a kind that has no
 * steps, so that only the common handling acts. A launch links the primitive to its owner and the
 * world; ticks raise its counter until the lifetime is passed or the owner link is gone, and the
 * tick that ends it also destroys it. A pointer may therefore be stale after a tick, which is what
 * Alive() is asked about. Log lines gather in one static list that the fixture clears before each
 * test.
 */
#include "PrimTestFixture.h"

#include "foundation/Log.h"

#include <string>
#include <vector>

namespace {

using tal::test::PrimTest;

// Kind 17 has no steps at all: what happens to it is the life cycle alone.
constexpr int kBareKind = 17;

std::vector<std::string>& LoggedLines() {
    static std::vector<std::string> lines;
    return lines;
}

class PrimLifeCycle : public PrimTest {
protected:
    void SetUp() override {
        PrimTest::SetUp();
        // Kinds reported by an earlier test of the program would stay silent here.
        CEffectPrim::ForgetReportedIllegalKinds();
        LoggedLines().clear();
        tal::SetLogSink([](const std::string& line) { LoggedLines().push_back(line); });
    }
    void TearDown() override {
        // The sink is removed first, so nothing logged from the base teardown onward reaches the
        // list.
        tal::SetLogSink(nullptr);
        PrimTest::TearDown();
    }
    int Count(const std::string& line) const {
        int n = 0;
        // This matches part of a line, so a number that begins another would be counted for both;
        // 174, 83, -3 and 1000 do not overlap that way.
        for (const std::string& logged : LoggedLines()) n += logged.find(line) != std::string::npos;
        return n;
    }
};

TEST_F(PrimLifeCycle, InitTakesTheOwnersPositionAndTheOffset) {
    owner->pos[0] = 10.0f, owner->pos[1] = -5.0f, owner->pos[2] = 3.0f;
    CEffectPrim* prim = Launch(kBareKind, 1.0f, 2.0f, 3.0f);
    ASSERT_NE(prim, nullptr);
    EXPECT_EQ(prim->origin, Vector3(10.0f, -5.0f, 3.0f));
    // The offset is kept apart: the position stays at the owner's 10, -5, 3 and does not become
    // 11, -3, 6.
    EXPECT_EQ(prim->Pos(), Vector3(10.0f, -5.0f, 3.0f));
    EXPECT_EQ(prim->offset, Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(prim->kind, kBareKind);
    EXPECT_EQ(owner->Children().size(), 1u);
    EXPECT_EQ(owner->Children().front(), prim);
    EXPECT_TRUE(Alive(prim));
}

TEST_F(PrimLifeCycle, LifetimeOf100EndsOnTick101) {
    CEffectPrim* prim = Launch(kBareKind);
    prim->lifeTime = 100;
    Tick(100);
    ASSERT_TRUE(Alive(prim));
    // The counter may equal the lifetime; only the tick after that ends the primitive.
    EXPECT_EQ(prim->counter, 100);
    Tick();
    EXPECT_FALSE(Alive(prim));
    // Its destructor left the owner's child list.
    EXPECT_TRUE(owner->Children().empty());
}

TEST_F(PrimLifeCycle, TicklessFramesCountOnlyForCountdownIconsAndEveryFrameKind16) {
    struct Case {
        int kind;
        uint8_t mode;
        bool steps;
    };
    // The mode is the enabled byte of band 0. For kind 0 it is compared as a signed value: 98 and
    // 127 count, while 200 turns negative and falls short. Kind 16 does not count at 98 but does
    // at 99, and kinds 17 and 23 do not count even at 99.
    const Case cases[] = {{0, 0, false},  {0, 97, false}, {0, 98, true},  {0, 127, true},
                          {0, 200, false},  // -56 as a signed byte
                          {16, 98, false}, {16, 99, true}, {kBareKind, 99, false}, {23, 99, false}};
    std::vector<CEffectPrim*> prims;
    for (const Case& c : cases) {
        CEffectPrim* prim = Launch(c.kind);
        prim->bands[0].enabled = c.mode;
        prim->lifeTime = 1000;
        prims.push_back(prim);
    }
    for (int frame = 0; frame < 3; ++frame) world.OnProcessWithoutTicks();
    for (size_t i = 0; i < prims.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(prims[i]->StepsWithoutTicks(), c.steps) << c.kind << " " << int(c.mode);
        EXPECT_EQ(prims[i]->counter, c.steps ? 3 : 0) << c.kind << " " << int(c.mode);
    }
    // The marker for a tickless step must be down again once the frames are done.
    EXPECT_FALSE(CWorld::InTicklessStep());
}

TEST_F(PrimLifeCycle, TicklessStepOfABareObjectChangesNothing) {
    CEffectPrim* prim = Launch(kBareKind);
    // A normal tick would end a primitive of lifetime 0 at once; a tickless one neither ends it
    // nor counts.
    prim->lifeTime = 0;
    world.OnProcessWithoutTicks();
    EXPECT_TRUE(Alive(prim));
    EXPECT_EQ(prim->counter, 0);
}

TEST_F(PrimLifeCycle, FollowOwnerKindsTakeTheOwnersPositionEachTick) {
    CEffectPrim* follower = Launch(23);
    CEffectPrim* plain = Launch(kBareKind);
    owner->pos[0] = 42.0f;
    Tick();
    EXPECT_EQ(follower->pos[0], 42.0f);
    EXPECT_EQ(plain->pos[0], 0.0f);
}

TEST_F(PrimLifeCycle, OwnerDestroyedEndsItsPrimitivesAtTheirNextTick) {
    CEffectPrim* a = Launch(kBareKind);
    CEffectPrim* b = Launch(kBareKind);
    // Ending the owner clears the link in its primitives but leaves them in the world until their
    // next tick.
    owner.reset();
    EXPECT_EQ(a->owner, nullptr);
    EXPECT_EQ(b->owner, nullptr);
    EXPECT_TRUE(Alive(a));
    // The destructors run here; they must not reach the freed owner (ASan).
    Tick();
    EXPECT_FALSE(Alive(a));
    EXPECT_FALSE(Alive(b));
}

TEST_F(PrimLifeCycle, DetachMessageEndsOnlyThatPrimitive) {
    CEffectPrim* a = Launch(kBareKind);
    CEffectPrim* b = Launch(kBareKind);
    a->SendMsg(owner.get(), CTalEffectBase::kMsgDetach);
    Tick();
    EXPECT_FALSE(Alive(a));
    EXPECT_TRUE(Alive(b));
    // It left the owner's list when it was detached: the owner's end cannot reach it.
    EXPECT_EQ(owner->Children().size(), 1u);
    EXPECT_EQ(owner->Children().front(), b);
}

TEST_F(PrimLifeCycle, IllegalKindsAreLoggedOnceCountAndDrawNothing) {
    // 83 lies inside the table's range yet counts as illegal. Each kind is ticked three times and
    // rendered once but leaves a single log line.
    for (int kind : {174, 83, -3, 1000}) {
        CEffectPrim* prim = Launch(kind);
        prim->lifeTime = 2;
        Tick(2);
        EXPECT_TRUE(Alive(prim)) << kind;
        EXPECT_EQ(prim->counter, 2) << kind;
        EXPECT_TRUE(RenderFrame().empty()) << kind;
        Tick();
        EXPECT_FALSE(Alive(prim)) << kind;
        EXPECT_EQ(Count("Illegal Effect PrimitiveId " + std::to_string(kind)), 1) << kind;
    }
    // A second primitive of a reported kind is not reported again; tickless frames report nothing.
    Launch(174);
    world.OnProcessWithoutTicks();
    Tick();
    EXPECT_EQ(Count("Illegal Effect PrimitiveId 174"), 1);
}

TEST_F(PrimLifeCycle, OwnerMessagesSetTheTargetPoint) {
    const float point[3] = {1.0f, 2.0f, 3.0f};
    owner->SendMsg(nullptr, CTalEffectBase::kMsgTarget, reinterpret_cast<intptr_t>(point));
    EXPECT_EQ(owner->targetPoint, Vector3(1.0f, 2.0f, 3.0f));
    owner->SendMsg(nullptr, CTalEffectBase::kMsgTarget, 0);  // no point: kept
    EXPECT_EQ(owner->targetPoint, Vector3(1.0f, 2.0f, 3.0f));

    const float other[3] = {4.0f, 5.0f, 6.0f};
    owner->SendMsg(nullptr, CTalEffectBase::kMsgTargetPoint, 1, 1058, reinterpret_cast<intptr_t>(other));
    EXPECT_EQ(owner->parameter, 0);
    // The first value sent decides the parameter: 1 left it at 0, 0xFFFF makes it 20.
    owner->SendMsg(nullptr, CTalEffectBase::kMsgTargetPoint, 0xFFFF, 1058, reinterpret_cast<intptr_t>(other));
    EXPECT_EQ(owner->targetPoint, Vector3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(owner->parameter, 20);
}

TEST_F(PrimLifeCycle, NoWorldNoPrimitive) {
    host.world = nullptr;
    EXPECT_EQ(owner->LaunchEffectPrim(kBareKind, 0, 0, 0), nullptr);
    EXPECT_TRUE(owner->Children().empty());
}

TEST_F(PrimLifeCycle, PoolReusesFreedPrimitives) {
    CEffectPrim* first = Launch(kBareKind);
    first->lifeTime = 0;
    Tick();
    ASSERT_FALSE(Alive(first));
    // The first pointer is stale by now, so only its address is compared below, never what it
    // points to.
    CEffectPrim* second = Launch(kBareKind);
    // The freed block comes back, constructed afresh.
    EXPECT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    EXPECT_EQ(second->counter, 0);
    EXPECT_EQ(second->lifeTime, 100);
}

}  // namespace
