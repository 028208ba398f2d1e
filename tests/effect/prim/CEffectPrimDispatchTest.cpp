// The dispatcher of kinds 135..173: which steps may end a primitive, and
// what a frame without logic ticks does.
#include "PrimRandomFields.h"
#include "PrimTestFixture.h"

#include <cstdint>
#include <vector>

namespace {

using tal::test::PrimTest;

constexpr int kDispatchFirstKind = 135;
constexpr int kDispatchLastKind = 173;
constexpr int kDispatchTicks = 200;
constexpr int kDispatchPrimsPerKind = 6;

bool MayEndByItsStep(int kind) { return kind == 138 || kind == 145 || kind == 167; }

class PrimDispatch : public PrimTest {};

// Only the lifetime (or the owner) ends the others: whatever their fields
// hold, their steps never return false.
TEST_F(PrimDispatch, OnlyThreeLaterKindsEndByTheirStep) {
    for (int kind = kDispatchFirstKind; kind <= kDispatchLastKind; ++kind) {
        if (MayEndByItsStep(kind)) continue;
        tal::test::PrimFieldRandom r(0xD15Au + static_cast<uint32_t>(kind));
        tal::test::RandomisePrimOwner(*owner, r);
        owner->lifeTime = 1 << 30;
        std::vector<CEffectPrim*> prims;
        for (int i = 0; i < kDispatchPrimsPerKind; ++i) {
            CEffectPrim* prim = Launch(kind);
            ASSERT_NE(prim, nullptr);
            tal::test::RandomisePrimFields(*prim, r, texture1x1, texture8x8);
            prim->lifeTime = 1 << 30;
            prim->CopyToSegments();
            prims.push_back(prim);
        }
        for (int tick = 0; tick < kDispatchTicks; ++tick)
            for (CEffectPrim* prim : prims) ASSERT_TRUE(prim->OnProcess()) << "kind " << kind << " tick " << tick;
        world.ClearObjects();
    }
}

// A frame without ticks steps none of them, yet each draws what its last
// tick left.
TEST_F(PrimDispatch, ATicklessFrameStepsNothingAndDrawsTheLastState) {
    int drawing = 0;
    for (int kind = kDispatchFirstKind; kind <= kDispatchLastKind; ++kind) {
        CEffectPrim* prim = Bands(kind, 4);
        for (RingBand& band : prim->bands) {
            band.alpha = 120;
            band.size = 10.0f;
            band.amplitude = 6.0f;
            band.arc = 360;
        }
        prim->bands[0].tag = 360, prim->bands[1].tag = 135;
        Tick(5);
        ASSERT_TRUE(Alive(prim)) << kind;
        const int before = Draw(*prim);
        const int32_t counter = prim->counter;
        const Vector3 pos = prim->Pos();
        int32_t ticks[4];
        int16_t alphas[4];
        for (int b = 0; b < 4; ++b) ticks[b] = prim->bands[b].ticks, alphas[b] = prim->bands[b].alpha;
        world.OnProcessWithoutTicks();
        EXPECT_EQ(prim->counter, counter) << kind;
        EXPECT_EQ(prim->Pos(), pos) << kind;
        for (int b = 0; b < 4; ++b) {
            EXPECT_EQ(prim->bands[b].ticks, ticks[b]) << kind << " band " << b;
            EXPECT_EQ(prim->bands[b].alpha, alphas[b]) << kind << " band " << b;
        }
        EXPECT_EQ(Draw(*prim), before) << kind;
        drawing += before > 0;
        world.ClearObjects();
    }
    // Kinds 169, 171 and 172 draw already; the others as their steps come.
    EXPECT_GE(drawing, 3);
}

// Kind 169 steps inside the dispatcher like any other: a tick runs it, a
// frame without ticks does not.
TEST_F(PrimDispatch, Kind169StepsOnlyOnTicks) {
    CEffectPrim* prim = Bands(169);
    prim->bands[0].tilt = 74;
    prim->bands[0].points[1].x = 2.0f;
    prim->bands[0].size = 2.0f;
    world.OnProcessWithoutTicks();
    EXPECT_EQ(prim->bands[0].ticks, 0);
    Tick();
    EXPECT_EQ(prim->bands[0].ticks, 1);
    EXPECT_EQ(prim->bands[0].tilt, 73);
}

}  // namespace
