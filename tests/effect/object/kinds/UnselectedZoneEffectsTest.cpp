/*
 * Launches zone, casting, wind, star, shard and flame kinds through the effect manager and steps
 * them tick by tick, comparing alpha, size, angles and corner positions with worked values.
 * LaunchAs ties the tests together: it puts an allocator for the wanted kind into the shared
 * registry, makes sure an owner exists and launches the id. Several kinds pick their look, sound
 * or lifetime from that id, so the ids in the tables are part of what is tested. Some tests
 * overwrite a particle's age, size or alpha to reach a stage at once. The frame test drives three
 * effects by hand, without the manager.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "3dlib/TrigTables.h"
#include "EffectKindFrame.h"
#include "KindLifeStage.h"
#include "effect/object/CAllocator.h"
#include "effect/object/CParticle.h"
#include "effect/object/kinds/UnselectedZoneEffects.h"
#include "effect/prim/PrimRandom.h"

namespace zone_test {

using tal::test::KindLifeStage;

class ZoneKinds : public KindLifeStage {
protected:
    void SetUp() override {
        KindLifeStage::SetUp();
        InitTrigTables();
        // A fixed seed makes the random choices repeat from run to run, so bounds and the stored
        // picture are compared with the same draws.
        tal::SeedPrimRand(11);
        // Tests index host.played from 0, so sounds noted before the launch must not remain in it.
        host.played.clear();
    }

public:
    // Puts a kind into service under an id, in place of whatever the id made.
    template <class Kind>
    Kind* LaunchAs(int32_t id) {
        // The same id may be launched again later in a test, so an earlier allocator is deleted
        // and its entry erased before the new one goes in. The delete has to come first, as
        // erasing makes the iterator invalid.
        auto found = Effects().registry.find(id);
        if (found != Effects().registry.end()) {
            delete found->second;
            Effects().registry.erase(found);
        }
        // The new allocator is left in the registry; a later LaunchAs with the same id deletes it
        // there.
        EXPECT_TRUE(CEffectMgr::GetInstance()->RegisterAllocator(id, new CEffectAllocator<Kind>));
        // Launches within a test share one owner, which is added when there is none. Its x and z
        // differ from zero, so a position that ignores the owner shows up as a wrong number.
        if (!owner) owner = AddActor(kOwner, 3.0f, 0.0f, 4.0f);
        CEffect* effect = Launch(id);
        // The cast gives null if the id made some other kind. EXPECT_NE notes that but does not
        // stop the test, so callers check the pointer again with ASSERT_NE before they use it.
        auto* kind = dynamic_cast<Kind*>(effect);
        EXPECT_NE(kind, nullptr) << id;
        return kind;
    }
};

// How a kind ends: after its lifetime, with its owner, or once all has faded.
enum class ZoneEnd { kLifetime, kOwner, kFaded };

struct ZoneCase {
    const char* name;
    int32_t id;
    std::function<CEffect*(ZoneKinds&, int32_t)> launch;
    // Counts what the whole effect holds right after launch, not just its main list: the magic
    // zone has 66 entries in particles but takes 70, the rest being its sparkles and circles.
    size_t particles;
    ZoneEnd end;
    int ticks;  // for kLifetime: the lifetime; for kFaded: an upper bound
};

// The table needs one function type for all its rows, while LaunchAs is a template; the kind is
// therefore fixed inside a lambda. LaunchAs is public because this free function calls it from
// outside the fixture.
template <class Kind>
std::function<CEffect*(ZoneKinds&, int32_t)> ZoneLauncher() {
    return [](ZoneKinds& stage, int32_t id) -> CEffect* { return stage.template LaunchAs<Kind>(id); };
}

TEST_F(ZoneKinds, EveryKindLaunchedByARegisteredIdRunsToItsEndAndGivesItsParticlesBack) {
    // Ids such as 342, 367, 346, 223 and 261 are used because their kinds look at the id. The rows
    // "of no spell" and "of no skill" run the same classes under ids they don't know: these take
    // no particles, but the effect is still made and has to end.
    const ZoneCase cases[] = {
        {"magic zone", 6001, ZoneLauncher<CMapMagicZoneEffect>(), 70, ZoneEnd::kOwner, 0},
        {"fireworks", 6002, ZoneLauncher<CFireworkEffect>(), 1280, ZoneEnd::kOwner, 0},
        {"rainbow", 6003, ZoneLauncher<CRainbowEffect>(), 147, ZoneEnd::kLifetime, 300},
        {"red lines", 6004, ZoneLauncher<CRedLineEffect>(), 176, ZoneEnd::kLifetime, 75},
        {"storm backdrop", 6005, ZoneLauncher<CRotateBgEffect>(), 104, ZoneEnd::kLifetime, 60},
        {"casting 342", 342, ZoneLauncher<CCastingRingEffect>(), 168, ZoneEnd::kLifetime, 1000},
        {"casting 367", 367, ZoneLauncher<CCastingRingEffect>(), 168, ZoneEnd::kLifetime, 60},
        {"casting of no spell", 6006, ZoneLauncher<CCastingRingEffect>(), 0, ZoneEnd::kLifetime, 60},
        {"blessing wind", 6007, ZoneLauncher<CSphereWind2Effect>(), 420, ZoneEnd::kLifetime, 200},
        {"wind sphere", 346, ZoneLauncher<CSphereWindEffect>(), 420, ZoneEnd::kOwner, 0},
        {"stars", 6008, ZoneLauncher<CStarEffect>(), 260, ZoneEnd::kOwner, 0},
        {"ice shards", 6009, ZoneLauncher<CIceShardEffect>(), 2, ZoneEnd::kOwner, 0},
        {"flame crown 223", 223, ZoneLauncher<CVolcanoEffect>(), 88, ZoneEnd::kFaded, 40},
        {"flame crown 261", 261, ZoneLauncher<CVolcanoEffect>(), 88, ZoneEnd::kFaded, 200},
        {"flame crown of no skill", 6010, ZoneLauncher<CVolcanoEffect>(), 0, ZoneEnd::kFaded, 2},
    };
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(c.name);
        CEffect* effect = c.launch(*this, c.id);
        ASSERT_NE(effect, nullptr);
        // An exact count works here because the check at the end of the loop has shown that the
        // case before left nothing out.
        EXPECT_EQ(ParticlesOut(), c.particles);
        switch (c.end) {
            case ZoneEnd::kLifetime:
                EXPECT_EQ(effect->lifeTime, c.ticks);
                // The effect lives through its full lifetime and goes on the tick after it: 75 for
                // the red lines means 76 ticks. The 2000 is just a limit, well above the longest
                // lifetime in the table, 1000.
                EXPECT_EQ(RunToEnd(effect, 2000), c.ticks + 1);
                break;
            case ZoneEnd::kOwner:
                // Still there long after any lifetime, gone once the owner leaves.
                EXPECT_EQ(RunToEnd(effect, 2500, 2400), 2401);
                break;
            // The end depends on when the last particle has faded, so the table gives a bound and
            // not an exact tick. With no particles there is nothing to wait for, hence the bound
            // of 2 for id 6010.
            case ZoneEnd::kFaded: {
                const int ticks = RunToEnd(effect, 2000);
                EXPECT_GE(ticks, 1);
                EXPECT_LE(ticks, c.ticks);
                break;
            }
        }
        EXPECT_EQ(ParticlesOut(), 0u);
    }
}

TEST_F(ZoneKinds, TheMagicZonesArchesTurnByTheirRingAndRiseAlongTheirTilt) {
    auto* zone = LaunchAs<CMapMagicZoneEffect>(6001);
    ASSERT_NE(zone, nullptr);
    ASSERT_EQ(zone->particles.size(), 66u);
    Tick();
    for (const CParticle* p : zone->particles) {
        SCOPED_TRACE(testing::Message() << "ring " << p->counter << " segment " << p->index);
        // Ring c stands at 90 c degrees plus one step of c + 3 after this single tick: ring 2 is
        // at 180 + 5 = 185.
        EXPECT_EQ(p->angle, static_cast<float>(90 * p->counter + p->counter + 3));
        // The outer edge stands sin(9 i) x arch height from the inner edge.
        const float dy = p->vertices[1].y - p->vertices[3].y;
        // Height runs towards negative y, so a raised outer edge gives a negative dy. For ring 0
        // at index 10 the arch is sin 90 x 15 = 15, and the tilt of 55 degrees leaves 15 x 0.819,
        // about 12.3, as the rise. At index 0 the sine is 0 and the arch lies flat.
        const float arch = GetSin(9 * p->index) * static_cast<float>(15 - 2 * p->counter);
        EXPECT_NEAR(dy, -arch * GetSin(55 - 5 * p->counter), 1e-3f);
    }
    // The sparkles pulse between 0.8 and 1.0 of their size.
    for (int i = 0; i < 120; ++i) {
        Tick();
        for (const CParticle* s : zone->sparkles) {
            // A corner of a full-size sparkle lies 46 from its centre in the ground plane.
            // Measuring with hypot leaves out any turn about the vertical axis, so just the pulse
            // changes the value.
            const float reach = std::hypot(s->vertices[0].x, s->vertices[0].z);
            EXPECT_GE(reach, 0.8f * 46.0f - 1e-3f);
            EXPECT_LE(reach, 1.0f * 46.0f + 1e-3f);
        }
    }
    // The tick before the loop counts too: 1 + 120 ticks at one degree each make 121.
    EXPECT_EQ(zone->circles[0]->angle, 121.0f);
}

TEST_F(ZoneKinds, ASparkWaitsClimbsAndBurstsAfterAHundredAndFiftyFourTicks) {
    auto* fireworks = LaunchAs<CFireworkEffect>(6002);
    ASSERT_NE(fireworks, nullptr);
    CParticle* spark = fireworks->particles[0];
    // Replaces the wait chosen at launch with a known one: a negative age counts up to 0 before
    // the spark moves, so two ticks use it up.
    spark->age = -2;
    Tick();
    Tick();
    EXPECT_EQ(fireworks->sparks[0].points[0][1], 0.0f);
    for (int i = 0; i < 154; ++i) Tick();
    EXPECT_EQ(spark->age, 154);
    // The climb is 0.25 a tick towards negative y, 38.5 after 154 ticks. The spark itself is still
    // invisible at this point; the tick that starts from age 154 sets its alpha to 250.
    EXPECT_NEAR(fireworks->sparks[0].points[0][1], -0.25f * 154.0f, 1e-3f);
    EXPECT_EQ(spark->alpha, 0);
    Tick();
    EXPECT_EQ(spark->alpha, 250);
    Tick();
    // The fade may take 1 or 2 off in a tick, so both 249 and 248 are right.
    EXPECT_LE(spark->alpha, 249);
    EXPECT_GE(spark->alpha, 248);
    Effects().ClearAll();
}

TEST_F(ZoneKinds, TheRainbowGlowsForHalfItsLifeThenFadesBandByBand) {
    auto* bow = LaunchAs<CRainbowEffect>(6003);
    ASSERT_NE(bow, nullptr);
    // Ticks are counted from launch. Alpha gains 1 a tick up to 181 and then loses 1 a tick: tick
    // 300 is 119 ticks past the peak, and 181 - 119 = 62.
    const struct {
        int ticks, alpha;
    } cases[] = {{1, 1}, {181, 181}, {182, 180}, {300, 62}};
    int done = 0;
    for (const auto& c : cases) {
        // The counter carries over from case to case, so the rows must stay in rising order of
        // ticks.
        for (; done < c.ticks; ++done) Tick();
        EXPECT_EQ(bow->particles[30]->alpha, c.alpha) << c.ticks;
    }
    // Band 3 (green) lies between 0.8 and 0.85 of the size across and twice
    // that in height, in the camera's vertical plane (longitude 0 here).
    const CParticle* p = bow->particles[3 * 21 + 10];
    EXPECT_EQ(p->green, 255);
    EXPECT_EQ(p->red, 0);
    // Halving y undoes the doubled height and turns the ellipse back into a circle. With a size of
    // 50 the inner edge is at 0.8 x 50 = 40 and the outer at 0.85 x 50 = 42.5.
    EXPECT_NEAR(std::hypot(p->vertices[3].x, p->vertices[3].y / 2.0f), 40.0f, 1e-3f);
    EXPECT_NEAR(std::hypot(p->vertices[1].x, p->vertices[1].y / 2.0f), 42.5f, 1e-3f);
    EXPECT_NEAR(p->vertices[1].z, 0.0f, 1e-3f);
}

TEST_F(ZoneKinds, RedLinesShootUpBetweenAgesOneHundredAndOneHundredFifteen) {
    auto* lines = LaunchAs<CRedLineEffect>(6004);
    ASSERT_NE(lines, nullptr);
    CParticle* p = lines->particles[5];
    // The rise follows a sine of 6 degrees a tick from age 100: age 105 gives sin 30, half of 120,
    // and age 115 gives sin 90, all of it. By age 125 the line is shrinking, and one tick has
    // taken 5 off the 120.
    const struct {
        int age;
        float rise;
    } cases[] = {{90, 0.0f}, {100, 0.0f}, {105, 120.0f * 0.5f}, {115, 120.0f * GetSin(90)}, {116, 120.0f}, {125, 115.0f}};
    for (const auto& c : cases) {
        // Age, height and alpha are set anew for each row, because a late tick lowers the last two
        // and would spoil the row after it.
        p->age = c.age;
        p->fParam0 = 120.0f;
        p->alpha = 150;
        Tick();
        EXPECT_NEAR(p->vertices[3].y - p->vertices[1].y, c.rise, 1e-3f) << c.age;
    }
    // Still holds the result of the last row, age 125, where a tick takes 15 from the alpha.
    EXPECT_EQ(p->alpha, 135);
}

TEST_F(ZoneKinds, TheBackdropFunnelGlowsWithTheEffectsFramesAndItsRingsRiseFromZero) {
    auto* backdrop = LaunchAs<CRotateBgEffect>(6005);
    ASSERT_NE(backdrop, nullptr);
    ASSERT_EQ(backdrop->funnel.size(), 20u);
    for (int i = 0; i < 41; ++i) Tick();
    EXPECT_EQ(backdrop->funnel[0]->alpha, 41);
    EXPECT_EQ(backdrop->particles[0]->alpha, 13);  // from 0, one a tick to age 12
    // Level 9 of a ring: 45 lower than level 0 and shrunk to 18.4.
    EXPECT_NEAR(backdrop->funnel[9]->localMatrix.m[3][1], 15.0f, 1e-3f);
    // A direction is transformed without the matrix's translation, so the length shows the scale
    // alone. A unit step comes out as 9.2, half of the level's size of 18.4.
    const Vector3 edge = backdrop->funnel[9]->localMatrix.TransformDirection({1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(std::hypot(edge.x, edge.z), 9.2f, 1e-3f);
    // The ribbons' outer edge hangs sin(tilt) above the inner, with no lift.
    const CParticle* r = backdrop->particles[4];
    EXPECT_NEAR(r->vertices[1].y - r->vertices[3].y, -GetSin(r->iParam1), 1e-4f);
}

TEST_F(ZoneKinds, CastingRingsTakeTheirLookSoundAndLifeFromTheSpell) {
    const struct {
        int32_t id;
        const char* firstTexture;
        int red, blue, blend, life;
        bool sound;
    } cases[] = {
        {12, "effect\\ring_yellow.tga", 255, 170, 2, 56, true},
        {342, "effect\\ring_red.tga", 255, 182, 2, 1000, true},
        {367, "effect\\ring_white.tga", 255, 255, 2, 60, false},
        {454, "effect\\ring_black.tga", 50, 50, 6, 60, true},
        {826, "effect\\ring_black.tga", 50, 50, 6, 60, false},
        {911, "effect\\ring_white.tga", 100, 100, 2, 60, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The sound count below must belong to this id alone, not to the row before it.
        host.played.clear();
        auto* casting = LaunchAs<CCastingRingEffect>(c.id);
        ASSERT_NE(casting, nullptr);
        ASSERT_EQ(casting->particles.size(), 168u);
        const CParticle* p = casting->particles[0];
        EXPECT_EQ(p->red, c.red);
        EXPECT_EQ(p->blue, c.blue);
        EXPECT_EQ(p->destBlend, c.blend);
        EXPECT_EQ(casting->lifeTime, c.life);
        // Stops the test if no sound was noted, so that played[0] is not read from an empty list.
        ASSERT_EQ(host.played.size(), c.sound ? 1u : 0u);
        if (c.sound) {
            EXPECT_EQ(host.played[0].name, "effect\\EF_BeginSpell.wav");
            EXPECT_EQ(host.played[0].maxDistance, 250.0f);
            EXPECT_EQ(host.played[0].minDistance, 40.0f);
        }
        Effects().ClearAll();
    }
    // 342: ring r starts at once with alpha 180 - 45 r (first set) and 160 - 45 r.
    auto* bright = LaunchAs<CCastingRingEffect>(342);
    ASSERT_NE(bright, nullptr);
    // A ring takes 21 entries and a set four rings, so the second set starts at 84. Ring 1 of the
    // first set has 180 - 45 = 135, ring 3 of the second 160 - 135 = 25.
    EXPECT_EQ(bright->particles[21 * 1]->alpha, 135);
    EXPECT_EQ(bright->particles[84 + 21 * 3]->alpha, 25);
    EXPECT_EQ(bright->particles[84]->age, 0);
    Effects().ClearAll();
    // Others: ring r starts 5 r ticks late.
    auto* late = LaunchAs<CCastingRingEffect>(12);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->particles[21 * 2]->age, -10);
    for (int i = 0; i < 10; ++i) Tick();
    EXPECT_EQ(late->particles[21 * 2]->alpha, 0);
    // Its first tick passes size 4 with nothing to fade: the pulse starts at 3.37.
    Tick();
    EXPECT_EQ(late->particles[21 * 2]->alpha, 0);
    EXPECT_NEAR(late->particles[21 * 2]->size, 3.37f, 1e-5f);
    Tick();
    EXPECT_EQ(late->particles[21 * 2]->alpha, 10);
}

TEST_F(ZoneKinds, ACastingRingPulsesAgainWhileItsLifeLastsAndTheTiltStopsAtTen) {
    auto* casting = LaunchAs<CCastingRingEffect>(58);
    ASSERT_NE(casting, nullptr);
    CParticle* p = casting->particles[3];
    // Grows past 4 after 2 ticks, then fades 3 a tick to 0 and starts again.
    p->size = 3.99f;
    p->alpha = 3;
    p->age = 5;
    Tick();
    EXPECT_EQ(p->alpha, 0);
    // Size grows 0.07 a tick: 3.99 becomes 4.06, beyond 4, so the alpha of 3 fades to 0 and the
    // pulse restarts. 3.37 is the restart size of 3.3 plus one step.
    EXPECT_NEAR(p->size, 3.37f, 1e-5f);
    EXPECT_EQ(p->iParam1, 74);
    // Too late in its life to start again.
    p->size = 4.5f;
    p->alpha = 2;
    p->age = 40;
    Tick();
    // Taking 3 from an alpha of 2 stops at 0 and does not go negative. The size of 4.57 is just
    // one more step, which shows that no restart took place.
    EXPECT_EQ(p->alpha, 0);
    EXPECT_NEAR(p->size, 4.57f, 1e-5f);
    // At a tilt of 10 the alpha counts as 0 first.
    p->iParam1 = 10;
    p->size = 3.0f;
    p->alpha = 90;
    Tick();
    EXPECT_EQ(p->iParam1, 10);
    // The 90 is dropped and the usual gain of 10 is added to 0; without that the result would be
    // 100.
    EXPECT_EQ(p->alpha, 10);
}

TEST_F(ZoneKinds, TheBlessingWindPlaysItsWaveAndGrowsItsSphere) {
    auto* wind = LaunchAs<CSphereWind2Effect>(6007);
    ASSERT_NE(wind, nullptr);
    ASSERT_EQ(host.played.size(), 1u);
    EXPECT_EQ(host.played[0].name, "effect\\EF_Blessing.wav");
    CParticle* p = wind->particles[0];
    // Clears any wait from launch, so that all 25 ticks count: alpha gains 2 in each, and size
    // grows by one per cent a tick, from 5 to about 6.41.
    p->age = 0;
    for (int i = 0; i < 25; ++i) Tick();
    EXPECT_EQ(p->alpha, 50);
    EXPECT_NEAR(p->size, 5.0f * std::pow(1.01f, 25.0f), 1e-3f);
    EXPECT_EQ(p->red, 255);
    EXPECT_EQ(p->green, 89);
}

TEST_F(ZoneKinds, TheWindSpheresLookFollowsItsId) {
    const struct {
        int32_t id;
        bool textured;
        int red, blue;
    } cases[] = {{346, true, 100, 255}, {394, true, 255, 100}, {6011, false, 255, 255}};
    // Id 6011 has no look of its own: the particle is there, but without a texture and in white.
    // Alpha and size don't depend on the id.
    for (const auto& c : cases) {
        auto* wind = LaunchAs<CSphereWindEffect>(c.id);
        ASSERT_NE(wind, nullptr);
        const CParticle* p = wind->particles[7];
        EXPECT_EQ(p->texture != nullptr, c.textured) << c.id;
        EXPECT_EQ(p->red, c.red) << c.id;
        EXPECT_EQ(p->blue, c.blue) << c.id;
        EXPECT_EQ(p->alpha, 100);
        EXPECT_EQ(p->size, 14.0f);
        Effects().ClearAll();
    }
}

TEST_F(ZoneKinds, StarsStandAroundTheOwnerButNotAtItsHeightAndStartAgainWhenFaded) {
    auto* stars = LaunchAs<CStarEffect>(6008);
    ASSERT_NE(stars, nullptr);
    // Moves the owner after launch, so the next tick shows that x follows it while y stays at the
    // star's own offset.
    owner->pos[1] = -40.0f;
    Tick();
    CParticle* star = stars->particles[10];
    EXPECT_NEAR(star->position[0], owner->pos[0] + star->offset[0], 1e-3f);
    EXPECT_EQ(star->position[1], star->offset[1]);
    EXPECT_GE(star->offset[1], 80.0f);
    EXPECT_EQ(star->alpha, 3);
    for (int i = 0; i < 13; ++i) Tick();
    EXPECT_EQ(star->iParam0, 2);  // the second picture after 14 ticks
    // iParam1 is the age after which a star fades. One past it with an alpha of 1 makes this tick
    // the last of the fade, and the star begins again with its first picture.
    star->age = star->iParam1 + 1;
    star->alpha = 1;
    Tick();
    EXPECT_EQ(star->age, 0);
    EXPECT_EQ(star->iParam0, 1);
}

class MinEffectHost : public tal::GameStateHost {
public:
    bool IsEffectOn() override { return true; }
    bool IsMinEffectOn() override { return true; }
};

TEST_F(ZoneKinds, IceShardsFallThreeTicksAndStayAndNoneComeWithMinimisedEffects) {
    auto* shards = LaunchAs<CIceShardEffect>(6009);
    ASSERT_NE(shards, nullptr);
    ASSERT_EQ(shards->particles.size(), 2u);
    CParticle* shard = shards->particles[0];
    EXPECT_EQ(shard->renderFlags, 1);
    // Copied by value, since the ticks change offset in place.
    const float start[3] = {shard->offset[0], shard->offset[1], shard->offset[2]};
    for (int i = 0; i < 10; ++i) Tick();
    // Ticks at ages 0, 1 and 2 move 1.5 along the shard's axis; then it stays.
    const float moved = std::sqrt(std::pow(shard->offset[0] - start[0], 2.0f) + std::pow(shard->offset[1] - start[1], 2.0f) +
                                  std::pow(shard->offset[2] - start[2], 2.0f));
    EXPECT_NEAR(moved, 4.5f, 1e-3f);
    EXPECT_EQ(shard->speed, 0.0f);
    EXPECT_EQ(shard->alpha, 250);
    Effects().ClearAll();

    MinEffectHost reduced;
    // The host is global state. The shards made under the normal host are cleared before this, so
    // the empty list below comes from the reduced setting at launch.
    tal::SetGameStateHost(&reduced);
    auto* none = LaunchAs<CIceShardEffect>(6012);
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->particles.empty());
    Effects().ClearAll();
    // MinEffectHost is a local object, so the global pointer must go back to the fixture's host
    // before this scope ends.
    tal::SetGameStateHost(&effectSwitch);
}

TEST_F(ZoneKinds, FlameCrownsRiseThenFadeByTheirSkillsRate) {
    const struct {
        int32_t id;
        int peak, fade;
        int tiltFloor;
    } cases[] = {{223, 221, 8, 40}, {263, 111, 2, 40}, {261, 221, 2, 30}, {937, 221, 5, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto* crown = LaunchAs<CVolcanoEffect>(c.id);
        ASSERT_NE(crown, nullptr);
        CParticle* p = crown->particles[2];
        for (int i = 0; i < 11; ++i) Tick();
        EXPECT_EQ(p->alpha, c.peak);
        Tick();
        EXPECT_EQ(p->alpha, c.peak - c.fade);
        for (int i = 0; i < 60 && IsLive(crown); ++i) Tick();
        // A crown that has ended has given its particles back, so p may be read only while it
        // lives. Id 223 loses 8 a tick and is gone before 60 ticks; id 261 loses 2 a tick from 221
        // and is still there for the tilt check.
        if (IsLive(crown)) {
            EXPECT_EQ(p->iParam1, c.tiltFloor);
        }
        Effects().ClearAll();
    }
}

// The magic zone, the casting rings and the flame crown side by side.
class ZoneFrame : public tal::test::EffectKindFrameTest {};

TEST_F(ZoneFrame, AZoneCastingRingsAndAFlameCrownSideBySide) {
    auto ring = [](uint32_t rgb) {
        // The colour is captured by value, as the inner function outlives the call that made it.
        // Alpha is 255 at v = 0 and falls evenly to 0 at v = 1 and -1, so bands fade out at both
        // edges.
        return [rgb](float, float v) {
            const float k = 1.0f - std::fabs(v);
            return static_cast<uint32_t>(255.0f * k) << 24 | rgb;
        };
    };
    WritePicture("effect/ring_blue.tga", 16, ring(0x6080FF));
    WritePicture("effect/ring_yellow.tga", 16, ring(0xFFE060));
    WritePicture("effect/ring_red.tga", 16, ring(0xFF4030));
    WritePicture("effect/mjin2.tga", 32, [](float u, float v) {
        const float r = std::hypot(u, v);
        // Draws a circle of radius 0.8 and both diagonals; the remaining pixels are 0 and thus
        // transparent.
        return std::fabs(r - 0.8f) < 0.08f || std::fabs(std::fabs(u) - std::fabs(v)) < 0.06f ? 0xFF80C0FFu : 0u;
    });
    WritePicture("effect/mjin.tga", 32, [](float u, float v) {
        return std::fabs(std::hypot(u, v) - 0.5f) < 0.08f ? 0xFFFFFFFFu : 0u;
    });
    WritePicture("effect/pikapika2.bmp", 32, [](float u, float v) { return Glow(0xFFFFFF, u, v, false); });
    AimCamera(0.0f, -35.0f, 420.0f, {0.0f, -10.0f, 0.0f});

    CMapMagicZoneEffect zone;
    CCastingRingEffect casting;
    // The id is set before Init, because the kind's look depends on it.
    casting.effectId = 12;
    CVolcanoEffect crown;
    crown.effectId = 225;
    zone.position[0] = -60.0f;
    casting.position[0] = 0.0f;
    crown.position[0] = 60.0f;
    zone.Init();
    casting.Init();
    crown.Init();
    for (int i = 0; i < 8; ++i) {
        zone.Process();
        casting.Process();
        crown.Process();
    }
    const tal::test::RgbImage frame = DrawFrame(
        [&] {
            zone.Render();
            casting.Render();
            crown.Render();
        },
        0xFF202830);
    // The manager does not know these local effects, so their particles are handed back by hand.
    zone.ReleaseParticles();
    casting.ReleaseParticles();
    crown.ReleaseParticles();
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "effect_zone_kinds", 3, 24));
}

}  // namespace zone_test
