/*
 * Runs effects that hang on an owner: a drifting cloud, a puffing poison cloud, a glowing powder
 * and two bobbing pictures. Init or Process makes the particles, Process moves each on by one
 * tick, Render draws them and ReleaseParticles hands them back. The effects keep their state in
 * general-purpose particle fields such as fParam0, iParam0 and bParam0, so the same field means
 * something different from one effect to the next. They also differ when the owner goes: the cloud
 * and the pictures end at once, the poison cloud stops spawning and sets itself an end, and the
 * powder lets each particle finish its fade.
 */
#include "effect/object/kinds/CloudEffects.h"

#include <algorithm>
#include <cmath>

#include "3dlib/TrigTables.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CParticle.h"
#include "effect/object/CSpriteParticle.h"
#include "effect/prim/PrimRandom.h"
#include "foundation/StringUtils.h"
#include "world/CView.h"
#include "world/WorldHost.h"

namespace {

// "이팩트\" in the client's code page.
#define CLOUD_FX_FOLDER "\xC0\xCC\xC6\xD1\xC6\xAE\\"

constexpr const char* kCloudPuffSprite = CLOUD_FX_FOLDER "particle3.spr";
constexpr const char* kCloudPuffAction = CLOUD_FX_FOLDER "particle3.act";
constexpr const char* kCloudSparkleSprite = CLOUD_FX_FOLDER "particle2.spr";
constexpr const char* kCloudSparkleAction = CLOUD_FX_FOLDER "particle2.act";
constexpr const char* kCloudSmokeTexture = "smoke2.bmp";

// The camera's tilt in degrees; level without a camera.
float CloudLatitude() {
    tal::WorldHost* host = tal::GetWorldHost();
    const CView* view = host ? host->GetView() : nullptr;
    return view ? view->latitude : 0.0f;
}

// S(size) x a tilt toward the camera's latitude.
void CloudFaceCamera(CParticle& particle, float size) {
    Matrix tilt;
    tilt.MakeXRotation(CloudLatitude() / 180.0f * kTablePi);
    Matrix scale;
    scale.MakeScale(size, size, 1.0f);
    // Scaling comes first, so the quad grows in its own plane and is tilted afterwards. The old
    // localMatrix is overwritten, so the caller must apply this again each time the size changes.
    particle.localMatrix.Multiply(scale, tilt);
}

// rand() % range, 0 for an empty range.
int CloudRandBelow(int32_t range) { return range == 0 ? 0 : tal::PrimRand() % range; }

void CloudMark(CParticle& particle, int32_t effectId, int32_t index) {
    particle.effectId = effectId;
    particle.index = index;
    particle.counter = 0;
    particle.state = 1;
}

void CloudBillboard(CParticle& particle) { particle.BuildVertices(false, 0.0f, 1.0f, 0.0f, 1.0f, true); }

// Puffs that rise: the third row of an X rotation by 90 degrees points up.
Matrix CloudRiseMatrix() {
    Matrix rise;
    rise.MakeXRotation(90.0f / 180.0f * kTablePi);
    return rise;
}

// A puff sprite that rises, spins and brightens until fadeAge, then fades out by
// the end of its life (in ticks).
void CloudRisingPuff(CSpriteParticle& p, float rise, float drift, float size, int32_t alpha, float fadeAge,
                     int32_t life) {
    p.matrix2 = CloudRiseMatrix();
    // StepPuff reads these fields as motion: frameDelay is the speed along the rise axis,
    // spriteFloat is added to that speed each tick, fParam0 is the alpha step and fParam1 the age
    // at which the fade begins.
    p.frameDelay = rise;
    p.spriteFloat = drift;
    p.size = size;
    p.spin = 3.0f;
    p.alpha = alpha;
    p.fParam0 = 25.4f;
    p.fParam1 = fadeAge;
    p.SetSprite(kCloudPuffSprite);
    p.SetAction(kCloudPuffAction);
    // Life is stored in seconds at 60 ticks each, and StepPuff multiplies it back: 120 ticks
    // become 2.0.
    p.life = static_cast<float>(life) / 60.0f;
}

// The smoke and sparkle grids by the launch parameter; 0 makes none.
int32_t CloudPowderGrid(int32_t param) {
    switch (param) {
        // The result is the side of a square grid: parameter 3 gives 5, so 25 smokes and 25
        // sparkles spread over a square of side 25.
        case 1: case 2: return 3;
        case 3: case 4: return 5;
        case 5: return 7;
        default: return 0;
    }
}

// A place in the powder's square of side m.
int CloudPowderSpot(int32_t m) { return CloudRandBelow(m) - m / 2 + 1; }

}  // namespace

// ---- The cloud ------------------------------------------------------------------

CCloud::CCloud() : CEffect(1146) {}

CCloud::~CCloud() = default;

void CCloud::Init() {
    // A repeated Init gives the old particle back first; otherwise its pointer would be lost when
    // the new one is stored.
    if (particle) ReleaseParticles();
    particle = NewParticle(position[0], position[1], position[2], 5);
    if (!particle) return;
    CloudMark(*particle, effectId, 0);
    particle->srcBlend = 5;
    particle->destBlend = 6;
    Respawn();
}

// Starts a new cloud in the same particle: age and opacity return to zero, while drift, texture
// and place are drawn afresh. Tint, spread and base are read only here, so a change to them shows
// from the next respawn.
void CCloud::Respawn() {
    if (!particle) return;
    particle->age = 0;
    particle->alpha = 0;
    driftAngleX = tal::PrimRand() % 360;
    driftTargetX = tal::PrimRand() % 360;
    driftAngleZ = tal::PrimRand() % 360;
    cloudAlpha = 0.0f;
    driftTargetZ = tal::PrimRand() % 360;
    phase = tal::PrimRand() % 360;
    particle->SetTexture(FormatString("effect\\cloud%d.tga", 1 + tal::PrimRand() % 4).c_str());
    particle->SetColor(tint[0], tint[1], tint[2]);
    const int rz = CloudRandBelow(spreadXZ);
    const int ry = CloudRandBelow(spreadY);
    const int rx = CloudRandBelow(spreadXZ);
    // The base is added before the random sign, which keeps a gap around the centre. With baseXZ
    // 20 and spreadXZ 30, x lands in 20..49 or -49..-20.
    particle->offset[0] = static_cast<float>(rx) + baseXZ;
    particle->offset[1] = static_cast<float>(ry) + baseY;
    particle->offset[2] = static_cast<float>(rz) + baseXZ;
    if (tal::PrimRand() % 2 == 0) particle->offset[0] = -particle->offset[0];
    if (tal::PrimRand() % 2 == 0) particle->offset[2] = -particle->offset[2];
}

// Turns each drift angle by one degree per tick toward its target, then lets the sine of the angle
// push the offset by at most 0.05 per axis. Needs a particle; Process checks for it.
void CCloud::Drift() {
    auto step = [](int32_t& angle, int32_t& target) {
        if (target > angle) {
            angle = std::min(angle + 1, 359);
            if (angle > target) target = angle > 0 ? tal::PrimRand() % angle : 0;
        } else {
            angle = std::max(angle - 1, 0);
            // Reached when the angle has met its target. An angle of 100 with target 100 drops to
            // 99 and draws a new target in 261..359, so the cloud's course keeps changing.
            if (target >= angle) target = 359 - (angle > 0 ? tal::PrimRand() % angle : 0);
        }
    };
    step(driftAngleX, driftTargetX);
    step(driftAngleZ, driftTargetZ);
    particle->offset[0] += GetSin(driftAngleX) * 0.05f;
    particle->offset[2] += GetSin(driftAngleZ) * 0.05f;
    particle->position[0] = position[0] + particle->offset[0];
    // Height comes from the offset alone, so baseY acts as an absolute height while x and z follow
    // the effect's position.
    particle->position[1] = particle->offset[1];
    particle->position[2] = position[2] + particle->offset[2];
}

void CCloud::Process() {
    if (!particle) return;
    std::copy_n(position, 3, particle->position);
    const int32_t a = particle->age;
    // Opacity climbs before fadeInEnd, holds, and falls after fadeOutStart. If the two ranges
    // overlap, both steps apply in the same tick.
    if (a < fadeInEnd) cloudAlpha += fadeInStep;
    if (a > fadeOutStart) cloudAlpha -= fadeOutStep;
    // The respawn happens inside the tick, and the age is still raised below, so a respawned cloud
    // starts its next tick at age 1 and gets one fade-in step fewer than the first. The NaN test
    // is needed because NaN is never below zero and would block every later respawn.
    if (cloudAlpha < 0.0f || std::isnan(cloudAlpha)) Respawn();
    // A long fade-in must not carry the opacity into the colour bytes.
    particle->alpha = static_cast<int32_t>(std::min(cloudAlpha, 255.0f));
    Drift();
    phase = phase + 1 >= 360 ? 0 : phase + 1;
    // The size swings around scaleBase by the fraction scaleAmp: 10 with 0.1 moves between 9 and
    // 11 over 360 ticks.
    particle->size = GetSin(phase) * scaleBase * scaleAmp + scaleBase;
    CloudFaceCamera(*particle, particle->size);
    particle->age += 1;
}

void CCloud::Render() {
    if (particle) CloudBillboard(*particle);
}

void CCloud::ReleaseParticles() {
    FreeParticle(particle);
    particle = nullptr;
}

bool CCloud::IsAlive() { return IsOwnerPresent(); }

// ---- The puffing poison cloud ---------------------------------------------------------

CCloudKillEffect::CCloudKillEffect() : CEffect(1080) { lifeTime = 9999; }

CCloudKillEffect::~CCloudKillEffect() = default;

// Nothing is made up front; Process creates the puffs from the frame count.
void CCloudKillEffect::Init() {}

void CCloudKillEffect::SpawnPuff() {
    CSpriteParticle* p = NewSpriteParticle(position[0], position[1], position[2], 1);
    if (!p) return;
    CloudMark(*p, effectId, 0);
    // The speed starts at 0.25 to 0.4875 and loses a twentieth of itself each tick. A rise of 0.4
    // drops by 0.02, reaches zero after 20 ticks and then turns downward.
    const float rise = static_cast<float>(20 + tal::PrimRand() % 20) / 80.0f;
    CloudRisingPuff(*p, rise, rise / 10.0f * -0.5f, 0.8f, 70, 8.0f, puffLife);
    puffs.push_back(p);
}

// Launches up to 36 puffs, one per point of a 6 by 6 grid, each thrown 2 to 7 units off its point
// in a random direction. A puff that can't be made is skipped and the rest still appear.
void CCloudKillEffect::SpawnRing() {
    static constexpr int kRingSteps[] = {-10, -6, -2, 2, 6, 10};
    for (int dz : kRingSteps) {
        for (int dx : kRingSteps) {
            CSpriteParticle* p = NewSpriteParticle(position[0], position[1], position[2], 1);
            if (!p) continue;
            CloudMark(*p, effectId, 0);
            // This rotation serves only to pick the scatter direction. CloudRisingPuff replaces
            // matrix2 with the rise matrix, so auxVector has to be worked out before that call.
            p->matrix2.MakeYRotation(static_cast<float>(tal::PrimRand() % 360) / 180.0f * kTablePi);
            const float r = static_cast<float>(2 + tal::PrimRand() % 6);
            const Vector3 out = p->matrix2.Row(2), shift = p->matrix2.Row(3);
            p->auxVector[0] = out.x * r + shift.x + static_cast<float>(dx);
            p->auxVector[1] = out.y * r + shift.y;
            p->auxVector[2] = out.z * r + shift.z + static_cast<float>(dz);
            // The random draws keep their order: the rise, then the size.
            const float rise = static_cast<float>(30 + tal::PrimRand() % 30) / 100.0f;
            const float size = static_cast<float>(40 + tal::PrimRand() % 50) / 170.0f;
            CloudRisingPuff(*p, rise, rise / 40.0f * -0.5f, size, 0, 32.0f, ringLife);
            ringPuffs.push_back(p);
        }
    }
}

// Moves one puff by a tick, or frees it and returns false once its life is over. After false the
// pointer is dead and the caller must drop it from its list. A life of zero means no age limit.
bool CCloudKillEffect::StepPuff(CSpriteParticle* puff, const float base[3], int32_t life) {
    if (puff->life != 0.0f && puff->life * 60.0f <= static_cast<float>(puff->age)) {
        FreeParticle(puff);
        return false;
    }
    puff->frameDelay += puff->spriteFloat;
    const Vector3 up = puff->matrix2.Row(2), shift = puff->matrix2.Row(3);
    puff->spriteVector[0] += up.x * puff->frameDelay + shift.x;
    puff->spriteVector[1] += up.y * puff->frameDelay + shift.y;
    puff->spriteVector[2] += up.z * puff->frameDelay + shift.z;
    for (int k = 0; k < 3; ++k) puff->position[k] = base[k] + puff->spriteVector[k];
    puff->angle += puff->spin;
    const float a = static_cast<float>(puff->alpha);
    float step = puff->fParam0;
    // The test is for equality, so the turn happens once, and the new step stays in fParam0 for
    // the later ticks. With alpha 254, fade age 8 and life 40, the step is -254 / 32, about -7.9.
    if (puff->age == static_cast<int32_t>(puff->fParam1)) {
        // The fade takes what is left of the life; none left, at once.
        const int32_t left = life - puff->age;
        step = left > 0 ? -(a / static_cast<float>(left)) : -a;
    }
    // The cast drops the fraction each tick: 70 + 25.4 is stored as 95, then 120, so the
    // brightening really runs at 25 a tick until it meets 254.
    puff->alpha = static_cast<int32_t>(std::clamp(a + step, 0.0f, 254.0f));
    puff->fParam0 = step;
    puff->age += 1;
    return true;
}

void CCloudKillEffect::Process() {
    if (spawning && frameCount % 5 == 0) SpawnPuff();
    // Steps a list and closes its gaps in place: survivors move to the front in their old order
    // and the freed tail is cut off. Ring puffs add their own scatter offset to the base, so both
    // kinds follow the effect when it moves.
    auto stepAll = [this](std::vector<CSpriteParticle*>& list, int32_t life, bool ring) {
        size_t kept = 0;
        for (CSpriteParticle* puff : list) {
            float base[3];
            for (int k = 0; k < 3; ++k) base[k] = position[k] + (ring ? puff->auxVector[k] : 0.0f);
            if (StepPuff(puff, base, life)) list[kept++] = puff;
        }
        list.resize(kept);
    };
    stepAll(puffs, puffLife, false);
    if (spawning && frameCount % 9 == 0) SpawnRing();
    stepAll(ringPuffs, ringLife, true);
    // Runs once, since spawning is cleared here. Without that guard, lifeTime would be pushed
    // ahead on every tick and the end would never come closer.
    if (spawning && !IsOwnerPresent()) {
        spawning = 0;
        lifeTime = frameCount + 50;
    }
}

void CCloudKillEffect::Render() {
    for (CSpriteParticle* puff : puffs) puff->Render();
    for (CSpriteParticle* puff : ringPuffs) puff->Render();
}

void CCloudKillEffect::ReleaseParticles() {
    for (CSpriteParticle* puff : puffs) FreeParticle(puff);
    for (CSpriteParticle* puff : ringPuffs) FreeParticle(puff);
    puffs.clear();
    ringPuffs.clear();
}

bool CCloudKillEffect::IsAlive() { return !IsExpired(); }

// ---- The glowing powder -------------------------------------------------------------

CPowderingEffect::CPowderingEffect() : CEffect(1104) {}

CPowderingEffect::~CPowderingEffect() = default;

void CPowderingEffect::Init() {
    if (!smokes.empty() || !sparkles.empty()) ReleaseParticles();
    // Must be set before the loops, because ResetSparkle takes the size of its square from
    // gridSize. A grid of 0 makes no particles, and IsAlive is then false from the start.
    gridSize = CloudPowderGrid(param);
    const int32_t n = gridSize;
    const int32_t m = 5 * n;
    for (int32_t i = 0; i < n * n; ++i) {
        CParticle* smoke = NewParticle(position[0], position[1], position[2], 5);
        if (!smoke) continue;
        CloudMark(*smoke, effectId, i);
        smoke->SetTexture(kCloudSmokeTexture);
        const int ox = CloudPowderSpot(m);
        const int oz = CloudPowderSpot(m);
        smoke->offset[0] = static_cast<float>(ox);
        smoke->offset[1] = 0.0f;
        smoke->offset[2] = static_cast<float>(oz);
        ResetSmoke(smoke);
        CParticle::ResetQuad(smoke->vertices);
        smokes.push_back(smoke);
    }
    for (int32_t i = 0; i < n * n; ++i) {
        CSpriteParticle* sparkle = NewSpriteParticle(position[0], position[1], position[2], 1);
        if (!sparkle) continue;
        CloudMark(*sparkle, effectId, i);
        sparkle->SetSprite(kCloudSparkleSprite);
        sparkle->SetAction(kCloudSparkleAction);
        ResetSparkle(sparkle);
        CParticle::ResetQuad(sparkle->vertices);
        sparkles.push_back(sparkle);
    }
}

// Restarts a smoke with a new peak opacity, fade time, growth and green shade, but leaves its
// offset alone, so it comes back in the same spot.
void CPowderingEffect::ResetSmoke(CParticle* smoke) {
    const int g = tal::PrimRand() % 50;
    smoke->size = 0.0f;
    smoke->iParam2 = 30 + tal::PrimRand() % 21;
    smoke->alpha = 0;
    // Growth is set to cover 6.1 to 11 units over two fade times. The rounded alpha step in
    // Process can stretch the fades, and the smoke then grows somewhat larger.
    smoke->speed = (static_cast<float>(g + 1) * 0.1f + 6.0f) / static_cast<float>(smoke->iParam2 * 2);
    smoke->iParam0 = 50 + tal::PrimRand() % 100;
    const int b = tal::PrimRand() % 100;
    const int r = tal::PrimRand() % 50;
    smoke->SetColor(static_cast<int16_t>(115 - r), 255, static_cast<int16_t>(150 - b));
    smoke->bParam0 = 0;
}

// Unlike a smoke, a sparkle gets a new place at each restart, along with a size of 0.2, 0.3 or
// 0.4.
void CPowderingEffect::ResetSparkle(CSpriteParticle* sparkle) {
    const int32_t m = 5 * gridSize;
    const int sx = CloudPowderSpot(m);
    const int sy = -(7 + tal::PrimRand() % 7);
    const int sz = CloudPowderSpot(m);
    sparkle->spriteVector[0] = static_cast<float>(sx);
    sparkle->spriteVector[1] = static_cast<float>(sy);
    sparkle->spriteVector[2] = static_cast<float>(sz);
    sparkle->alpha = 0;
    sparkle->size = 0.5f - static_cast<float>(1 + tal::PrimRand() % 3) * 0.1f;
    sparkle->bParam0 = 0;
}

void CPowderingEffect::Process() {
    for (CParticle* smoke : smokes) {
        // bParam0 is the stage: 0 brightening, 1 fading, 2 finished. A finished particle is no
        // longer stepped or drawn but stays in the list until ReleaseParticles.
        if (smoke->bParam0 == 2) continue;
        // Fade ticks are 30..50 as drawn; a zero would only come from outside.
        const int32_t step = smoke->iParam2 != 0 ? smoke->iParam0 / smoke->iParam2 : smoke->iParam0;
        if (smoke->bParam0 == 0) {
            smoke->alpha += step;
            if (smoke->alpha >= smoke->iParam0) {
                smoke->alpha = smoke->iParam0;
                smoke->bParam0 = 1;
            }
        } else {
            smoke->alpha -= step;
            if (smoke->alpha < 0) {
                // The owner is checked only when a fade ends. While it exists the smoke starts
                // over; once it is gone the smoke finishes for good, so the powder thins out
                // rather than vanishing.
                if (IsOwnerPresent()) {
                    ResetSmoke(smoke);
                    continue;
                }
                smoke->bParam0 = 2;
                smoke->alpha = 0;
            }
        }
        smoke->size += smoke->speed;
        CloudFaceCamera(*smoke, smoke->size);
        smoke->position[0] = position[0] + smoke->offset[0];
        smoke->position[1] = position[1] - 10.0f + smoke->offset[1];
        smoke->position[2] = position[2] + smoke->offset[2];
        smoke->age += 1;
    }
    for (CSpriteParticle* sparkle : sparkles) {
        if (sparkle->bParam0 == 2) continue;
        if (sparkle->bParam0 == 0) {
            // Random steps of 0 to 29 make the sparkles flicker and fall out of time with each
            // other; the quickest brightening takes 9 ticks.
            sparkle->alpha += tal::PrimRand() % 30;
            if (sparkle->alpha > 254) {
                sparkle->alpha = 254;
                sparkle->bParam0 = 1;
            }
        } else {
            sparkle->alpha -= tal::PrimRand() % 30;
            if (sparkle->alpha < 0) {
                if (IsOwnerPresent()) {
                    ResetSparkle(sparkle);
                    continue;
                }
                sparkle->bParam0 = 2;
                sparkle->alpha = 0;
            }
        }
        sparkle->spriteVector[1] += static_cast<float>(tal::PrimRand() % 10) * 0.01f;
        for (int k = 0; k < 3; ++k) sparkle->position[k] = position[k] + sparkle->spriteVector[k];
        sparkle->age += 1;
    }
}

void CPowderingEffect::Render() {
    for (CParticle* smoke : smokes)
        if (smoke->bParam0 != 2) CloudBillboard(*smoke);
    for (CSpriteParticle* sparkle : sparkles)
        if (sparkle->bParam0 != 2) sparkle->Render();
}

void CPowderingEffect::ReleaseParticles() {
    for (CParticle* smoke : smokes) FreeParticle(smoke);
    for (CSpriteParticle* sparkle : sparkles) FreeParticle(sparkle);
    smokes.clear();
    sparkles.clear();
}

bool CPowderingEffect::IsAlive() {
    // Alive while at least one particle is unfinished. The owner isn't asked here, as Process
    // already turns its absence into stage 2.
    return std::any_of(smokes.begin(), smokes.end(), [](const CParticle* p) { return p->bParam0 != 2; }) ||
           std::any_of(sparkles.begin(), sparkles.end(), [](const CSpriteParticle* p) { return p->bParam0 != 2; });
}

void CPowderingEffect::LaunchSound() {
    if (effectId == 1104) AddSoundCue(0, "effect\\su_cn_powdering.wav", 0, 0.0f);
}

// ---- Floating pictures ------------------------------------------------------------------

CFloatingPictureEffect::CFloatingPictureEffect(int32_t id, const Look& look) : CEffect(id), look_(look) {}

CFloatingPictureEffect::~CFloatingPictureEffect() = default;

void CFloatingPictureEffect::Init() {
    if (!particles.empty()) ReleaseParticles();
    CParticle* p = NewParticle(position[0], position[1], position[2], 5);
    if (!p) return;
    p->SetTexture(look_.texture);
    CloudMark(*p, effectId, 0);
    p->alpha = look_.alpha;
    // A negative grey leaves the particle's colour as it was.
    if (look_.grey >= 0) p->SetColor(look_.grey, look_.grey, look_.grey);
    p->angle = 0.0f;
    p->iParam1 = 0;
    p->size = 1.0f;
    p->fParam1 = 0.0f;
    p->fParam0 = static_cast<float>(-5 - tal::PrimRand() % 5);
    CParticle::ResetQuad(p->vertices);
    phase = tal::PrimRand() % 359;
    particles.push_back(p);
}

void CFloatingPictureEffect::Process() {
    for (CParticle* p : particles) {
        std::copy_n(position, 3, p->position);
        // The phase belongs to the effect but advances once per particle, which suits the single
        // picture Init makes; more pictures would speed up the motion.
        phase += 1;
        if (phase > 360) phase = 0;
        const float c = GetCos(phase);
        // Adding up a cosine gives a sine, so the height swings by about 115 times bob from end to
        // end: 0.05 gives about 5.7 units. The width follows the same curve, scaled by swell.
        p->fParam0 -= c * look_.bob;
        p->fParam1 += c * look_.swell;
        Matrix scale;
        scale.MakeScale(p->fParam1 + look_.width, look_.height, 1.0f);
        Matrix flip = kIdentityMatrix;
        flip.AppendXRotation(kTablePi);
        Matrix lift;
        lift.MakeTranslation(0.0f, p->fParam0, 0.0f);
        p->localMatrix.Multiply(scale, flip);
        // The lift comes last so that it is neither scaled nor turned over by the flip. Target and
        // first operand are the same matrix, so Multiply has to allow that.
        p->localMatrix.Multiply(p->localMatrix, lift);
        p->age += 1;
    }
}

void CFloatingPictureEffect::Render() {
    for (CParticle* p : particles) CloudBillboard(*p);
}

void CFloatingPictureEffect::ReleaseParticles() {
    for (CParticle* p : particles) FreeParticle(p);
    particles.clear();
}

bool CFloatingPictureEffect::IsAlive() { return IsOwnerPresent(); }

CFloatingKissEffect::CFloatingKissEffect()
    : CFloatingPictureEffect(293, {"effect\\kiss.bmp", 255, -1, 0.05f, 0.02f, 10.0f, 20.0f}) {}

CFloatingPocketEffect::CFloatingPocketEffect()
    : CFloatingPictureEffect(279, {"effect\\pocket.bmp", 200, 200, 0.08f, 0.003f, 2.0f, 5.0f}) {}

#undef CLOUD_FX_FOLDER
