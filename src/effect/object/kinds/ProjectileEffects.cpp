/*
 * Flies things from an owner to a target: a looping STR animation on a line fixed at launch, and
 * sprites that re-aim as they go. The sprite effects share one path: Init marks each sprite and
 * calls ProjectileAim for heading and speed, Process calls ProjectileHome once the sprite's age
 * reaches 0, and Render draws it while ProjectileInFlight holds. A sprite's age carries both its
 * launch delay and its end, while the ball counts steps. The effects own their particles, and Init
 * releases leftovers before making new ones.
 */
#include "effect/object/kinds/ProjectileEffects.h"

#include <algorithm>
#include <cmath>

#include "effect/object/CEZ2STRParticle.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CSpriteParticle.h"
#include "gamestate/GameStateHost.h"
#include "world/CView.h"
#include "world/WorldHost.h"

namespace {

constexpr float kProjectilePi = 3.141592f;
constexpr int32_t kProjectileFlight = 16;  // ticks a spear or the spirit flies
// "이팩트\sv_stemspear\" and "몬스터\" in the client's code page.
constexpr const char* kProjectileSpearSprite =
    "\xC0\xCC\xC6\xD1\xC6\xAE\\sv_stemspear\\sv_stemspear.spr";
constexpr const char* kProjectileSpearAction =
    "\xC0\xCC\xC6\xD1\xC6\xAE\\sv_stemspear\\sv_stemspear.act";
constexpr const char* kProjectileSpiritSprite = "\xB8\xF3\xBD\xBA\xC5\xCD\\svg_spirit.spr";
constexpr const char* kProjectileSpiritAction = "\xB8\xF3\xBD\xBA\xC5\xCD\\svg_spirit.act";

float ProjectileDegrees(float radians) { return radians / kProjectilePi * 180.0f; }

// The camera's turn in degrees; 0 without a camera (or a broken one).
float ProjectileLongitude() {
    tal::WorldHost* host = tal::GetWorldHost();
    const CView* view = host ? host->GetView() : nullptr;
    return view && std::isfinite(view->longitude) ? view->longitude : 0.0f;
}

// Whole degrees of a float, 0 for values no int holds.
int32_t ProjectileWhole(float degrees) {
    // Converting a float outside int's range is undefined in C++, so the bound of 2.0e9 stays
    // below the int32_t limit of about 2.147e9.
    return std::isfinite(degrees) && std::fabs(degrees) < 2.0e9f ? static_cast<int32_t>(degrees) : 0;
}

void ProjectileMark(CSpriteParticle& p, int32_t effectId, int32_t index) {
    p.effectId = effectId;
    p.index = index;
    p.counter = 0;
    p.state = 1;
}

// The heading from the effect to its target and the distance flown per tick,
// so that the flight takes its whole life.
void ProjectileAim(const CEffect& effect, CSpriteParticle& p) {
    const float dx = effect.targetPosition[0] - effect.position[0];
    const float dz = effect.targetPosition[2] - effect.position[2];
    // A target along +x (dx = 10, dz = 0) gives a = 90 and h = 90; one along +z gives a = 180 and
    // h = 0. The two wraps keep h from 0 up to 360.
    float a = ProjectileDegrees(std::atan2(dx, -dz));
    if (a < 0.0f) a += 360.0f;
    float h = 180.0f - a;
    if (h < 0.0f) h += 360.0f;
    p.iParam2 = ProjectileWhole(h);
    // Divides by lifeTime, so the caller must set that before aiming. Height is left out of the
    // distance: 80 units over the ground in 16 ticks is 5 a tick.
    p.frameDelay = std::sqrt(dx * dx + dz * dz) / static_cast<float>(effect.lifeTime);
}

// One tick of a flight that has started: toward where the target is now,
// from where the owner is now.
void ProjectileHome(CEffect& effect, CSpriteParticle& p) {
    // Comes first because the direction below is taken from targetPosition.
    effect.SetTarget(effect.targetId);
    // iParam2 is the heading in the world, fixed at launch. Taking off the camera's turn each tick
    // keeps the sprite pointing the same way when the view rotates.
    p.angle = static_cast<float>(p.iParam2) - ProjectileLongitude();
    float d[3];
    for (int k = 0; k < 3; ++k) d[k] = effect.targetPosition[k] - effect.position[k];
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // On the target there is no direction left to fly in.
    if (length > 0.0f)
        for (int k = 0; k < 3; ++k) p.spriteVector[k] += d[k] / length * p.frameDelay;
    // spriteVector is the path flown so far, added to the owner's present position, so the sprite
    // shifts along with a moving owner. Only x and z are used; the height stays 10 off the
    // effect's.
    p.position[0] = effect.position[0] + p.spriteVector[0];
    p.position[1] = effect.position[1] - 10.0f;
    p.position[2] = effect.position[2] + p.spriteVector[2];
    // Held at 0: below it the value would wrap into the packed colour.
    if (effect.frameCount >= 10) p.alpha = std::max(0, p.alpha - 40);
}

// Process moves a sprite before it raises its age, so age 0 means ProjectileHome has not placed it
// yet. With a life of 16 it is drawn at ages 1 to 15.
bool ProjectileInFlight(const CSpriteParticle& p, int32_t life) { return p.age > 0 && p.age < life; }

}  // namespace

// ---- The cannon ball ---------------------------------------------------------------

CCartCannon::CCartCannon() : CEffect(1357) { toolParam18 = 0.0f; }

CCartCannon::~CCartCannon() = default;

void CCartCannon::Init() {
    if (particle) ReleaseParticles();
    std::copy_n(position, 3, current);
    particle = NewEZ2STRParticle(current[0], current[1], current[2], 5);
    if (particle) {
        particle->LoadStr(tal::GetGameStateHost().IsMinEffectOn() ? kReducedStrFile : kStrFile);
        particle->loop = 1;
    }
    speedFactor = 1.0f;
    // Cleared here, so a delay counts only if SetStartDelay is called after Init.
    startDelay = 0;
    current[1] -= 10.0f;
    // Shifted by the same 10 as the start, so the line keeps the slope between the two positions.
    const float target[3] = {targetPosition[0], targetPosition[1] - 10.0f, targetPosition[2]};
    stepCount = 0;
    float d[3];
    for (int k = 0; k < 3; ++k) d[k] = target[k] - current[k];
    const float dist = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (dist > 0.0f && std::isfinite(dist)) {
        // A tenth of the way per tick: a target 100 units off gives steps of 10.
        for (int k = 0; k < 3; ++k) stepVector[k] = d[k] / 10.0f;
        // Keeps the ball from crawling toward a near target by stretching the step to 4 units. At
        // 20 units the factor is 2, the step grows from 2 to 4, and IsAlive lets stepCount run to
        // 5 instead of 10.
        if (dist < 40.0f) {
            speedFactor = 40.0f / dist;
            for (float& s : stepVector) s *= speedFactor;
        }
        // Starts the ball 4 units along the line. stepVector was taken before this, so it still
        // spans the whole distance.
        for (int k = 0; k < 3; ++k) current[k] += d[k] / dist * 4.0f;
    } else {
        // A target on the muzzle (or nowhere): one shot where it stands.
        std::fill_n(stepVector, 3, 0.0f);
        // IsAlive then holds only while stepCount is at most 1.
        speedFactor = 10.0f;
    }
    // Process works out each position from start and the step number, so rounding errors do not
    // add up.
    std::copy_n(current, 3, start);
    std::copy_n(current, 3, position);

    // The turn is fixed here and Process does not renew it. With the camera at 0, a target along
    // +x gives heading 0 and rotation 270; one along +z gives 90 and 180.
    float heading = ProjectileDegrees(std::atan2(target[2] - current[2], target[0] - current[0]));
    if (tal::WorldHost* host = tal::GetWorldHost()) heading += host->GetViewDestLongitude();
    if (heading < 0.0f) heading += 360.0f;
    float rotation = 270.0f - heading;
    if (rotation < 0.0f) rotation += 360.0f;
    if (particle) particle->rotation = rotation;
}

void CCartCannon::SetStartDelay(int32_t milliseconds) { startDelay = milliseconds; }

void CCartCannon::Process() {
    if (startDelay > 0) {
        // The delay is paid off one tick at a time. stepCount stands still meanwhile, so waiting
        // does not use up the flight.
        startDelay -= CEZ2STRParticle::kTickMs;
        return;
    }
    if (particle) {
        for (int k = 0; k < 3; ++k) current[k] = start[k] + stepVector[k] * static_cast<float>(stepCount);
        std::copy_n(current, 3, position);
        std::copy_n(current, 3, particle->position);
        particle->Step(0.0f, 0.0f, 0.0f);
    }
    // Counted even without a particle, so a ball that could not be created still expires.
    stepCount += 1;
}

void CCartCannon::Render() {
    tal::WorldHost* host = tal::GetWorldHost();
    const CView* view = host ? host->GetView() : nullptr;
    if (particle && view) particle->Render(view->viewMatrix);
}

void CCartCannon::ReleaseParticles() {
    FreeParticle(particle);
    particle = nullptr;
}

// Init leaves speedFactor at 1 or more, so the limit is at most 10 and the division has no zero to
// meet.
bool CCartCannon::IsAlive() { return static_cast<float>(stepCount) <= 10.0f / speedFactor; }

// ---- The stem spears -----------------------------------------------------------------

CStemSpearEffect::CStemSpearEffect() : CEffect(1100) {}

CStemSpearEffect::~CStemSpearEffect() = default;

void CStemSpearEffect::Init() {
    if (!particles.empty()) ReleaseParticles();
    for (int32_t i = 0; i < kSpearCount; ++i) {
        CSpriteParticle* p = NewSpriteParticle(position[0], position[1], position[2], 257);
        if (!p) continue;
        ProjectileMark(*p, effectId, i);
        p->SetSprite(kProjectileSpearSprite);
        p->SetAction(kProjectileSpearAction);
        std::fill_n(p->spriteVector, 3, 0.0f);
        lifeTime = kProjectileFlight;
        ProjectileAim(*this, *p);
        // Ages start at 0, -4, -8 and -12, so the spears leave four ticks apart and the last one
        // needs 28 ticks to reach age 16.
        p->age = -(lifeTime / 4) * i;
        particles.push_back(p);
    }
}

void CStemSpearEffect::Process() {
    for (CSpriteParticle* p : particles) {
        // The fade in ProjectileHome follows the effect's frameCount, not the spear's age, so a
        // spear launched after frame 10 fades from its first tick.
        if (p->age >= 0) ProjectileHome(*this, *p);
        p->age += 1;
    }
}

void CStemSpearEffect::Render() {
    for (CSpriteParticle* p : particles)
        if (ProjectileInFlight(*p, lifeTime)) p->Render();
}

void CStemSpearEffect::ReleaseParticles() {
    for (CSpriteParticle* p : particles) FreeParticle(p);
    particles.clear();
}

bool CStemSpearEffect::IsAlive() {
    // Waiting spears have negative ages and so keep the effect alive. With an empty list, when no
    // sprite could be made, it ends at once.
    return std::any_of(particles.begin(), particles.end(), [this](const CSpriteParticle* p) { return p->age < lifeTime; });
}

// ---- The homing spirit -------------------------------------------------------------------

CVectorSpiritEffect::CVectorSpiritEffect() : CEffect(1128) {}

CVectorSpiritEffect::~CVectorSpiritEffect() = default;

void CVectorSpiritEffect::Init() {
    if (particle) ReleaseParticles();
    particle = NewSpriteParticle(position[0], position[1], position[2], 257);
    if (!particle) return;
    ProjectileMark(*particle, effectId, 0);
    particle->SetSprite(kProjectileSpiritSprite);
    particle->SetAction(kProjectileSpiritAction);
    std::fill_n(particle->spriteVector, 3, 0.0f);
    lifeTime = kProjectileFlight;
    ProjectileAim(*this, *particle);
    particle->age = 0;
}

void CVectorSpiritEffect::Process() {
    if (!particle) return;
    if (particle->age >= 0) ProjectileHome(*this, *particle);
    particle->age += 1;
}

void CVectorSpiritEffect::Render() {
    if (particle && ProjectileInFlight(*particle, lifeTime)) particle->Render();
}

void CVectorSpiritEffect::ReleaseParticles() {
    FreeParticle(particle);
    particle = nullptr;
}

// A failed Init leaves no particle, which ends the effect here.
bool CVectorSpiritEffect::IsAlive() { return particle && particle->age < lifeTime; }
