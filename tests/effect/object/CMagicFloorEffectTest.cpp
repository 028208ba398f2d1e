/*
 * Drives two effects tick by tick and compares their particles with exact values, then compares
 * one drawn frame with a golden image. Init takes the particles from the shared pool, Process
 * moves them by one tick, ApplyToParticles copies the tool parameters into them, and
 * ReleaseParticles gives them back. The particles are inspected directly through the effects'
 * public lists, so most tests need no drawing. The pool must exist before the first Init and may
 * be destroyed only after both effects have released their particles.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "3dlib/TrigTables.h"
#include "EffectKindFrame.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CEvilsPawEffect.h"
#include "effect/object/CMagicFloorEffect.h"
#include "effect/object/CParticle.h"
#include "effect/prim/PrimRandom.h"

namespace {

// The floor kinds on real pools, warmed so that their particles come from the
// free list and must all be back there after the effect's life.
class FloorKindTest : public testing::Test {
protected:
    // Both effects together hold 6 + 168 + 1 = 175 particles after Init, so 200 warmed ones cover
    // them with 25 to spare.
    static constexpr size_t kWarm = 200;

    void SetUp() override {
        InitTrigTables();
        // A fixed seed makes the random start values the same on every run.
        tal::SeedPrimRand(5);
        ASSERT_TRUE(CEffectMemoryMgr::CreateInstance());
        std::vector<CParticle*> warm;
        // All 200 are taken before one is freed. Freeing each at once could hand the same particle
        // out again and leave fewer than 200 in the free list.
        for (size_t i = 0; i < kWarm; ++i) warm.push_back(NewParticle(0.0f, 0.0f, 0.0f, 5));
        for (CParticle* p : warm) FreeParticle(p);
        // The coordinates differ from axis to axis and from the paw's, so a swapped axis or a
        // mixed-up effect shows in the position checks.
        floor.position[0] = 30.0f;
        floor.position[1] = -2.0f;
        floor.position[2] = -40.0f;
        floor.Init();
        paw.position[0] = 8.0f;
        paw.position[1] = 1.0f;
        paw.position[2] = 6.0f;
        paw.Init();
    }

    void TearDown() override {
        floor.ReleaseParticles();
        paw.ReleaseParticles();
        // The match is exact: a lower count means a particle was not given back, a higher one that
        // more than the warmed ones went through the pool. The count has to be read before the
        // instance is destroyed.
        EXPECT_EQ(CEffectMemoryMgr::GetInstance()->FreeCount(CEffectMemoryMgr::kParticlePool), kWarm);
        CEffectMemoryMgr::DestroyInstance();
    }

    CMagicFloorEffect floor;
    CEvilsPawEffect paw;
};

// The clouds lie in one flat list: 2 rings x 4 layers x 21 segments = 168.
TEST_F(FloorKindTest, TheFloorMakesSixRunesAndTwoRingsOfFourLayersOfClouds) {
    ASSERT_EQ(floor.runes.size(), 6u);
    ASSERT_EQ(floor.clouds.size(), 168u);
    for (int i = 0; i < 6; ++i) {
        const CParticle* rune = floor.runes[static_cast<size_t>(i)];
        EXPECT_EQ(rune->index, i);
        EXPECT_EQ(rune->effectId, 1025);
        EXPECT_EQ(rune->alpha, 255);
        EXPECT_EQ(rune->size, 30.0f);
        EXPECT_EQ(rune->renderFlags, 5);
    }
    for (size_t n = 0; n < floor.clouds.size(); ++n) {
        const CParticle* cloud = floor.clouds[n];
        // One ring takes 4 x 21 = 84 entries. Cloud 130, for example, is in ring 130 / 84 = 1 and
        // layer 130 / 21 % 4 = 6 % 4 = 2, with index 130 % 21 = 4.
        const int ring = static_cast<int>(n / 84), layer = static_cast<int>(n / 21 % 4);
        SCOPED_TRACE(testing::Message() << "cloud " << n);
        EXPECT_EQ(cloud->index, static_cast<int>(n % 21));
        EXPECT_EQ(cloud->counter, layer);
        // The speed field serves as the layer's height here: 48, 43, 38, 33 in the first ring and
        // 28, 23, 18, 13 in the second. The ribbon test below finds it again in the vertices.
        EXPECT_EQ(cloud->speed, static_cast<float>((ring == 0 ? 48 : 28) - 5 * layer));
        EXPECT_EQ(cloud->size, ring == 0 ? 11.0f : 22.0f);
        EXPECT_GE(cloud->iParam1, 80);
        EXPECT_LE(cloud->iParam1, 100);
        EXPECT_EQ(cloud->alpha, 200);
        EXPECT_EQ(cloud->green, 100);
        // One start angle per layer.
        EXPECT_EQ(cloud->angle, floor.clouds[n - n % 21]->angle);
    }
}

// Per tick, indices 0 and 1 add one degree, 2 and 3 add two, and 4 and 5 take one away. Fractions
// are dropped, so 120.6 + 2 = 122.6 becomes 122. The circle closes in both directions: 359 + 2
// becomes 1, and 0 - 1 becomes 359.
TEST_F(FloorKindTest, RunesTurnByTheirIndexAndWrapIntoWholeDegrees) {
    struct Case {
        int index;
        float angle, next;
    };
    const Case cases[] = {
        {0, 10.0f, 11.0f}, {1, 359.0f, 0.0f},  {2, 359.0f, 1.0f}, {3, 120.6f, 122.0f},
        {4, 0.0f, 359.0f}, {5, 100.0f, 99.0f}, {9, 45.0f, 0.0f},  // no rune turns by index 9
    };
    for (const Case& c : cases) {
        // Index 9 has no rune of its own, so it borrows rune 9 % 6 = 3. The index is put back at
        // the end of the pass because all cases share one floor.
        CParticle* rune = floor.runes[static_cast<size_t>(c.index % 6)];
        rune->index = c.index;
        rune->angle = c.angle;
        floor.Process();
        EXPECT_EQ(rune->angle, c.next) << "index " << c.index << " from " << c.angle;
        rune->index = c.index % 6;
    }
    // Laid flat: the quad's up corner lies on the ground plane, scaled by size.
    const CParticle* rune = floor.runes[0];
    const Vector3 up = rune->localMatrix.TransformPoint({0.0f, 1.0f, 0.0f});
    EXPECT_NEAR(up.y, 0.0f, 1e-3f);
    EXPECT_NEAR(std::hypot(up.x, up.z), 30.0f, 1e-3f);
    EXPECT_EQ(rune->position[0], 30.0f);
}

TEST_F(FloorKindTest, ACloudsAlphaFollowsItsThreeHundredTickCycle) {
    CParticle* cloud = floor.clouds[5];
    std::vector<int> alphaAt;
    // Entry t holds the alpha after t + 1 calls of Process. 302 ticks reach two entries past the
    // restart at t = 300.
    for (int t = 0; t < 302; ++t) {
        floor.Process();
        alphaAt.push_back(cloud->alpha);
    }
    // The alpha climbs from 51 at t = 0 to 62 at t = 11 and is still 62 at t = 100. From there it
    // loses one per tick, 62 - 61 = 1 at t = 161, and reaches 0 at t = 162. At t = 300 the cycle
    // starts over at 51. The 200 set by Init is already replaced on the first tick.
    const struct {
        int t, alpha;
    } cases[] = {{0, 51}, {1, 52}, {11, 62}, {12, 62}, {100, 62}, {101, 61}, {161, 1}, {162, 0}, {299, 0}, {300, 51}, {301, 52}};
    for (const auto& c : cases) EXPECT_EQ(alphaAt[static_cast<size_t>(c.t)], c.alpha) << "t " << c.t;
}

TEST_F(FloorKindTest, CloudRibbonsSpreadOutThenHoldAndContinueFromQuadToQuad) {
    // Spacing trunc(iParam2 / 20): 1 after the first tick, 9 from the 50th on.
    const struct {
        // The ticks are running totals and must ascend, because done carries on from case to case.
        // 49 and 50 sit on either side of the step from 8 to 9, and 80 shows that the spacing then
        // holds.
        int ticks, spacing;
    } cases[] = {{1, 1}, {10, 3}, {49, 8}, {50, 9}, {80, 9}};
    int done = 0;
    for (const auto& c : cases) {
        for (; done < c.ticks; ++done) floor.Process();
        // Whole-number division: any iParam2 from 160 to 179 counts as spacing 8, and 180 to 199
        // as 9.
        EXPECT_EQ(floor.clouds[3]->iParam2 / 20, c.spacing) << "after " << c.ticks;
    }

    for (size_t n = 0; n < floor.clouds.size(); ++n) {
        const CParticle* cloud = floor.clouds[n];
        const TLVertex* v = cloud->vertices;
        SCOPED_TRACE(testing::Message() << "cloud " << n);
        // The inner edge on the ring's radius and height.
        EXPECT_NEAR(std::hypot(v[3].x, v[3].z), cloud->size, 1e-3f);
        // Up is negative y, so a layer with speed 43 has its inner edge at -43. The vertices are
        // relative to the effect's point: the floor's own height of -2 does not appear in them.
        EXPECT_EQ(v[3].y, -cloud->speed);
        // The first segment of a layer has no neighbour to continue from. Entry n - 1 belongs to
        // another layer, and for n = 0 it would lie outside the list.
        if (cloud->index == 0) continue;
        const TLVertex* before = floor.clouds[n - 1]->vertices;
        // Corners 0 and 2 must equal the previous quad's corners 1 and 3 exactly, not nearly, or a
        // crack would open in the ribbon.
        EXPECT_EQ(v[0].x, before[1].x);
        EXPECT_EQ(v[0].z, before[1].z);
        EXPECT_EQ(v[2].x, before[3].x);
        EXPECT_EQ(v[2].y, before[3].y);
    }
    const TLVertex* last = floor.clouds.back()->vertices;
    // ringEdge still holds the right edge of the quad built last: entry 0 is the x of corner 3 and
    // entry 4 the y of corner 1.
    EXPECT_EQ(floor.ringEdge[0], last[3].x);
    EXPECT_EQ(floor.ringEdge[4], last[1].y);
}

TEST_F(FloorKindTest, TheToolParametersReachTheRunesOnlyWhenApplied) {
    floor.toolParam42 = 45.0f;
    floor.toolParam17 = 30;
    floor.toolParam18 = 2.5f;
    floor.toolParam19 = 180;
    // The counter is the factor that toolParam18 multiplies, so a value other than 0 is needed to
    // see the product in iParam1.
    floor.runes[3]->counter = 3;
    floor.Process();
    // A tick alone must not pick up the changed parameters.
    EXPECT_EQ(floor.runes[0]->size, 30.0f);
    floor.ApplyToParticles();
    for (const CParticle* rune : floor.runes) {
        EXPECT_EQ(rune->size, 45.0f);
        EXPECT_EQ(rune->angle, 30.0f);
        EXPECT_EQ(rune->alpha, 180);
        EXPECT_EQ(rune->srcBlend, 5);
        EXPECT_EQ(rune->destBlend, 7);
        EXPECT_EQ(rune->age, 0);
    }
    EXPECT_EQ(floor.runes[3]->iParam1, 7);  // trunc(3 x 2.5)
    // The clouds are left out of the copy: the size is still the first ring's 11, and 51 is the
    // cycle's alpha after one tick.
    EXPECT_EQ(floor.clouds[0]->size, 11.0f);
    EXPECT_EQ(floor.clouds[0]->alpha, 51);

    // Absurd tool values keep the runes turning within a circle.
    floor.toolParam17 = 2147483647;
    floor.toolParam18 = 1e30f;
    // For rune 3 the product is 3 x 1e30, far beyond the range of an int, and the start angle is
    // the largest int. One more tick must still give an angle from 0 up to but not including 360.
    floor.ApplyToParticles();
    floor.Process();
    for (const CParticle* rune : floor.runes) {
        EXPECT_GE(rune->angle, 0.0f);
        EXPECT_LT(rune->angle, 360.0f);
    }
}

TEST_F(FloorKindTest, APawFrameLastsItsDelayPlusOneTick) {
    // The names run through series 1 with pictures 1 to 10, then series 2, so series s, picture f
    // is at 10 * (s - 1) + f - 1.
    ASSERT_EQ(paw.pawTextures.size(), 20u);
    EXPECT_EQ(paw.pawTextures[0], "effect\\1-1.tga");
    EXPECT_EQ(paw.pawTextures[9], "effect\\1-10.tga");
    EXPECT_EQ(paw.pawTextures[10], "effect\\2-1.tga");
    EXPECT_EQ(paw.pawTextures[19], "effect\\2-10.tga");

    struct Case {
        int delay;
        // With delay 5 the frame changes on ticks 6 and 12, so frame 1 stays for 6 ticks. With
        // delay 0 it changes on each tick, with delay 1 on every second one.
        std::vector<int> frameAfterTicks;
    };
    const Case cases[] = {
        {5, {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2}},
        {0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {1, {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6}},
    };
    for (const Case& c : cases) {
        paw.pawFrameDelay = c.delay;
        // Applying sets the animation back to frame 0. Without it the second case would carry on
        // from frame 2, where the first one ended.
        paw.ApplyToParticles();
        for (size_t tick = 0; tick < c.frameAfterTicks.size(); ++tick) {
            paw.Process();
            EXPECT_EQ(paw.pawFrame, c.frameAfterTicks[tick]) << "delay " << c.delay << " tick " << tick + 1;
        }
    }
    // Past the last name the animation starts again.
    paw.pawFrameDelay = 0;
    paw.ApplyToParticles();
    // With delay 0, 19 ticks reach index 19, the last of the 20 names. The next tick has to wrap
    // to 0 instead of running past the list.
    for (int i = 0; i < 19; ++i) paw.Process();
    EXPECT_EQ(paw.pawFrame, 19);
    paw.Process();
    EXPECT_EQ(paw.pawFrame, 0);
}

TEST_F(FloorKindTest, ThePawStandsAboveItsPointAndTakesItsSizeWhenApplied) {
    ASSERT_EQ(paw.pawParticles.size(), 1u);
    CParticle* quad = paw.pawParticles[0];
    EXPECT_EQ(quad->size, 50.0f);
    EXPECT_EQ(quad->destBlend, 6);
    paw.pawSize = 80;
    paw.Process();
    EXPECT_EQ(quad->size, 50.0f);
    EXPECT_EQ(quad->position[0], 8.0f);
    // Up is negative y: the paw's point is at 1, and the quad's centre stands 40 units higher at 1
    // - 40 = -39.
    EXPECT_EQ(quad->position[1], -39.0f);
    EXPECT_EQ(quad->position[2], 6.0f);
    // The cosine of half a turn is -1, so this element is minus the size: -50 here and -80 once
    // the new size is applied.
    EXPECT_FLOAT_EQ(quad->localMatrix.m[0][0], -50.0f);  // turned upside up by half a turn
    paw.ApplyToParticles();
    EXPECT_EQ(quad->size, 80.0f);
    paw.Process();
    EXPECT_FLOAT_EQ(quad->localMatrix.m[0][0], -80.0f);
    EXPECT_TRUE(paw.IsAlive());
    EXPECT_TRUE(floor.IsAlive());
}

// Init must replace the old set, not add to it. The old particles have to go back to the pool too:
// two full sets would need 350 particles, and the count in TearDown would no longer be 200.
TEST_F(FloorKindTest, ASecondInitStartsAFreshSet) {
    floor.Init();
    paw.Init();
    EXPECT_EQ(floor.runes.size(), 6u);
    EXPECT_EQ(floor.clouds.size(), 168u);
    EXPECT_EQ(paw.pawParticles.size(), 1u);
    EXPECT_EQ(paw.pawTextures.size(), 20u);
}

// The rune circle with the cycling picture above it, drawn by the real device.
class FloorKindFrameTest : public tal::test::EffectKindFrameTest {};

TEST_F(FloorKindFrameTest, RunesTurnUnderRingsOfCloudWithThePictureAbove) {
    // Six rune discs told apart by colour and by the count of their spokes.
    const char* runeNames[] = {"hero_011", "hero_001", "hero_021", "hero_002", "hero_031", "hero_003"};
    const uint32_t runeColours[] = {0xFFD040, 0x40E0FF, 0xFF6080, 0x80FF60, 0xC080FF, 0xFFA040};
    for (int i = 0; i < 6; ++i) {
        const uint32_t colour = runeColours[i];
        const int spokes = 3 + i;
        WritePicture(std::string("effect/") + runeNames[i] + ".tga", 32, [colour, spokes](float u, float v) {
            const float r = std::hypot(u, v);
            // The angle is measured in spokes, so it is a whole number in the middle of each
            // spoke. With 3 spokes the limit of 0.06 allows 0.06 / 3 x 360 = 7.2 degrees to either
            // side.
            const float turn = std::atan2(v, u) / 6.2831853f * static_cast<float>(spokes);
            const bool ring = std::fabs(r - 0.8f) < 0.08f;
            const bool spoke = r < 0.8f && r > 0.3f && std::fabs(turn - std::round(turn)) < 0.06f;
            return ring || spoke ? 0xFF000000u | colour : 0u;
        });
    }
    // White whose alpha falls from 200 on the middle line to 0 at the upper and lower edges; at v
    // = 0.5 it is 100.
    WritePicture("effect/cloud11.tga", 16, [](float, float v) {
        const float k = 1.0f - std::fabs(v);
        return static_cast<uint32_t>(200.0f * k) << 24 | 0xFFFFFFu;
    });
    for (int series = 1; series <= 2; ++series)
        for (int frame = 1; frame <= 10; ++frame) {
            char name[40];
            std::snprintf(name, sizeof name, "effect/%d-%d.tga", series, frame);
            // The reach grows from 0.36 in frame 1 to 0.9 in frame 10, so each frame of a series
            // is a different picture.
            const float reach = 0.3f + 0.06f * static_cast<float>(frame);  // the claw opens frame by frame
            const uint32_t colour = series == 1 ? 0x60FF90u : 0xFF7050u;
            WritePicture(name, 32, [reach, colour](float u, float v) {
                const bool palm = std::hypot(u, v + 0.3f) < 0.35f;
                bool finger = false;
                for (int f = -1; f <= 1; ++f)
                    finger = finger || (std::fabs(u - 0.35f * static_cast<float>(f)) < 0.09f && v < 0.0f && v > -reach - 0.3f);
                return palm || finger ? 0xFF000000u | colour : 0u;
            });
        }

    AimCamera(0.0f, -30.0f, 330.0f, {0.0f, -38.0f, 0.0f});
    CMagicFloorEffect circle;
    CEvilsPawEffect picture;
    circle.Init();
    picture.Init();
    // After 70 ticks the ribbons have stopped spreading and the clouds are in the level part of
    // their alpha cycle, so the frame does not hang on a moment of change.
    for (int i = 0; i < 70; ++i) {
        circle.Process();
        picture.Process();
    }
    // The width of 32 shows that the pictures written above were loaded; a placeholder texture
    // would make the golden comparison meaningless.
    ASSERT_EQ(circle.runes[0]->texture->usedWidth, 32u);
    ASSERT_EQ(picture.pawParticles[0]->texture->usedWidth, 32u);
    const tal::test::RgbImage frame = DrawFrame(
        [&] {
            circle.Render();
            picture.Render();
        },
        0xFF141C18);
    circle.ReleaseParticles();
    picture.ReleaseParticles();
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "effect_rune_circle", 3, 24));
}

}  // namespace
