/*
 * Steps sprite prims of kinds 40, 46 and 51 and checks where their band 0 places them. Most tests
 * write the band's fields directly, call OnProcess on the prim and compare Pos, offset or the
 * band's third point, points[2]. Kind 40 moves that point itself, kind 46 copies it, and kind 51
 * chooses between it and the owner. The owner stands away from the origin, so following it cannot
 * be mistaken for a position left at zero.
 */
#include "3dlib/TrigTables.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimTestFixture.h"

#include "effect/prim/PrimRandom.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

class SteeredSpriteTest : public tal::test::PrimTest {
protected:
    void SetUp() override {
        PrimTest::SetUp();
        // A fixed seed makes the random draws, such as where a falling sprite restarts, the same
        // on each run.
        tal::SeedPrimRand(7);
        owner->pos[0] = 100.0f;
        owner->pos[1] = -10.0f;
        owner->pos[2] = 50.0f;
    }

    // A sprite of the kind with band 0 on, stepped by the test.
    CEffectPrim* Sprite(int kind) {
        CEffectPrim* prim = Launch(kind);
        // Far longer than any test here steps, so a prim that ends early did not simply run out of
        // life.
        prim->lifeTime = 100000;
        prim->bands[0].enabled = 1;
        return prim;
    }
};

TEST_F(SteeredSpriteTest, FallingSpriteRestartsTwoHundredAboveItsOwnerOnceItFallsPast) {
    auto* prim = Sprite(40);
    RingBand& band = prim->bands[0];
    band.amplitude = 7.0f;  // downward
    band.points[2] = {100.0f, -40.0f, 50.0f};
    int restarts = 0;
    for (int tick = 0; tick < 200; ++tick) {
        const float before = band.points[2].y;
        ASSERT_TRUE(prim->OnProcess());
        // Down is positive y, so y can shrink only when the sprite has been put back at the top.
        if (band.points[2].y < before) {
            ++restarts;
            EXPECT_FLOAT_EQ(band.points[2].y, owner->pos[1] - 200.0f);
            EXPECT_LE(std::abs(band.points[2].x - owner->pos[0]), 150.0f);
            EXPECT_LE(std::abs(band.points[2].z - owner->pos[2]), 150.0f);
        }
        // The sprite sits on the particle.
        EXPECT_EQ(prim->Pos(), band.points[2]);
        EXPECT_EQ(prim->offset, band.points[2]);
    }
    // A fall of 200 at 7 a tick takes about 29 ticks, so 200 ticks leave room for well over three
    // restarts.
    EXPECT_GE(restarts, 3);
}

TEST_F(SteeredSpriteTest, FallingSpriteWithNegativeFallRisesAndNeverRestarts) {
    auto* prim = Sprite(40);
    RingBand& band = prim->bands[0];
    band.amplitude = -2.0f;
    band.points[2] = {100.0f, -40.0f, 50.0f};
    for (int tick = 1; tick <= 100; ++tick) {
        prim->OnProcess();
        // By tick 100 the sprite is at -240, higher than the restart height of -210, and has still
        // not been moved back.
        EXPECT_FLOAT_EQ(band.points[2].y, -40.0f - 2.0f * tick);
    }
}

TEST_F(SteeredSpriteTest, FallingSpriteDriftsNarrowerOutsideTheWideMode) {
    // The sway of one tick is bounded by the mode's factors.
    for (const auto& [mode, maxX, maxZ] : {std::tuple{0, 0.24f, 0.3f}, std::tuple{1, 0.12f, 0.15f}}) {
        auto* prim = Sprite(40);
        RingBand& band = prim->bands[0];
        // reached[0] holds the mode; mode 1 halves both sway factors. The point starts at x 0 and
        // z 0, so after one tick its coordinates are the sway itself: 0.24 * sin 93 is about
        // 0.2397 for x in mode 0, and about 0.1198 in mode 1.
        band.reached[0] = static_cast<uint8_t>(mode);
        band.heights[0] = 90.0f;  // sin 91 = the largest sway but for a hair
        band.heights[1] = 200.0f;
        band.heights[2] = 90.0f;
        band.heights[3] = 200.0f;
        band.points[2] = {0.0f, -100.0f, 0.0f};
        prim->OnProcess();
        EXPECT_NEAR(band.points[2].x, maxX * GetSin(93), 1e-6f) << mode;
        EXPECT_NEAR(band.points[2].z, maxZ * GetSin(93), 1e-6f) << mode;
    }
}

TEST_F(SteeredSpriteTest, SwitchedOffBandKeepsTheLastPointInsteadOfFollowingTheOwner) {
    auto* prim = Sprite(40);
    // Sprite() turned the band on, so it is switched off again. With the band off, Pos comes from
    // offset, not from the owner.
    prim->bands[0].enabled = 0;
    prim->offset = {1.0f, 2.0f, 3.0f};
    prim->OnProcess();
    EXPECT_EQ(prim->Pos(), Vector3(1.0f, 2.0f, 3.0f));
    auto* sprite = Sprite(46);
    sprite->bands[0].enabled = 0;
    sprite->offset = {4.0f, 5.0f, 6.0f};
    // Differs from offset on purpose: if the switched-off band were still read, Pos would be 7, 8,
    // 9.
    sprite->bands[0].points[2] = {7.0f, 8.0f, 9.0f};
    sprite->OnProcess();
    EXPECT_EQ(sprite->Pos(), Vector3(4.0f, 5.0f, 6.0f));
}

TEST_F(SteeredSpriteTest, BandSpriteSitsAtThePointItsEffectMoves) {
    auto* prim = Sprite(46);
    for (float x : {10.0f, 20.0f, 35.0f}) {
        // The test plays the part of the effect by moving the point between ticks; Pos and offset
        // must both match it after the same tick.
        prim->bands[0].points[2] = {x, -3.0f, 8.0f};
        prim->OnProcess();
        EXPECT_EQ(prim->Pos(), Vector3(x, -3.0f, 8.0f));
        EXPECT_EQ(prim->offset, Vector3(x, -3.0f, 8.0f));
    }
}

TEST_F(SteeredSpriteTest, SwitchSpriteFollowsItsOwnerOrSitsAtThePoint) {
    struct Case {
        uint8_t stayOnOwner;
        Vector3 expected;
    };
    for (const Case& c : {Case{1, {100.0f, -10.0f, 50.0f}}, Case{0, {5.0f, -6.0f, 7.0f}}}) {
        auto* prim = Sprite(51);
        // reached[4] is the switch: 1 stays on the owner, giving x 100 + 3 = 103 after its move,
        // and 0 uses points[2] and ignores that move.
        prim->bands[0].reached[4] = c.stayOnOwner;
        prim->bands[0].points[2] = {5.0f, -6.0f, 7.0f};
        const Vector3 offsetBefore = prim->offset;
        prim->OnProcess();
        owner->pos[0] += 3.0f;  // the owner moves on; so does a sprite that stays on it
        prim->OnProcess();
        Vector3 expected = c.expected;
        if (c.stayOnOwner) expected.x += 3.0f;
        EXPECT_EQ(prim->Pos(), expected);
        EXPECT_EQ(prim->bands[0].ticks, 2);
        // Unlike kinds 40 and 46, this kind leaves offset alone in both cases.
        EXPECT_EQ(prim->offset, offsetBefore);
        // Undoes the step of 3 so the next case starts with the owner at 100.
        owner->pos[0] = 100.0f;
    }
}

TEST_F(SteeredSpriteTest, SpriteTurnsWithTheCameraOnlyWithItsFlag) {
    host.UseCamera(30.0f, -45.0f);
    for (int kind : {40, 46, 51}) {
        auto* prim = Sprite(kind);
        prim->angle = 100.0f;
        prim->spin = 5.0f;
        prim->OnProcess();
        EXPECT_FLOAT_EQ(prim->spin, 5.0f) << kind;
        // With flag 0x20 the spin is replaced by the prim's angle less the camera's first angle,
        // 100 - 30 = 70; without it the 5 set above stays.
        prim->motionFlags = 0x20;
        prim->OnProcess();
        EXPECT_FLOAT_EQ(prim->spin, 70.0f) << kind;
    }
}

TEST_F(SteeredSpriteTest, NonLoopingAnimationDoesNotEndTheseKinds) {
    for (int kind : {40, 46, 51}) {
        auto* prim = Sprite(kind);
        prim->loopAnim = 0;
        prim->animDelay = 1;
        prim->textureCount = 1;
        // One texture with a delay of 1 and no looping is over long before 20 ticks, yet OnProcess
        // must keep returning true.
        for (int tick = 0; tick < 20; ++tick) ASSERT_TRUE(prim->OnProcess()) << kind;
    }
}

}  // namespace
