/*
 * Plays effects made of STR animation particles: one that creeps toward its home point, one that
 * lifts its owner, a rain storm, a set of element balls and a flying arrow. Init prepares the
 * state, Process places the particles and advances them by Step, and Render draws them with the
 * current view matrix. Particles are held by plain pointers and the destructors are defaulted, so
 * ReleaseParticles must run before an effect is destroyed. How an effect ends differs: by the
 * particle's life, by a count of ticks or steps, or by the owner's absence.
 */
#include "effect/object/kinds/StrParticleEffects.h"

#include <algorithm>
#include <cmath>

#include "3dlib/Matrix.h"
#include "3dlib/TrigTables.h"
#include "actor/CGameActor.h"
#include "effect/object/CEZ2STRParticle.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/prim/PrimRandom.h"
#include "gamestate/GameStateHost.h"
#include "world/CGameObject.h"
#include "world/CView.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

namespace {

constexpr int32_t kStrKindRenderFlags = 5;
constexpr const char* kStrKindAngelFile = "RL_fallen_angel\\Penne.str";
constexpr const char* kStrKindLiftFile = "WL_TELEKINESIS_INTENSE.str";
// "effect\t_공격력.wav" in code-page bytes.
constexpr const char* kStrKindLiftWave = "effect\\t_\xb0\xf8\xb0\xdd\xb7\xc2.wav";
constexpr const char* kStrKindRainFile = "new_severerainstorm\\new_severerainstorm\\new_severerainstorm.str";
constexpr const char* kStrKindRainFileMin =
    "mineffect\\new_severerainstorm\\new_severerainstorm\\new_severerainstorm.str";
constexpr const char* kStrKindArrowFile = "new_triangleshot\\new_triangleshot_arrow\\new_triangleshot_arrow.str";
constexpr const char* kStrKindArrowFileMin =
    "mineffect\\new_triangleshot\\new_triangleshot_arrow\\new_triangleshot_arrow.str";
// The zoom values without a game mode.
constexpr float kStrKindCameraDistance = 300.0f;
constexpr float kStrKindMinCameraDistance = 230.0f;

// Asked each time a file is chosen, so a changed setting applies from the next drop or arrow on,
// while loaded animations keep their file.
bool StrKindMinEffect() { return tal::GetGameStateHost().IsMinEffectOn(); }

const Matrix* StrKindViewMatrix() {
    tal::WorldHost* host = tal::GetWorldHost();
    const CView* view = host ? host->GetView() : nullptr;
    return view ? &view->viewMatrix : nullptr;
}

// Draws nothing without a particle or while there is no host or view, so the Render methods can
// pass their pointer unchecked.
void StrKindRender(CEZ2STRParticle* particle) {
    if (!particle) return;
    if (const Matrix* view = StrKindViewMatrix()) particle->Render(*view);
}

// Takes the pointer by reference and clears it, because the effects use null to mean that they
// hold no particle.
void StrKindFree(CEZ2STRParticle*& particle) {
    FreeParticle(particle);
    particle = nullptr;
}

CGameActor* StrKindOwner(int32_t ownerId) {
    CGameObject* object = FindActor(ownerId);
    return object ? object->AsActor() : nullptr;
}

// A play-once animation lives until it has finished; one that never
// loaded has nothing to finish and ends at once.
bool StrKindPlaying(const CEZ2STRParticle* particle) {
    if (!particle || !particle->res) return false;
    // A life of 0 sets no end, so such a particle counts as playing. Otherwise 60 ages make one
    // unit: a life of 2 plays through age 119 and is over at 120. A negative life is over at once.
    if (particle->life == 0.0f) return true;
    return particle->life * 60.0f > static_cast<float>(particle->age);
}

// The ball animation of an element id; null for any other id.
const char* StrKindBallFile(int32_t kind) {
    switch (kind) {
        case 1262: return "quadvortex\\tetra_ball_01_fire\\tetra_01_fire.str";
        case 1263: return "quadvortex\\tetra_ball_04_water\\tetra_04_water.str";
        case 1264: return "quadvortex\\tetra_ball_02_wind\\tetra_02_wind.str";
        case 1265: return "quadvortex\\tetra_ball_03_earth\\tetra_03_earth.str";
        default: return nullptr;
    }
}

// Guards the index before the casts to size_t, where a negative slot would turn into a huge one.
bool StrKindValidSlot(int32_t slot) { return slot >= 0 && slot < CTetraBallEffect::kSlotCount; }

}  // namespace

// ---- The creeping animation ------------------------------------------------------

CFallenAngelEffect::CFallenAngelEffect() : CEffect(1140) {}

CFallenAngelEffect::~CFallenAngelEffect() = default;

void CFallenAngelEffect::Init() {
    // A second launch rewinds the particle it already has instead of making a new one.
    if (particle) {
        particle->Restart();
    } else {
        particle = NewEZ2STRParticle(position[0], position[1], position[2], kStrKindRenderFlags);
        if (particle) particle->LoadStr(kStrKindAngelFile);
    }
    if (particle) CParticle::ResetQuad(particle->vertices);
    // Home is wherever the effect stands at this moment. SetPosition has to move it afterwards for
    // Process to find a direction; with position equal to home the animation stays put.
    std::copy_n(position, 3, homePosition);
}

void CFallenAngelEffect::SetPosition(float x, float y, float z) {
    float distance = kStrKindCameraDistance, nearest = kStrKindMinCameraDistance;
    if (tal::WorldHost* host = tal::GetWorldHost()) {
        distance = host->GetCameraDistance();
        nearest = host->GetMinCameraDistance();
    }
    position[0] = x;
    // The y offset grows with the zoom by a sixteenth of the distance beyond the nearest one. With
    // the fallback values it is 10 + (300 - 230) * 0.0625 = 14.375.
    position[1] = y + 10.0f + (distance - nearest) * 0.0625f;
    position[2] = z;
    // Puts the particle back on the new point, which drops the drift that Process had added so
    // far.
    if (particle) std::copy_n(position, 3, particle->position);
}

void CFallenAngelEffect::Process() {
    if (!particle) return;
    const float dx = homePosition[0] - position[0];
    const float dz = homePosition[2] - position[2];
    const float length = std::sqrt(dx * dx + dz * dz);
    // Standing on the home point gives no direction: the animation stays put.
    if (length > 0.0f && std::isfinite(length)) {
        // Moves 0.09 units per call along the line from position to home, whatever its length: a
        // gap of 3 in x and 4 in z gives 0.054 and 0.072. Neither end of that line moves here, so
        // the drift does not stop at home.
        particle->position[0] += dx / length * 0.09f;
        particle->position[2] += dz / length * 0.09f;
    }
    particle->Step(0.0f, -80.0f, 0.0f);
    particle->age += 1;
}

void CFallenAngelEffect::Render() { StrKindRender(particle); }

void CFallenAngelEffect::ReleaseParticles() { StrKindFree(particle); }

bool CFallenAngelEffect::IsAlive() { return StrKindPlaying(particle); }

// ---- The lifted owner ------------------------------------------------------------

CLiftedLoopEffect::CLiftedLoopEffect() : CEffect(1201) {}

CLiftedLoopEffect::~CLiftedLoopEffect() = default;

void CLiftedLoopEffect::Init() {
    // Frees the particle directly instead of calling ReleaseParticles, which would also set the
    // owner back on the ground and play the wave.
    if (particle) StrKindFree(particle);
    particle = NewEZ2STRParticle(position[0], position[1], position[2], kStrKindRenderFlags);
    if (!particle) return;
    particle->loop = 1;
    particle->LoadStr(kStrKindLiftFile);
    particle->fParam0 = 0.0f;  // the current lift
    CParticle::ResetQuad(particle->vertices);
}

void CLiftedLoopEffect::Process() {
    if (!particle) return;
    tal::WorldHost* host = tal::GetWorldHost();
    CWorld* world = host ? host->GetWorld() : nullptr;
    CGameActor* owner = world ? StrKindOwner(ownerId) : nullptr;
    if (owner) {
        // The lift starts at 0 and falls by 0.5 per call until it reaches lowestLift: a limit of
        // -10 would take 20 calls.
        const float lift = std::max(lowestLift, particle->fParam0 - 0.5f);
        particle->fParam0 = lift;
        // The ground height is read anew under the owner each time, so the lift stays relative to
        // the terrain while the owner moves.
        owner->pos[1] = world->GetHeight(owner->pos[0], owner->pos[2]) + lift;
        particle->Step(0.0f, 0.0f, 0.0f);
        std::copy_n(position, 3, particle->position);
    }
    // Age counts on without an owner, although the animation and its position then stand still.
    particle->age += 1;
}

void CLiftedLoopEffect::Render() { StrKindRender(particle); }

void CLiftedLoopEffect::ReleaseParticles() {
    tal::WorldHost* host = tal::GetWorldHost();
    CWorld* world = host ? host->GetWorld() : nullptr;
    // The owner is looked up only when a world exists, and a world only comes from a host, so a
    // found owner proves that both pointers are usable inside the block.
    if (CGameActor* owner = world ? StrKindOwner(ownerId) : nullptr) {
        // Undoes the lift, which Process wrote straight into the actor's position and which would
        // otherwise remain after the effect.
        owner->pos[1] = world->GetHeight(owner->pos[0], owner->pos[2]);
        float player[3];
        GetPlayerPosition(player);
        host->PlayWave(kStrKindLiftWave, position[0] - player[0], 0.0f, position[2] - player[2], 250.0f, 40.0f, 1.0f);
    }
    StrKindFree(particle);
}

bool CLiftedLoopEffect::IsAlive() { return IsOwnerPresent(); }

// ---- The rain storm --------------------------------------------------------------

CSevereRainStorm::CSevereRainStorm() : CEffect(1276) { toolParam18 = 0.0f; }

CSevereRainStorm::~CSevereRainStorm() = default;

// Restarts the clock only. Drops still in the list stay there and play on.
void CSevereRainStorm::Init() { tick = 0; }

// Places one drop in a square of up to 25 units either way in x and z, its centre shifted by 10 in
// z. Each axis draws a side and then a reach in steps of 0.1: a side of 7 and a reach of 120 give
// +12. The draws are separate statements, which fixes the order in which they use the random
// sequence.
void CSevereRainStorm::SpawnDrop() {
    const int xSide = tal::PrimRand() % 10;
    const float xReach = static_cast<float>(tal::PrimRand() % 251) * 0.1f;
    const float x = xSide >= 5 ? position[0] + xReach : position[0] - xReach;
    const int zSide = tal::PrimRand() % 10;
    const float zReach = static_cast<float>(tal::PrimRand() % 251) * 0.1f;
    const float z = zSide >= 5 ? position[2] + 10.0f + zReach : position[2] + 10.0f - zReach;
    CEZ2STRParticle* drop = NewEZ2STRParticle(x, position[1], z, 1);
    if (!drop) return;
    drop->LoadStr(StrKindMinEffect() ? kStrKindRainFileMin : kStrKindRainFile);
    // The particle was created with other flags, so the shared ones are set here, after the file
    // has been loaded.
    drop->renderFlags = kStrKindRenderFlags;
    drops.push_back(drop);
}

void CSevereRainStorm::Process() {
    // Ticks 0, 3, 6 and so on add a drop, which gets its first Step in the same call.
    if (tick % 3 == 0) SpawnDrop();
    for (auto it = drops.begin(); it != drops.end();) {
        if ((*it)->life >= 0.0f) {
            (*it)->Step(0.0f, -80.0f, 0.0f);
            ++it;
        } else {
            // A negative life marks a spent drop. It is freed before erase removes its pointer,
            // and erase returns the next drop, so the loop must not advance by itself here.
            FreeParticle(*it);
            it = drops.erase(it);
        }
    }
    tick += 1;
}

void CSevereRainStorm::Render() {
    for (CEZ2STRParticle* drop : drops) StrKindRender(drop);
}

void CSevereRainStorm::ReleaseParticles() {
    for (CEZ2STRParticle* drop : drops) FreeParticle(drop);
    drops.clear();
}

// Drops do not prolong the storm: once tick passes the limit it counts as over, and those still
// falling are left to ReleaseParticles.
bool CSevereRainStorm::IsAlive() { return tick <= kLastSpawnTick; }

// ---- The element balls -----------------------------------------------------------

CTetraBallEffect::CTetraBallEffect() : CEffect(1262) { toolParam18 = 0.0f; }

CTetraBallEffect::~CTetraBallEffect() = default;

namespace {

// An id without a ball file still yields a particle, only with nothing loaded. It takes up a slot
// and is counted by CountBalls.
CEZ2STRParticle* StrKindNewBall(const float at[3], int32_t kind) {
    CEZ2STRParticle* ball = NewEZ2STRParticle(at[0], at[1], at[2], kStrKindRenderFlags);
    if (!ball) return nullptr;
    ball->loop = 1;
    if (const char* file = StrKindBallFile(kind)) ball->LoadStr(file);
    return ball;
}

}  // namespace

void CTetraBallEffect::Init() {
    reuseExisting = 1;
    // Empties all slots, so a new launch starts again with a single ball in slot 0, its element
    // taken from the effect id.
    ReleaseParticles();
    balls[0] = StrKindNewBall(position, effectId);
    Rephase();
}

void CTetraBallEffect::AddBall(int32_t kind, int32_t slot) {
    if (!StrKindValidSlot(slot)) return;
    // The new ball is made before the held one is freed, so a failed creation leaves the slot as
    // it was.
    CEZ2STRParticle* ball = StrKindNewBall(position, kind);
    if (!ball) return;
    CEZ2STRParticle*& held = balls[static_cast<size_t>(slot)];
    if (held) FreeParticle(held);
    held = ball;
    Rephase();
}

void CTetraBallEffect::RemoveBall(int32_t slot) {
    if (!StrKindValidSlot(slot)) return;
    CEZ2STRParticle*& held = balls[static_cast<size_t>(slot)];
    if (!held) return;
    StrKindFree(held);
    Rephase();
}

int32_t CTetraBallEffect::CountBalls() {
    return static_cast<int32_t>(std::count_if(balls.begin(), balls.end(), [](const CEZ2STRParticle* b) { return b; }));
}

void CTetraBallEffect::MoveBall(int32_t slot) {
    // Slot 0 is refused because source and target would be the same ball, which would be freed and
    // then lost. The move does not call Rephase, so the ball keeps its place in the animation.
    if (slot == 0 || !StrKindValidSlot(slot) || !balls[0]) return;
    // A ball already there would otherwise be lost to its pool.
    CEZ2STRParticle*& held = balls[static_cast<size_t>(slot)];
    if (held) FreeParticle(held);
    held = balls[0];
    balls[0] = nullptr;
}

// Restarts the balls together and then calls Skip with slot / count, so that they do not play in
// step. Balls in slots 1, 2 and 3 get 1/3, 2/3 and 1. The share follows the slot number, not the
// order among the filled slots. A lone ball is left to play on without a restart.
void CTetraBallEffect::Rephase() {
    const int32_t n = CountBalls();
    if (n <= 1) return;
    for (int32_t i = 0; i < kSlotCount; ++i) {
        CEZ2STRParticle* ball = balls[static_cast<size_t>(i)];
        if (!ball) continue;
        ball->Restart();
        ball->Skip(static_cast<float>(i) / static_cast<float>(n));
    }
}

void CTetraBallEffect::Process() {
    for (CEZ2STRParticle* ball : balls) {
        if (!ball) continue;
        // The balls share the effect's position; what tells them apart is their file and the phase
        // set by Rephase.
        std::copy_n(position, 3, ball->position);
        ball->Step(0.0f, 0.0f, 0.0f);
        ball->age += 1;
    }
}

void CTetraBallEffect::Render() {
    for (CEZ2STRParticle* ball : balls) StrKindRender(ball);
}

void CTetraBallEffect::ReleaseParticles() {
    for (CEZ2STRParticle*& ball : balls)
        if (ball) StrKindFree(ball);
}

bool CTetraBallEffect::IsAlive() { return IsOwnerPresent(); }

// ---- The flying arrow ------------------------------------------------------------

CTriangleShotArrow::CTriangleShotArrow() : CEffect(1324) { toolParam18 = 0.0f; }

CTriangleShotArrow::~CTriangleShotArrow() = default;

void CTriangleShotArrow::SetStartDelay(int32_t milliseconds) { delay = milliseconds; }

// Works out the whole flight in advance, so position and targetPosition must be set before it. It
// clears delay, so SetStartDelay only has an effect when called afterwards. It also moves position
// to the start of the flight, so another launch needs position set again.
void CTriangleShotArrow::Init() {
    if (particle) StrKindFree(particle);
    std::copy_n(position, 3, currentPosition);
    particle = NewEZ2STRParticle(currentPosition[0], currentPosition[1], currentPosition[2], kStrKindRenderFlags);
    if (particle) {
        particle->LoadStr(StrKindMinEffect() ? kStrKindArrowFileMin : kStrKindArrowFile);
        particle->loop = 1;
    }
    stepScale = 1.0f;
    delay = 0;
    currentPosition[1] -= 10.0f;
    stepIndex = 0;

    // The aim gets the same y offset of -10 as the launch point, so the offset does not tilt the
    // flight.
    const float aim[3] = {targetPosition[0], targetPosition[1] - 10.0f, targetPosition[2]};
    float to[3];
    for (int i = 0; i < 3; ++i) to[i] = aim[i] - currentPosition[i];
    const float length = std::sqrt(to[0] * to[0] + to[1] * to[1] + to[2] * to[2]);
    tal::WorldHost* host = tal::GetWorldHost();
    const float longitude = host ? host->GetViewDestLongitude() : 0.0f;

    float heading[3];
    if (length > 0.0f && std::isfinite(length)) {
        for (int i = 0; i < 3; ++i) heading[i] = to[i] / length;
        // The way is split into eight steps: a distance of 80 gives steps of 10.
        for (int i = 0; i < 3; ++i) step[i] = to[i] * 0.125f;
        if (length < 40.0f) {
            // Short flights take fewer steps of 5 units instead of eight tiny ones. A distance of
            // 20 gives a scale of 2, so the step grows from 2.5 to 5 and IsAlive allows indexes up
            // to 8 / 2 = 4.
            stepScale = 40.0f / length;
            for (float& s : step) s *= stepScale;
        }
    } else {
        // A target on the launch point gives no aim: the arrow flies the
        // camera's way for one short step and ends there.
        Matrix turn;
        turn.MakeYRotation(ParticleRadians(longitude));
        const Vector3 ahead = turn.TransformDirection({0.0f, 0.0f, 1.0f});
        heading[0] = ahead.x;
        heading[1] = 0.0f;
        heading[2] = ahead.z;
        for (int i = 0; i < 3; ++i) step[i] = heading[i] * 5.0f;
        // 8 / 9 is below 1, so IsAlive holds for step index 0 only.
        stepScale = 9.0f;
    }
    // The arrow starts 4 units along its heading. The steps keep their length, so the last one
    // ends 4 units past the aim.
    for (int i = 0; i < 3; ++i) currentPosition[i] += heading[i] * 4.0f;
    std::copy_n(currentPosition, 3, startPosition);
    std::copy_n(currentPosition, 3, position);

    // Measured after the start moved, as the flight was.
    const float faceX = length > 0.0f && std::isfinite(length) ? aim[0] - currentPosition[0] : heading[0];
    const float faceZ = length > 0.0f && std::isfinite(length) ? aim[2] - currentPosition[2] : heading[2];
    float a = std::atan2(faceZ, faceX) / kTablePi * 180.0f + longitude;
    // Turns the ground direction into degrees relative to the camera. A target straight along z at
    // longitude 0 gives 90 and a rotation of 270. Only negative angles are wrapped, so a sum of
    // 390 gives -30, the same direction as 330.
    if (a < 0.0f) a += 360.0f;
    if (particle) particle->rotation = 360.0f - a;
}

void CTriangleShotArrow::Process() {
    if (delay > 0) {
        // The delay is used up in whole ticks, and the call that brings it to zero or below still
        // returns. stepIndex stands still meanwhile, so waiting does not shorten the flight.
        delay -= CEZ2STRParticle::kTickMs;
        return;
    }
    if (particle) {
        // Each place is computed from the start and the step index, not added to the last one, so
        // rounding errors do not build up.
        for (int i = 0; i < 3; ++i)
            currentPosition[i] = startPosition[i] + step[i] * static_cast<float>(stepIndex);
        std::copy_n(currentPosition, 3, position);
        std::copy_n(currentPosition, 3, particle->position);
        particle->Step(0.0f, 0.0f, 0.0f);
    }
    // Counts even without a particle, so that IsAlive can still end the effect.
    stepIndex += 1;
}

void CTriangleShotArrow::Render() { StrKindRender(particle); }

void CTriangleShotArrow::ReleaseParticles() { StrKindFree(particle); }

// stepScale is the factor by which the steps were lengthened, so dividing the eight steps by it
// keeps the distance: at scale 2 the arrow is placed for indexes 0 to 4 and covers 4 * 5 = 20
// units.
bool CTriangleShotArrow::IsAlive() { return static_cast<float>(stepIndex) <= 8.0f / stepScale; }
