// The animation kinds: the creeping animation and its home point, the
// lifted owner, the rain storm's drops, the element balls and their phases
// (also through the actor's element slots), the arrow's flight, and one frame.
#include "EffectKindFrame.h"
#include "KindLifeStage.h"
#include "StrWriter.h"
#include "StrSquareClip.h"
#include "3dlib/C3dModelRes.h"
#include "effect/object/CEZ2STRParticle.h"
#include "effect/object/kinds/StrParticleEffects.h"
#include "gamestate/GameStateHost.h"
#include "resource/CResMgr.h"
#include "support/DiskPath.h"
#include "support/ImageWriters.h"
#include "support/TempDir.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace str_kinds_test {

using tal::test::KindLifeStage;

// A square in one colour over a keyless layer 0, `frames` long; the last key
// turns it a quarter and moves it `drift` to the right.
std::vector<uint8_t> StrKindClip(int32_t frames, float halfSize, float drift, const std::string& texture) {
    // The helper's file already has its layers and texture set. Only layer 1's keys are replaced
    // further down, so layer 0 stays keyless.
    tal::tools::StrFile str = tal::test::StrSquareClip(frames, texture);
    tal::tools::StrKey first = tal::test::StrSquareKey(halfSize);
    // A delta key carries the drift frame by frame and changes nothing else.
    tal::tools::StrKey slide;
    slide.type = 1;
    // The drift is spread over frames - 1 steps because the last key sits on that frame: 60 over
    // 20 frames is 60 / 19, about 3.16 a frame. A clip needs at least two frames, or this divides
    // by zero.
    slide.x = drift / static_cast<float>(frames - 1);
    for (float& v : slide.uv) v = 0.0f;
    for (float& v : slide.colour) v = 0.0f;
    tal::tools::StrKey last = first;
    last.frame = frames - 1;
    // A quarter turn is 256 here, so rotation counts 1024 to a full turn, not degrees.
    last.rotation = 256;
    last.x += drift;
    // The delta key keeps its default frame and stands between the two full keys. The order in
    // this list is the order in which the clip holds them.
    str.layers[1].keys = {first, slide, last};
    return tal::tools::BuildStr(str);
}

// The clip and its one-colour picture under the animation's resource name.
void WriteStrKindClip(const tal::test::TempDir& dir, const std::string& name, int32_t frames, uint32_t argb,
                      float halfSize = 12.0f, float drift = 0.0f) {
    // The names carry backslashes, while the picture's folder is cut at the last '/' below. The
    // picture lands beside its clip only because DiskPath hands back forward slashes.
    const std::string path = tal::test::DiskPath("data/texture/effect/" + name);
    // Named by colour: one picture name is one texture wherever it lies.
    char texture[32];
    // The name takes 20 characters and a terminator, well inside the 32 bytes. Clips of one colour
    // share one picture name, which does no harm as the pixels are the same too.
    std::snprintf(texture, sizeof texture, "strkind_%08x.bmp", argb);
    dir.Write(path, StrKindClip(frames, halfSize, drift, texture));
    dir.Write(path.substr(0, path.rfind('/') + 1) + texture,
              tal::test::WriteBmp24(4, 4, std::vector<uint32_t>(16, argb)));
}

// These names are relative to the effect texture folder. They serve twice: as the places the clips
// are written to and as the values expected in a particle's fileName, so they must match the
// kinds' own spelling exactly, backslashes included.
constexpr const char* kAngelFile = "RL_fallen_angel\\Penne.str";
constexpr const char* kLiftFile = "WL_TELEKINESIS_INTENSE.str";
constexpr const char* kRainFile = "new_severerainstorm\\new_severerainstorm\\new_severerainstorm.str";
constexpr const char* kFireBall = "quadvortex\\tetra_ball_01_fire\\tetra_01_fire.str";
constexpr const char* kWaterBall = "quadvortex\\tetra_ball_04_water\\tetra_04_water.str";
constexpr const char* kWindBall = "quadvortex\\tetra_ball_02_wind\\tetra_02_wind.str";
constexpr const char* kEarthBall = "quadvortex\\tetra_ball_03_earth\\tetra_03_earth.str";
constexpr const char* kArrowFile = "new_triangleshot\\new_triangleshot_arrow\\new_triangleshot_arrow.str";

// The "/mineffect" switch, on.
class MinEffectHost : public tal::GameStateHost {
public:
    // The switch is on for exactly as long as this object lives. The destructor leaves no host at
    // all rather than the one before, so two of these must not be nested.
    MinEffectHost() { tal::SetGameStateHost(this); }
    ~MinEffectHost() override { tal::SetGameStateHost(nullptr); }
    bool IsMinEffectOn() override { return true; }
};

// The game mode with its zoom at a given distance.
class ZoomHost : public tal::test::EffectWorldHost {
public:
    // Building one puts it in the place of the fixture's own world host, so a test that uses it
    // has to set the fixture's host again once it is gone.
    ZoomHost(CWorld* w, float d) : EffectWorldHost(w), distance(d) {}
    float GetCameraDistance() const override { return distance; }
    float distance;
};

// Writes a white clip for each kind before a test launches anything. The clip lengths are part of
// the expectations below: 30 frames bound the angel's life, 12 bound how many drops are out at
// once, and 20 are the loop that the balls' phases divide.
class StrKindTest : public KindLifeStage {
protected:
    void SetUp() override {
        KindLifeStage::SetUp();
        tal::Register3dResourceTypes();
        // Drops what earlier tests loaded, so that the same names are read again from this test's
        // own folder.
        CResMgr::GetInstance().UnloadAll();
        WriteStrKindClip(dir, kAngelFile, 30, 0xFFFFFFFF);
        WriteStrKindClip(dir, kLiftFile, 20, 0xFFFFFFFF);
        WriteStrKindClip(dir, kRainFile, 12, 0xFFFFFFFF);
        for (const char* ball : {kFireBall, kWaterBall, kWindBall, kEarthBall}) WriteStrKindClip(dir, ball, 20, ~0u);
        WriteStrKindClip(dir, kArrowFile, 10, 0xFFFFFFFF);
    }
    void TearDown() override {
        // The base goes first here, so the effects are finished with before their animations are
        // unloaded. The frame fixture near the end needs the opposite order because of its device.
        KindLifeStage::TearDown();
        CResMgr::GetInstance().UnloadAll();
    }
    template <class Kind>
    Kind* LaunchKind(int32_t id, uint32_t ownerId = kOwner, int32_t targetId = 0) {
        // The cast gives null both when nothing was launched and when the id made another kind.
        // EXPECT only records that, so callers still have to ASSERT before they use the pointer.
        auto* made = dynamic_cast<Kind*>(Launch(id, ownerId, targetId));
        EXPECT_NE(made, nullptr) << id;
        return made;
    }

    // Belongs to the fixture rather than to SetUp because clips are also read late, as when a
    // storm spawns a drop or a ball is added in mid-test.
    tal::test::TempDir dir{true};
};

// ---- The creeping animation ------------------------------------------------------

TEST_F(StrKindTest, TheAngelSitsAboveTheGivenPointByTheCameraZoom) {
    // The lift is 10 at a distance of 230 and grows by a sixteenth of what lies beyond it: 300
    // gives 10 + 70 / 16 = 14.375, and 400 gives 10 + 170 / 16 = 20.625.
    const struct {
        float distance, lift;
    } cases[] = {{230.0f, 10.0f}, {300.0f, 14.375f}, {400.0f, 20.625f}};
    auto* angel = LaunchKind<CFallenAngelEffect>(1140);
    ASSERT_NE(angel, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        {
            // The zoom is needed only while SetPosition runs, since the lift is worked out there
            // and stored in the position. The inner scope ends this host before the next one is
            // set.
            ZoomHost zoom(&world, c.distance);
            angel->SetPosition(5.0f, -3.0f, 7.0f);
        }
        tal::SetWorldHost(&host);
        EXPECT_EQ(angel->position[0], 5.0f);
        EXPECT_FLOAT_EQ(angel->position[1], -3.0f + c.lift);
        EXPECT_EQ(angel->position[2], 7.0f);
        // SetPosition has to carry the particle along at once, as no tick runs between the call
        // and this check.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(angel->particle->position[i], angel->position[i]);
    }
}

// The direction runs from the owner to the home point and not from the particle. The particle
// starts on the home point and still moves once the owner has walked off, past that point and away
// from the owner.
TEST_F(StrKindTest, TheAngelCreepsTowardsItsHomePointAndStaysPutOnIt) {
    auto* angel = LaunchKind<CFallenAngelEffect>(1140);
    ASSERT_NE(angel, nullptr);
    EXPECT_EQ(angel->homePosition[0], 3.0f);
    EXPECT_EQ(angel->homePosition[2], 4.0f);
    EXPECT_EQ(angel->particle->renderFlags, 5);
    // The owner stands on the home point: no direction, no movement, no NaN.
    Tick();
    // An exact comparison also catches a NaN, which equals nothing. With owner and home point in
    // one place the direction has length zero and must not be divided by it.
    EXPECT_EQ(angel->particle->position[0], 3.0f);
    EXPECT_EQ(angel->particle->position[2], 4.0f);
    // The owner walks 10 east: the animation creeps west, 0.09 a tick.
    owner->pos[0] = 13.0f;
    for (int i = 0; i < 10; ++i) Tick();
    // The owner is 10 away, yet the step stays 0.09: the direction is brought to unit length, so
    // ten ticks give 0.9 however far the owner has gone.
    EXPECT_NEAR(angel->particle->position[0], 3.0f - 0.9f, 1e-4f);
    EXPECT_EQ(angel->particle->position[2], 4.0f);
    EXPECT_EQ(angel->particle->age, 11);
}

TEST_F(StrKindTest, TheAngelEndsWithItsAnimationNotWithItsOwner) {
    CEffect* angel = Launch(1140);
    ASSERT_NE(angel, nullptr);
    // The owner is taken away at tick 3. The effect must outlast that and run for about the 30
    // frames of its clip.
    const int ticks = RunToEnd(angel, 200, 3);
    EXPECT_GE(ticks, 29);
    EXPECT_LE(ticks, 33);
    EXPECT_EQ(ParticlesOut(), 0u);
}

TEST_F(StrKindTest, InitAgainRestartsTheAngelFromItsNewPoint) {
    auto* angel = LaunchKind<CFallenAngelEffect>(1140);
    ASSERT_NE(angel, nullptr);
    CEZ2STRParticle* particle = angel->particle;
    for (int i = 0; i < 20; ++i) Tick();
    EXPECT_EQ(particle->frame, 20);
    // Writing the field directly passes by SetPosition and its camera lift, so Init sees exactly
    // 40 as the new home.
    angel->position[0] = 40.0f;
    angel->Init();
    // Init must take up the particle it already holds. Taking a second one would lose the first,
    // which the count of one particle out would show.
    EXPECT_EQ(angel->particle, particle);
    EXPECT_EQ(particle->frame, 0);
    EXPECT_EQ(angel->homePosition[0], 40.0f);
    EXPECT_EQ(ParticlesOut(), 1u);
}

// No animation files at all.
class StrKindBareTest : public KindLifeStage {};

TEST_F(StrKindBareTest, AnAngelWithoutItsAnimationEndsAtOnce) {
    CEffect* angel = Launch(1140);
    ASSERT_NE(angel, nullptr);
    // The effect is still made and launched without its clip. It has to notice the lack in its
    // first steps, end, and hand back the particle it took.
    EXPECT_LE(RunToEnd(angel, 10), 2);
    EXPECT_EQ(ParticlesOut(), 0u);
}

// ---- The lifted owner ------------------------------------------------------------

TEST_F(StrKindTest, TheOwnerRisesHalfAUnitATickUpToTwentyAndLandsWhenStopped) {
    auto* lift = LaunchKind<CLiftedLoopEffect>(1201);
    ASSERT_NE(lift, nullptr);
    // The clip has 20 frames and the test runs 50 ticks, so without the loop the animation would
    // be over before the owner reached the top.
    EXPECT_EQ(lift->particle->loop, 1);
    for (int tick = 1; tick <= 50; ++tick) {
        Tick();
        // Up is negative y, so the cap is a maximum: tick 30 gives -15, tick 40 reaches -20, and
        // tick 50 would give -25 but stays at -20.
        EXPECT_FLOAT_EQ(owner->pos[1], std::max(-20.0f, -0.5f * static_cast<float>(tick))) << tick;
    }
    // The player is moved off the origin because the wave's offset is counted from the player: the
    // effect at (3, 4) and the player at (1, 1) give 2 and 3.
    MovePlayer(1.0f, 0.0f, 1.0f);
    host.played.clear();
    // Stopping only marks the effect. The landing, the sound and the return of the particle are
    // looked for after the next tick.
    Effects().StopOwnerEffect(kOwner, 1201);
    Tick();
    EXPECT_EQ(owner->pos[1], 0.0f);
    ASSERT_EQ(host.played.size(), 1u);
    const tal::test::PlayedWave& wave = host.played[0];
    EXPECT_EQ(wave.name, "effect\\t_\xb0\xf8\xb0\xdd\xb7\xc2.wav");  // t_공격력
    EXPECT_EQ(wave.dx, 3.0f - 1.0f);
    EXPECT_EQ(wave.dz, 4.0f - 1.0f);
    EXPECT_EQ(wave.maxDistance, 250.0f);
    EXPECT_EQ(wave.minDistance, 40.0f);
    EXPECT_EQ(ParticlesOut(), 0u);
}

TEST_F(StrKindTest, TheLiftEndsWithItsOwnerWithoutASound) {
    CEffect* lift = Launch(1201);
    ASSERT_NE(lift, nullptr);
    host.played.clear();
    // The owner goes at tick 10 and the lift notices one tick later. The landing sound belongs to
    // being stopped, so this way of ending must stay silent.
    EXPECT_NEAR(RunToEnd(lift, 100, 10), 11, 1);
    EXPECT_TRUE(host.played.empty());
    EXPECT_EQ(ParticlesOut(), 0u);
}

// ---- The rain storm --------------------------------------------------------------

TEST_F(StrKindTest, TheStormSpawnsADropEveryThirdTickInItsSquareFor241Ticks) {
    // Launched without an owner, so the storm stays centred on the launch point (3, 4).
    auto* storm = LaunchKind<CSevereRainStorm>(1276, 0);
    ASSERT_NE(storm, nullptr);
    std::set<CEZ2STRParticle*> seen;
    int spawned = 0;
    for (int tick = 0; tick <= 240; ++tick) {
        // A drop is new if its pointer was not in the list before this step. The test calls
        // Process itself, without the manager, so that it can look at the list on both sides of
        // one step.
        std::set<CEZ2STRParticle*> had(storm->drops.begin(), storm->drops.end());
        storm->Process();
        for (CEZ2STRParticle* drop : storm->drops) {
            if (had.count(drop)) continue;
            ++spawned;
            EXPECT_EQ(tick % 3, 0) << tick;
            EXPECT_EQ(drop->renderFlags, 5);
            // The square is 50 by 50 but not centred in z: x runs from -22 to 28 and z from -11 to
            // 39. The small slack is for float rounding.
            EXPECT_GE(drop->position[0], 3.0f - 25.0f - 1e-3f);
            EXPECT_LE(drop->position[0], 3.0f + 25.0f + 1e-3f);
            EXPECT_GE(drop->position[2], 4.0f - 15.0f - 1e-3f);
            EXPECT_LE(drop->position[2], 4.0f + 35.0f + 1e-3f);
        }
        if (tick == 0) {
            EXPECT_EQ(storm->drops.size(), 1u);
        }
        // The storm reports its end in the same step that spawns its last drop, so spawning has to
        // come before or alongside the end check and not be cut off by it.
        EXPECT_EQ(storm->IsAlive(), tick < 240);
    }
    // Ticks 0, 3, 6 and on to 240 make 240 / 3 + 1 = 81 drops.
    EXPECT_EQ(spawned, 81);
    // Drops that finished leave at the next tick: a twelve-frame drop lives 13.
    EXPECT_LE(storm->drops.size(), 6u);
    // No manager has ended this storm, so the drops still falling are given back by hand before
    // the count.
    storm->ReleaseParticles();
    EXPECT_EQ(ParticlesOut(), 0u);
}

TEST_F(StrKindTest, TheStormAndTheArrowTakeTheSmallerFilesUnderMinimalEffects) {
    // Must stand before the launches: the arrow picks its file when it is launched, the storm when
    // it spawns a drop.
    MinEffectHost minimal;
    auto* storm = LaunchKind<CSevereRainStorm>(1276, 0);
    ASSERT_NE(storm, nullptr);
    storm->Process();
    ASSERT_EQ(storm->drops.size(), 1u);
    // Only the name is compared. SetUp writes no clips under this prefix, so the particle keeps
    // the name it asked for whether or not a clip was found.
    EXPECT_EQ(storm->drops.front()->fileName, std::string("mineffect\\") + kRainFile);
    auto* arrow = LaunchKind<CTriangleShotArrow>(1324, 0);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->particle->fileName, std::string("mineffect\\") + kArrowFile);
    Effects().ClearAll();
    EXPECT_EQ(ParticlesOut(), 0u);
}

TEST_F(StrKindTest, TheStormEndsAfterItsLastSpawnAndGivesItsDropsBack) {
    CEffect* storm = Launch(1276, 0);
    ASSERT_NE(storm, nullptr);
    // The 241 steps and one more tick in which the manager lets the storm go.
    EXPECT_NEAR(RunToEnd(storm, 400), 242, 1);
    EXPECT_EQ(ParticlesOut(), 0u);
}

// ---- The element balls -----------------------------------------------------------

TEST_F(StrKindTest, TwoBallsAreRestartedAndSkippedByTheirSlotShare) {
    auto* balls = LaunchKind<CTetraBallEffect>(1262);
    ASSERT_NE(balls, nullptr);
    // With this flag set a second launch of the id on the same owner finds this effect, as the
    // last line of the test checks.
    EXPECT_EQ(balls->reuseExisting, 1);
    ASSERT_NE(balls->balls[0], nullptr);
    for (int i = 0; i < 7; ++i) Tick();
    // One ball alone is never rephased.
    EXPECT_EQ(balls->balls[0]->frame, 7);
    // A move takes the ball in slot 0 as it is, so it keeps its frame 7 and does not start again.
    balls->MoveBall(3);
    EXPECT_EQ(balls->balls[0], nullptr);
    EXPECT_EQ(balls->balls[3]->frame, 7);
    balls->AddBall(1264, 0);
    EXPECT_EQ(balls->CountBalls(), 2);
    // Slot 0 skips 0, slot 3 skips 3 / 2 of the twenty frames (looping),
    // as a fresh animation skipped alike.
    CEZ2STRParticle reference(0.0f, 0.0f, 0.0f, 5);
    reference.loop = 1;
    reference.LoadStr(kFireBall);
    // The expected frame comes from a second animation skipped by the same amount, so the test
    // does not depend on how Skip rounds or wraps round the loop.
    reference.Skip(1.5f);
    EXPECT_EQ(balls->balls[0]->frame, 0);
    // The fire ball stood on frame 7 before the second ball came. It matches a fresh animation
    // only because adding a ball rewinds the others before their skip.
    EXPECT_EQ(balls->balls[3]->frame, reference.frame);
    EXPECT_EQ(balls->balls[0]->fileName, kWindBall);
    // Launching the id again gives the same effect.
    EXPECT_EQ(Launch(1262), balls);
}

TEST_F(StrKindTest, AddingToAnOccupiedSlotReplacesItsBall) {
    auto* balls = LaunchKind<CTetraBallEffect>(1263);
    ASSERT_NE(balls, nullptr);
    EXPECT_EQ(balls->balls[0]->fileName, kWaterBall);
    balls->AddBall(1265, 0);
    EXPECT_EQ(balls->CountBalls(), 1);
    EXPECT_EQ(balls->balls[0]->fileName, kEarthBall);
    // The replaced ball has to go back at once, or two particles would be out for one held slot.
    EXPECT_EQ(ParticlesOut(), 1u);
    // An id with no ball file gives an empty ball.
    balls->AddBall(77, 2);
    EXPECT_EQ(balls->CountBalls(), 2);
    // An empty ball still holds its slot and a particle, so it counts like any other. Code that
    // goes through the balls must allow for a null res.
    EXPECT_EQ(balls->balls[2]->res, nullptr);
    EXPECT_EQ(ParticlesOut(), 2u);
}

TEST_F(StrKindTest, SlotsOutsideTheFiveAreIgnoredAndAMoveLosesNoBall) {
    auto* balls = LaunchKind<CTetraBallEffect>(1262);
    ASSERT_NE(balls, nullptr);
    // Slots run from 0 to 4, so -1 and 5 are the nearest values outside on either side.
    for (int slot : {-1, 5, 1000}) {
        balls->AddBall(1263, slot);
        balls->RemoveBall(slot);
        balls->MoveBall(slot);
    }
    EXPECT_EQ(balls->CountBalls(), 1);
    EXPECT_EQ(ParticlesOut(), 1u);
    // Moving the first ball onto a held slot hands the held one back.
    balls->AddBall(1263, 2);
    // Slot 2 holds water when fire moves in. The count falls from two to one, and the water
    // particle must be returned before its pointer is overwritten.
    balls->MoveBall(2);
    EXPECT_EQ(balls->CountBalls(), 1);
    EXPECT_EQ(balls->balls[2]->fileName, kFireBall);
    EXPECT_EQ(ParticlesOut(), 1u);
    // With slot 0 empty a move changes nothing.
    balls->MoveBall(4);
    EXPECT_EQ(balls->balls[2]->fileName, kFireBall);
    EXPECT_EQ(balls->balls[4], nullptr);
    balls->RemoveBall(2);
    EXPECT_EQ(balls->CountBalls(), 0);
    EXPECT_EQ(ParticlesOut(), 0u);
}

TEST_F(StrKindTest, TheActorsElementSlotsAddMoveAndRemoveBalls) {
    // The effect keeps the id of the element it was first launched with, whatever balls join
    // later, so each of the four ids has to be tried.
    auto findBalls = [&]() -> CTetraBallEffect* {
        for (int id = 1262; id <= 1265; ++id)
            if (CEffect* e = Effects().FindOwnerEffect(static_cast<int32_t>(kOwner), id))
                return dynamic_cast<CTetraBallEffect*>(e);
        return nullptr;
    };
    // Wind (element 1) in slot 2: a new effect whose first ball moves there.
    owner->SetSphereEffect(2, 1, 1);
    CTetraBallEffect* balls = findBalls();
    ASSERT_NE(balls, nullptr);
    // Element 1 gives 1264 and element 4 gives 1262, so the ids do not follow the element numbers
    // in order.
    EXPECT_EQ(balls->effectId, 1264);
    EXPECT_EQ(balls->balls[0], nullptr);
    ASSERT_NE(balls->balls[2], nullptr);
    EXPECT_EQ(balls->balls[2]->fileName, kWindBall);
    // Fire (element 4, 4 mod 4 = 0) in slot 0 joins the same effect.
    owner->SetSphereEffect(0, 1, 4);
    EXPECT_EQ(findBalls(), balls);
    EXPECT_EQ(balls->CountBalls(), 2);
    EXPECT_EQ(balls->balls[0]->fileName, kFireBall);
    // Earth in slot 2 replaces the wind ball.
    owner->SetSphereEffect(2, 1, 3);
    EXPECT_EQ(balls->CountBalls(), 2);
    EXPECT_EQ(balls->balls[2]->fileName, kEarthBall);
    Tick();
    // Clearing slot 0 of two removes one ball; clearing the last removes the effect.
    owner->SetSphereEffect(0, 0, 0);
    EXPECT_EQ(balls->CountBalls(), 1);
    EXPECT_EQ(ParticlesOut(), 1u);
    owner->SetSphereEffect(2, 0, 0);
    Tick();
    EXPECT_EQ(findBalls(), nullptr);
    // The effect is gone by now, so the pointer serves only as an address to look for and must not
    // be read through.
    EXPECT_FALSE(IsLive(balls));
    EXPECT_EQ(ParticlesOut(), 0u);
}

TEST_F(StrKindTest, TheBallsEndWithTheirOwner) {
    CEffect* balls = Launch(1265);
    ASSERT_NE(balls, nullptr);
    EXPECT_NEAR(RunToEnd(balls, 100, 20), 21, 1);
    EXPECT_EQ(ParticlesOut(), 0u);
}

// ---- The arrow -------------------------------------------------------------------

struct ArrowCase {
    float distance;   // to the target, along +x
    // A step is an eighth of the distance, but at least 5 long: 20 / 8 = 2.5 is scaled by 2 and 10
    // / 8 = 1.25 by 4.
    float stepScale;
    float stepLength;
    // Eight divided by the scale, plus one: 8 / 1 + 1 = 9, 8 / 2 + 1 = 5, 8 / 4 + 1 = 3.
    int drawnSteps;   // Process calls that step the arrow before it ends
};

TEST_F(StrKindTest, TheArrowFliesInEightStepsOrFewerShortSteps) {
    const ArrowCase cases[] = {
        {80.0f, 1.0f, 10.0f, 9},
        {40.0f, 1.0f, 5.0f, 9},
        {20.0f, 2.0f, 5.0f, 5},
        {10.0f, 4.0f, 5.0f, 3},
    };
    for (const ArrowCase& c : cases) {
        SCOPED_TRACE(c.distance);
        CGameActor* target = AddActor(9100, 3.0f + c.distance, 0.0f, 4.0f);
        auto* arrow = LaunchKind<CTriangleShotArrow>(1324, 0, 9100);
        ASSERT_NE(arrow, nullptr);
        EXPECT_FLOAT_EQ(arrow->stepScale, c.stepScale);
        // The step comes from the full distance, before the start is moved 4 forward: 80 / 8 = 10,
        // not 76 / 8 = 9.5.
        EXPECT_FLOAT_EQ(arrow->step[0], c.stepLength);
        // The start moved 4 towards the aim, 10 above the launch point.
        EXPECT_FLOAT_EQ(arrow->startPosition[0], 3.0f + 4.0f);
        EXPECT_FLOAT_EQ(arrow->startPosition[1], -10.0f);
        EXPECT_EQ(arrow->particle->loop, 1);
        EXPECT_FLOAT_EQ(arrow->particle->rotation, 360.0f);
        int steps = 0;
        // The bound of 50 keeps an arrow that never ends from hanging the test.
        while (IsLive(arrow) && steps < 50) {
            Tick();
            ++steps;
        }
        EXPECT_NEAR(steps, c.drawnSteps, 1);
        // The next case adds its own target under the same id at another distance, so this one has
        // to go first.
        world.RemoveActorByAID(9100);
        (void)target;
    }
    EXPECT_EQ(ParticlesOut(), 0u);
}

TEST_F(StrKindTest, AnArrowAimedAtItsOwnPointFliesTheCamerasWay) {
    CView view;
    view.longitude = 0.0f;
    host.view = &view;
    // The target stands on the launch point, 10 below which the aim lies.
    auto* arrow = LaunchKind<CTriangleShotArrow>(1324, 0, static_cast<int32_t>(kOwner));
    ASSERT_NE(arrow, nullptr);
    for (float v : arrow->step) EXPECT_TRUE(std::isfinite(v));
    // Only the length is fixed, as the way depends on the camera. It is 5, the shortest step,
    // since the distance itself is zero.
    EXPECT_NEAR(std::hypot(arrow->step[0], arrow->step[2]), 5.0f, 1e-4f);
    EXPECT_EQ(arrow->step[1], 0.0f);
    EXPECT_NEAR(std::hypot(arrow->startPosition[0] - 3.0f, arrow->startPosition[2] - 4.0f), 4.0f, 1e-4f);
    EXPECT_TRUE(std::isfinite(arrow->particle->rotation));
    EXPECT_LE(RunToEnd(arrow, 10), 2);
    // The view lives on this test's stack, so the host must let go of it before the test returns.
    host.view = nullptr;
    EXPECT_EQ(ParticlesOut(), 0u);
}

TEST_F(StrKindTest, AStartDelayHoldsTheArrowForItsTicks) {
    AddActor(9100, 83.0f, 0.0f, 4.0f);
    auto* arrow = LaunchKind<CTriangleShotArrow>(1324, 0, 9100);
    ASSERT_NE(arrow, nullptr);
    arrow->SetStartDelay(350);
    for (int tick = 1; tick <= 22; ++tick) {
        Tick();
        EXPECT_EQ(arrow->stepIndex, 0) << tick;
    }
    // Each tick takes 16 off: after 21 ticks 14 are left, and the 22nd brings the delay to -2
    // without moving the arrow. The first step comes on the tick after.
    EXPECT_EQ(arrow->delay, 350 - 22 * 16);
    Tick();
    EXPECT_EQ(arrow->stepIndex, 1);
    EXPECT_TRUE(IsLive(arrow));
}

// ---- One frame -------------------------------------------------------------------

class StrKindFrameTest : public tal::test::EffectKindFrameTest {
protected:
    void SetUp() override {
        EffectKindFrameTest::SetUp();
        tal::Register3dResourceTypes();
    }
    // The animations first: they hold the textures the device frees.
    void TearDown() override {
        CResMgr::GetInstance().UnloadAll();
        EffectKindFrameTest::TearDown();
    }
};

TEST_F(StrKindFrameTest, BallsAnArrowAndRainShowTheirAnimations) {
    // The balls sweep sideways over their loop: their phases part them.
    WriteStrKindClip(dir, kFireBall, 20, 0xFFFF6030, 10.0f, 60.0f);
    WriteStrKindClip(dir, kWindBall, 20, 0xFF30C060, 10.0f, 60.0f);
    WriteStrKindClip(dir, kEarthBall, 20, 0xFF5040C0, 10.0f, 60.0f);
    WriteStrKindClip(dir, kArrowFile, 10, 0xFFFFFFFF, 8.0f);
    WriteStrKindClip(dir, kRainFile, 30, 0xFF80A0FF, 5.0f);
    AimCamera(0.0f, -30.0f, 200.0f, {0.0f, 0.0f, 0.0f});

    CTetraBallEffect balls;
    // The id has to be set before Init, which takes the first ball's file from it.
    balls.effectId = 1262;
    balls.position[0] = -10.0f;
    balls.position[2] = 30.0f;
    balls.Init();
    balls.AddBall(1264, 2);
    // Three balls in slots 0, 2 and 4 skip 0, 2/3 and 4/3 of the loop, which wraps to a third, so
    // they stand evenly apart along the sweep.
    balls.AddBall(1265, 4);
    CTriangleShotArrow arrow;
    arrow.position[0] = -30.0f;
    arrow.position[2] = -30.0f;
    arrow.targetPosition[0] = 60.0f;
    arrow.targetPosition[2] = -20.0f;
    arrow.Init();
    CSevereRainStorm storm;
    storm.position[0] = 30.0f;
    storm.position[2] = -10.0f;
    storm.Init();
    for (int i = 0; i < 20; ++i) {
        balls.Process();
        // The arrow gets just three steps, at 17, 18 and 19. Over all twenty it would have reached
        // its end and left nothing to draw.
        if (i >= 17) arrow.Process();
        // Twenty steps spawn drops at 0, 3 and on to 18, seven in all. The 30-frame clip written
        // here keeps even the first one in the picture.
        storm.Process();
    }
    const tal::test::RgbImage frame = DrawFrame(
        [&] {
            balls.Render();
            arrow.Render();
            storm.Render();
        },
        0xFF141018);
    balls.ReleaseParticles();
    arrow.ReleaseParticles();
    storm.ReleaseParticles();
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "effect_str_kinds", 3, 24));
}

}  // namespace str_kinds_test
