/*
 * Checks two ribbon effects, rings of turning segments and a storm that adds a funnel and spins
 * its owner, against exact values per tick. Each ring is a row of 21 segments stepped in order,
 * and a segment takes its leading edge from the one stepped before it, so several tests look at
 * neighbours in the particle list. The tests launch by effect id, tick the stage and read alpha,
 * angle, radius and corners, while a pool that refuses chosen allocations shows what a gap in a
 * ring does. The last test steps the effects by hand and compares a drawn frame with a stored
 * picture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "3dlib/TrigTables.h"
#include "EffectKindFrame.h"
#include "KindLifeStage.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CParticle.h"
#include "effect/object/kinds/RibbonRingEffects.h"
#include "effect/prim/PrimRandom.h"

namespace ribbon_test {

using tal::test::KindLifeStage;

class RibbonKinds : public KindLifeStage {
protected:
    // A fixed seed gives the random parts of the effects the same values on every run. The trig
    // tables are filled before anything is launched.
    void SetUp() override {
        KindLifeStage::SetUp();
        InitTrigTables();
        tal::SeedPrimRand(7);
    }
};

// Refuses the allocations whose running number is listed, to leave segments out.
class RefusingPool : public IEffectMemoryPool {
public:
    RefusingPool(IEffectMemoryPool* inner, std::set<int> refused) : inner_(inner), refused_(std::move(refused)) {}
    // The wrapper takes over the pool it stands in for and deletes it along with itself, so the
    // inner pool must have no other owner once it is wrapped.
    ~RefusingPool() override { delete inner_; }
    // Refused calls are counted too, so the listed numbers are positions in the order of requests,
    // starting at 0.
    CParticle* Allocate() override { return refused_.count(calls_++) ? nullptr : inner_->Allocate(); }
    void Free(CParticle* p) override { inner_->Free(p); }
    std::size_t FreeCount() const override { return inner_->FreeCount(); }

private:
    IEffectMemoryPool* inner_;
    std::set<int> refused_;
    int calls_ = 0;
};

// 84 particles are 4 rings of 21 segments, and the storms have two such layers, 168. Id 435 adds
// 10 funnel levels and so has 178 out.
TEST_F(RibbonKinds, EachIdMakesItsParticlesLivesItsLifeAndGivesThemBack) {
    const struct {
        int32_t id;
        size_t particles, funnel;
        int life;
    } cases[] = {{986, 84, 0, 60}, {1000, 84, 0, 60}, {435, 168, 10, 100}, {1223, 168, 0, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        CEffect* effect = Launch(c.id);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(ParticlesOut(), c.particles + c.funnel);
        // The ids are served by two classes, and the cast decides which set of checks applies. An
        // effect that is neither fails at the assertion in the other branch.
        if (auto* line = dynamic_cast<CRotateLineEffect*>(effect)) {
            EXPECT_EQ(line->particles.size(), c.particles);
            const CParticle* last = line->particles.back();
            EXPECT_EQ(last->counter, 3);
            EXPECT_EQ(last->index, 20);
            EXPECT_EQ(last->destBlend, c.id == 986 ? 6 : 2);
            EXPECT_EQ(last->size, c.id == 986 ? 4.0f : 7.0f);
            EXPECT_EQ(last->fParam0, 13.0f);
            EXPECT_EQ(last->blue, c.id == 986 ? 50 : 255);
        } else {
            auto* storm = dynamic_cast<CStormKickEffect*>(effect);
            ASSERT_NE(storm, nullptr);
            EXPECT_EQ(storm->ribbonParticles.size(), c.particles);
            EXPECT_EQ(storm->stormParticles.size(), c.funnel);
            // Layer 1's last ring.
            const CParticle* last = storm->ribbonParticles.back();
            EXPECT_EQ(last->speed, c.id == 435 ? 13.0f : 3.0f);
            EXPECT_EQ(last->size, c.id == 435 ? 3.0f : 2.0f);
            EXPECT_EQ(storm->ribbonParticles[0]->speed, c.id == 435 ? 48.0f : 28.0f);
            EXPECT_EQ(storm->soundCues.size(), c.id == 435 ? 1u : 0u);
        }
        // The effect outlasts its life by one tick, since the check that removes it comes before a
        // step: a life of 60 ends on tick 61.
        EXPECT_EQ(RunToEnd(effect, 500), c.life + 1);
        EXPECT_EQ(ParticlesOut(), 0u);
    }
}

// In the first tick every segment's values are one step further than its predecessor's, which
// spreads the ring open, though each has aged by only 1. Segment 4 of ring 2 gets alpha 55, angle
// 180 + 5 x 5 = 205 and iParam2 30 + 3 x 5 = 45.
TEST_F(RibbonKinds, TheFirstTickStepsEverySegmentOfARingOnceMoreThanTheOneBefore) {
    auto* line = dynamic_cast<CRotateLineEffect*>(Launch(1000));
    ASSERT_NE(line, nullptr);
    // A marker value that drawing would overwrite. It is still there after the tick, which shows
    // that segment 0 is not drawn.
    line->particles[0]->vertices[1].tu = -7.0f;
    Tick();
    for (const CParticle* p : line->particles) {
        SCOPED_TRACE(testing::Message() << "ring " << p->counter << " segment " << p->index);
        EXPECT_EQ(p->alpha, 51 + p->index);
        EXPECT_EQ(p->angle, static_cast<float>((90 * p->counter + 5 * (p->index + 1)) % 360));
        EXPECT_EQ(p->iParam2, 30 + 3 * (p->index + 1));
        EXPECT_EQ(p->age, 1);
        // The inner point lies on the ring's radius at its height.
        EXPECT_NEAR(std::hypot(p->vertices[3].x, p->vertices[3].z), p->size, 1e-4f);
        EXPECT_EQ(p->vertices[3].y, -p->fParam0);
        if (p->index > 0) {
            EXPECT_FLOAT_EQ(p->vertices[1].tu, static_cast<float>(p->index) / 21.0f);
        }
    }
    // Segment 0 only starts its ribbon.
    EXPECT_EQ(line->particles[0]->vertices[1].tu, -7.0f);
    const CParticle* seventh = line->particles[7];
    const CParticle* sixth = line->particles[6];
    // Exact equality is right here: the shared edge is copied from the neighbour and not computed
    // a second time.
    EXPECT_EQ(seventh->vertices[0].x, sixth->vertices[1].x);
    EXPECT_EQ(seventh->vertices[2].z, sixth->vertices[3].z);
}

// The radius grows by 0.1 a tick, seen first at tick 14: tick 51 gives 6 + 38 x 0.1 = 9.8. Alpha
// rises from 50 to 63, holds, and first drops at tick 52.
TEST_F(RibbonKinds, RadiusGrowsAfterTwelveTicksAndAlphaFadesAfterFifty) {
    auto* line = dynamic_cast<CRotateLineEffect*>(Launch(986));
    ASSERT_NE(line, nullptr);
    const struct {
        int ticks, alpha;
        float size;
    } cases[] = {{13, 63, 6.0f}, {14, 63, 6.1f}, {51, 63, 9.8f}, {52, 62, 9.9f}};
    // Ring 1's segment 0 from 50 and radius 6.
    const CParticle* p = line->particles[21];
    int done = 0;
    for (const auto& c : cases) {
        // The count carries over from case to case, so the ticks in the table are totals since
        // launch and must be in rising order.
        for (; done < c.ticks; ++done) Tick();
        EXPECT_EQ(p->alpha, c.alpha) << c.ticks;
        EXPECT_NEAR(p->size, c.size, 1e-3f) << c.ticks;
    }
}

// The step is cut down to whole degrees before it is multiplied: 180 / 21 = 8.57 becomes 8, so
// point 3 lies at 10 + 3 x 8 = 34. Cutting only the product would give 25 degrees of turn instead
// of 24. The pair 41 and 42 sits on either side of a whole step.
TEST_F(RibbonKinds, TheAngularStepIsTheSpreadOverTheSegmentCountTruncated) {
    const struct {
        float spread, divisor;
        int step;
    } cases[] = {{30, 21, 1}, {180, 21, 8}, {30, 20, 1}, {180, 20, 9}, {41, 21, 1}, {42, 21, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(tal::RibbonPointAngle(c.spread, c.divisor, 3, 10.0f), 10 + 3 * c.step) << c.spread << "/" << c.divisor;

    // Opened fully, the storm's segments lie 9 degrees apart.
    auto* storm = dynamic_cast<CStormKickEffect*>(Launch(1223));
    ASSERT_NE(storm, nullptr);
    for (int i = 0; i < 55; ++i) Tick();
    const CParticle* p = storm->ribbonParticles[4];
    ASSERT_EQ(p->iParam2, 180);
    // Nine degrees is 180 / 20, so the storm divides its spread by 20 and not by its 21 segments.
    // Segment 4 therefore lies 36 degrees on from its own angle.
    const int a = (9 * 4 + static_cast<int>(p->angle)) % 360;
    EXPECT_NEAR(p->vertices[3].x, GetCos(a) * p->size, 1e-4f);
    EXPECT_NEAR(p->vertices[3].z, GetSin(a) * p->size, 1e-4f);
    // The tilted edge reaches one unit up and out.
    const float t = static_cast<float>(p->iParam1);
    EXPECT_NEAR(p->vertices[1].y, -p->speed - GetSin(static_cast<int>(t)), 1e-4f);
}

TEST_F(RibbonKinds, AFunnelLevelsSpinRunsOnIntoNegativeDegreesAndTurnsItsQuad) {
    auto* storm = dynamic_cast<CStormKickEffect*>(Launch(435));
    ASSERT_NE(storm, nullptr);
    // The gaps between levels shrink by 0.4 each time, from 4.0 down to 0.8. With y pointing down,
    // level 0 at -51 is the top and the widest, and level 9 at -6 the narrowest.
    const float radii[10] = {40.0f, 36.0f, 32.4f, 29.2f, 26.4f, 24.0f, 22.0f, 20.4f, 19.2f, 18.4f};
    for (int i = 0; i < 10; ++i) {
        const CParticle* level = storm->stormParticles[static_cast<size_t>(i)];
        EXPECT_NEAR(std::hypot(level->vertices[0].x, level->vertices[0].z), radii[i], 1e-3f) << i;
        EXPECT_EQ(level->vertices[2].y, static_cast<float>(5 * i - 51)) << i;
    }
    CParticle* level = storm->stormParticles[3];
    // Starting just above zero makes the angle cross into negative degrees on the first tick,
    // since a tick takes off at least 3.
    level->angle = 2.0f;
    float before = level->angle;
    for (int tick = 0; tick < 200; ++tick) {
        Tick();
        // The storm's life is shorter than these 200 ticks. Once it has ended, its level has gone
        // back to the pool and must not be read.
        if (!IsLive(storm)) break;
        const float turn = before - level->angle;
        // Within -359..0 the remainder leaves the angle as it is.
        if (before - 5.0f > -360.0f) {
            EXPECT_TRUE(turn >= 3.0f && turn <= 5.0f) << tick;
        }
        // The remainder keeps the sign of the angle, so after the crossing it stays between -360
        // and 0 and is not lifted back to positive degrees.
        EXPECT_LE(level->angle, 0.0f);
        EXPECT_GT(level->angle, -360.0f);
        Matrix expected;
        expected.MakeYRotation(level->angle / 180.0f * kTablePi);
        EXPECT_FLOAT_EQ(level->localMatrix.m[0][2], expected.m[0][2]);
        before = level->angle;
    }
}

// Both parts gain 1 a tick, but the ribbons stop at 12 and the funnel at 41. The ribbons fade from
// tick 52 and the funnel from tick 62, each by 1 a tick. At tick 70 the ribbon would be below zero
// and is held at 0.
TEST_F(RibbonKinds, TheFunnelGlowsUpToFortyOneThenFadesAfterSixty) {
    auto* storm = dynamic_cast<CStormKickEffect*>(Launch(435));
    ASSERT_NE(storm, nullptr);
    const struct {
        int ticks, funnel, ribbon;
    } cases[] = {{11, 11, 11}, {12, 12, 12}, {41, 41, 12}, {51, 41, 12}, {61, 41, 2}, {62, 40, 1}, {70, 32, 0}};
    int done = 0;
    for (const auto& c : cases) {
        for (; done < c.ticks; ++done) Tick();
        EXPECT_EQ(storm->stormParticles[0]->alpha, c.funnel) << c.ticks;
        EXPECT_EQ(storm->ribbonParticles[0]->alpha, c.ribbon) << c.ticks;
    }
}

// 31 ticks of 3 make 93, and tick 32 already takes 3 off again, so there is no hold between rise
// and fade.
TEST_F(RibbonKinds, TheSmallStormRisesByThreeToNinetyThreeAndHasNoFunnelOrSound) {
    auto* storm = dynamic_cast<CStormKickEffect*>(Launch(1223));
    ASSERT_NE(storm, nullptr);
    EXPECT_TRUE(storm->stormParticles.empty());
    EXPECT_TRUE(storm->soundCues.empty());
    for (int i = 0; i < 31; ++i) Tick();
    EXPECT_EQ(storm->ribbonParticles[0]->alpha, 93);
    Tick();
    EXPECT_EQ(storm->ribbonParticles[0]->alpha, 90);
}

TEST_F(RibbonKinds, TheOwnerTurnsThirtyDegreesATickForFortyEightTicks) {
    const struct {
        float from, to;
    } cases[] = {{350.0f, 20.0f}, {330.0f, 360.0f}, {0.0f, 30.0f}, {359.5f, 29.5f}};
    // Only a sum above 360 is wrapped: 350 + 30 = 380 becomes 20, while 330 + 30 stays 360 and
    // does not turn into 0.
    for (const auto& c : cases) EXPECT_EQ(StormSpunFacing(c.from), c.to) << c.from;

    for (int32_t id : {435, 1223}) {
        SCOPED_TRACE(id);
        owner->angle = 10.0f;
        CEffect* storm = Launch(id);
        ASSERT_NE(storm, nullptr);
        for (int i = 0; i < 48; ++i) Tick();
        // 48 x 30 = 1440: four whole turns.
        EXPECT_FLOAT_EQ(owner->angle, 10.0f);
        // A 49th turn would leave the owner at 40, so an unchanged 10 shows that the spin has
        // stopped although the storm still lives.
        Tick();
        EXPECT_FLOAT_EQ(owner->angle, 10.0f);
        // The storm is cleared before the next id is launched, or two storms would turn the same
        // owner.
        Effects().ClearAll();
    }
}

// Segment 0 is what starts a ring. Without it the ring's other segments are not stepped at all,
// while a gap further along is simply closed.
TEST_F(RibbonKinds, AMissingSegmentZeroHoldsItsRingUntilAnotherRingStarts) {
    // Allocation 0 is ring 0's segment 0; allocation 30 ring 1's segment 9.
    auto& pools = CEffectMemoryMgr::GetInstance()->pools;
    pools[0] = new RefusingPool(pools[0], {0, 30});
    auto* line = dynamic_cast<CRotateLineEffect*>(Launch(986));
    ASSERT_NE(line, nullptr);
    // Two of 84 are missing. Ring 0 has segments 1 to 20 at places 0 to 19, and ring 1 starts at
    // place 20, so its segment 8 is at 28 and segment 10 at 29.
    ASSERT_EQ(line->particles.size(), 82u);
    Tick();
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(line->particles[static_cast<size_t>(i)]->alpha, 50) << "not stepped " << i;
        // The age still advances on a held segment; only alpha, which stays at its starting 50,
        // shows that the step was left out.
        EXPECT_EQ(line->particles[static_cast<size_t>(i)]->age, 1);
    }
    // Ring 1 (from index 20): segment 10 follows segment 8 directly.
    const CParticle* eight = line->particles[28];
    const CParticle* ten = line->particles[29];
    ASSERT_EQ(ten->index, 10);
    // The extra step per segment counts the segments actually stepped and not their index, so
    // segment 10 is ahead of segment 8 by 1 and not by 2.
    EXPECT_EQ(ten->alpha, eight->alpha + 1);
    EXPECT_EQ(ten->vertices[0].x, eight->vertices[1].x);
    EXPECT_EQ(ten->vertices[2].y, eight->vertices[3].y);
    Effects().ClearAll();
}

// The dark and blue rings and the storm, side by side.
class RibbonFrame : public tal::test::EffectKindFrameTest {};

TEST_F(RibbonFrame, DarkAndBlueRingsBesideTheStormFunnel) {
    // Only the alpha byte varies, over plain white, so the colour comes from the particles. It
    // fades to 0 at both edges in v, and the stripe factor between 0.2 and 1 keeps it at 230 or
    // less.
    WritePicture("effect/cloud11.tga", 16, [](float u, float v) {
        const float k = 1.0f - std::fabs(v);
        const float stripe = 0.6f + 0.4f * std::cos(u * 6.0f);
        return static_cast<uint32_t>(230.0f * k * stripe) << 24 | 0xFFFFFFu;
    });
    WritePicture("effect/storm2.tga", 32, [](float u, float v) { return Glow(0x9090FF, u, v, true); });
    AimCamera(0.0f, -20.0f, 330.0f, {0.0f, -28.0f, 0.0f});

    CRotateLineEffect dark;
    CRotateLineEffect blue;
    // The id is set before Init because the two looks of this class, such as blue 50 or 255 and
    // size 4 or 7, depend on it.
    blue.effectId = 1000;
    CStormKickEffect storm;
    dark.position[0] = -45.0f;
    blue.position[0] = 45.0f;
    dark.position[1] = blue.position[1] = -10.0f;
    dark.Init();
    blue.Init();
    storm.Init();
    // Thirty steps fall where the rings have stopped brightening and have not begun to fade, and
    // their radius is already growing.
    for (int i = 0; i < 30; ++i) {
        dark.Process();
        blue.Process();
        storm.Process();
    }
    const tal::test::RgbImage frame = DrawFrame(
        [&] {
            storm.Render();
            dark.Render();
            blue.Render();
        },
        0xFF8A8070);
    dark.ReleaseParticles();
    blue.ReleaseParticles();
    storm.ReleaseParticles();
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "effect_ribbon_rings", 3, 24));
}

}  // namespace ribbon_test
