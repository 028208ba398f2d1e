// The energy orbs: launched empty, given their number by the actor, spaced
// on their circle, looked by id, circling, bobbing and fading in; a new
// number replaces the orbs; and one drawn frame of every look.
#include "3dlib/CTexMgr.h"
#include "3dlib/TrigTables.h"
#include "EffectKindFrame.h"
#include "KindLifeStage.h"
#include "actor/CGameActor.h"
#include "effect/object/kinds/EnergyOrbEffect.h"
#include "effect/prim/PrimRandom.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace orb_test {

using tal::test::KindLifeStage;

// Checks the orbs that circle an actor, from the launch of an empty effect through SetOrbCount,
// which builds two particles for each orb, to their motion and removal. The stage seeds the random
// numbers so that phases repeat between runs, and lends the host a camera view. Tests read angle,
// phase and matrix from the particles after a number of ticks. ParticlesOut shows whether replaced
// orbs were given back. The last test draws all looks in one picture, stepping the effects without
// the manager.
class OrbStage : public KindLifeStage {
protected:
    void SetUp() override {
        KindLifeStage::SetUp();
        InitTrigTables();
        tal::SeedPrimRand(3);
        host.view = &view;
        view.latitude = -30.0f;
    }
    void TearDown() override {
        // The view is a member of this fixture and the host belongs to the base, which is
        // destroyed later, so the pointer is cleared before the base tears down.
        host.view = nullptr;
        KindLifeStage::TearDown();
    }
    // Launch alone gives an effect without orbs, so the count is set here as a second step. Null
    // comes back when the launch failed or gave another kind; callers must check it.
    CEnergyOrbEffect* LaunchOrbs(int32_t id, int32_t count) {
        auto* orbs = dynamic_cast<CEnergyOrbEffect*>(Launch(id));
        if (orbs) orbs->SetOrbCount(count);
        return orbs;
    }
    // Looks are compared by texture pointer, which relies on the manager handing out the same
    // object for the same name.
    static CTexture* Texture(const char* name) { return CTexMgr::GetInstance().GetTexture(name, 0, 0); }
    // The two layers of an orb share an angle and collapse into one entry, so six particles give
    // three angles. Floats are compared exactly here, which suits the whole degrees that orbs have
    // before their first tick.
    static std::set<float> Angles(const CEnergyOrbEffect& orbs) {
        std::set<float> angles;
        for (const CParticle* p : orbs.orbParticles) angles.insert(p->angle);
        return angles;
    }

    CView view;
};

TEST_F(OrbStage, LaunchedEmptyThenThreeOrbsOfTwoLayersAtAThirdOfACircle) {
    auto* orbs = dynamic_cast<CEnergyOrbEffect*>(Launch(735));
    ASSERT_NE(orbs, nullptr);
    EXPECT_TRUE(orbs->orbParticles.empty());
    orbs->SetOrbCount(3);
    ASSERT_EQ(orbs->orbParticles.size(), 6u);
    EXPECT_EQ(Angles(*orbs), (std::set<float>{0.0f, 120.0f, 240.0f}));
    for (size_t n = 0; n < 6; ++n) {
        const CParticle* p = orbs->orbParticles[n];
        // Particles lie in pairs, one pair for each orb: index 5 is orb 2, layer 1. counter holds
        // the orb and index the layer, and later tests pick particles by them.
        EXPECT_EQ(p->counter, static_cast<int>(n / 2));
        EXPECT_EQ(p->index, static_cast<int>(n % 2));
        // Both layers of an orb share its phase and step.
        EXPECT_EQ(p->iParam1, orbs->orbParticles[n - n % 2]->iParam1);
        EXPECT_EQ(p->fParam1, orbs->orbParticles[n - n % 2]->fParam1);
        EXPECT_EQ(p->destBlend, n % 2 == 0 ? 6 : 2);
    }
    // They circle together, 0.75 degrees a tick.
    for (int tick = 0; tick < 4; ++tick) Tick();
    for (const CParticle* p : orbs->orbParticles)
        EXPECT_NEAR(p->angle, 120.0f * static_cast<float>(p->counter) + 3.0f, 1e-4f);
}

TEST_F(OrbStage, SevenOrbsStandAtMultiplesOfFiftyOneDegrees) {
    auto* orbs = LaunchOrbs(736, 7);
    ASSERT_NE(orbs, nullptr);
    ASSERT_EQ(orbs->orbParticles.size(), 14u);
    // 360 / 7 is 51.43 and is cut to 51 before it is multiplied. The last orb therefore stands at
    // 306, and the gap back to the first is 54 degrees instead of 51.
    EXPECT_EQ(Angles(*orbs), (std::set<float>{0.0f, 51.0f, 102.0f, 153.0f, 204.0f, 255.0f, 306.0f}));
}

TEST_F(OrbStage, ANewCountReplacesTheOrbsAndTheSameCountChangesNothing) {
    auto* orbs = LaunchOrbs(737, 3);
    ASSERT_NE(orbs, nullptr);
    // A copy of the pointers, so the comparison after the second call shows whether any particle
    // was exchanged, not just whether the number stayed the same.
    const std::vector<CParticle*> first = orbs->orbParticles;
    orbs->SetOrbCount(3);
    EXPECT_EQ(orbs->orbParticles, first);
    EXPECT_EQ(ParticlesOut(), 6u);

    struct Case {
        int32_t asked;
        int32_t kept;
    };
    // The rows run on the same effect, so each one replaces what the row before left: 5 shrinks to
    // 2, a negative count is raised to 0 and 1000 is cut to kMaxOrbs.
    const Case cases[] = {{5, 5}, {2, 2}, {-4, 0}, {1000, CEnergyOrbEffect::kMaxOrbs}, {0, 0}, {4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        orbs->SetOrbCount(c.asked);
        EXPECT_EQ(orbs->orbCount, c.kept);
        EXPECT_EQ(orbs->orbParticles.size(), static_cast<size_t>(2 * c.kept));
        // Counts the particles of the whole stage. Orbs of an earlier row that were not given back
        // would push the number above two for each orb.
        EXPECT_EQ(ParticlesOut(), static_cast<size_t>(2 * c.kept)) << "the old orbs went back";
    }
    Effects().ClearAll();
    EXPECT_EQ(ParticlesOut(), 0u);
}

TEST_F(OrbStage, EachIdHasItsLook) {
    struct Case {
        int32_t id;
        const char* texture;
        float size, speed, radius, height;
    };
    // The four middle ids share speed, radius and height and differ in texture and, for 737, in
    // size. 1005 departs from the others in every column.
    const Case cases[] = {
        {228, "effect\\thunder_center.bmp", 0.8f, 0.15f, 8.0f, -12.0f},
        {735, "effect\\FireOrb.bmp", 2.3f, 0.15f, 8.0f, -12.0f},
        {736, "effect\\LightningOrb.bmp", 2.3f, 0.15f, 8.0f, -12.0f},
        {737, "effect\\WaterOrb.bmp", 1.3f, 0.15f, 8.0f, -12.0f},
        {738, "effect\\StoneOrb.bmp", 2.3f, 0.15f, 8.0f, -12.0f},
        {1005, "effect\\fog1.tga", 6.0f, 0.05f, 4.0f, -8.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Two orbs are enough to see both layers; the fog is given the ten puffs that its own test
        // below uses as well.
        auto* orbs = LaunchOrbs(c.id, c.id == 1005 ? 10 : 2);
        ASSERT_NE(orbs, nullptr);
        for (const CParticle* p : orbs->orbParticles) {
            EXPECT_EQ(p->texture, Texture(c.texture));
            EXPECT_EQ(p->size, c.size);
            EXPECT_EQ(p->speed, c.speed);
            EXPECT_EQ(p->fParam0, c.radius);
            EXPECT_EQ(p->fParam2, c.height);
            EXPECT_EQ(p->renderFlags, 5);
            if (c.id == 1005) {
                // Fog puffs: never bobbing, both layers blended normally.
                EXPECT_EQ(p->fParam1, 0.0f);
                EXPECT_EQ(p->destBlend, 6);
            }
            if (c.id == 228) {
                // A blue layer blended normally under a yellow additive one.
                EXPECT_EQ(p->blue, p->index == 0 ? 255 : 0);
                EXPECT_EQ(p->red, p->index == 0 ? 0 : 255);
                EXPECT_EQ(p->destBlend, p->index == 0 ? 6 : 2);
            }
        }
        // Clears the set of this id so that the next row starts without it.
        Effects().ClearAll();
    }
}

TEST_F(OrbStage, TenFogPuffsKeepTheirRadiusAndHeightAndCircleSlowly) {
    auto* fog = LaunchOrbs(1005, 10);
    ASSERT_NE(fog, nullptr);
    ASSERT_EQ(fog->orbParticles.size(), 20u);
    Tick();
    // Matrices are copied by value after one tick, because the particles go on changing them
    // during the next forty.
    std::vector<Matrix> first;
    for (const CParticle* p : fog->orbParticles) first.push_back(p->localMatrix);
    for (int tick = 0; tick < 40; ++tick) Tick();
    for (size_t n = 0; n < fog->orbParticles.size(); ++n) {
        const CParticle* p = fog->orbParticles[n];
        // With a step of 0 the phase still adds a fixed amount to the radius, at most 0.6 either
        // way, so a puff circles somewhere between 3.4 and 4.6 units from the centre.
        const float bob = 0.6f * GetSin(p->iParam1);
        EXPECT_FLOAT_EQ(p->localMatrix.m[3][1], -8.0f) << n;
        EXPECT_NEAR(std::hypot(p->localMatrix.m[3][0], p->localMatrix.m[3][2]), 4.0f + bob, 1e-4f) << n;
        // The entry stays equal although the angle has moved on by 10 degrees, so the circling
        // changes the puff's place and not its scale or turn.
        EXPECT_EQ(p->localMatrix.m[0][0], first[n].m[0][0]) << "no pulse";
    }
    // One tick plus forty more makes 41. The 0.25 degrees are five times the fog's speed of 0.05,
    // just as the other orbs' 0.75 is five times 0.15.
    EXPECT_NEAR(fog->orbParticles[0]->angle, 41 * 0.25f, 1e-4f);
}

TEST_F(OrbStage, AStepOfZeroHoldsStillAndAStepOfTwoBobsAndPulses) {
    auto* orbs = LaunchOrbs(738, 2);
    ASSERT_NE(orbs, nullptr);
    // Overrides the step drawn at random: orb 0 gets none and orb 1 gets 2, on both of its layers,
    // so one run shows the still and the moving case side by side.
    for (CParticle* p : orbs->orbParticles) p->fParam1 = p->counter == 0 ? 0.0f : 2.0f;
    // The extremes start far outside any real value, so the first tick replaces them. Each array
    // is indexed by orb.
    float low[2] = {1e9f, 1e9f}, high[2] = {-1e9f, -1e9f};
    float small[2] = {1e9f, 1e9f}, large[2] = {-1e9f, -1e9f};
    for (int tick = 0; tick < 200; ++tick) {
        Tick();
        for (const CParticle* p : orbs->orbParticles) {
            // The layer below is a tenth larger. Measuring both would widen the range of sizes and
            // make a still orb look as if it pulsed.
            if (p->index != 1) continue;
            const int orb = p->counter;
            low[orb] = std::min(low[orb], p->localMatrix.m[3][1]);
            high[orb] = std::max(high[orb], p->localMatrix.m[3][1]);
            // The length of the matrix's first row is the scale, whatever way the orb is turned.
            const float scale = std::hypot(p->localMatrix.m[0][0], p->localMatrix.m[0][1], p->localMatrix.m[0][2]);
            small[orb] = std::min(small[orb], scale);
            large[orb] = std::max(large[orb], scale);
        }
    }
    EXPECT_FLOAT_EQ(low[0], high[0]);
    EXPECT_NEAR(small[0], large[0], 1e-5f);
    // 0.6 x sin x the step: up to 1.2 either way; the size by a tenth.
    EXPECT_NEAR(low[1], -12.0f - 1.2f, 0.01f);
    EXPECT_NEAR(high[1], -12.0f + 1.2f, 0.01f);
    // A tenth either way of 2.3 gives 2.07 to 2.53. The 200 ticks must bring the phase within 0.01
    // of both extremes.
    EXPECT_NEAR(small[1], 2.3f * 0.9f, 0.01f);
    EXPECT_NEAR(large[1], 2.3f * 1.1f, 0.01f);
}

TEST_F(OrbStage, TheFirstLayerStandsATenthLarger) {
    auto* orbs = LaunchOrbs(737, 1);
    ASSERT_NE(orbs, nullptr);
    Tick();
    const CParticle* under = orbs->orbParticles[0];
    const CParticle* over = orbs->orbParticles[1];
    auto scale = [](const CParticle* p) { return std::hypot(p->localMatrix.m[0][0], p->localMatrix.m[0][1], p->localMatrix.m[0][2]); };
    // The surplus is a tenth of the base size, 0.13 for the water orb's 1.3, and has to hold at
    // whatever point of the pulse the shared phase has reached after one tick.
    EXPECT_NEAR(scale(under) - scale(over), 1.3f * 0.1f, 1e-5f);
}

TEST_F(OrbStage, AlphaRisesByOneATickToTwoHundredAndOneAndStays) {
    auto* orbs = LaunchOrbs(228, 1);
    ASSERT_NE(orbs, nullptr);
    const CParticle* p = orbs->orbParticles[1];
    Tick();
    EXPECT_EQ(p->alpha, 1);
    for (int tick = 1; tick < 150; ++tick) Tick();
    EXPECT_EQ(p->alpha, 150);
    // By now 400 ticks have run. The rise ends after 201 of them, since the last step is still
    // taken from 200, and the other 199 change nothing.
    for (int tick = 150; tick < 400; ++tick) Tick();
    EXPECT_EQ(p->alpha, 201);
}

TEST_F(OrbStage, TheOrbsGoWithTheirOwner) {
    auto* orbs = LaunchOrbs(735, 4);
    ASSERT_NE(orbs, nullptr);
    // -1 means that the effect was still running after 100 ticks. In the second run the owner
    // leaves, and any result from 0 up says that the orbs ended within the 10 ticks allowed.
    EXPECT_EQ(RunToEnd(orbs, 100), -1);
    EXPECT_GE(RunToEnd(orbs, 10, 0), 0);
    EXPECT_EQ(ParticlesOut(), 0u);
}

TEST_F(OrbStage, TheActorsSphereCountLaunchesTheKindsOrbsAndReplacesThem) {
    // Looks the effect up afresh on each use. A call to SetOrbEffect may end the previous effect,
    // so a pointer kept from before could be stale.
    auto orbsOf = [&](int32_t id) { return dynamic_cast<CEnergyOrbEffect*>(Effects().FindOwnerEffect(kOwner, id)); };
    owner->SetOrbEffect(1, 3);
    ASSERT_NE(orbsOf(737), nullptr);
    // Checked without a tick in between: the actor's call itself launches the effect and sets its
    // count. Kind 1 leads to id 737 and kind 5 below to 228.
    EXPECT_EQ(orbsOf(737)->orbParticles.size(), 6u);
    // Another kind: the water orbs go, the light orbs come.
    owner->SetOrbEffect(5, 2);
    // The set that was replaced may still be listed right after the call, so one tick passes
    // before the counts are read.
    Tick();
    EXPECT_EQ(orbsOf(737), nullptr);
    ASSERT_NE(orbsOf(228), nullptr);
    EXPECT_EQ(ParticlesOut(), 4u);
    // A new count of the same kind: one set of orbs, not a second beside it.
    owner->SetOrbEffect(5, 4);
    Tick();
    size_t lightSets = 0;
    // Walks the owner's whole list, because a lookup by id returns a single effect and would hide
    // a second set. Null entries add 0, as does any other id.
    for (const CEffect* e : Effects().ownerEffects[static_cast<int32_t>(kOwner)]) lightSets += e && e->effectId == 228;
    EXPECT_EQ(lightSets, 1u);
    EXPECT_EQ(ParticlesOut(), 8u);
    // None left at 0.
    owner->SetOrbEffect(5, 0);
    // A count of 0 takes the effect away altogether, unlike SetOrbCount(0) on the effect itself,
    // which leaves it in place without orbs.
    Tick();
    EXPECT_EQ(orbsOf(228), nullptr);
    EXPECT_EQ(ParticlesOut(), 0u);
}

// ---- One drawn frame ------------------------------------------------------------------

class OrbFrameTest : public tal::test::EffectKindFrameTest {};

TEST_F(OrbFrameTest, EveryLookOfOrbsCirclingItsOwnSpot) {
    WritePicture("effect/thunder_center.bmp", 16, [](float u, float v) { return Glow(0xFFFFFF, u, v, false); });
    WritePicture("effect/FireOrb.bmp", 16, [](float u, float v) { return Glow(0xFF6020, u, v, false); });
    WritePicture("effect/LightningOrb.bmp", 16, [](float u, float v) { return Glow(0xE0E040, u, v, false); });
    WritePicture("effect/WaterOrb.bmp", 16, [](float u, float v) { return Glow(0x3080FF, u, v, false); });
    WritePicture("effect/StoneOrb.bmp", 16, [](float u, float v) { return Glow(0xA08060, u, v, false); });
    WritePicture("effect/fog1.tga", 16, [](float u, float v) { return Glow(0xD0D0D0, u, v, true); });

    AimCamera(0.0f, -20.0f, 230.0f, {0.0f, -6.0f, 0.0f});
    // The order fixes the place in the picture: the first three ids form the upper row and the
    // last three the lower one. The fog has to stay at index 5, which the count below tests for.
    const int32_t ids[6] = {735, 736, 737, 738, 228, 1005};
    CEnergyOrbEffect orbs[6];
    for (int n = 0; n < 6; ++n) {
        CEnergyOrbEffect& set = orbs[n];
        // The id comes before SetOrbCount, because the orbs take their look from it as they are
        // built. Without a launch nothing else would set it.
        set.effectId = ids[n];
        set.position[0] = -24.0f + 24.0f * static_cast<float>(n % 3);
        // Columns stand at x -24, 0 and 24. Up is negative, so -16 is the upper row; index 4 lands
        // at x 0, y 8.
        set.position[1] = n < 3 ? -16.0f : 8.0f;
        // The first five sets get 3 to 7 orbs, so the picture also shows different spacings.
        set.SetOrbCount(n == 5 ? 10 : 3 + n);
    }
    // 220 steps exceed the 201 that opacity needs to stop rising, so the picture does not depend
    // on a fade still under way.
    for (int tick = 0; tick < 220; ++tick)
        for (CEnergyOrbEffect& set : orbs) set.Process();
    const tal::test::RgbImage frame = DrawFrame(
        [&] {
            for (CEnergyOrbEffect& set : orbs) set.Render();
        },
        0xFF181420);
    // The effects are local and unknown to the manager, so their particles have to be given back
    // by hand before the array leaves scope.
    for (CEnergyOrbEffect& set : orbs) set.ReleaseParticles();
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "effect_energy_orbs", 3, 24));
}

}  // namespace orb_test
