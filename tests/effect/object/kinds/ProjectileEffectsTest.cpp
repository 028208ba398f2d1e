// The cannon ball, the stem spears and the homing spirit.
#include "EffectKindFrame.h"
#include "resource/CResMgr.h"
#include "KindLifeStage.h"
#include "ShapeSprite.h"
#include "StrSquareClip.h"
#include "3dlib/C3dModelRes.h"
#include "effect/object/CEZ2STRParticle.h"
#include "effect/object/CSpriteParticle.h"
#include "effect/object/kinds/ProjectileEffects.h"
#include "gamestate/GameStateHost.h"
#include "world/EffectHost.h"

#include "StrWriter.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace projectile_test {

using tal::test::KindLifeStage;
using tal::test::WriteShapeSprite;

// Flies three kinds of projectile between an owner at (3, 0, 4) and a target, and checks their
// places, fading, headings and lifetimes tick by tick. Some effects are launched through the stage
// and stepped with Tick; others are built on the stack, given their two end points before Init,
// stepped with Process and released by hand. The expected numbers come from the distance at the
// start, which sets the speed. A last test draws all three in flight and compares the frame with a
// stored one.
constexpr uint32_t kTarget = 8202;

// The reduced-effects switch.
class ReducedEffectsHost : public tal::test::EffectSwitchHost {
public:
    bool IsMinEffectOn() override { return minEffect; }
    // Off unless a test turns it on, which must happen before the launch, as the choice of
    // animation shows right after it.
    bool minEffect = false;
};

class ProjectileKinds : public KindLifeStage {
protected:
    // The target begins on the owner's own spot, so a test sets the distance and direction by
    // moving one axis: pos[0] = 35 puts it 32 units away along +x.
    void SetUp() override {
        KindLifeStage::SetUp();
        target = AddActor(kTarget, 3.0f, 0.0f, 4.0f);
    }
    // The cannon aimed from the owner's place at a point, driven by hand;
    // where the ball stood on each tick of its flight.
    std::vector<std::array<float, 3>> FlyCannon(CCartCannon& cannon, float tx, float tz) {
        // Both end points must be in place before Init, which works out direction and speed from
        // them.
        cannon.position[0] = 3.0f;
        cannon.position[2] = 4.0f;
        cannon.targetPosition[0] = tx;
        cannon.targetPosition[2] = tz;
        cannon.Init();
        std::vector<std::array<float, 3>> places;
        // The limit of 100 places stops a ball that never ends from hanging the test. Each place
        // is read after its Process, so the first one is already a step away from the owner.
        while (cannon.IsAlive() && places.size() < 100) {
            cannon.Process();
            places.push_back({cannon.current[0], cannon.current[1], cannon.current[2]});
        }
        cannon.ReleaseParticles();
        return places;
    }

    CGameActor* target = nullptr;
    ReducedEffectsHost state;
};

// A step is a tenth of the distance but at least 4 units. 100 units take ten steps of 10 after the
// first place; 20 units take five steps of 4, and the speed factor is 10 / 5 = 2. The places
// number one more than the steps, because the first lies 4 units out.
TEST_F(ProjectileKinds, TheCannonBallFliesFromFourUnitsOutToFourUnitsBeyond) {
    const struct {
        float distance;
        float speedFactor;
        size_t places;
        float spacing;
    } cases[] = {{100.0f, 1.0f, 11, 10.0f}, {20.0f, 2.0f, 6, 4.0f}, {40.0f, 1.0f, 11, 4.0f}, {8.0f, 5.0f, 3, 4.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        CCartCannon cannon;
        // Along +x from the owner at (3, 0, 4).
        const std::vector<std::array<float, 3>> places = FlyCannon(cannon, 3.0f + c.distance, 4.0f);
        EXPECT_FLOAT_EQ(cannon.speedFactor, c.speedFactor);
        ASSERT_EQ(places.size(), c.places);
        for (size_t i = 0; i < places.size(); ++i) {
            EXPECT_NEAR(places[i][0], 3.0f + 4.0f + c.spacing * static_cast<float>(i), 1e-3f) << i;
            EXPECT_EQ(places[i][1], -10.0f);
            EXPECT_NEAR(places[i][2], 4.0f, 1e-4f);
        }
        // The last place checks the far end by itself: 100 units away from x = 3 must end at 107.
        EXPECT_NEAR(places.back()[0], 3.0f + c.distance + 4.0f, 1e-3f);
    }
}

// A distance of zero has no direction to divide out. The exact comparisons would fail on a value
// that is not a number, so they show that the ball keeps its place for its two ticks.
TEST_F(ProjectileKinds, ACannonBallOnItsTargetOrWithoutOneStaysWhole) {
    CCartCannon onTarget;
    const std::vector<std::array<float, 3>> still = FlyCannon(onTarget, 3.0f, 4.0f);
    ASSERT_EQ(still.size(), 2u);
    for (const auto& place : still) {
        EXPECT_EQ(place[0], 3.0f);
        EXPECT_EQ(place[2], 4.0f);
    }
    // No target found: toward the world's origin.
    CCartCannon toOrigin;
    const std::vector<std::array<float, 3>> places = FlyCannon(toOrigin, 0.0f, 0.0f);
    ASSERT_EQ(places.size(), 2u);  // 5 units: steps of 4 while 10 / 8 allows
    // From (3, 4) to the origin is 5 units in direction (-0.6, -0.8). The second place is 8 units
    // out, past the origin.
    EXPECT_NEAR(places.back()[0], 3.0f - 0.6f * 8.0f, 1e-3f);
    EXPECT_NEAR(places.back()[2], 4.0f - 0.8f * 8.0f, 1e-3f);
}

TEST_F(ProjectileKinds, TheCannonWaitsOutItsStartDelayAndTurnsItsAnimationToTheTarget) {
    // Moved before the launch, so the flight is 100 units long and follows the first row of the
    // distance test.
    target->pos[0] = 103.0f;
    CEffect* effect = Launch(1357, kOwner, kTarget);
    auto* cannon = dynamic_cast<CCartCannon*>(effect);
    ASSERT_NE(cannon, nullptr);
    // The packet handler's way in: the host's fourth float setter.
    tal::GetEffectHost().SetEffectFloat(cannon, 4, 200.0f);
    EXPECT_EQ(cannon->startDelay, 200);
    // The delay of 200 swallows thirteen ticks, in which no step may be counted; the fourteenth
    // takes the first step, from x = 3 to 7.
    for (int i = 0; i < 13; ++i) {
        Tick();
        EXPECT_EQ(cannon->stepCount, 0) << "tick " << i + 1;
    }
    Tick();
    EXPECT_EQ(cannon->stepCount, 1);
    EXPECT_NEAR(cannon->position[0], 7.0f, 1e-3f);
    EXPECT_EQ(cannon->particle->rotation, 270.0f);  // toward +x
    EXPECT_EQ(cannon->particle->fileName, CCartCannon::kStrFile);
    // Ten more moves; the tick after the last finds it over.
    EXPECT_EQ(RunToEnd(cannon, 50), 11);
    EXPECT_EQ(ParticlesOut(), 0u);

    // With the 270 above, these cover the four directions: +z gives 180, -x gives 90 and -z gives
    // 0.
    const struct {
        float tx, tz, rotation;
    } headings[] = {{3.0f, 104.0f, 180.0f}, {-97.0f, 4.0f, 90.0f}, {3.0f, -96.0f, 0.0f}};
    for (const auto& h : headings) {
        CCartCannon aimed;
        aimed.position[0] = 3.0f;
        aimed.position[2] = 4.0f;
        aimed.targetPosition[0] = h.tx;
        aimed.targetPosition[2] = h.tz;
        aimed.Init();
        EXPECT_NEAR(aimed.particle->rotation, h.rotation, 1e-3f) << h.tx << ", " << h.tz;
        aimed.ReleaseParticles();
    }
}

TEST_F(ProjectileKinds, WithReducedEffectsTheCannonLoadsTheSmallerAnimation) {
    state.minEffect = true;
    auto* cannon = dynamic_cast<CCartCannon*>(Launch(1357, kOwner, kTarget));
    ASSERT_NE(cannon, nullptr);
    EXPECT_EQ(cannon->particle->fileName, CCartCannon::kReducedStrFile);
    EXPECT_EQ(cannon->particle->loop, 1);
}

// The speed is fixed at launch as 32 units / 16 ticks = 2, and frameDelay carries it. Ages of 0,
// -4, -8 and -12 hold the spears back, so the fourth first moves on tick 13.
TEST_F(ProjectileKinds, SpearsStartFourTicksApartAndFadeWithoutWrapping) {
    target->pos[0] = 35.0f;  // 32 units: 2 a tick
    auto* spears = dynamic_cast<CStemSpearEffect*>(Launch(1100, kOwner, kTarget));
    ASSERT_NE(spears, nullptr);
    ASSERT_EQ(spears->particles.size(), 4u);
    EXPECT_EQ(spears->lifeTime, 16);
    for (int i = 0; i < 4; ++i) {
        const CSpriteParticle* p = spears->particles[static_cast<size_t>(i)];
        EXPECT_EQ(p->age, -4 * i);
        EXPECT_EQ(p->index, i);
        EXPECT_FLOAT_EQ(p->frameDelay, 2.0f);
        // Toward +x: 180 - 90.00002 (the float pi makes a right angle a hair wide), truncated.
        EXPECT_EQ(p->iParam2, 89);
        EXPECT_EQ(p->renderFlags, 257);
    }
    const CSpriteParticle* fourth = spears->particles[3];
    const CSpriteParticle* first = spears->particles[0];
    // Ticks run -> the fourth spear's flown distance and alpha, the first's alpha.
    const struct {
        // By these numbers the fade follows the effect's ticks and not the spear's own: after tick
        // 10 a spear that has started loses 40 a tick. The first is at 215 on tick 11, and the
        // fourth loses 40 on its very first move. It reaches 255 - 6 * 40 = 15 on tick 18 and
        // stops at 0 on tick 19.
        int ticks;
        float flown;
        int fourthAlpha, firstAlpha;
    } cases[] = {{10, 0.0f, 255, 255}, {11, 0.0f, 255, 215}, {12, 0.0f, 255, 175}, {13, 2.0f, 215, 135},
                 {14, 4.0f, 175, 95},  {18, 12.0f, 15, 0},   {19, 14.0f, 0, 0},     {27, 30.0f, 0, 0}};
    int done = 0;
    for (const auto& c : cases) {
        // The counter is kept across the cases, so the ticks in the table are totals and must rise
        // from row to row.
        for (; done < c.ticks; ++done) Tick();
        SCOPED_TRACE(c.ticks);
        EXPECT_FLOAT_EQ(fourth->spriteVector[0], c.flown);
        EXPECT_EQ(fourth->alpha, c.fourthAlpha);
        EXPECT_EQ(first->alpha, c.firstAlpha);
        // The packed colour holds alpha in its top byte. Without the stop at zero, 15 - 40 = -25
        // would wrap to 231 there and the spear would flash up again.
        EXPECT_EQ(fourth->PackedColor() >> 24, static_cast<uint32_t>(c.fourthAlpha));
    }
    EXPECT_EQ(fourth->position[1], -10.0f);
    // The fourth spear's 16 ticks end with frame 27; the next tick finds it over.
    EXPECT_EQ(RunToEnd(spears, 10), 2);
    EXPECT_EQ(ParticlesOut(), 0u);
}

TEST_F(ProjectileKinds, SpearsAndTheSpiritHomeOnAMovingTargetAndKeepItsLastPlace) {
    for (int32_t id : {1100, 1128}) {
        SCOPED_TRACE(id);
        // The first round removed the actor, so the second needs a new one; its place is then set
        // again on both axes.
        if (!target) target = AddActor(kTarget);
        target->pos[0] = 35.0f;
        target->pos[2] = 4.0f;
        CEffect* effect = Launch(id, kOwner, kTarget);
        ASSERT_NE(effect, nullptr);
        auto flown = [&]() -> const float* {
            // Reads the distance flown from whichever kind was launched. The pointer leads into a
            // particle of the effect, so it is not used once the effect has run out.
            if (auto* spears = dynamic_cast<CStemSpearEffect*>(effect)) return spears->particles[0]->spriteVector;
            return dynamic_cast<CVectorSpiritEffect*>(effect)->particle->spriteVector;
        };
        Tick();
        EXPECT_FLOAT_EQ(flown()[0], 2.0f);
        EXPECT_FLOAT_EQ(flown()[2], 0.0f);
        // The target steps aside to +z: the next step goes there.
        target->pos[0] = 3.0f;
        target->pos[2] = 4.0f + 30.0f;
        Tick();
        EXPECT_FLOAT_EQ(flown()[0], 2.0f);
        EXPECT_FLOAT_EQ(flown()[2], 2.0f);
        // Gone: the place it was last seen at stays the aim.
        world.RemoveActorByAID(kTarget);
        target = nullptr;
        Tick();
        EXPECT_EQ(effect->targetPosition[2], 34.0f);
        EXPECT_FLOAT_EQ(flown()[2], 4.0f);
        const int left = RunToEnd(effect, 50);
        // Three ticks have already run. The spears last 12 + 16 = 28 ticks and the spirit 16, each
        // with one more tick that finds it over.
        EXPECT_EQ(left + 3, (id == 1100 ? 28 : 16) + 1);
        EXPECT_EQ(ParticlesOut(), 0u);
    }
}

// 48 units in 16 ticks make 3 a tick, so the first tick takes z from 4 to 1. There is no delay:
// one tick plus the 16 counted here make the whole life of 17.
TEST_F(ProjectileKinds, TheSpiritFliesItsSixteenTicksAtOnce) {
    target->pos[0] = 3.0f;
    target->pos[2] = 4.0f - 48.0f;  // toward -z: heading 180
    auto* spirit = dynamic_cast<CVectorSpiritEffect*>(Launch(1128, kOwner, kTarget));
    ASSERT_NE(spirit, nullptr);
    const CSpriteParticle* p = spirit->particle;
    EXPECT_EQ(p->age, 0);
    EXPECT_EQ(p->iParam2, 180);
    EXPECT_FLOAT_EQ(p->frameDelay, 3.0f);
    Tick();
    EXPECT_FLOAT_EQ(p->position[2], 4.0f - 3.0f);
    EXPECT_EQ(RunToEnd(spirit, 50), 16);
    EXPECT_EQ(ParticlesOut(), 0u);
}

// A shaft 0.08 to either side of the middle. Its head starts that narrow at v = -1 and widens to
// nearly 0.08 + 0.15 = 0.23 just before v = -0.5.
bool SpearShape(float u, float v) { return std::fabs(u) < 0.08f + (v < -0.5f ? 0.3f * (v + 1.0f) : 0.0f); }
// A disc of radius 0.55 with a smaller disc cut out off centre, which leaves a lopsided shape
// whose turning can be seen.
bool SpiritWisp(float u, float v) { return std::hypot(u, v) < 0.55f && std::hypot(u - 0.25f, v - 0.2f) > 0.25f; }

// A ball in the middle of the design screen, keyed over thirty frames.
std::vector<uint8_t> CannonBallStr() {
    tal::tools::StrFile str = tal::test::StrSquareClip(30, "cannonball.bmp");
    tal::tools::StrKey first = tal::test::StrSquareKey(12.0f);
    first.colour[3] = 255;
    // The second key repeats the first at frame 29, the last of thirty, so the ball looks the same
    // whichever frame is shown.
    tal::tools::StrKey last = first;
    last.frame = 29;
    str.layers[1].keys = {first, last};
    return tal::tools::BuildStr(str);
}

// Spears in flight one behind another, the spirit on its way, and the
// cannon ball halfway to its target.
class ProjectileKindFrame : public tal::test::EffectKindFrameTest {};

// The pictures and the animation are written before Init, and the resource types are registered
// before it too, so that the effects find their files when they load.
TEST_F(ProjectileKindFrame, SpearsSpiritAndCannonBallInFlight) {
    WriteShapeSprite(dir, "data/sprite/\xec\x9d\xb4\xed\x8c\xa9\xed\x8a\xb8/sv_stemspear/sv_stemspear", 1, 70,
                     &SpearShape);
    WriteShapeSprite(dir, "data/sprite/\xeb\xaa\xac\xec\x8a\xa4\xed\x84\xb0/svg_spirit", 1, 150, &SpiritWisp);
    dir.Write("data/texture/effect/new_cart_cannon/new_cart_cannon/new_cart_cannon.str", CannonBallStr());
    WritePicture("effect/new_cart_cannon/new_cart_cannon/cannonball.bmp", 16,
                 [](float u, float v) { return Glow(0xFFB050, u, v, false); });

    tal::Register3dResourceTypes();
    AimCamera(0.0f, -35.0f, 110.0f, {0.0f, -10.0f, 5.0f});
    CStemSpearEffect spears;
    spears.position[0] = -30.0f;
    spears.position[2] = -10.0f;
    spears.targetPosition[0] = 30.0f;
    spears.targetPosition[2] = -10.0f;
    CVectorSpiritEffect spirit;
    spirit.position[0] = -25.0f;
    spirit.position[2] = 5.0f;
    spirit.targetPosition[0] = 25.0f;
    spirit.targetPosition[2] = 15.0f;
    CCartCannon cannon;
    cannon.position[0] = -45.0f;
    cannon.position[2] = 25.0f;
    cannon.targetPosition[0] = 15.0f;
    cannon.targetPosition[2] = 25.0f;
    std::vector<CEffect*> kinds = {&spears, &spirit, &cannon};
    for (CEffect* kind : kinds) kind->Init();
    // The effects are not launched, so the loop raises frameCount itself after each Process. Ten
    // ticks are the last before the spears fade: at 60 / 16 = 3.75 units a tick the first has
    // flown 37.5, the second 22.5 and the third 7.5, while the fourth still waits.
    for (int i = 0; i < 10; ++i)
        for (CEffect* kind : kinds) {
            kind->Process();
            ++kind->frameCount;
        }
    // Checked apart from the picture, so that an animation that failed to load is reported as such
    // and not just as a frame that differs.
    EXPECT_NE(cannon.particle->res, nullptr);
    const tal::test::RgbImage frame = DrawFrame(
        [&] {
            for (CEffect* kind : kinds) kind->Render();
        },
        0xFF182028);
    // Released only after the frame is drawn, because Render works on the particles that Init
    // took.
    for (CEffect* kind : kinds) kind->ReleaseParticles();
    // The animations and sprites let go of their pictures while those still exist.
    CResMgr::GetInstance().UnloadAll();
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "effect_projectiles", 3, 24));
}

}  // namespace projectile_test
