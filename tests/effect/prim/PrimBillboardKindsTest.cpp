#include "3dlib/TrigTables.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "support/FakeWorldHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

class BillboardProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitTrigTables();
        std::srand(11);
        owner.pos[0] = 200.0f;
        owner.pos[1] = -5.0f;
        owner.pos[2] = 300.0f;
    }

    std::unique_ptr<CEffectPrim> Launch(int kind, int bandCount = 1) {
        auto prim = std::make_unique<CEffectPrim>();
        prim->Init(&owner, kind, 0.0f, 0.0f, 0.0f);
        prim->lifeTime = 100000;
        for (int i = 0; i < bandCount; ++i) prim->bands[i].enabled = 1;
        return prim;
    }

    void Run(CEffectPrim& prim, int ticks) {
        for (int i = 0; i < ticks; ++i) ASSERT_TRUE(prim.OnProcess());
    }

    tal::test::FakeWorldHost host;
    CTalEffectBase owner;
};

TEST_F(BillboardProcessTest, ArcProjectileLiftIsZeroAtBothEndsAndLargestHalfway) {
    struct Case {
        uint8_t style;
        float peak;
    };
    for (const Case& c : {Case{1, 30.0f}, Case{0, 10.0f}, Case{15, 1.0f}}) {
        auto prim = Launch(53);
        RingBand& head = prim->bands[0];
        head.reached[1] = 10;  // flight time
        head.reached[2] = c.style;
        head.points[2].y = -20.0f;  // base height
        head.heights[1] = 2.0f;
        prim->offset = {1000.0f, 0.0f, 0.0f};  // straight along +x
        float lift[11] = {};
        for (int tick = 1; tick <= 10; ++tick) {
            prim->OnProcess();
            lift[tick] = head.points[2].y - head.points[0].y;
        }
        EXPECT_NEAR(lift[5], c.peak, 1e-4f) << int(c.style);
        EXPECT_NEAR(lift[10], 0.0f, 1e-4f) << int(c.style);
        EXPECT_NEAR(lift[1], c.peak * GetSin(18), 1e-4f) << int(c.style);
        EXPECT_NEAR(head.points[0].x, 20.0f, 1e-4f);
        // Past the flight (c > 1.05) the head only fades.
        const Vector3 end = head.points[0];
        head.alpha = 50;
        prim->OnProcess();
        EXPECT_EQ(head.points[0], end);
        EXPECT_EQ(head.alpha, 30);
    }
}

TEST_F(BillboardProcessTest, ArcProjectileWithoutFlightTimeStillFliesOneTickAndFades) {
    for (int flight : {0, -3}) {
        auto prim = Launch(53);
        RingBand& head = prim->bands[0];
        head.reached[1] = static_cast<uint8_t>(static_cast<int8_t>(flight));
        head.alpha = 100;
        head.heights[1] = 1.0f;
        prim->OnProcess();  // c = 1: the flight ends where it starts
        EXPECT_EQ(head.alpha, 100);
        for (int tick = 0; tick < 10; ++tick) prim->OnProcess();
        EXPECT_EQ(head.alpha, 0) << flight;
        EXPECT_TRUE(std::isfinite(head.points[0].y));
    }
}

TEST_F(BillboardProcessTest, HomingWispFliesOutTurnsBackAndFades) {
    auto prim = Launch(42, 4);
    RingBand& head = prim->bands[0];
    head.points[0] = prim->Pos();
    prim->offset = prim->Pos() + Vector3(100.0f, 0.0f, 0.0f);  // heading 0
    head.heights[1] = 2.0f;   // speed
    head.amplitude = 20.0f;   // reach: 10 ticks out
    head.alpha = 200;
    for (int tick = 1; tick <= 10; ++tick) {
        prim->OnProcess();
        EXPECT_EQ(head.reached[1], 0) << tick;
    }
    EXPECT_EQ(head.startAngle, 0);
    prim->OnProcess();  // 11 x 2 > 20
    EXPECT_EQ(head.reached[1], 1);
    // Turning back at 5 degrees a tick until it faces the owner within 4.
    int turns = 0;
    while (head.reached[1] == 1 && turns < 100) {
        prim->OnProcess();
        ++turns;
    }
    EXPECT_EQ(head.reached[1], 2);
    uint16_t home = 0;
    FloatVectorAngle(prim->pos[0] - head.points[0].x, prim->pos[2] - head.points[0].z, home);
    const int off = std::abs(head.startAngle - home) % 360;
    EXPECT_LE(std::min(off, 360 - off), 9);
    const int16_t alpha = head.alpha;
    prim->OnProcess();
    EXPECT_EQ(head.alpha, alpha - 12);
}

TEST_F(BillboardProcessTest, DartingWispTriplesItsSpeedAndVeersAtMost44Degrees) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::srand(seed);
        auto prim = Launch(42);
        RingBand& head = prim->bands[0];
        head.reached[2] = 1;
        head.points[0] = prim->Pos();
        prim->offset = prim->Pos() + Vector3(0.0f, 0.0f, 100.0f);
        head.heights[1] = 3.0f;
        head.amplitude = 9.0f;
        Run(*prim, 4);  // 4 x 3 > 9
        EXPECT_EQ(head.reached[1], 2);
        EXPECT_FLOAT_EQ(head.heights[1], 9.0f);
        uint16_t start = 0;
        FloatVectorAngle(0.0f, 100.0f, start);
        EXPECT_LE(std::abs(head.startAngle - start), 44);
        EXPECT_EQ(head.alpha, 100);
    }
}

TEST_F(BillboardProcessTest, BobbingLightShedsCopiesOnlyIntoEnabledBands) {
    auto prim = Launch(47);
    prim->bands[1].enabled = 1;
    prim->bands[2].enabled = 0;
    prim->bands[3].enabled = 1;
    RingBand& head = prim->bands[0];
    head.size = 4.0f;
    head.alpha = 200;
    head.reached[0] = 3;
    head.reached[2] = 7;
    head.heights[7] = 9.0f;
    prim->bands[1].heights[7] = 9.0f;
    Run(*prim, 5);
    EXPECT_EQ(prim->bands[1].alpha, 0);
    prim->OnProcess();  // tick 6
    EXPECT_FLOAT_EQ(prim->bands[1].size, 4.5f);
    EXPECT_EQ(prim->bands[1].alpha, 150);
    EXPECT_EQ(prim->bands[1].reached[2], 2);
    EXPECT_EQ(prim->bands[1].reached[0], 3);
    EXPECT_FLOAT_EQ(prim->bands[1].heights[7], 0.0f);
    EXPECT_EQ(prim->bands[2].alpha, 0);
    EXPECT_FLOAT_EQ(prim->bands[2].size, 0.0f);
    // Band 3 takes band 2's (never filled) values.
    EXPECT_EQ(prim->bands[3].reached[2], 2);
    EXPECT_FLOAT_EQ(prim->bands[3].size, 0.5f);
    // The head bobs 6 units above its owner.
    EXPECT_NEAR(head.points[0].y, owner.pos[1] - 6.0f + 3.0f * GetSin(head.startAngle), 1e-5f);
    EXPECT_EQ(head.arc, 60);
}

TEST_F(BillboardProcessTest, SparkFanFadesInThenOutAndSwitchesItselfOff) {
    auto prim = Launch(45, 2);
    prim->offset = prim->Pos() + Vector3(-50.0f, 0.0f, 0.0f);  // heading 180 +- 30
    for (RingBand& band : prim->bands) band.heights[1] = 1.0f;
    prim->bands[1].ticks = -2;  // starts two ticks late
    prim->OnProcess();
    EXPECT_GE(prim->bands[0].startAngle, 150);
    EXPECT_LE(prim->bands[0].startAngle, 210);
    Run(*prim, 9);
    EXPECT_EQ(prim->bands[0].alpha, 9 * 15);
    EXPECT_EQ(prim->bands[1].alpha, 7 * 15);
    Run(*prim, 45);
    EXPECT_EQ(prim->bands[0].alpha, 0);
    EXPECT_EQ(prim->bands[0].enabled, 1);
    prim->OnProcess();
    EXPECT_EQ(prim->bands[0].enabled, 0);
    EXPECT_EQ(prim->bands[1].enabled, 1);
}

TEST_F(BillboardProcessTest, FloatingMotesRiseWhileTheyFadeAndStartAgainAtTheOwner) {
    auto prim = Launch(49, 2);
    prim->bands[1].reached[1] = 1;
    for (RingBand& band : prim->bands) band.points[0].y = 40.0f;
    Run(*prim, 10);
    EXPECT_EQ(prim->bands[0].alpha, 250);
    EXPECT_FLOAT_EQ(prim->bands[0].points[0].y, 40.0f);
    prim->OnProcess();
    EXPECT_FLOAT_EQ(prim->bands[0].points[0].y, 39.8f);
    Run(*prim, 49);  // 250 - 50 x 5 reaches 0 on this tick
    EXPECT_EQ(prim->bands[0].ticks, 0);
    EXPECT_FLOAT_EQ(prim->bands[0].points[0].y, owner.pos[1] - 0.2f);
    EXPECT_FLOAT_EQ(prim->bands[1].points[0].y, owner.pos[1] - 5.0f - 0.2f);
    EXPECT_EQ(prim->bands[1].arc, 300);
}

class MoteTest : public BillboardProcessTest {
protected:
    std::unique_ptr<CEffectPrim> Mote(float variant) {
        auto prim = Launch(33);
        RingBand& band = prim->bands[0];
        band.heights[7] = variant;
        band.startAngle = 5;
        band.alpha = 3;
        band.points[0] = prim->Pos();
        return prim;
    }
};

TEST_F(MoteTest, FrozenMoteStillShimmers) {
    auto prim = Mote(99.0f);
    prim->bands[0].heights[8] = 358.0f;
    Run(*prim, 3);
    EXPECT_EQ(prim->bands[0].ticks, 0);
    EXPECT_EQ(prim->bands[0].alpha, 3);
    EXPECT_EQ(prim->bands[0].points[0], prim->Pos());
    EXPECT_FLOAT_EQ(prim->bands[0].heights[8], 1.0f);
}

TEST_F(MoteTest, GroundMoteBelowItsReferenceHeightRespawnsLate) {
    auto prim = Mote(0.0f);
    RingBand& band = prim->bands[0];
    band.heights[6] = -50.0f;  // the owner (y -5) is below it: no fade-in
    band.startAngle = 1;
    Run(*prim, 4);  // 3 - 1 - 1 - 1
    EXPECT_EQ(band.ticks, 300);
    EXPECT_EQ(band.alpha, 0);
    EXPECT_LE(std::abs(band.points[0].x - owner.pos[0]), 151.0f);
}

TEST_F(MoteTest, WideMotesSpreadFartherOnTheDimMap) {
    for (const auto& [map, far] : {std::pair{"plain_fild02.rsw", 225.0f}, std::pair{"lum_fild01.rsw", 425.0f}}) {
        host.mapName = map;
        float largest = 0.0f, smallest = 1e9f;
        for (int round = 0; round < 300; ++round) {
            auto prim = Mote(1.0f);
            prim->bands[0].ticks = 100;
            prim->bands[0].alpha = 1;
            prim->OnProcess();
            ASSERT_EQ(prim->bands[0].ticks, 0);
            for (float d : {prim->bands[0].points[0].x - owner.pos[0], prim->bands[0].points[0].z - owner.pos[2]}) {
                largest = std::max(largest, std::abs(d));
                smallest = std::min(smallest, std::abs(d));
            }
        }
        EXPECT_LE(largest, far + 0.1f) << map;
        EXPECT_GT(largest, far - 60.0f) << map;
        EXPECT_GE(smallest, 24.9f) << map;
    }
}

TEST_F(MoteTest, AnimatedMoteCyclesItsSixTextures) {
    auto prim = Mote(1.0f);
    RingBand& band = prim->bands[0];
    band.startAngle = 10000;
    band.reached[2] = 23;
    band.reached[0] = 4;
    Run(*prim, 14);
    EXPECT_EQ(band.reached[0], 5);
    Run(*prim, 14);
    EXPECT_EQ(band.reached[0], 0);
}

}  // namespace
