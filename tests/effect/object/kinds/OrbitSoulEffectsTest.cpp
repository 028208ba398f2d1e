// The kinds that circle their owner: fish, coins, suns, souls, and the soul
// above the head; their layouts, counts and steps, and their ends.
#include "PictureKindStage.h"
#include "ActWriter.h"
#include "EffectKindFrame.h"
#include "SprWriter.h"
#include "3dlib/TrigTables.h"
#include "effect/object/CSpriteParticle.h"
#include "effect/object/kinds/OrbitSoulEffects.h"
#include "world/CView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace orbit_test {

using tal::test::EndsWith;
using tal::test::PictureKindStage;
using tal::test::TextureName;

constexpr float kPi = 3.141592f;

// Lets the tables below be written in degrees, while the effects keep their orbit angles in
// radians.
float Radians(float degrees) { return degrees / 180.0f * kPi; }

// The pictures the kinds read.
const char* const kPictures[] = {
    "effect/rl_richs_coin_b/rcoin1.bmp",
    "effect/rl_richs_coin_b/rcoin2.bmp",
    "effect/rl_richs_coin_b/rcoin3.bmp",
    "effect/rl_richs_coin_b/rcoin4.bmp",
    "effect/rl_richs_coin_b/rcoin5.bmp",
    "effect/rl_richs_coin_b/light.bmp",
    "effect/sun_stance/sun_stance.tga",
    "effect/sun_stance/lunar_stance.tga",
    "effect/sun_stance/star_stance.tga",
    "effect/soul_collect/soul_collect.bmp",
    "effect/soul_unity/soul_unity.bmp"};

class OrbitKinds : public PictureKindStage {
protected:
    // Hands the picture list to the stage, so that texture names can be checked on the particles.
    OrbitKinds() : PictureKindStage(kPictures) {}
    // The particle's place relative to the owner.
    void ExpectAround(const CParticle* p, float angle, float radius) {
        // The owner stands at (3, 0, 4). Sine goes to x and cosine to z, so angle 0 lies along +z:
        // with radius 10 the place is (3, -10, 14). Negative y is up, so the ring floats ten units
        // above the owner.
        EXPECT_NEAR(p->position[0], 3.0f + std::sin(angle) * radius, 1e-3f);
        EXPECT_NEAR(p->position[1], -10.0f, 1e-4f);
        EXPECT_NEAR(p->position[2], 4.0f + std::cos(angle) * radius, 1e-3f);
    }
};

// ---- Fish ----------------------------------------------------------------------------

TEST(OrbitFishFrame, TheMotionFollowsTheBearingSeenFromTheCamera) {
    struct Case {
        // The expected frames fit (bearing - longitude - 157.5) / 45 after wrapping into one turn,
        // cut toward zero, with 8 added to negatives. 300 gives 142.5 / 45 = 3; 60 gives -97.5 /
        // 45 = -2, so 6. Cutting toward zero makes frame 0 twice as wide as the others, from 112.5
        // to 202.5.
        float bearing, longitude;
        int32_t frame;
    } cases[] = {
        {112.6f, 0.0f, 0},  {150.0f, 0.0f, 0},   {202.4f, 0.0f, 0},  // truncation toward zero: 90 degrees
        {202.6f, 0.0f, 1},  {300.0f, 0.0f, 3},   {337.4f, 0.0f, 3},
        {337.6f, 0.0f, 4},  {359.0f, 0.0f, 4},   {100.0f, 0.0f, 7},  // below 112.5: 5, 6 or 7
        {60.0f, 0.0f, 6},   {10.0f, 0.0f, 5},    {30.0f, 270.0f, 0},  // the camera turns the bearing
        {400.0f, 0.0f, 6},  {200.0f, -200.0f, 6},                     // beyond a turn either way
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFishFeastEffect::FrameFor(Radians(c.bearing), c.longitude), c.frame)
            << c.bearing << " from " << c.longitude;
    // A value that is not a number must still yield a valid motion, since the result serves as a
    // frame index.
    EXPECT_EQ(CFishFeastEffect::FrameFor(NAN, 0.0f), 5) << "no number: bearing 0";
}

TEST_F(OrbitKinds, TheFishCirclesAtRadiusTenAndChoosesItsMotion) {
    // Set before the ticks, because the motion is chosen from the camera's longitude while
    // stepping.
    view.longitude = 90.0f;
    auto* fish = LaunchKind<CFishFeastEffect>(1097);
    ASSERT_NE(fish, nullptr);
    ASSERT_EQ(fish->particles.size(), 1u);
    const CSpriteParticle* p = fish->particles[0];
    EXPECT_EQ(p->renderFlags, 257);
    EXPECT_EQ(p->playMode, 3);
    for (int i = 0; i < 3; ++i) Tick();
    // Three ticks at 0.05 radians each.
    EXPECT_NEAR(p->fParam0, 0.15f, 1e-5f);
    EXPECT_EQ(p->age, 3);
    ExpectAround(p, 0.15f, 10.0f);
    // 0.15 radians is about 8.6 degrees; less the longitude of 90 and wrapped, that is 278.6,
    // which falls in frame 2.
    EXPECT_EQ(p->frameIndex, CFishFeastEffect::FrameFor(0.15f, 90.0f));
    EXPECT_GE(RunToEnd(fish, 100, 5), 5);
    EXPECT_EQ(ParticlesOut(), 0u);
}

// ---- Coins ----------------------------------------------------------------------------

TEST_F(OrbitKinds, CoinCountsLayOutCoinsAndLightsWithinTheirBound) {
    struct Case {
        int32_t count;
        // Up to five, the count is the number of coins, spread evenly: 3 stand 120 degrees apart.
        // Beyond five, each further one adds a light at steps of 72 degrees, so 8 gives five coins
        // and three lights, and ten is the most.
        std::vector<int> coinDegrees, lightDegrees;
    } cases[] = {
        {3, {0, 120, 240}, {}},
        {8, {0, 72, 144, 216, 288}, {0, 72, 144}},
        {1, {0}, {}},
        {6, {0, 72, 144, 216, 288}, {0}},
        {0, {}, {}},
        {-4, {}, {}},                                                      // negative: none
        {32767, {0, 72, 144, 216, 288}, {0, 72, 144, 216, 288}},           // held at ten
    };
    for (const Case& c : cases) {
        auto* coins = LaunchKind<CCoinOrbitEffect>(1135);
        ASSERT_NE(coins, nullptr);
        // Init runs during the launch, before a count can be set, so the particles appear only
        // with SetCoinCount.
        EXPECT_TRUE(coins->coins.empty()) << "the launch sees no count yet";
        coins->SetCoinCount(c.count);
        ASSERT_EQ(coins->coins.size(), c.coinDegrees.size()) << c.count;
        ASSERT_EQ(coins->lights.size(), c.lightDegrees.size()) << c.count;
        for (size_t k = 0; k < c.coinDegrees.size(); ++k) {
            // The layout is in degrees, but the start is shifted by -10 radians, not degrees: the
            // coin at 120 begins at 2.094 - 10 = -7.906.
            EXPECT_NEAR(coins->coins[k]->fParam0, Radians(static_cast<float>(c.coinDegrees[k])) - 10.0f, 1e-4f);
            EXPECT_TRUE(EndsWith(TextureName(coins->coins[k]), "rcoin1.bmp"));
        }
        for (size_t k = 0; k < c.lightDegrees.size(); ++k) {
            const CParticle* light = coins->lights[k];
            EXPECT_NEAR(light->fParam0, Radians(static_cast<float>(c.lightDegrees[k])) - 10.0f, 1e-4f);
            EXPECT_EQ(light->alpha, 70);
            EXPECT_EQ(light->size, 1.5f);
            EXPECT_EQ(light->localMatrix.m[0][0], 1.5f);
            EXPECT_TRUE(EndsWith(TextureName(light), "light.bmp"));
        }
        // The pool count covers both lists, so a particle taken but stored in neither would show
        // here.
        EXPECT_EQ(ParticlesOut(), c.coinDegrees.size() + c.lightDegrees.size());
        Effects().ClearAll();
        Effects().FlushDeleted();
        EXPECT_EQ(ParticlesOut(), 0u);
    }
}

TEST_F(OrbitKinds, ASecondInitKeepsOneSetOfCoins) {
    auto* coins = LaunchKind<CCoinOrbitEffect>(1135);
    ASSERT_NE(coins, nullptr);
    coins->SetCoinCount(8);
    coins->Init();
    coins->SetCoinCount(8);
    // The repeated Init and count must replace the set, not add to it. The pool count is checked
    // as well as the lists, as a set dropped from the lists but not returned would show only
    // there.
    EXPECT_EQ(coins->coins.size(), 5u);
    EXPECT_EQ(coins->lights.size(), 3u);
    EXPECT_EQ(ParticlesOut(), 8u);
    coins->SetCoinCount(2);
    // Shrinking gives back the surplus at once, lights included.
    EXPECT_EQ(ParticlesOut(), 2u);
}

TEST(OrbitCoinFace, FiveFacesRepeatTwicePerTurn) {
    struct Case {
        // Each face covers 36 degrees and the five repeat after 180: 36.5 gives face 2, and 359 is
        // 179 past the half turn, so face 5. The longitude is subtracted first: 10 - 20 wraps to
        // 350, then 170, again face 5. -573 is about the -10 radians at which the coins start.
        float bearing, longitude;
        int32_t face;
    } cases[] = {{0.0f, 0.0f, 1},   {35.0f, 0.0f, 1},  {36.5f, 0.0f, 2},   {179.0f, 0.0f, 5}, {180.5f, 0.0f, 1},
                 {359.0f, 0.0f, 5}, {10.0f, 20.0f, 5}, {-573.0f, 0.0f, 5}, {910.0f, 0.0f, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(CCoinOrbitEffect::FaceFor(Radians(c.bearing), c.longitude), c.face) << c.bearing;
}

TEST_F(OrbitKinds, CoinsAndLightsCircleAtRadiusSevenAndTheCoinsSpin) {
    auto* coins = LaunchKind<CCoinOrbitEffect>(1135);
    ASSERT_NE(coins, nullptr);
    coins->SetCoinCount(6);
    Tick();
    const CParticle* coin = coins->coins[1];
    // The starting angle of the second of five coins plus one step of 0.015 radians.
    const float angle = Radians(72.0f) - 10.0f + 0.015f;
    EXPECT_NEAR(coin->fParam0, angle, 1e-4f);
    ExpectAround(coin, angle, 7.0f);
    EXPECT_EQ(coin->age, 1);
    char face[16];
    // The angle comes to about -500.1 degrees, or 39.9 within a half turn, so the coin shows face
    // 2.
    std::snprintf(face, sizeof face, "rcoin%d.bmp", CCoinOrbitEffect::FaceFor(angle, 0.0f));
    EXPECT_TRUE(EndsWith(TextureName(coin), face)) << TextureName(coin);
    ExpectAround(coins->lights[0], Radians(0.0f) - 10.0f + 0.015f, 7.0f);
    // Lights circle like the coins but keep their one picture.
    EXPECT_TRUE(EndsWith(TextureName(coins->lights[0]), "light.bmp"));
    EXPECT_EQ(coins->lights[0]->age, 1);
}

// ---- Suns, moons, stars ------------------------------------------------------------------

TEST_F(OrbitKinds, EachStanceShowsItsPicturesAHundredAndTwentyDegreesApart) {
    struct Case {
        int32_t id;
        const char* pictures[3];
    } cases[] = {
        {1214, {"sun_stance.tga", "sun_stance.tga", "sun_stance.tga"}},
        {1215, {"lunar_stance.tga", "lunar_stance.tga", "lunar_stance.tga"}},
        {1216, {"star_stance.tga", "star_stance.tga", "star_stance.tga"}},
        {1217, {"sun_stance.tga", "lunar_stance.tga", "star_stance.tga"}},
    };
    // A tilted view makes the scale check below meaningful: the pictures follow the camera, so
    // m[1][1] is 3 * cos(40 degrees), about 2.298, instead of the plain 3.
    view.latitude = -40.0f;
    for (const Case& c : cases) {
        auto* stance = LaunchKind<CSunStanceEffect>(c.id);
        ASSERT_NE(stance, nullptr);
        ASSERT_EQ(stance->particles.size(), 3u);
        Tick();
        for (int i = 0; i < 3; ++i) {
            const CParticle* p = stance->particles[static_cast<size_t>(i)];
            EXPECT_TRUE(EndsWith(TextureName(p), c.pictures[i])) << c.id << " " << i;
            EXPECT_EQ(p->effectId, c.id);
            EXPECT_EQ(p->size, 3.0f);
            // The sun of 1217 starts straight ahead along +z.
            const float angle = static_cast<float>(i) * 2.0943947f + 0.02f;
            ExpectAround(p, angle, 8.0f);
            EXPECT_EQ(p->age, 0) << "ages are not counted";
            EXPECT_NEAR(p->localMatrix.m[1][1], 3.0f * std::cos(Radians(-40.0f)), 1e-4f);
        }
        Effects().ClearAll();
        Effects().FlushDeleted();
    }
    EXPECT_EQ(ParticlesOut(), 0u);
}

// ---- Souls ------------------------------------------------------------------------------

TEST_F(OrbitKinds, SoulCountsAreHeldBetweenNoneAndTwentyPairs) {
    struct Case {
        int32_t count;
        size_t pairs;
    } cases[] = {{3, 3}, {7, 7}, {0, 0}, {20, 20}, {21, 20}, {32767, 20}, {-1, 0}, {-32768, 0}};
    // One effect serves all the cases, so each count is a change to a living ring and not a first
    // layout.
    auto* souls = LaunchKind<CSoulCollectEffect>(1225);
    ASSERT_NE(souls, nullptr);
    for (const Case& c : cases) {
        // Going back to five pairs first forces a real change: 0 has to shrink the ring and 20 has
        // to grow it, whatever the case before left.
        souls->SetSoulCount(5);
        souls->SetSoulCount(c.count);
        // Each pair is two particles, drawn at the same place.
        EXPECT_EQ(souls->souls.size(), 2 * c.pairs) << c.count;
        EXPECT_EQ(ParticlesOut(), 2 * c.pairs) << c.count;
    }
    // A negative wish set directly keeps the pairs there are.
    souls->SetSoulCount(4);
    // Writing the field directly goes round the limits of SetSoulCount, so Init meets the negative
    // value itself.
    souls->param = -3;
    souls->Init();
    EXPECT_EQ(souls->souls.size(), 8u);
}

TEST_F(OrbitKinds, SoulPairsGrowFromThreeToSevenAndShrinkBackToTwo) {
    auto* souls = LaunchKind<CSoulCollectEffect>(1225);
    ASSERT_NE(souls, nullptr);
    souls->SetSoulCount(3);
    // Growing from three adds pairs 3 to 6 behind the old ones, so the numbering must run on
    // without a gap.
    souls->SetSoulCount(7);
    ASSERT_EQ(souls->souls.size(), 14u);
    for (size_t n = 0; n < 14; ++n) {
        EXPECT_EQ(souls->souls[n]->index, static_cast<int32_t>(n / 2));
        EXPECT_EQ(souls->souls[n]->counter, static_cast<int32_t>(n % 2));
        // Both souls of a pair share one place, so a slightly different depth bias sets them apart
        // in depth.
        EXPECT_EQ(souls->souls[n]->depthBias, n % 2 ? 0.00002f : 0.00001f);
    }
    Tick();
    struct Shown {
        int32_t pair;
        float size;
        int slot;
    } shown[] = {{2, 2.0f, 2}, {3, 2.0f, 3}, {4, 2.0f, 4}, {5, 3.5f, 0}, {6, 3.5f, 1}};
    for (int pair : {0, 1}) {
        EXPECT_EQ(souls->souls[static_cast<size_t>(2 * pair)]->alpha, 0) << "hidden pair " << pair;
        EXPECT_EQ(souls->souls[static_cast<size_t>(2 * pair + 1)]->alpha, 0) << "hidden pair " << pair;
    }
    for (const Shown& s : shown) {
        const CParticle* first = souls->souls[static_cast<size_t>(2 * s.pair)];
        const CParticle* second = souls->souls[static_cast<size_t>(2 * s.pair + 1)];
        EXPECT_EQ(first->size, s.size) << s.pair;
        EXPECT_EQ(second->size, s.size * 0.5f) << s.pair;
        EXPECT_EQ(first->red, 0);
        EXPECT_EQ(first->green, 255);
        EXPECT_EQ(second->blue, 255);
        EXPECT_EQ(second->red, 255);
        EXPECT_EQ(first->alpha, 2);
        // The souls stand exactly on their slots although the ring has turned half a degree by the
        // end of the tick, so they are placed before the turn is added.
        ExpectAround(first, Radians(72.0f * static_cast<float>(s.slot)), 10.0f);
        ExpectAround(second, Radians(72.0f * static_cast<float>(s.slot)), 10.0f);
    }
    EXPECT_EQ(souls->toolParam18, 0.5f);
    souls->SetSoulCount(2);
    ASSERT_EQ(souls->souls.size(), 4u);
    // Shrinking drops pairs from the end: the last particle left belongs to pair 1.
    EXPECT_EQ(souls->souls[3]->index, 1);
    EXPECT_EQ(ParticlesOut(), 4u);
}

TEST_F(OrbitKinds, TheLastGroupKeepsItsSizeAndColourTickAfterTick) {
    auto* souls = LaunchKind<CSoulCollectEffect>(1225);
    ASSERT_NE(souls, nullptr);
    // 25 is held at twenty pairs, which makes 40 particles; the last pair, number 19, sits at 38
    // and 39.
    souls->SetSoulCount(25);
    ASSERT_EQ(souls->souls.size(), 40u);
    // Enough ticks for the fade-in to finish, and for any size or colour change wrongly repeated
    // on each step to pile up and show.
    for (int i = 0; i < 200; ++i) Tick();
    const CParticle* first = souls->souls[38];
    const CParticle* second = souls->souls[39];
    EXPECT_EQ(first->size, 5.5f);
    EXPECT_EQ(first->red, 255);
    EXPECT_EQ(first->green, 0);
    EXPECT_EQ(first->alpha, 255);
    EXPECT_EQ(second->size, 2.75f) << "the white soul does not shrink away";
    EXPECT_EQ(souls->souls[28]->alpha, 0) << "pair 14 is older than the five shown";
    // 200 ticks of half a degree.
    EXPECT_EQ(souls->toolParam18, 100.0f);
}

TEST_F(OrbitKinds, TheRingTurnsHalfADegreeATickWithinATurn) {
    auto* souls = LaunchKind<CSoulCollectEffect>(1225);
    ASSERT_NE(souls, nullptr);
    // Starts just short of a full turn: 359.8 + 0.5 = 360.3, which must wrap to 0.3.
    souls->toolParam18 = 359.8f;
    Tick();
    EXPECT_NEAR(souls->toolParam18, 0.3f, 1e-3f);
}

// Hands out `left` particles, then refuses; gives back through the real pool.
class RefusingPool : public IEffectMemoryPool {
public:
    RefusingPool(IEffectMemoryPool* inner, int left) : inner_(inner), left_(left) {}
    // The counter goes on falling below zero, so once the allowance is used up each later call is
    // refused as well.
    CParticle* Allocate() override { return left_-- > 0 ? inner_->Allocate() : nullptr; }
    void Free(CParticle* particle) override { inner_->Free(particle); }
    std::size_t FreeCount() const override { return inner_->FreeCount(); }

private:
    // Borrowed, not owned: the real pool must outlive this wrapper.
    IEffectMemoryPool* inner_;
    int left_;
};

TEST_F(OrbitKinds, ARefusedParticleLeavesAHalfPairThatStillSteps) {
    auto* souls = LaunchKind<CSoulCollectEffect>(1225);
    auto* fish = LaunchKind<CFishFeastEffect>(1097);
    ASSERT_NE(souls, nullptr);
    ASSERT_NE(fish, nullptr);
    std::vector<IEffectMemoryPool*>& pools = CEffectMemoryMgr::GetInstance()->pools;
    IEffectMemoryPool* realParticles = pools[CEffectMemoryMgr::kParticlePool];
    IEffectMemoryPool* realSprites = pools[CEffectMemoryMgr::kSpritePool];
    // One particle is allowed, which is half a soul pair, and no sprite particle at all. Both
    // kinds were launched earlier, from the real pools.
    RefusingPool refusingParticles(realParticles, 1), refusingSprites(realSprites, 0);
    pools[CEffectMemoryMgr::kParticlePool] = &refusingParticles;
    pools[CEffectMemoryMgr::kSpritePool] = &refusingSprites;
    souls->SetSoulCount(1);
    fish->Init();
    // The wrappers are locals, and a failing ASSERT returns at once, so the real pools go back
    // before the first one; otherwise the manager would keep pointers to dead objects.
    pools[CEffectMemoryMgr::kParticlePool] = realParticles;
    pools[CEffectMemoryMgr::kSpritePool] = realSprites;
    ASSERT_EQ(souls->souls.size(), 1u);
    // The fish had its particle from the launch; the second Init gave that up and got none in
    // return.
    EXPECT_TRUE(fish->particles.empty());
    // No whole pair: the ring still has one slot.
    Tick();
    // The lone soul takes slot 0 at angle 0. With no whole pair to divide the circle by, the step
    // still needs a ring of at least one slot.
    ExpectAround(souls->souls[0], 0.0f, 10.0f);
    EXPECT_GE(RunToEnd(souls, 10, 0), 0);
    EXPECT_EQ(ParticlesOut(), 0u);
}

// ---- Soul above the head --------------------------------------------------------------------

TEST_F(OrbitKinds, TheSoulStandsHigherOverAnAlternativeBody) {
    struct Case {
        bool pc;
        int32_t singleSprite;
        float height;
    } cases[] = {{false, 0, -15.0f}, {true, 0, -15.0f}, {true, 1, -20.0f}};
    for (const Case& c : cases) {
        // The owner is replaced in each case under the same id, so the launch finds the body that
        // the case describes.
        RemoveOwner();
        if (c.pc) {
            CPc* pc = AddActor<CPc>(kOwner, 3.0f, 0.0f, 4.0f);
            pc->singleSprite = c.singleSprite;
            owner = pc;
        } else {
            owner = AddActor(kOwner, 3.0f, 0.0f, 4.0f);
        }
        auto* soul = LaunchKind<CSoulUnityEffect>(1222);
        ASSERT_NE(soul, nullptr);
        ASSERT_EQ(soul->particles.size(), 1u);
        const CParticle* p = soul->particles[0];
        EXPECT_EQ(p->size, 2.5f);
        EXPECT_EQ(p->depthBias, 0.035f);
        EXPECT_EQ(p->renderFlags, 0);
        Tick();
        const Vector3 at = p->localMatrix.Translation();
        // The view is not turned here, so the offset goes straight up and x and z stay those of
        // the owner.
        EXPECT_NEAR(at.x, 3.0f, 1e-4f);
        EXPECT_NEAR(at.y, c.height, 1e-4f);
        EXPECT_NEAR(at.z, 4.0f, 1e-4f);
        EXPECT_EQ(p->localMatrix.m[0][0], 2.5f);
        Effects().ClearAll();
        Effects().FlushDeleted();
    }
    EXPECT_EQ(ParticlesOut(), 0u);
}

TEST_F(OrbitKinds, TheHeadOffsetTurnsWithTheCamera) {
    view.latitude = -90.0f;
    auto* soul = LaunchKind<CSoulUnityEffect>(1222);
    ASSERT_NE(soul, nullptr);
    Tick();
    // Looking straight down, the offset up the screen lies along the ground.
    const Vector3 at = soul->particles[0]->localMatrix.Translation();
    EXPECT_NEAR(at.y, 0.0f, 1e-3f);
    // Only the distance along the ground is checked, which keeps the test free of the direction
    // the camera calls up.
    EXPECT_NEAR(std::hypot(at.x - 3.0f, at.z - 4.0f), 15.0f, 1e-3f);
}

// ---- Lives ----------------------------------------------------------------------------------

TEST_F(OrbitKinds, EveryKindLivesWithItsOwnerAndGivesItsParticlesBack) {
    for (int32_t id : {1097, 1135, 1214, 1217, 1222, 1225}) {
        // The run to the end takes the owner away, so the next kind needs a new one.
        if (!owner) owner = AddActor(kOwner, 3.0f, 0.0f, 4.0f);
        CEffect* effect = Launch(id);
        ASSERT_NE(effect, nullptr) << id;
        // Sent to all the kinds, also those without a count: coins and souls would have no
        // particles to give back otherwise, and the rest must put up with it.
        tal::GetEffectHost().SetOrbCount(effect, 9);
        EXPECT_GE(RunToEnd(effect, 500, 300), 300) << id;
        EXPECT_EQ(ParticlesOut(), 0u) << id;
    }
}

// ---- The picture ------------------------------------------------------------------------------

class OrbitKindFrame : public tal::test::EffectKindFrameTest {};

TEST_F(OrbitKindFrame, CoinsSunsSoulsAndTheFishAroundFourOwners) {
    for (int face = 1; face <= 5; ++face) {
        // A turning coin seen from the front: face 1 has full width, face 3 is narrowed to about
        // 0.45 and face 5 is back to about 0.85.
        const float width = 0.2f + 0.8f * std::fabs(std::cos(static_cast<float>(face - 1) * kPi / 5.0f));
        WritePicture("effect/rl_richs_coin_b/rcoin" + std::to_string(face) + ".bmp", 16, [width](float u, float v) {
            return std::hypot(u / width, v) < 0.9f ? 0xFFFFC830u : 0xFF000000u;
        });
    }
    WritePicture("effect/rl_richs_coin_b/light.bmp", 16, [](float u, float v) { return Glow(0xFFF0A0, u, v, false); });
    WritePicture("effect/sun_stance/sun_stance.tga", 16, [](float u, float v) { return Glow(0xFFB020, u, v, true); });
    WritePicture("effect/sun_stance/lunar_stance.tga", 16, [](float u, float v) {
        // A crescent: the disc of radius 0.9 less a smaller one of radius 0.7 set off to the side.
        return std::hypot(u, v) < 0.9f && std::hypot(u - 0.4f, v + 0.3f) > 0.7f ? 0xFFB0C8FFu : 0u;
    });
    WritePicture("effect/sun_stance/star_stance.tga", 16, [](float u, float v) {
        // The absolute cosine of 2.5 times the angle repeats each 72 degrees, which gives five
        // points; the reach runs from 0.35 between them to 0.95 at the tips.
        const float reach = 0.35f + 0.6f * std::pow(std::fabs(std::cos(std::atan2(v, u) * 2.5f)), 4.0f);
        return std::hypot(u, v) < reach ? 0xFFFFFF80u : 0u;
    });
    WritePicture("effect/soul_collect/soul_collect.bmp", 16, [](float u, float v) { return Glow(0xFFFFFF, u, v, false); });
    WritePicture("effect/soul_unity/soul_unity.bmp", 16, [](float u, float v) { return Glow(0x80C0FF, u, v, false); });
    // The fish: eight sides, told apart by the length of the body.
    tal::tools::SprFile fishSprite;
    tal::tools::ActFile fishAct;
    fishAct.actions.emplace_back();
    for (int side = 0; side < 8; ++side) {
        tal::tools::SprTrueColourImage image;
        image.width = 48;
        image.height = 24;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 48; ++x)
                image.argb.push_back(std::abs(x - 24) <= 8 + 2 * side && y > 4 && y < 19 ? 0xFF40A0E0u : 0u);
        fishSprite.trueColour.push_back(image);
        tal::tools::ActMotionSpec motion;
        tal::tools::ActClipSpec clip;
        clip.spriteIndex = side;
        clip.spriteType = 1;
        motion.clips.push_back(clip);
        // One action with eight motions, matching the frames 0 to 7 that FrameFor returns.
        fishAct.actions[0].push_back(motion);
    }
    const std::string fishFolder = "data/sprite/\xec\x9d\xb4\xed\x8c\xa9\xed\x8a\xb8/su_fishfeast/";
    dir.Write(fishFolder + "su_fishfeast.spr", tal::tools::BuildSpr(fishSprite));
    dir.Write(fishFolder + "su_fishfeast.act", tal::tools::BuildAct(fishAct));

    AimCamera(0.0f, -35.0f, 190.0f, {0.0f, -10.0f, 0.0f});
    CCoinOrbitEffect coins;
    CSunStanceEffect suns;
    CSoulCollectEffect souls;
    CFishFeastEffect fish;
    CSoulUnityEffect soul;
    suns.effectId = 1217;
    // The last two places are equal on purpose: the fish circles the same spot over which the
    // single soul stands.
    const float places[5][3] = {{-14.0f, 0.0f, -12.0f}, {14.0f, 0.0f, -12.0f}, {-14.0f, 0.0f, 14.0f},
                                {14.0f, 0.0f, 14.0f}, {14.0f, 0.0f, 14.0f}};
    CEffect* all[5] = {&coins, &suns, &souls, &fish, &soul};
    for (int e = 0; e < 5; ++e) {
        std::copy_n(places[e], 3, all[e]->position);
        all[e]->Init();
    }
    // The counts come after Init, as in a launch. Eight gives five coins with three lights, and
    // soul pairs 3 to 7, which show two different sizes.
    coins.SetCoinCount(8);
    souls.SetSoulCount(8);
    // Ninety steps move the rings off their starting places; the soul ring, for one, has turned 45
    // degrees.
    for (int i = 0; i < 90; ++i)
        for (CEffect* e : all) e->Process();
    ASSERT_EQ(fish.particles.size(), 1u);
    // Checked before drawing, so a sprite that failed to load is reported as such and not as a
    // picture mismatch.
    ASSERT_NE(fish.particles[0]->spr, nullptr) << "the fish sprite loads";
    const tal::test::RgbImage frame = DrawFrame(
        [&] {
            for (CEffect* e : all) e->Render();
        },
        0xFF101418);
    for (CEffect* e : all) e->ReleaseParticles();
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "effect_orbits", 3, 24));
}

}  // namespace orbit_test
