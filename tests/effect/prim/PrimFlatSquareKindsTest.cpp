#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimKindTable.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct FlatSquareProcess : ::testing::Test {
    void SetUp() override { InitTrigTables(); }

    std::unique_ptr<CEffectPrim> Make(int kind) {
        auto prim = std::make_unique<CEffectPrim>();
        prim->Init(&owner, kind, 0.0f, 0.0f, 0.0f);
        return prim;
    }
    static void Tick(CEffectPrim& prim, int times = 1) {
        for (int i = 0; i < times; ++i) {
            ASSERT_TRUE(PrimKindTable::Find(prim.kind)->process(prim));
            ++prim.counter;
        }
    }

    CTalEffectBase owner;
};

TEST_F(FlatSquareProcess, TurningSquareWrapsBothWaysAndFollowsTheOwner) {
    struct Case {
        float variant;
        int16_t from;
        int ticks;
        int16_t to;
    } cases[] = {{0.0f, 358, 3, 1}, {14.0f, 1, 3, 358}, {14.0f, 0, 360, 0}, {1.0f, 0, 90, 90}};
    for (const Case& c : cases) {
        auto prim = Make(26);
        prim->bands[0].heights[4] = c.variant;
        prim->bands[0].startAngle = c.from;
        owner.pos[0] = 7.0f;
        Tick(*prim, c.ticks);
        EXPECT_EQ(prim->bands[0].startAngle, c.to) << c.variant << " from " << c.from;
        EXPECT_EQ(prim->pos[0], 7.0f);
    }
}

TEST_F(FlatSquareProcess, TurningSquareKeepsLivingPastAnEndedAnimation) {
    auto prim = Make(26);
    prim->loopAnim = 0;
    prim->textureCount = 1;
    prim->animDelay = 1;
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(PrimKindTable::Find(26)->process(*prim));
}

TEST_F(FlatSquareProcess, PulsingSquaresTurnBothBandsEvenDisabledWithAPeriodOf120) {
    auto prim = Make(28);
    prim->bands[0].enabled = 1;
    prim->bands[0].tilt = 10;
    prim->bands[1].tilt = 358;
    prim->bands[2].tilt = 5;
    Tick(*prim);
    EXPECT_EQ(prim->bands[0].tilt, 13);
    EXPECT_EQ(prim->bands[1].tilt, 1);
    EXPECT_EQ(prim->bands[2].tilt, 5);
    Tick(*prim, 119);
    EXPECT_EQ(prim->bands[0].tilt, 10);
    EXPECT_EQ(prim->bands[1].tilt, 358);
}

TEST_F(FlatSquareProcess, SquareVariants) {
    struct Case {
        float variant;
        int16_t startAngle;
        int16_t expectAngle, expectTilt;
        float expectSize;
    } cases[] = {
        {4.0f, 356, 2, 103, 10.0f},    // turns 6, pulses 3
        {10.0f, 200, 203, 100, 10.3f}, // past 180: grows
        {10.0f, 100, 103, 100, 9.7f},  // shrinks
        {11.0f, 10, 13, 100, 10.0f},   {12.0f, 10, 13, 100, 10.0f},
        {2.0f, 10, 10, 101, 10.0f},    {7.0f, 10, 10, 103, 10.0f},
    };
    for (const Case& c : cases) {
        auto prim = Make(39);
        for (int k = 0; k < 4; ++k) {
            RingBand& band = prim->bands[k];
            band.enabled = k == 1 ? 0 : 1;
            band.heights[4] = c.variant;
            band.startAngle = c.startAngle;
            band.tilt = 100;
            band.size = 10.0f;
        }
        Tick(*prim);
        EXPECT_EQ(prim->bands[0].startAngle, c.expectAngle) << c.variant;
        EXPECT_EQ(prim->bands[0].tilt, c.expectTilt) << c.variant;
        EXPECT_FLOAT_EQ(prim->bands[0].size, c.expectSize) << c.variant;
        // a disabled band and the bands past 1 stay as they were
        for (int k = 1; k < 4; ++k) {
            EXPECT_EQ(prim->bands[k].startAngle, c.startAngle);
            EXPECT_EQ(prim->bands[k].tilt, 100);
        }
    }
}

}  // namespace
