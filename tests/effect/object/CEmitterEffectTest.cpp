/*
 * Tests the particle emitters from the arithmetic underneath them up to drawn pictures. An emitter
 * takes its particles from the memory manager's pool in Init and enters them as free in its slot
 * map; Process then emits from the free entries and steps the particles until their life frees
 * them again. The pool fixtures fill the pool first and count it at the end, so a particle lost or
 * made in excess shows up as a wrong total. Random draws share one seeded sequence, and the memory
 * manager has to exist before particles are taken and outlive their return.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "3dlib/TrigTables.h"
#include "EffectKindFrame.h"
#include "EffectTestWorld.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CEffectMgr.h"
#include "effect/object/CEmitterEffect.h"
#include "effect/object/CEvilsPawEffect.h"
#include "effect/object/CMagicFloorEffect.h"
#include "effect/object/CParticle.h"
#include "effect/object/EffectMath.h"
#include "effect/prim/PrimRandom.h"
#include "world/EffectHost.h"

namespace {

// Tenths as RandomRange makes them.
float EmitterTenths(int n) { return static_cast<float>(n * 0.1); }

TEST(EffectMathTest, RandomRangeGivesTenthsBetweenItsBoundsEitherWayRound) {
    struct Case {
        float a, b;
        int lowTenths, highTenths;
    };
    // Bounds in the wrong order keep a as the lower end and add the distance: 2 and -1 give 2 to 2
    // + 3 = 5.
    const Case cases[] = {
        {0.0f, 1.0f, 0, 10},
        {2.0f, -1.0f, 20, 50},  // the wrong order widens upwards from a
        {-1.0f, 1.0f, -10, 10},
        {1.0f, -1.0f, 10, 30},
        {0.7f, 1.2f, 7, 12},
        {30.0f, 30.5f, 300, 305},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "RandomRange(" << c.a << ", " << c.b << ")");
        tal::SeedPrimRand(7);
        std::set<int> seen;
        // The widest case has 31 possible tenths, so 4000 draws hit each about 129 times, both
        // ends included. The fixed seed makes the outcome repeatable.
        for (int i = 0; i < 4000; ++i) {
            const float value = RandomRange(c.a, c.b);
            const int tenths = static_cast<int>(std::lround(value * 10.0f));
            ASSERT_EQ(value, EmitterTenths(tenths)) << value;
            ASSERT_GE(tenths, c.lowTenths);
            ASSERT_LE(tenths, c.highTenths);
            seen.insert(tenths);
        }
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.highTenths - c.lowTenths + 1));
    }
}

TEST(EffectMathTest, RandomRangeOfEqualBoundsIsTheBoundWithoutADraw) {
    // Bounds such as -2.35 and 0.123 are not whole tenths; they must come back untouched rather
    // than rounded.
    for (const float bound : {5.0f, 0.0f, -2.35f, 0.123f}) {
        tal::SeedPrimRand(3);
        EXPECT_EQ(RandomRange(bound, bound), bound);
        // No draw was taken: the sequence is where the seed left it.
        const int next = tal::PrimRand();
        tal::SeedPrimRand(3);
        EXPECT_EQ(tal::PrimRand(), next);
    }
}

TEST(EffectMathTest, RandomRangeOfAbsurdBoundsStaysFinite) {
    const float nan = std::nanf(""), inf = INFINITY;
    const float bounds[][2] = {{nan, 1.0f}, {1.0f, nan}, {1e30f, -1e30f}, {inf, 0.0f}, {-inf, inf}, {3e9f, 2e9f}};
    tal::SeedPrimRand(9);
    for (const auto& b : bounds) {
        const float value = RandomRange(b[0], b[1]);
        EXPECT_TRUE(std::isfinite(value)) << b[0] << " " << b[1];
        // Even the finite bounds 3e9 and 2e9 come back within 3e8, so the value is held to a limit
        // as well as kept finite.
        EXPECT_LE(std::fabs(value), 3.0e8f) << b[0] << " " << b[1];
    }
}

TEST(EffectMathTest, WholeDegreesTruncateAndReduceAnyAngle) {
    // The cut is towards zero and the remainder keeps its sign: -725 is two full turns and -5. NaN
    // and infinity have no whole degrees and give 0.
    const struct {
        float degrees;
        int whole;
    } cases[] = {{359.9f, 359}, {-1.5f, -1}, {720.0f, 0}, {-725.0f, -5}, {90.7f, 90}, {std::nanf(""), 0}, {INFINITY, 0}};
    for (const auto& c : cases) EXPECT_EQ(tal::WholeDegrees(c.degrees), c.whole) << c.degrees;
    // 2147483647.0f is really 2147483648 as a float, one more than an int holds, so a plain
    // conversion would be undefined. Only the range of the result is asked for here.
    for (const float absurd : {1e20f, -3e9f, 2147483647.0f}) {
        const int whole = tal::WholeDegrees(absurd);
        EXPECT_GT(whole, -360) << absurd;
        EXPECT_LT(whole, 360) << absurd;
    }
}

TEST(EffectMathTest, GetVectorAngleCoversTheFourQuadrants) {
    struct Case {
        float x, y, degrees;
    };
    // Directions below the x axis count on past 180 instead of going negative: (4, -3) lies 36.87
    // degrees below it and gives 360 - 36.87 = 323.13.
    const Case cases[] = {
        {1, 0, 0},     {3, 4, 53.1301f}, {0, 2, 90},     {-1, 1, 135},   {-5, 0, 180},
        {-1, -1, 225}, {0, -0.5f, 270},  {1, -1, 315},   {4, -3, 323.1301f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_NEAR(GetVectorAngle(c.x, c.y), c.degrees, 0.001f);
    }
    // No angle for the zero vector: a settled 0, never NaN.
    EXPECT_EQ(GetVectorAngle(0.0f, 0.0f), 0.0f);
}

TEST(ParticleSlotMapTest, HandsOutFreeEntriesInPointerOrderAndCountsThem) {
    // The vector owns the particles and the map only points at them, so Clear at the end may
    // forget them without freeing anything.
    std::vector<std::unique_ptr<CParticle>> owned;
    std::vector<CParticle*> byAddress;
    for (int i = 0; i < 3; ++i) {
        owned.push_back(std::make_unique<CParticle>(0.0f, 0.0f, 0.0f, 5));
        byAddress.push_back(owned.back().get());
    }
    // std::less orders pointers from separate allocations, which a plain < does not promise.
    std::sort(byAddress.begin(), byAddress.end(), std::less<CParticle*>());

    CParticleSlotMap slots;
    for (int i = 2; i >= 0; --i) slots.Add(owned[static_cast<size_t>(i)].get());
    slots.Add(owned[0].get());  // present already
    EXPECT_EQ(slots.Size(), 3u);
    EXPECT_FALSE(slots.IsInUse(owned[0].get()));

    for (CParticle* expected : byAddress) EXPECT_EQ(slots.Acquire(), expected);
    EXPECT_EQ(slots.Acquire(), nullptr);
    EXPECT_EQ(slots.InUseCount(), 3);

    slots.Release(byAddress[1]);
    slots.Release(byAddress[1]);  // free already: the count stays
    CParticle stranger(0.0f, 0.0f, 0.0f, 5);
    slots.Release(&stranger);
    EXPECT_FALSE(slots.IsInUse(&stranger));
    EXPECT_EQ(slots.InUseCount(), 2);
    EXPECT_EQ(slots.Acquire(), byAddress[1]);

    // ReleaseAll frees the entries but keeps them; Clear drops the entries themselves, so
    // afterwards there is nothing to acquire.
    slots.ReleaseAll();
    EXPECT_EQ(slots.InUseCount(), 0);
    EXPECT_EQ(slots.Size(), 3u);
    slots.Clear();
    EXPECT_EQ(slots.Size(), 0u);
    EXPECT_EQ(slots.Acquire(), nullptr);
}

// Emitters on real pools, warmed so that every particle an emitter takes
// comes from a free list and must be back there after the emitter's life.
class EmitterTest : public testing::Test {
protected:
    // Has to cover what a test holds at one time: the emission test keeps four emitters of 40, 160
    // in all. Beyond 200 the pool would make more, and the count at the end would be too high.
    static constexpr size_t kWarm = 200;

    void SetUp() override {
        InitTrigTables();
        tal::SeedPrimRand(11);
        ASSERT_TRUE(CEffectMemoryMgr::CreateInstance());
        std::vector<CParticle*> warm;
        // All are taken before one is freed. Freeing each at once would hand the same particle out
        // again and leave a single one in the pool.
        for (size_t i = 0; i < kWarm; ++i) warm.push_back(NewParticle(0.0f, 0.0f, 0.0f, 5));
        for (CParticle* p : warm) FreeParticle(p);
        ASSERT_EQ(CEffectMemoryMgr::GetInstance()->FreeCount(CEffectMemoryMgr::kParticlePool), kWarm);
    }

    void TearDown() override {
        // Particles go back while their emitters and the manager still exist; the count is then
        // taken before the manager goes too.
        for (auto& e : emitters) e->ReleaseParticles();
        emitters.clear();
        EXPECT_EQ(CEffectMemoryMgr::GetInstance()->FreeCount(CEffectMemoryMgr::kParticlePool), kWarm);
        CEffectMemoryMgr::DestroyInstance();
    }

    // Runs setup before Init, because Init already draws sizes, lives and offsets from the
    // settings. The emitters are held by unique_ptr, so the returned reference stays good when the
    // vector grows. Setup is a plain function pointer, which is why callers put + before a lambda:
    // only then can T be deduced from it.
    template <class T = CEmitterEffect>
    T& Make(void (*setup)(T&) = nullptr) {
        auto effect = std::make_unique<T>();
        effect->position[0] = 10.0f;
        effect->position[1] = -5.0f;
        effect->position[2] = 20.0f;
        if (setup) setup(*effect);
        effect->Init();
        T& ref = *effect;
        emitters.push_back(std::move(effect));
        return ref;
    }

    // One particle taken out of the free entries and spawned, as emission does.
    static CParticle* Emit(CEmitterEffect& e) {
        CParticle* p = e.slots.Acquire();
        if (p) e.SpawnParticle(p);
        return p;
    }

    std::vector<std::unique_ptr<CEmitterEffect>> emitters;
};

TEST_F(EmitterTest, InitMakesItsParticlesFreeAndInvisibleAroundTheEffect) {
    CEmitterEffect& e = Make();
    ASSERT_EQ(e.particles.size(), 40u);
    EXPECT_EQ(e.slots.Size(), 40u);
    EXPECT_EQ(e.slots.InUseCount(), 0);
    for (CParticle* p : e.particles) {
        EXPECT_EQ(p->renderFlags, 5);
        EXPECT_EQ(p->poolIndex, CEffectMemoryMgr::kParticlePool);
        EXPECT_EQ(p->alpha, 0);
        EXPECT_EQ(p->age, 0);
        EXPECT_EQ(p->speed, 1.0f);
        EXPECT_EQ(p->srcBlend, 5);
        EXPECT_EQ(p->destBlend, 2);
        // The default extent (-1, 2, -1) draws x and z from 1..3 (bounds the
        // wrong way round), y from -2..2 lifted by 10.
        EXPECT_GE(p->offset[0], 1.0f);
        EXPECT_LE(p->offset[0], 3.0f);
        EXPECT_GE(p->offset[1], -12.0f);
        EXPECT_LE(p->offset[1], -8.0f);
        EXPECT_GE(p->life, 5.0f);
        EXPECT_LE(p->life, 10.0f);
        EXPECT_GE(p->size, 3.0f);
        EXPECT_LE(p->size, 8.0f);
        // Init leaves the particles at the effect itself; the offset is added from the first
        // UpdateParticle on.
        EXPECT_EQ(p->position[0], 10.0f);
    }
}

TEST_F(EmitterTest, EmissionCarriesTheFractionAndEmitsItOnlyPastOne) {
    struct Case {
        float rate;  // per second, with 4 ticks a second
        std::vector<int> inUseAfterTicks;
    };
    // Whole particles leave at once and the rest is carried: at 1.5 a tick the carry is 0.5, then
    // 1.0, which waits, then 1.5, which sends one extra and leaves 0.5. In use are therefore 1, 2,
    // 4.
    const Case cases[] = {
        {2.0f, {0, 0, 1, 1, 2, 2, 3}},  // 0.5 a tick: a remainder of exactly 1 waits
        {4.0f, {1, 2, 3, 4, 5, 6, 7}},
        {6.0f, {1, 2, 4, 5, 7, 8, 10}},  // 1.5 a tick
        {1.0f, {0, 0, 0, 0, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate);
        CEmitterEffect& e = Make();
        e.timeStep = 0.25f;
        e.rateMin = e.rateMax = c.rate;
        // Set after Init and still effective, because spawning draws the life anew. At 100 seconds
        // none ends within the ticks counted.
        e.lifeMin = e.lifeMax = 100.0f;
        for (size_t tick = 0; tick < c.inUseAfterTicks.size(); ++tick) {
            e.Process();
            EXPECT_EQ(e.slots.InUseCount(), c.inUseAfterTicks[tick]) << "tick " << tick + 1;
        }
    }
}

TEST_F(EmitterTest, AFullEmitterWaitsForAReleasedParticle) {
    CEmitterEffect& e = Make(+[](CEmitterEffect& x) {
        x.particleCount = 3;
        x.lifeMin = x.lifeMax = 100.0f;
    });
    e.timeStep = 0.25f;
    e.rateMin = e.rateMax = 8.0f;  // two a tick
    e.Process();
    e.Process();
    EXPECT_EQ(e.slots.InUseCount(), 3);
    e.Process();
    EXPECT_EQ(e.slots.InUseCount(), 3);

    CParticle* ending = e.particles[1];
    ending->life = 0.001f;  // past its life at the next step
    // Emission runs before the particles are stepped, so the entry freed in this tick is not
    // filled until the next Process. That one spawns it at age 0 and steps it at once, hence the
    // age of 1 below.
    e.Process();
    EXPECT_FALSE(e.slots.IsInUse(ending));
    EXPECT_EQ(e.slots.InUseCount(), 2);
    e.Process();
    EXPECT_TRUE(e.slots.IsInUse(ending));
    EXPECT_EQ(ending->life, 100.0f);  // spawned anew
    EXPECT_EQ(ending->age, 1);
}

TEST_F(EmitterTest, AParticleFadesInThenOutInItsLastSecondAndGoesFreeAtItsEnd) {
    CEmitterEffect& e = Make(+[](CEmitterEffect& x) { x.lifeMin = x.lifeMax = 5.0f; });
    CParticle* p = Emit(e);
    ASSERT_NE(p, nullptr);
    // Life 5 is 300 steps at 60 a second; two more steps show what happens at and after the end.
    std::vector<int> alphaAtAge(302, -1);
    std::vector<bool> inUseAfter(302);
    for (int step = 0; step < 302; ++step) {
        ASSERT_EQ(p->age, step);
        // Called directly rather than through Process, so nothing is emitted and the freed
        // particle can't be spawned again.
        e.UpdateParticle(p);
        alphaAtAge[static_cast<size_t>(step)] = p->alpha;
        inUseAfter[static_cast<size_t>(step)] = e.slots.IsInUse(p);
    }
    EXPECT_EQ(alphaAtAge[0], 4);  // 255 / 60 a tick, truncated
    EXPECT_EQ(alphaAtAge[1], 8);
    EXPECT_EQ(alphaAtAge[62], 252);
    EXPECT_EQ(alphaAtAge[63], 255);
    EXPECT_EQ(alphaAtAge[240], 255);
    EXPECT_EQ(alphaAtAge[241], 250);  // the last second: 5 a tick
    EXPECT_EQ(alphaAtAge[242], 245);
    // 51 steps of 5 from 255 reach 0 at age 291, and alpha stays there for the rest of the life.
    EXPECT_EQ(alphaAtAge[291], 0);
    EXPECT_EQ(alphaAtAge[299], 0);
    EXPECT_TRUE(inUseAfter[299]);
    EXPECT_FALSE(inUseAfter[300]);
    EXPECT_EQ(p->age, 302);  // free particles age on
}

TEST_F(EmitterTest, ALifeOfZeroNeverEndsByAge) {
    CEmitterEffect& e = Make(+[](CEmitterEffect& x) { x.lifeMin = x.lifeMax = 0.0f; });
    CParticle* p = Emit(e);
    ASSERT_NE(p, nullptr);
    // A thousand steps are more than 16 seconds; if 0 were taken as a length, the particle would
    // be free at once.
    for (int i = 0; i < 1000; ++i) e.UpdateParticle(p);
    EXPECT_TRUE(e.slots.IsInUse(p));
}

TEST_F(EmitterTest, ParticlesMoveFromTheEffectByTheirOffsetAndFollowIt) {
    CEmitterEffect& e = Make(+[](CEmitterEffect& x) {
        x.velocityMin[0] = x.velocityMax[0] = 6.0f;
        x.velocityMin[1] = x.velocityMax[1] = 0.0f;
        x.velocityMin[2] = x.velocityMax[2] = 0.0f;
        // Equal bounds draw nothing, so the start offset is known: 0 in x and z, and -10 in y from
        // the fixed lift.
        x.spawnExtent[0] = x.spawnExtent[1] = x.spawnExtent[2] = 0.0f;
        x.acceleration[0] = x.acceleration[1] = 0.0f;
        x.acceleration[2] = 4.0f;
        x.lifeMin = x.lifeMax = 100.0f;
        x.red = 200;
        x.green = 120;
        x.blue = 40;
    });
    e.SetSpeed(2.0f);
    e.timeStep = 0.5f;
    CParticle* p = Emit(e);
    ASSERT_NE(p, nullptr);
    // The x offset is velocity 6 * speed 2 * step 0.5 = 6, added to the effect's 10. Acceleration
    // is applied after the move and without the speed: z stays at 20 while its velocity becomes 4
    // * 0.5 = 2.
    e.UpdateParticle(p);  // offset (6, -10, 0), velocity (6, 0, 2)
    EXPECT_FLOAT_EQ(p->position[0], 16.0f);
    EXPECT_FLOAT_EQ(p->position[1], -15.0f);
    EXPECT_FLOAT_EQ(p->position[2], 20.0f);
    EXPECT_FLOAT_EQ(p->velocity[2], 2.0f);
    EXPECT_EQ(p->red, 200);
    EXPECT_EQ(p->green, 120);
    EXPECT_EQ(p->blue, 40);

    e.position[0] = 100.0f;  // the tool moved the effect
    e.UpdateParticle(p);     // offset (12, -10, 2)
    EXPECT_FLOAT_EQ(p->position[0], 112.0f);
    EXPECT_FLOAT_EQ(p->position[2], 22.0f);
}

TEST_F(EmitterTest, TheLocalMatrixIsABillboardOrATurnedWorldQuad) {
    CEmitterEffect& e = Make(+[](CEmitterEffect& x) { x.lifeMin = x.lifeMax = 100.0f; });
    CParticle* p = Emit(e);
    ASSERT_NE(p, nullptr);
    p->size = 4.0f;
    e.UpdateParticle(p);
    // Without a view: only the size, no translation (the drawing adds it).
    EXPECT_FLOAT_EQ(p->localMatrix.m[0][0], 4.0f);
    EXPECT_FLOAT_EQ(p->localMatrix.m[1][1], 4.0f);
    EXPECT_FLOAT_EQ(p->localMatrix.m[2][2], 1.0f);
    EXPECT_EQ(p->localMatrix.Translation().x, 0.0f);

    e.worldQuad = 1;
    e.rotation[2] = 90.7f;  // whole degrees: 90
    e.UpdateParticle(p);
    // A quarter turn takes the corner from x to y, 4 units out; fabs leaves the sense of the turn
    // open. Here the matrix carries the position itself, unlike the billboard's.
    const Vector3 corner = p->localMatrix.TransformPoint({1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(corner.x - p->position[0], 0.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(corner.y - p->position[1]), 4.0f, 1e-3f);
    EXPECT_NEAR(corner.z - p->position[2], 0.0f, 1e-3f);
}

TEST_F(EmitterTest, SettersChangeParticlesOnlyWhenTheValueChanges) {
    CEmitterEffect& e = Make();
    // Marked by hand: had SetSpeed passed the unchanged value on, this 7 would be overwritten.
    e.particles[0]->speed = 7.0f;
    e.SetSpeed(1.0f);
    EXPECT_EQ(e.particles[0]->speed, 7.0f);
    e.SetSpeed(2.5f);
    for (CParticle* p : e.particles) EXPECT_EQ(p->speed, 2.5f);

    const std::vector<CParticle*> before = e.particles;
    e.SetParticleCount(40);
    EXPECT_EQ(e.particles, before);
    e.SetParticleCount(12);
    EXPECT_EQ(e.particles.size(), 12u);
    EXPECT_EQ(e.slots.Size(), 12u);
    // The new particles take over the speed set earlier, not the default of 1.
    for (CParticle* p : e.particles) EXPECT_EQ(p->speed, 2.5f);
    e.SetParticleCount(0);
    EXPECT_TRUE(e.particles.empty());
    e.SetParticleCount(-3);
    EXPECT_TRUE(e.particles.empty());

    e.SetParticleTexture("mist_b.bmp");
    EXPECT_EQ(e.textureName, "mist_b.bmp");
}

TEST_F(EmitterTest, BlendsOfMinusOneLeaveTheParticlesOwn) {
    CEmitterEffect& e = Make(+[](CEmitterEffect& x) {
        x.srcBlend = -1;
        x.destBlend = 6;
    });
    CParticle* p = e.particles[0];
    EXPECT_EQ(p->srcBlend, 5);
    EXPECT_EQ(p->destBlend, 6);
    // Writing the fields changes no particle until ApplyToParticles runs. The -1 then keeps the 6
    // the particle has by now, not the 2 it started with.
    e.srcBlend = 2;
    e.destBlend = -1;
    e.ApplyToParticles();
    EXPECT_EQ(p->srcBlend, 2);
    EXPECT_EQ(p->destBlend, 6);
}

TEST_F(EmitterTest, ConfigureTakesThePacketSettingsInTheirOrder) {
    CEmitterEffect& e = Make();
    tal::EffectHost::EmitterSettings settings{
        {-2, 2, -2, 0, -1, 0, 0, -7.5f, 0, -1, 2, -1, 30, 30, 5, 10, 20, 100, 255, 255, 100, 100, 5, 2},
        3.0f,
        30,
        "smoke2.bmp",
        1250,
    };
    settings.parameters[22] = 4;  // told apart from the default
    // The 24 numbers are read in groups: three each for velocityMin, velocityMax, acceleration and
    // spawnExtent, then pairs for size, life and rate, the colour from index 18 and the two blends
    // at 22 and 23.
    e.Configure(settings);
    EXPECT_EQ(e.velocityMin[1], 2.0f);
    EXPECT_EQ(e.velocityMax[0], 0.0f);
    EXPECT_EQ(e.velocityMax[1], -1.0f);
    EXPECT_EQ(e.acceleration[0], 0.0f);
    EXPECT_EQ(e.acceleration[1], -7.5f);
    EXPECT_EQ(e.spawnExtent[1], 2.0f);
    EXPECT_EQ(e.sizeMin, 30.0f);
    EXPECT_EQ(e.sizeMax, 30.0f);
    EXPECT_EQ(e.lifeMin, 5.0f);
    EXPECT_EQ(e.lifeMax, 10.0f);
    EXPECT_EQ(e.rateMin, 20.0f);
    EXPECT_EQ(e.rateMax, 100.0f);
    EXPECT_EQ(e.red, 255);
    EXPECT_EQ(e.green, 255);
    EXPECT_EQ(e.blue, 100);
    EXPECT_EQ(e.srcBlend, 4);
    EXPECT_EQ(e.destBlend, 2);
    EXPECT_EQ(e.speed, 3.0f);
    EXPECT_EQ(e.textureName, "smoke2.bmp");
    EXPECT_EQ(e.frameLimit, 1250);
    // The new set was made after the parameters: size 30 and the new blend.
    ASSERT_EQ(e.particles.size(), 30u);
    for (CParticle* p : e.particles) {
        EXPECT_EQ(p->size, 30.0f);
        EXPECT_EQ(p->speed, 3.0f);
        EXPECT_EQ(p->srcBlend, 4);
    }

    // The limit itself is still alive: 1250 is not past 1250, 1251 is.
    e.frameCount = 1250;
    EXPECT_TRUE(e.IsAlive());
    e.frameCount = 1251;
    EXPECT_FALSE(e.IsAlive());
}

TEST_F(EmitterTest, AnimatedParticlesCycleTheirListEveryEightTicks) {
    CAnimatedEmitterEffect& e = Make<CAnimatedEmitterEffect>();
    EXPECT_EQ(e.effectId, 1073);
    EXPECT_EQ(e.particles.size(), 4u);
    e.Init();  // again: the lists are not doubled
    ASSERT_EQ(e.textureLists[0].size(), 5u);
    ASSERT_EQ(e.textureLists[1].size(), 5u);
    for (CParticle* p : e.particles) EXPECT_TRUE(p->fParam0 == 0.0f || p->fParam0 == 1.0f);

    struct Case {
        int list, age;
        const char* texture;
    };
    // The frame is age / 8 modulo the five entries. List 1 runs a, b, c, a, b, so age 24 gives
    // entry 3, an a, and age 40 wraps to entry 0, also an a.
    const Case cases[] = {
        {1, 0, "EFFECT\\plazma_a.bmp"},   {1, 7, "EFFECT\\plazma_a.bmp"},   {1, 8, "EFFECT\\plazma_b.bmp"},
        {1, 16, "EFFECT\\plazma_c.bmp"},  {1, 24, "EFFECT\\plazma_a.bmp"},  {1, 31, "EFFECT\\plazma_a.bmp"},
        {1, 32, "EFFECT\\plazma_b.bmp"},  {1, 40, "EFFECT\\plazma_a.bmp"},  {0, 0, "EFFECT\\shockwave_a.bmp"},
        {0, 39, "EFFECT\\shockwave_e.bmp"}, {0, 41, "EFFECT\\shockwave_a.bmp"},
    };
    CParticle probe(0.0f, 0.0f, 0.0f, 5);
    for (const Case& c : cases) {
        probe.fParam0 = static_cast<float>(c.list);
        probe.age = c.age;
        EXPECT_EQ(e.FrameTexture(probe), c.texture) << "list " << c.list << " age " << c.age;
    }
}

TEST_F(EmitterTest, BothAnimationListsAreChosen) {
    CAnimatedEmitterEffect& e = Make<CAnimatedEmitterEffect>(+[](CAnimatedEmitterEffect& x) {
        // With 40 picks from a fixed seed both lists turn up reliably; the default of 4 could miss
        // one.
        x.particleCount = 40;
    });
    std::set<float> lists;
    for (CParticle* p : e.particles) lists.insert(p->fParam0);
    EXPECT_EQ(lists, (std::set<float>{0.0f, 1.0f}));
}

TEST(EmitterCountTest, AnAbsurdCountIsHeldToTheCap) {
    ASSERT_TRUE(CEffectMemoryMgr::CreateInstance());
    {
        CEmitterEffect e;
        e.Init();
        e.SetParticleCount(1000000);  // from a map's tool data
        // The request is kept as asked; only the set made from it is limited.
        EXPECT_EQ(e.particleCount, 1000000);
        EXPECT_EQ(e.particles.size(), static_cast<size_t>(CEmitterEffect::kMaxParticles));
        e.ReleaseParticles();
    }
    // The pool began empty, so its free count is the number of particles made. It equals the cap
    // only if the first 40 were returned before the larger set was taken.
    EXPECT_EQ(CEffectMemoryMgr::GetInstance()->FreeCount(CEffectMemoryMgr::kParticlePool),
              static_cast<size_t>(CEmitterEffect::kMaxParticles));
    CEffectMemoryMgr::DestroyInstance();
}

// No pools: every request is refused.
TEST(EmitterWithoutPoolsTest, MakesNoParticlesAndStillRuns) {
    ASSERT_EQ(CEffectMemoryMgr::GetInstance(), nullptr);
    CEmitterEffect e;
    e.Init();
    e.Process();
    e.Render();
    EXPECT_TRUE(e.particles.empty());
    EXPECT_EQ(e.slots.InUseCount(), 0);
    e.ReleaseParticles();
}

// The kinds launched through the manager into a world with the player, on
// warmed pools that must be full again once the manager let them go.
class EmitterInWorldTest : public tal::test::EffectWorldTest {
protected:
    static constexpr size_t kWarm = 600;

    void SetUp() override {
        EffectWorldTest::SetUp();
        InitTrigTables();
        tal::SeedPrimRand(23);
        ASSERT_TRUE(CEffectMemoryMgr::CreateInstance());
        std::vector<CParticle*> warm;
        for (size_t i = 0; i < kWarm; ++i) warm.push_back(NewParticle(0.0f, 0.0f, 0.0f, 5));
        for (CParticle* p : warm) FreeParticle(p);
        // The effect manager comes after the pools its effects draw on, and goes before them in
        // TearDown.
        ASSERT_TRUE(CEffectMgr::CreateInstance());
        mgr = CEffectMgr::GetInstance();
    }

    void TearDown() override {
        // mgr is still null if SetUp stopped at a failed ASSERT; TearDown runs even then.
        if (mgr) {
            mgr->ClearAll();
            EXPECT_EQ(CEffectMemoryMgr::GetInstance()->FreeCount(CEffectMemoryMgr::kParticlePool), kWarm);
            CEffectMgr::DestroyInstance();
        }
        CEffectMemoryMgr::DestroyInstance();
        EffectWorldTest::TearDown();
    }

    CEffect* Launch(int32_t id, float x) { return mgr->LaunchEffect(0, id, x, 0.0f, 0.0f, 0, -1, false); }

    void Tick(int n) {
        for (int i = 0; i < n; ++i) {
            // Flushing comes last, so an effect queued while processing still exists during the
            // render pass. After the flush, pointers to ended effects are dead.
            mgr->ProcessAll();
            mgr->RenderAll();
            mgr->FlushDeleted();
        }
    }

    CEffectMgr* mgr = nullptr;
};

TEST_F(EmitterInWorldTest, KeptKindsAreFoundByIdInLaunchOrderAndRunTheirLife) {
    struct Case {
        int32_t id;
        bool (*isKind)(CEffect*);
    };
    // The animated emitter derives from CEmitterEffect, so kind 974 also has to rule it out.
    const Case cases[] = {
        {974, [](CEffect* e) { return dynamic_cast<CEmitterEffect*>(e) && !dynamic_cast<CAnimatedEmitterEffect*>(e); }},
        {1073, [](CEffect* e) { return dynamic_cast<CAnimatedEmitterEffect*>(e) != nullptr; }},
        {1025, [](CEffect* e) { return dynamic_cast<CMagicFloorEffect*>(e) != nullptr; }},
        {1039, [](CEffect* e) { return dynamic_cast<CEvilsPawEffect*>(e) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "effect " << c.id);
        ASSERT_TRUE(mgr->IsRegistered(c.id));
        CEffect* first = Launch(c.id, 5.0f);
        CEffect* second = Launch(c.id, -5.0f);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_TRUE(c.isKind(first));
        EXPECT_EQ(first->effectId, c.id);
        EXPECT_EQ(mgr->find(c.id, 0), first);
        EXPECT_EQ(mgr->find(c.id, 1), second);
        EXPECT_EQ(mgr->find(c.id, 2), nullptr);
    }
    Tick(400);
    for (const Case& c : cases) {
        ASSERT_NE(mgr->find(c.id, 1), nullptr) << c.id;  // none of them ends by itself
        EXPECT_EQ(mgr->find(c.id, 1)->frameCount, 400) << c.id;
    }
    mgr->ClearAll();
    for (const Case& c : cases) EXPECT_EQ(mgr->find(c.id, 0), nullptr) << c.id;
}

TEST_F(EmitterInWorldTest, ThePacketsSmokeEmitterEndsAfterItsFrameLimit) {
    CEffect* smoke = Launch(974, 0.0f);
    ASSERT_NE(smoke, nullptr);
    tal::EffectHost::EmitterSettings settings{
        {-2, 2, -2, 0, -1, 0, 0, -7.5f, 0, -1, 2, -1, 30, 30, 5, 10, 20, 100, 255, 255, 100, 100, 5, 2},
        3.0f,
        30,
        "smoke2.bmp",
        1250,
    };
    tal::GetEffectHost().ConfigureEmitter(smoke, settings);
    auto* emitter = dynamic_cast<CEmitterEffect*>(smoke);
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->particles.size(), 30u);
    EXPECT_EQ(emitter->frameLimit, 1250);
    // IsAlive is asked before the age goes up: tick 1251 still sees 1250 and raises it to 1251,
    // and tick 1252 finds it past the limit, so it is queued and deleted.
    Tick(1251);
    EXPECT_EQ(mgr->find(974, 0), smoke);
    EXPECT_GT(emitter->slots.InUseCount(), 0);
    Tick(1);
    EXPECT_EQ(mgr->find(974, 0), nullptr);
    // Particles were still in use when the effect ended, so this shows that its end returns those
    // too.
    EXPECT_EQ(CEffectMemoryMgr::GetInstance()->FreeCount(CEffectMemoryMgr::kParticlePool), kWarm);
}

TEST_F(EmitterInWorldTest, AFarPlayerStopsEmissionAndTheEffectRestsOnceItsParticlesAreGone) {
    auto* e = dynamic_cast<CEmitterEffect*>(Launch(974, 0.0f));
    ASSERT_NE(e, nullptr);
    e->rateMin = e->rateMax = 600.0f;  // ten a tick
    e->lifeMin = e->lifeMax = 0.5f;
    Tick(3);
    EXPECT_EQ(e->slots.InUseCount(), 30);
    EXPECT_EQ(e->outOfRange, 0);

    MovePlayer(130.0f, 0.0f, 0.0f);  // exactly at the range: far
    Tick(1);
    // outOfRange stops emission, while isFar stops the whole step. The second has to wait until
    // the last particle is free, or the remaining ones would hang in the air.
    EXPECT_EQ(e->outOfRange, 1);
    EXPECT_EQ(e->isFar, 0);  // its particles still fade where they are
    EXPECT_EQ(e->frameCount, 4);
    EXPECT_EQ(e->slots.InUseCount(), 30);
    // The last ten were spawned in tick 3 and live 0.5 * 60 = 30 steps, so they end in tick 33;
    // this runs to tick 34.
    Tick(30);
    EXPECT_EQ(e->slots.InUseCount(), 0);
    EXPECT_EQ(e->isFar, 1);  // at rest: no step, no age
    const int32_t frames = e->frameCount;
    Tick(5);
    EXPECT_EQ(e->frameCount, frames);

    MovePlayer(0.0f, 0.0f, 129.9f);
    Tick(1);
    EXPECT_EQ(e->isFar, 0);
    EXPECT_EQ(e->outOfRange, 0);
    EXPECT_EQ(e->slots.InUseCount(), 10);
}

// The fountains drawn by the real device: seeded draws, pictures of our own.
class EmitterFrameTest : public tal::test::EffectKindFrameTest {};

TEST_F(EmitterFrameTest, SmokeRisesFromTheFountain) {
    // The picture must be there before Init loads it; the width of 16 checked below tells that it
    // was this one.
    WritePicture("smoke2.bmp", 16, [](float u, float v) { return Glow(0x304050, u, v, false); });
    AimCamera(0.0f, -25.0f, 130.0f, {9.5f, -15.0f, 8.5f});
    CEmitterEffect e;
    e.Init();
    ASSERT_EQ(e.particles[0]->texture->usedWidth, 16u);
    for (int i = 0; i < 300; ++i) e.Process();
    const tal::test::RgbImage frame = DrawFrame([&] { e.Render(); }, 0xFF101820);
    e.ReleaseParticles();
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "effect_emitter", 3, 24));
}

TEST_F(EmitterFrameTest, AnimatedParticlesShowTheirFrames) {
    const char* letters = "abcde";
    for (int i = 0; i < 5; ++i) {
        const float edge = 0.35f + 0.15f * static_cast<float>(i);  // a widening ring
        WritePicture(std::string("effect/shockwave_") + letters[i] + ".bmp", 32, [edge](float u, float v) {
            const float d = std::fabs(std::hypot(u, v) - edge);
            return d < 0.12f ? 0xFF4090FFu : 0xFF000000u;
        });
    }
    for (int i = 0; i < 3; ++i) {
        const uint32_t colours[] = {0xFFB040, 0xFF6020, 0xFFE080};
        WritePicture(std::string("effect/plazma_") + letters[i] + ".bmp", 32,
                     [&, i](float u, float v) { return Glow(colours[i], u, v, false); });
    }
    WritePicture("smoke2.bmp", 4, [](float, float) { return 0xFF000000u; });  // the spawn's picture, unseen
    AimCamera(0.0f, -20.0f, 200.0f, {0.0f, -10.0f, 0.0f});
    CAnimatedEmitterEffect e;
    e.rateMin = e.rateMax = 12.0f;
    e.particleCount = 10;
    for (int axis = 0; axis < 3; ++axis) {
        e.velocityMin[axis] = -24.0f;
        e.velocityMax[axis] = 24.0f;
    }
    e.Init();
    // Init leaves the spawn's picture, 4 wide, on the particles. One step gives them their list's
    // frame, which the width of 32 below confirms.
    for (CParticle* p : e.particles) e.UpdateParticle(p);
    ASSERT_EQ(e.particles[0]->texture->usedWidth, 32u);
    // 75 steps at 12 a second make 15 spawns due, more than the ten particles there are, so all
    // are in use. Their ages differ, and with eight ticks a frame so do their pictures.
    for (int i = 0; i < 75; ++i) e.Process();
    const tal::test::RgbImage frame = DrawFrame([&] { e.Render(); }, 0xFF101010);
    e.ReleaseParticles();
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "effect_animated_emitter", 3, 24));
}

}  // namespace
