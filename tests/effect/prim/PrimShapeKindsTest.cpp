#include "3dlib/TrigTables.h"
#include "actor/CGameActor.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "support/FakeWorldHost.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

class ShapeProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitTrigTables();
        owner.pos[0] = 10.0f;
        owner.pos[1] = -2.0f;
        owner.pos[2] = 20.0f;
    }
    void TearDown() override {
        world.player = nullptr;
        world.ClearObjects();
        GetGameState().m_identity.accountId = 0;
    }

    std::unique_ptr<CEffectPrim> Launch(int kind, int bandCount = 1) {
        auto prim = std::make_unique<CEffectPrim>();
        prim->Init(&owner, kind, 0.0f, 0.0f, 0.0f);
        prim->lifeTime = 100000;
        for (int i = 0; i < bandCount; ++i) prim->bands[i].enabled = 1;
        return prim;
    }

    CGameActor* AddActor(uint32_t id, const Vector3& at) {
        auto* actor = new CGameActor();
        actor->SetGid(id);
        actor->pos[0] = at.x;
        actor->pos[1] = at.y;
        actor->pos[2] = at.z;
        world.AddObject(actor);
        world.AddActor(actor);
        return actor;
    }

    CWorld world;
    tal::test::FakeWorldHost host{&world};
    CTalEffectBase owner;
};

TEST_F(ShapeProcessTest, GlowBoxGrowsAndRisesToItsPeakAtTick90) {
    auto prim = Launch(37);
    RingBand& band = prim->bands[0];
    band.amplitude = 40.0f;
    band.heights[0] = 1.0f;
    band.heights[1] = 2.0f;
    band.alpha = 200;  // stays lit past tick 120
    float peak = 0.0f;
    int peakTick = 0;
    for (int tick = 1; tick <= 120; ++tick) {
        prim->OnProcess();
        if (band.heights[2] > peak) {
            peak = band.heights[2];
            peakTick = tick;
        }
    }
    EXPECT_EQ(peakTick, 90);
    EXPECT_NEAR(peak, 40.0f, 1e-4f);
    EXPECT_NEAR(band.heights[0], 1.0f + 120 * 0.005f, 1e-4f);
    EXPECT_NEAR(band.heights[1], 2.0f + 120 * 0.005f, 1e-4f);
}

TEST_F(ShapeProcessTest, GlowBoxFadesAndSwitchesOffOnlyAfterTick30) {
    struct Case {
        int16_t alphaAtTick9;
        int offTick;
    };
    // 9 x 9 = 81 by tick 9, then -1 a tick from tick 10: 0 at tick 90.
    for (const Case& c : {Case{0, 90}}) {
        auto prim = Launch(37);
        RingBand& band = prim->bands[0];
        band.alpha = c.alphaAtTick9;
        int off = 0;
        for (int tick = 1; tick <= 200 && !off; ++tick) {
            prim->OnProcess();
            if (!band.enabled) off = tick;
        }
        EXPECT_EQ(off, c.offTick);
    }
    // A box already dark at tick 10 stays on until tick 31.
    auto prim = Launch(37);
    prim->bands[0].alpha = -81;
    int off = 0;
    for (int tick = 1; tick <= 200 && !off; ++tick) {
        prim->OnProcess();
        if (!prim->bands[0].enabled) off = tick;
    }
    EXPECT_EQ(off, 31);
    EXPECT_EQ(prim->bands[0].alpha, 0);
}

TEST_F(ShapeProcessTest, TubeBeamFindsTheOtherActorOrThePlayer) {
    GetGameState().m_identity.accountId = 2000001;
    // The player is not in the actor list: only the account id finds it.
    auto* player = new CGameActor();
    player->pos[0] = 1.0f;
    player->pos[1] = -3.0f;
    player->pos[2] = 5.0f;
    world.AddObject(player);
    world.player = player;
    AddActor(3000002, {40.0f, -1.0f, 60.0f});
    struct Case {
        float id;
        Vector3 end;
    };
    for (const Case& c : {Case{2000001.0f, {1.0f, -11.0f, 5.0f}}, Case{3000002.0f, {40.0f, -9.0f, 60.0f}}}) {
        auto prim = Launch(38);
        prim->bands[0].heights[0] = c.id;
        prim->OnProcess();
        EXPECT_EQ(prim->bands[0].enabled, 1);
        EXPECT_EQ(prim->bands[0].points[3], c.end);
        EXPECT_EQ(prim->bands[0].points[1], Vector3(10.0f, -10.0f, 20.0f));
    }
}

TEST_F(ShapeProcessTest, TubeBeamSwitchesOffForGoodWhenItsTargetIsGone) {
    for (float id : {0.0f, -5.0f, 77.0f, 5.0e9f}) {
        auto prim = Launch(38);
        prim->bands[0].heights[0] = id;
        prim->bands[0].alpha = 90;
        prim->OnProcess();
        EXPECT_EQ(prim->bands[0].enabled, 0) << id;
        EXPECT_EQ(prim->bands[0].alpha, 0) << id;
    }
    CGameActor* target = AddActor(55, {});
    auto prim = Launch(38);
    prim->bands[0].heights[0] = 55.0f;
    prim->OnProcess();
    ASSERT_EQ(prim->bands[0].enabled, 1);
    world.RemoveObject(target);
    prim->OnProcess();
    EXPECT_EQ(prim->bands[0].enabled, 0);
    AddActor(55, {});
    prim->OnProcess();
    EXPECT_EQ(prim->bands[0].enabled, 0);
}

TEST_F(ShapeProcessTest, OrbitSquareTurnsByStyle) {
    struct Case {
        uint8_t style;
        int16_t angleAfter10;
        float tumbleAfter10;
        int16_t alphaAfter10;
    };
    for (const Case& c : {Case{2, 30, 30.0f, 250}, Case{0, 0, 50.0f, 150}, Case{5, 0, 50.0f, 250}}) {
        auto prim = Launch(43);
        RingBand& band = prim->bands[0];
        band.reached[0] = c.style;
        band.heights[0] = 0.5f;
        prim->OnProcess();
        for (int tick = 2; tick <= 10; ++tick) prim->OnProcess();
        EXPECT_EQ(band.startAngle, c.angleAfter10) << int(c.style);
        EXPECT_FLOAT_EQ(band.heights[2], c.tumbleAfter10) << int(c.style);
        EXPECT_EQ(band.alpha, c.alphaAfter10) << int(c.style);
        EXPECT_FLOAT_EQ(band.size, 5.0f);
    }
}

class MinEffectHost : public tal::GameStateHost {
public:
    explicit MinEffectHost(bool on) : on_(on) { tal::SetGameStateHost(this); }
    ~MinEffectHost() override { tal::SetGameStateHost(nullptr); }
    bool IsMinEffectOn() override { return on_; }

private:
    bool on_;
};

TEST_F(ShapeProcessTest, BladeBrightensSlowerWithMinimalEffects) {
    struct Case {
        bool minEffect;
        uint8_t lengthFactor;
        int16_t alphaAtTick20;
    };
    // Ticks 1..10 fade (not below 0), ticks 11..20 brighten.
    for (const Case& c : {Case{false, 24, 150}, Case{true, 24, 80}, Case{true, 16, 150}}) {
        MinEffectHost gameStateHost(c.minEffect);
        auto prim = Launch(44);
        prim->bands[0].reached[1] = c.lengthFactor;
        for (int tick = 1; tick <= 20; ++tick) prim->OnProcess();
        EXPECT_EQ(prim->bands[0].alpha, c.alphaAtTick20);
        prim->OnProcess();
        EXPECT_EQ(prim->bands[0].alpha, c.alphaAtTick20 - 5);
    }
}

TEST_F(ShapeProcessTest, WallHeightSwingsBetween10And30WithItsVariantsPeriod) {
    struct Case {
        float variant;
        int period;
    };
    for (const Case& c : {Case{1.0f, 90}, Case{2.0f, 180}, Case{0.0f, 180}}) {
        auto prim = Launch(48);
        RingBand& band = prim->bands[0];
        band.heights[0] = c.variant;
        float low = 1e9f, high = -1e9f;
        float first = 0.0f;
        for (int tick = 1; tick <= c.period; ++tick) {
            prim->OnProcess();
            if (tick == 1) first = band.amplitude;
            low = std::min(low, band.amplitude);
            high = std::max(high, band.amplitude);
        }
        EXPECT_NEAR(low, 10.0f, 0.01f);
        EXPECT_NEAR(high, 30.0f, 0.01f);
        EXPECT_EQ(band.arc, 0);
        prim->OnProcess();
        EXPECT_FLOAT_EQ(band.amplitude, first);
        EXPECT_EQ(prim->Pos(), Vector3(10.0f, -2.0f, 20.0f));
    }
}

TEST_F(ShapeProcessTest, RaysFlareAndFade) {
    auto prim = Launch(54);
    RingBand& band = prim->bands[0];
    for (int tick = 1; tick <= 10; ++tick) prim->OnProcess();
    EXPECT_EQ(band.alpha, 180);
    for (int tick = 11; tick <= 20; ++tick) prim->OnProcess();
    EXPECT_EQ(band.alpha, 180);
    for (int tick = 21; tick <= 40; ++tick) prim->OnProcess();
    EXPECT_EQ(band.alpha, 0);
}

}  // namespace
