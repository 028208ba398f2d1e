/*
 * Draws a poisonous cloud around the effect's position: a flat turning circle, a ring of puffs,
 * large and small rising puffs, and a flickering lightning picture. Init fills one list for each
 * layer and staggers the starts, and Process then ages the particles, letting the Step methods
 * move them and the Reset methods begin a new life. The circle and the ring restart by the clock,
 * while the other layers restart themselves. Render only reads what Process left behind. The
 * generic particle fields change meaning between layers, `bParam0` above all, so check the
 * matching Reset and Step before reusing one.
 */
#include "effect/object/kinds/PoisonCloudEffect.h"

#include <algorithm>

#include "3dlib/Matrix.h"
#include "3dlib/TrigTables.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CParticle.h"
#include "effect/prim/PrimRandom.h"
#include "platform/Clock.h"
#include "world/CView.h"
#include "world/WorldHost.h"

namespace {

constexpr int32_t kCloudKillRenderFlags = 5;
constexpr const char* kCloudKillCircleTexture = "effect\\new_cloud_kill\\ef_cloud_circle.tga";
constexpr const char* kCloudKillPuffTexture = "effect\\new_cloud_kill\\ef_cloud_kill.tga";
constexpr const char* kCloudKillLightningTexture = "effect\\new_cloud_kill\\ef_comm_lightning_cloud.tga";

// Callers reduce this with a modulo, so the ranges noted below count on a result that is not
// negative.
int CloudKillRand() { return tal::PrimRand(); }

// The camera's latitude and longitude in degrees; 0 without a view.
void CloudKillViewAngles(float& latitude, float& longitude) {
    tal::WorldHost* host = tal::GetWorldHost();
    const CView* view = host ? host->GetView() : nullptr;
    latitude = view ? view->latitude : 0.0f;
    longitude = view ? view->longitude : 0.0f;
}

// S(size) x (Z(angle) then X(tilt)), the tilt in radians.
void CloudKillTurnedQuad(CParticle* p, float tilt) {
    // Scaling comes first so that the quad grows in its own plane, before it is spun and tilted.
    Matrix scale;
    scale.MakeScale(p->size, p->size, 1.0f);
    Matrix turn;
    turn.MakeZRotation(ParticleRadians(p->angle));
    turn.AppendXRotation(tilt);
    p->localMatrix.Multiply(scale, turn);
}

// S(size) x X(tilt).
void CloudKillFacingQuad(CParticle* p, float tilt) {
    Matrix scale;
    scale.MakeScale(p->size, p->size, 1.0f);
    Matrix face;
    face.MakeXRotation(tilt);
    p->localMatrix.Multiply(scale, face);
}

// Particles keep an offset and get their position from it again on each step, so the layers follow
// the effect when it moves.
void CloudKillPlaceAtOffset(CParticle* p, const float origin[3]) {
    for (int i = 0; i < 3; ++i) p->position[i] = origin[i] + p->offset[i];
}

// Sets what stays the same for the particle's whole life; the Reset methods set what changes with
// each new cycle.
void CloudKillStart(CParticle* p, int32_t effectId, int32_t index, const char* texture) {
    p->SetTexture(texture);
    p->effectId = effectId;
    p->index = index;
    p->counter = 0;
    p->state = 1;
}

void CloudKillFree(std::list<CParticle*>& particles) {
    for (CParticle* p : particles) FreeParticle(p);
    particles.clear();
}

}  // namespace

CNewCloudKillEffect::CNewCloudKillEffect() : CEffect(1196) {}

CNewCloudKillEffect::~CNewCloudKillEffect() = default;

// `age` counts down from 60 here, and `bParam0` 0 means visible. The size is left alone, as Init
// sets it once.
void CNewCloudKillEffect::ResetCircle(CParticle* p) {
    p->alpha = 255;
    p->angle = 0.0f;
    p->age = 60;
    p->bParam0 = 0;
    CParticle::ResetQuad(p->vertices);
}

// Puts the puff back on the ground at a random point of a circle of radius 18, with a size of 2 to
// 5 and a rise of 0.05 to 0.35 a tick. `bParam1` chooses one of two pictures.
void CNewCloudKillEffect::ResetRingPuff(CParticle* p) {
    p->bParam1 = static_cast<uint8_t>(CloudKillRand() % 2);
    const int a = CloudKillRand() % 360;
    p->offset[0] = GetCos(a) * 18.0f;
    p->offset[1] = 0.0f;
    p->offset[2] = GetSin(a) * 18.0f;
    p->alpha = 255;
    p->size = 2.0f + static_cast<float>(CloudKillRand() % 31) * 0.1f;
    p->bParam0 = 0;
    p->speed = 0.05f + static_cast<float>(CloudKillRand() % 31) * 0.01f;
    CParticle::ResetQuad(p->vertices);
}

// Starts an invisible puff 2 to 14 units out, with a size of 7 to 12. `bParam0` 0 means it is
// fading in.
void CNewCloudKillEffect::ResetCloudPuff(CParticle* p) {
    p->alpha = 0;
    p->bParam0 = 0;
    p->age = 0;
    CParticle::ResetQuad(p->vertices);
    p->size = 7.0f + static_cast<float>(CloudKillRand() % 51) * 0.1f;
    const float r = static_cast<float>(2 + CloudKillRand() % 13);
    const int a = CloudKillRand() % 360;
    p->offset[0] = GetCos(a) * r;
    // Raises the puff by half its size, since up is negative: a size of 8 starts at -4.
    p->offset[1] = p->size * -0.5f;
    p->offset[2] = GetSin(a) * r;
    p->bParam1 = static_cast<uint8_t>(CloudKillRand() % 4);
    p->iParam0 = 50 + CloudKillRand() % 151;  // peak alpha
    p->speed = 0.05f + static_cast<float>(CloudKillRand() % 10) * 0.01f;
}

// Here `bParam0` is the brightness countdown of the flash, not a hidden flag. The spot lies -5 to
// 4 units off in x and z and 10 up, and `iParam1` gives a cycle of 10 to 59 ticks.
void CNewCloudKillEffect::ResetLightning(CParticle* p) {
    p->size = static_cast<float>(10 + CloudKillRand() % 5);
    p->bParam0 = 10;
    p->bParam1 = static_cast<uint8_t>(CloudKillRand() % 4);
    p->iParam1 = 10 + CloudKillRand() % 50;  // cycle length in ticks
    p->angle = static_cast<float>(CloudKillRand() % 360);
    const int d1 = CloudKillRand() % 10;
    const int d2 = CloudKillRand() % 10;
    p->offset[0] = static_cast<float>(d2 - 5);
    p->offset[1] = -10.0f;
    p->offset[2] = static_cast<float>(d1 - 5);
    p->age = 0;
    CParticle::ResetQuad(p->vertices);
}

// Like the large puff but 0.5 to 1.4 in size, starting on the ground and peaking at an alpha of
// 150 to 199.
void CNewCloudKillEffect::ResetSmallPuff(CParticle* p) {
    p->alpha = 0;
    p->iParam0 = 150 + CloudKillRand() % 50;  // peak alpha
    p->bParam0 = 0;
    p->age = 0;
    CParticle::ResetQuad(p->vertices);
    const float r = static_cast<float>(2 + CloudKillRand() % 15);
    const int a = CloudKillRand() % 360;
    p->offset[0] = GetCos(a) * r;
    p->offset[1] = 0.0f;
    p->offset[2] = GetSin(a) * r;
    p->size = 0.5f + static_cast<float>(CloudKillRand() % 10) * 0.1f;
    p->speed = 0.05f + static_cast<float>(CloudKillRand() % 30) * 0.01f;
}

void CNewCloudKillEffect::Init() {
    if (!circle.empty() || !ringPuffs.empty() || !cloudPuffs.empty() || !lightning.empty() || !smallPuffs.empty())
        ReleaseParticles();
    // Both timers start now, so the first restart comes only after a full `kRestartMs`.
    circleTimer = puffTimer = tal::platform::TimeGetTime();
    auto make = [this]() { return NewParticle(position[0], position[1], position[2], kCloudKillRenderFlags); };

    if (CParticle* p = make()) {
        CloudKillStart(p, effectId, 1, kCloudKillCircleTexture);
        p->size = 20.0f;
        ResetCircle(p);
        circle.push_back(p);
    }
    for (int i = 0; i < kRingPuffCount; ++i) {
        CParticle* p = make();
        if (!p) continue;
        CloudKillStart(p, effectId, i, kCloudKillPuffTexture);
        ResetRingPuff(p);
        ringPuffs.push_back(p);
    }
    for (int i = 0; i < kCloudPuffCount; ++i) {
        CParticle* p = make();
        if (!p) continue;
        CloudKillStart(p, effectId, i, kCloudKillPuffTexture);
        ResetCloudPuff(p);
        // Must follow the reset, which sets the age to 0. Process raises the age before testing
        // it, so -70 first moves on the 71st tick and 0 on the first.
        p->age = -(CloudKillRand() % 71);  // start delay
        cloudPuffs.push_back(p);
    }
    if (CParticle* p = make()) {
        CloudKillStart(p, effectId, 1, kCloudKillLightningTexture);
        p->alpha = 255;
        p->depthBias = 0.035f;
        ResetLightning(p);
        // Replaces the random length that ResetLightning has just chosen.
        p->iParam1 = 50;  // the first cycle
        lightning.push_back(p);
    }
    for (int i = 0; i < kSmallPuffCount; ++i) {
        CParticle* p = make();
        if (!p) continue;
        CloudKillStart(p, effectId, i, kCloudKillPuffTexture);
        ResetSmallPuff(p);
        p->age = -(CloudKillRand() % 80);  // start delay
        smallPuffs.push_back(p);
    }
}

void CNewCloudKillEffect::Process() {
    const uint32_t now = tal::platform::TimeGetTime();
    float latitude = 0.0f, longitude = 0.0f;
    CloudKillViewAngles(latitude, longitude);
    const float tilt = ParticleRadians(latitude);

    // Decided once before the loop, and the timer is moved on after it, so the whole layer
    // restarts on the same tick.
    const bool circleDue = now - circleTimer > kRestartMs;
    for (CParticle* p : circle) {
        if (circleDue) ResetCircle(p);
        StepCircle(p);
        p->age -= 1;
    }
    if (circleDue) circleTimer = now;

    const bool puffsDue = now - puffTimer > kRestartMs;
    for (CParticle* p : ringPuffs) {
        if (puffsDue) ResetRingPuff(p);
        StepRingPuff(p, tilt);
    }
    if (puffsDue) puffTimer = now;

    for (CParticle* p : cloudPuffs) {
        p->age += 1;
        if (p->age > 0) StepCloudPuff(p, tilt);
    }
    // A reset takes the place of a step on that tick. With a length of 30, the next 29 ticks are
    // steps: the flash fades out over the first ten and the rest stay dark.
    for (CParticle* p : lightning) {
        if (p->age >= p->iParam1)
            ResetLightning(p);
        else
            StepLightning(p, tilt, longitude);
        p->age += 1;
    }
    for (CParticle* p : smallPuffs) {
        p->age += 1;
        if (p->age > 0) StepSmallPuff(p, tilt);
    }
}

// Age 60 gives alpha 255 and 30 gives 127. After age 0 the count goes on below zero, so it is
// `bParam0`, not alpha, that keeps the circle hidden until ResetCircle.
void CNewCloudKillEffect::StepCircle(CParticle* p) {
    if (p->age == 0) {
        p->bParam0 = 1;  // hidden until the next restart
        return;
    }
    p->alpha = static_cast<int32_t>(static_cast<float>(p->age) * 4.25f);
    p->angle = static_cast<float>(static_cast<int>(p->angle + 1.0f) % 360);
    // A quarter turn in radians lays the circle flat, whatever the camera does.
    CloudKillTurnedQuad(p, 1.570796f);
    std::copy_n(position, 3, p->position);
}

// `latitude` is already in radians in the Step methods. Fading by 3 a tick, the puff lasts 85
// ticks and then stays hidden until the ring restarts.
void CNewCloudKillEffect::StepRingPuff(CParticle* p, float latitude) {
    p->alpha = std::max(0, p->alpha - 3);
    if (p->alpha == 0) {
        p->bParam0 = 1;
        return;
    }
    // Alpha is above 0 here because of the return above. The loss grows as the puff fades: 1/252
    // of the size on the first step, a third at alpha 3.
    p->size -= p->size / static_cast<float>(p->alpha);
    p->offset[1] -= p->speed;
    CloudKillPlaceAtOffset(p, position);
    p->angle = static_cast<float>(static_cast<int>(p->angle + 1.0f) % 360);
    CloudKillTurnedQuad(p, latitude);
}

// Fades in by 2 a tick to its own peak, then out by 1, and starts again elsewhere. The reset
// leaves the age at 0, so Render skips the puff until the next tick steps it.
void CNewCloudKillEffect::StepCloudPuff(CParticle* p, float latitude) {
    if (p->bParam0 == 0) {
        // The cap makes alpha land exactly on the peak, even an odd one, so the equality test
        // below is sure to turn the puff around.
        p->alpha = std::min(p->alpha + 2, p->iParam0);
        if (p->alpha == p->iParam0) p->bParam0 = 1;
    } else {
        p->alpha = std::max(0, p->alpha - 1);
        if (p->alpha == 0) {
            ResetCloudPuff(p);
            return;
        }
        // These losses add up to a size that falls in line with alpha: from a peak of 100, the
        // puff is about half as large at alpha 50.
        p->size -= p->size / static_cast<float>(p->alpha);
    }
    p->offset[1] -= p->speed;
    CloudKillPlaceAtOffset(p, position);
    CloudKillFacingQuad(p, latitude);
}

// The countdown drops before it is used, so the first alpha after a reset is 9 x 25 = 225.
// `longitude` is still in degrees, unlike `latitude`; turning the offset by it keeps the flash on
// the same side of the view as the camera goes round.
void CNewCloudKillEffect::StepLightning(CParticle* p, float latitude, float longitude) {
    p->bParam0 = static_cast<uint8_t>(std::max(0, p->bParam0 - 1));
    p->alpha = p->bParam0 * 25;
    CloudKillTurnedQuad(p, latitude);
    Matrix turn;
    turn.MakeYRotation(ParticleRadians(longitude));
    const Vector3 turned = turn.TransformDirection({p->offset[0], p->offset[1], p->offset[2]});
    p->position[0] = position[0] + turned.x;
    p->position[1] = position[1] + turned.y;
    p->position[2] = position[2] + turned.z;
}

void CNewCloudKillEffect::StepSmallPuff(CParticle* p, float latitude) {
    if (p->bParam0 == 0) {
        p->alpha = std::min(p->alpha + 5, p->iParam0);
        if (p->alpha == p->iParam0) p->bParam0 = 1;
    } else {
        p->alpha = std::max(0, p->alpha - 2);
        if (p->alpha == 0) {
            ResetSmallPuff(p);
            return;
        }
        // Multiplies the already reduced size by alpha over peak again on each tick, so the
        // shrinking speeds up: from a peak of 150 the factors are 148/150, then 146/150.
        p->size = p->size / static_cast<float>(p->iParam0) * static_cast<float>(p->alpha);
    }
    p->offset[1] -= p->speed;
    CloudKillPlaceAtOffset(p, position);
    CloudKillFacingQuad(p, latitude);
}

// The puff picture is read as a grid of 4 x 4 cells: the large puffs use the top row, the ring
// cells 1 and 2 of the third row, and the small puffs its cell 0.
void CNewCloudKillEffect::Render() {
    for (CParticle* p : circle)
        if (p->bParam0 == 0) p->BuildVertices(false, 0.0f, 1.0f, 0.0f, 1.0f, true);
    for (CParticle* p : ringPuffs) {
        if (p->bParam0 != 0) continue;
        const float cell = static_cast<float>(p->bParam1);
        p->BuildVertices(false, 0.5f, 0.75f, (cell + 1.0f) * 0.25f, (cell + 2.0f) * 0.25f, true);
    }
    for (CParticle* p : cloudPuffs) {
        // Puffs still waiting out their start delay, or just reset, have an age of 0 or less.
        if (p->age <= 0) continue;
        const float cell = static_cast<float>(p->bParam1);
        p->BuildVertices(false, 0.0f, 0.25f, cell * 0.25f, (cell + 1.0f) * 0.25f, true);
    }
    for (CParticle* p : lightning) {
        if (p->bParam0 == 0) continue;
        // The lightning picture is a 2 x 2 grid: `bParam1` 3 is row 1, column 1, so both
        // coordinates run from 0.5 to 1.
        const float row = static_cast<float>(p->bParam1 / 2);
        const float column = static_cast<float>(p->bParam1 % 2);
        p->BuildVertices(false, row * 0.5f, (row + 1.0f) * 0.5f, column * 0.5f, (column + 1.0f) * 0.5f, true);
    }
    for (CParticle* p : smallPuffs)
        if (p->age > 0) p->BuildVertices(false, 0.5f, 0.75f, 0.0f, 0.25f, true);
}

void CNewCloudKillEffect::ReleaseParticles() {
    CloudKillFree(circle);
    CloudKillFree(ringPuffs);
    CloudKillFree(cloudPuffs);
    CloudKillFree(lightning);
    CloudKillFree(smallPuffs);
}

bool CNewCloudKillEffect::IsAlive() { return IsOwnerPresent(); }
