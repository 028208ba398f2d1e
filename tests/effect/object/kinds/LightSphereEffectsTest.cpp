// The light sphere of rays and the drifting petals: what Init makes, how the
// quads step, how the sphere ends and the petals last, and one frame of each.
#include "EffectKindFrame.h"
#include "KindLifeStage.h"
#include "3dlib/TrigTables.h"
#include "3dlib/renderer/CRenderer.h"
#include "effect/object/kinds/LightSphereEffects.h"
#include "effect/prim/PrimRandom.h"

#include <cmath>
#include <set>
#include <tuple>

namespace sphere_test {

using tal::test::KindLifeStage;

// Base of the sphere and petal tests. The parent class supplies the owner and the particle counts;
// this one adds what the expected values rest on, which are filled sine and cosine tables and a
// fixed random seed.
class LightSphereKinds : public KindLifeStage {
protected:
    void SetUp() override {
        KindLifeStage::SetUp();
        InitTrigTables();
        // Directions, wavers and tints are drawn at random, so the fixed seed keeps counts such as
        // 640 distinct draws, or both tints present, the same from run to run.
        tal::SeedPrimRand(11);
    }
    // Gives null both when nothing was launched and when the id made another kind, so the tests
    // assert the pointer before using it.
    CLightSphereEffect* LaunchSphere(int32_t id) { return dynamic_cast<CLightSphereEffect*>(Launch(id)); }
};

// A sphere has one core tint but two ray tints, because each ray takes either one by chance.
struct SphereTintCase {
    int32_t id;
    int16_t core[3];
    int16_t ray[2][3];
};

TEST_F(LightSphereKinds, EachIdMakesFourCoresAndSixHundredFortyRaysInItsTint) {
    const SphereTintCase cases[] = {
        {1197, {255, 124, 128}, {{255, 124, 128}, {255, 74, 78}}},
        {1198, {255, 255, 55}, {{255, 255, 155}, {255, 255, 55}}},
        {1199, {59, 204, 255}, {{59, 204, 255}, {109, 154, 255}}},
    };
    for (const SphereTintCase& c : cases) {
        SCOPED_TRACE(c.id);
        CLightSphereEffect* sphere = LaunchSphere(c.id);
        ASSERT_NE(sphere, nullptr);
        ASSERT_EQ(sphere->coreParticles.size(), 4u);
        ASSERT_EQ(sphere->rayParticles.size(), 640u);
        for (const CParticle* core : sphere->coreParticles) {
            EXPECT_EQ(std::make_tuple(core->red, core->green, core->blue),
                      std::make_tuple(c.core[0], c.core[1], c.core[2]));
            EXPECT_EQ(core->alpha, 1);
            EXPECT_EQ(core->size, 3.5f);
            EXPECT_EQ(core->fParam0, -10.0f);
        }
        int coin[2] = {0, 0};
        for (size_t n = 0; n < sphere->rayParticles.size(); ++n) {
            const CParticle* ray = sphere->rayParticles[n];
            // The list order encodes the layout: two sets of 320 rays, each of four groups of 80.
            // Ray 400 has index 400 % 80 = 0, counter 400 / 80 % 4 = 1 and, being past 319,
            // fParam1 = 1.
            EXPECT_EQ(ray->index, static_cast<int>(n % 80));
            EXPECT_EQ(ray->counter, static_cast<int>(n / 80 % 4));
            EXPECT_EQ(ray->fParam1, n < 320 ? 0.0f : 1.0f);
            EXPECT_EQ(ray->alpha, 40);
            bool known = false;
            // A ray must match one whole tint; mixing channels of the two leaves known false. The
            // per-side tally later shows that neither tint was left out.
            for (int side = 0; side < 2; ++side) {
                if (std::make_tuple(ray->red, ray->green, ray->blue) ==
                    std::make_tuple(c.ray[side][0], c.ray[side][1], c.ray[side][2])) {
                    ++coin[side];
                    known = true;
                }
            }
            EXPECT_TRUE(known) << "ray " << n;
        }
        // 1198's two tints share no colour with each other's cores, so both
        // sides of the coin must show.
        EXPECT_GT(coin[0], 0);
        EXPECT_GT(coin[1], 0);
        // Clearing per case keeps the three spheres from piling up, and the count after the loop
        // then shows that the clear alone gave the particles back.
        Effects().ClearAll();
    }
    EXPECT_EQ(ParticlesOut(), 0u);
}

TEST_F(LightSphereKinds, ItsRaysDifferInDirectionAndWaverAtOneOrTwoDegreesATick) {
    CLightSphereEffect* sphere = LaunchSphere(1197);
    ASSERT_NE(sphere, nullptr);
    std::set<std::tuple<int, float, int>> draws;
    std::set<std::pair<int, float>> directions;
    std::vector<int> waverBefore;
    for (const CParticle* ray : sphere->rayParticles) {
        draws.insert({ray->iParam1, ray->angle, ray->iParam2});
        directions.insert({ray->iParam1, ray->angle});
        waverBefore.push_back(ray->iParam2);
    }
    // Direction and starting waver together are unique for each ray, while direction alone may
    // repeat now and then, hence the looser bound below.
    EXPECT_EQ(draws.size(), 640u);
    EXPECT_GT(directions.size(), 600u);
    Tick();
    std::set<int> steps;
    for (size_t n = 0; n < sphere->rayParticles.size(); ++n)
        steps.insert((sphere->rayParticles[n]->iParam2 - waverBefore[n] + 360) % 360);
    // Adding 360 before the remainder handles a wrap: 359 to 1 gives (1 - 359 + 360) % 360 = 2.
    // Set equality demands that both rates occur and no other.
    EXPECT_EQ(steps, (std::set<int>{1, 2}));
}

TEST_F(LightSphereKinds, ARaySpikesFromItsRootTenUnitsAboveThePosition) {
    CLightSphereEffect* sphere = LaunchSphere(1199);
    ASSERT_NE(sphere, nullptr);
    Tick();
    // The first and last ray of each set, so both root layouts are covered at their ends.
    for (size_t n : {size_t{0}, size_t{319}, size_t{320}, size_t{639}}) {
        const CParticle* ray = sphere->rayParticles[n];
        const TLVertex* v = ray->vertices;
        const int el = ray->iParam1, az = static_cast<int>(ray->angle);
        // The waver is read after the tick, so the vertices must come from the stepped angle and
        // size. The length swings between 0 and twice the size: a waver of 30 degrees gives 1.5
        // times the size, 270 gives 0.
        const float h = GetSin(ray->iParam2) * ray->size + ray->size;
        SCOPED_TRACE(n);
        EXPECT_FLOAT_EQ(v[0].x, GetCos(az) * GetCos(el) * h);
        EXPECT_FLOAT_EQ(v[0].y, GetSin(el) * h - 10.0f);
        EXPECT_FLOAT_EQ(v[1].z, GetSin(az) * GetCos(el) * h);
        EXPECT_EQ(v[2].y, -10.0f);
        EXPECT_EQ(v[3].y, -10.0f);
        // The two sets' roots lie at right angles.
        if (n < 320) {
            // The root is one unit wide, along x in the first set and along z in the second, so a
            // ray seen edge-on in one set shows its face in the other.
            EXPECT_EQ(std::make_pair(v[2].x, v[3].x), std::make_pair(-0.5f, 0.5f));
            EXPECT_EQ(v[3].z, 0.0f);
        } else {
            EXPECT_EQ(std::make_pair(v[2].z, v[3].z), std::make_pair(-0.5f, 0.5f));
            EXPECT_EQ(v[3].x, 0.0f);
        }
        // The vertices are offsets and hold no world place; the owner's place is carried by the
        // particle's position alone.
        EXPECT_FLOAT_EQ(ray->position[0], owner->pos[0]);
    }
}

TEST_F(LightSphereKinds, ARayStopsGrowingJustPastTen) {
    CLightSphereEffect* sphere = LaunchSphere(1198);
    ASSERT_NE(sphere, nullptr);
    CParticle* ray = sphere->rayParticles[7];
    float before = ray->size;
    int crossing = -1;
    for (int tick = 1; tick <= 200; ++tick) {
        Tick();
        // Records the tick on which the size passes from below 10 to 10 or more. A ray that starts
        // too large or never gets there leaves crossing at -1 and fails the assert.
        if (before < 10.0f && ray->size >= 10.0f) crossing = tick;
        before = ray->size;
    }
    ASSERT_GT(crossing, 0);
    EXPECT_GE(ray->size, 10.0f);
    EXPECT_LT(ray->size, 10.2f);
    // Ray 7 is in the first set and ray 500 in the second, so this shows both sets growing at the
    // same pace.
    EXPECT_FLOAT_EQ(ray->size, sphere->rayParticles[500]->size);
}

TEST_F(LightSphereKinds, CoresPulseAndFadeOnTheirScheduleAndTheSphereEndsWithTheLastLight) {
    CLightSphereEffect* sphere = LaunchSphere(1197);
    ASSERT_NE(sphere, nullptr);
    RemoveOwner();  // no owner is needed
    std::vector<int> coreAlpha, rayAlpha;
    // The tick is spelled out so that the alphas can be read between processing and the flush. On
    // the last tick the sphere is already marked for removal, but its particles stay readable
    // until FlushDeleted.
    for (int tick = 0; tick < 600 && IsLive(sphere); ++tick) {
        Effects().ProcessAll();
        coreAlpha.push_back(sphere->coreParticles[0]->alpha);
        rayAlpha.push_back(sphere->rayParticles[0]->alpha);
        Effects().RenderAll();
        Effects().FlushDeleted();
    }
    // The entry of the step run at age a sits at index a.
    const struct {
        // The core gains 1 a step from 1, holds 255, then loses 1 a step from age 300: 255 - (553
        // - 299) = 1. The rays hold 40 and lose 1 a step from age 501, reaching 0 at age 540.
        int age, core, ray;
    } cases[] = {{0, 2, 40}, {252, 254, 40}, {253, 255, 40}, {299, 255, 40}, {300, 254, 40},
                 {500, 54, 40},  {501, 53, 39}, {540, 14, 0},   {553, 1, 0}, {554, 0, 0}};
    for (const auto& c : cases) {
        ASSERT_LT(static_cast<size_t>(c.age), coreAlpha.size());
        EXPECT_EQ(coreAlpha[static_cast<size_t>(c.age)], c.core) << "age " << c.age;
        EXPECT_EQ(rayAlpha[static_cast<size_t>(c.age)], c.ray) << "age " << c.age;
    }
    // Tells a real end apart from the loop running into its limit of 600.
    EXPECT_FALSE(IsLive(sphere));
    // The manager asks before the next step: the 556th tick removes it.
    EXPECT_EQ(coreAlpha.size(), 556u);
    EXPECT_EQ(ParticlesOut(), 0u);
}

TEST_F(LightSphereKinds, ACorePulsesByFivePercentAroundItsSize) {
    CLightSphereEffect* sphere = LaunchSphere(1199);
    ASSERT_NE(sphere, nullptr);
    float smallest = 100.0f, largest = 0.0f;
    // At 2 degrees a tick, 180 ticks make one full turn, so both extremes of the pulse are met:
    // 3.675 and 3.325.
    for (int tick = 0; tick < 180; ++tick) {
        Tick();
        const CParticle* core = sphere->coreParticles[2];
        EXPECT_EQ(core->fParam1, static_cast<float>((tick + 1) * 2 % 360));
        const float s = core->localMatrix.m[0][0];
        smallest = std::min(smallest, s);
        largest = std::max(largest, s);
        EXPECT_FLOAT_EQ(core->localMatrix.m[3][1], -10.0f);  // raised, no view tilt here
    }
    EXPECT_NEAR(largest, 3.5f * 1.05f, 1e-4f);
    EXPECT_NEAR(smallest, 3.5f * 0.95f, 1e-4f);
}

TEST(LightSphereWithoutPools, ASphereThatGotNoParticleEndsAtOnce) {
    // A plain TEST sets up no stage. A manager left alive by another test would hand out particles
    // and void the case, so its absence is asserted first.
    ASSERT_EQ(CEffectMemoryMgr::GetInstance(), nullptr);
    CLightSphereEffect sphere;
    sphere.Init();
    EXPECT_TRUE(sphere.coreParticles.empty());
    EXPECT_TRUE(sphere.rayParticles.empty());
    EXPECT_FALSE(sphere.IsAlive());
    CCherryBlossomEffect petals;
    petals.Init();
    // Stepping with an empty list must be harmless too, since the petals do not end on their own
    // when they got none.
    petals.Process();
    EXPECT_TRUE(petals.particles.empty());
}

// ---- The petals -------------------------------------------------------------------

class PetalKinds : public LightSphereKinds {
protected:
    CCherryBlossomEffect* LaunchPetals() { return dynamic_cast<CCherryBlossomEffect*>(Launch(1013)); }
    static float* OffsetOf(CCherryBlossomEffect* e, const CParticle* p) {
        // Undoes the n % 4 and n / 4 split: petal 5 has index 1 and counter 1, and 1 + 4 * 1 = 5.
        // The pointer leads into the effect's own array, so writes through it change the petal.
        return e->petalOffsets[p->index + 4 * p->counter];
    }
};

TEST_F(PetalKinds, SixteenPetalsStartUnseenBelowThePosition) {
    CCherryBlossomEffect* petals = LaunchPetals();
    ASSERT_NE(petals, nullptr);
    ASSERT_EQ(petals->particles.size(), 16u);
    for (size_t n = 0; n < 16; ++n) {
        const CParticle* p = petals->particles[n];
        EXPECT_EQ(p->index, static_cast<int>(n % 4));
        EXPECT_EQ(p->counter, static_cast<int>(n / 4));
        EXPECT_EQ(p->alpha, 0);
        EXPECT_EQ(p->speed, 0.15f);
        const float* o = petals->petalOffsets[n];
        EXPECT_EQ(o[0], 0.0f);
        // Negative y is up, so an offset from 0 to 100 lies below the position. The spread
        // staggers the petals: at 0.15 a tick, one starting at 99 needs 660 ticks to come level.
        EXPECT_GE(o[1], 0.0f);
        EXPECT_LT(o[1], 100.0f);
    }
}

TEST_F(PetalKinds, APetalRisesShowsFadesAndStartsAgain) {
    CCherryBlossomEffect* petals = LaunchPetals();
    ASSERT_NE(petals, nullptr);
    CParticle* p = petals->particles[5];
    float* o = OffsetOf(petals, p);
    struct Case {
        // The alpha follows the height before the step: from 0 the petal ends at -0.15 yet stays
        // unseen, while from -0.15 it shows at once.
        float startY;
        int startAlpha;
        int alphaAfter;
        bool restarted;
    };
    const Case cases[] = {
        {0.0f, 0, 0, false},       // the first tick only lifts it above the position
        {-0.15f, 0, 255, false},   // then it shows
        {-20.0f, 0, 255, false},   // still full at 20 units up
        {-20.1f, 255, 251, false}, // fading
        {-25.0f, 2, 0, false},     // not below 0
        {-30.2f, 200, 0, true},    // past 30 units: starts again, unseen
    };
    for (const Case& c : cases) {
        o[0] = o[2] = 0.0f;
        o[1] = c.startY;
        p->alpha = c.startAlpha;
        petals->StepPetal(p);
        SCOPED_TRACE(c.startY);
        EXPECT_EQ(p->alpha, c.alphaAfter);
        if (c.restarted) {
            // A new start lies at 0 or below the position, and the same step may already lift it
            // by 0.15.
            EXPECT_GE(o[1], -0.15f);
            EXPECT_EQ(o[0], 0.0f);
        } else {
            EXPECT_FLOAT_EQ(o[1], c.startY - 0.15f);
        }
    }
}

TEST_F(PetalKinds, SwayAnglesMoveTowardTheirTargetsAndPickNewOnesOnArrival) {
    CCherryBlossomEffect* petals = LaunchPetals();
    ASSERT_NE(petals, nullptr);
    CParticle* p = petals->particles[0];
    float* o = OffsetOf(petals, p);
    struct Case {
        // An angle below its target gains 3, otherwise it loses 2, and it may overshoot. After a
        // rising arrival the new target lies under the old angle; after a falling one it lies just
        // under 360, so the sway turns back. Values such as -2 and 361 are not wrapped.
        float current, target;
        float next;
        int targetLow, targetHigh;  // where the target lies afterwards
    };
    const Case cases[] = {
        {10, 50, 13, 50, 50},   {50, 10, 48, 10, 10},   {100, 101, 103, 0, 99},
        {0, 1, 3, 0, 0},        {0, 0, -2, 359, 359},   {5, 5, 3, 355, 359},
        {358, 359, 361, 0, 357}, {-2, 358, 1, 358, 358},
    };
    for (const Case& c : cases) {
        // Keeps the petal in mid-rise, because a restart past 30 units would reset the offsets
        // being measured.
        o[1] = -5.0f;
        p->fParam0 = c.current;
        p->fParam2 = c.target;
        // The z angle stays on one fixed step, 90 to 93, so its drift is the same in each case and
        // shows that the two axes do not mix.
        p->fParam1 = 90.0f;
        p->fParam3 = 200.0f;
        const float x = o[0], z = o[2];
        petals->StepPetal(p);
        SCOPED_TRACE(testing::Message() << c.current << " toward " << c.target);
        EXPECT_EQ(p->fParam0, c.next);
        EXPECT_GE(p->fParam2, static_cast<float>(c.targetLow));
        EXPECT_LE(p->fParam2, static_cast<float>(c.targetHigh));
        EXPECT_NEAR(o[0] - x, GetSin(static_cast<int>(c.next)) * 0.15f, 1e-6f);
        EXPECT_NEAR(o[2] - z, GetSin(93) * 0.15f, 1e-6f);
    }
}

TEST_F(PetalKinds, PetalsLastWhileTheOwnerDoesAndGiveEveryQuadBack) {
    CCherryBlossomEffect* petals = LaunchPetals();
    ASSERT_NE(petals, nullptr);
    EXPECT_EQ(RunToEnd(petals, 1500, 1200), 1201);
    EXPECT_EQ(ParticlesOut(), 0u);
}

// ---- Frames ------------------------------------------------------------------------

class LightSphereFrame : public tal::test::EffectKindFrameTest {
protected:
    // Adds up all the renderer's lists, so a caller can take the difference around one Render
    // without knowing which list the quads go to.
    size_t Queued() const {
        size_t n = 0;
        for (int list = 0; list < CRenderer::kListCount; ++list) n += renderer->ListSize(list);
        return n;
    }
};

TEST_F(LightSphereFrame, ThreeSpheresOfRaysAndPetalsDrawnTwice) {
    WritePicture("effect/thunder_center.bmp", 32, [](float u, float v) { return Glow(0xFFFFFF, u, v, false); });
    WritePicture("effect/white02.bmp", 8, [](float, float) { return 0xFFFFFFFFu; });
    WritePicture("effect/cherry_circle.bmp", 32, [](float u, float v) { return Glow(0xFF80C0, u, v, false); });
    AimCamera(0.0f, -20.0f, 260.0f, {0.0f, -15.0f, 0.0f});

    CLightSphereEffect spheres[3];
    const float across[3] = {-38.0f, 0.0f, 38.0f};
    for (int i = 0; i < 3; ++i) {
        spheres[i].effectId = 1197 + i;
        spheres[i].position[0] = across[i];
        spheres[i].Init();
        // At this age the cores stand at their full alpha of 255 and the rays still at 40, with
        // their growth over.
        for (int t = 0; t < 280; ++t) spheres[i].Process();
    }
    CCherryBlossomEffect petals;
    petals.position[1] = 10.0f;
    petals.Init();
    for (int n = 0; n < 16; ++n) {
        // Offsets from -1 to -16 are above the position and short of the fade at 20 units, so the
        // first step already shows all sixteen at full alpha.
        petals.petalOffsets[n][1] = -1.0f - static_cast<float>(n);  // all in sight
        petals.petalOffsets[n][0] = static_cast<float>(n % 4) * 8.0f - 12.0f;
    }
    for (int t = 0; t < 2; ++t) petals.Process();

    size_t petalQuads = 0;
    const tal::test::RgbImage frame = DrawFrame(
        [&] {
            for (CLightSphereEffect& s : spheres) s.Render();
            // The spheres have queued their quads by now, so only the growth from here belongs to
            // the petals.
            const size_t before = Queued();
            petals.Render();
            petalQuads = Queued() - before;
        },
        0xFF0A0A14);
    // These effects live on the stack and were never launched through the manager, so the test
    // gives their particles back itself, after the frame is drawn.
    for (CLightSphereEffect& s : spheres) s.ReleaseParticles();
    petals.ReleaseParticles();
    // Sixteen petals, each queued twice.
    EXPECT_EQ(petalQuads, 32u);
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "effect_light_sphere", 3, 24));
}

}  // namespace sphere_test
