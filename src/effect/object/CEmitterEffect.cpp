/*
 * Runs particle emitters on a fixed set of particles that are reused rather than created anew.
 * Init makes the set and enters each particle in the slot map as free. Each tick, Process turns
 * the emission rate into a number of spawns, takes that many free slots, and then updates the
 * whole set; a particle whose life is over gives its slot back. The particle vector and the slot
 * map hold the same pointers, so they must be filled and cleared together. The animated emitter
 * keeps this cycle and changes only its starting values and the texture shown at each age.
 */
#include "effect/object/CEmitterEffect.h"

#include <algorithm>
#include <cmath>

#include "3dlib/TrigTables.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CParticle.h"
#include "effect/object/EffectMath.h"
#include "effect/prim/PrimRandom.h"
#include "world/CView.h"
#include "world/WorldHost.h"

namespace {

constexpr int32_t kEmitterRenderFlags = 5;
// Lives are in seconds but ages count ticks, so a life of 5 lasts 300 ticks. This matches the
// default timeStep of 1/60; changing one without the other puts fading and motion out of step with
// expiry.
constexpr float kEmitterTicksPerSecond = 60.0f;

float EmitterViewLatitude() {
    tal::WorldHost* host = tal::GetWorldHost();
    const CView* view = host ? host->GetView() : nullptr;
    return view ? view->latitude : 0.0f;
}

}  // namespace

// ---- CParticleSlotMap -------------------------------------------------------------

void CParticleSlotMap::Add(CParticle* particle) { entries.emplace(particle, false); }

CParticle* CParticleSlotMap::Acquire() {
    // The count answers the full case without walking the map, which an emitter at its limit would
    // otherwise do on every tick.
    if (inUseCount >= static_cast<int32_t>(entries.size())) return nullptr;
    for (auto& [particle, inUse] : entries) {
        if (inUse) continue;
        inUse = true;
        ++inUseCount;
        return particle;
    }
    return nullptr;
}

void CParticleSlotMap::Release(CParticle* particle) {
    const auto it = entries.find(particle);
    // Releasing an unknown or already free particle must not touch the count, or Acquire and
    // DistanceCull would work from too low a number.
    if (it == entries.end() || !it->second) return;
    it->second = false;
    --inUseCount;
}

bool CParticleSlotMap::IsInUse(CParticle* particle) const {
    const auto it = entries.find(particle);
    return it != entries.end() && it->second;
}

void CParticleSlotMap::ReleaseAll() {
    for (auto& entry : entries) entry.second = false;
    inUseCount = 0;
}

void CParticleSlotMap::Clear() {
    // Only the bookkeeping goes; the particles themselves are freed by
    // CEmitterEffect::ReleaseParticles.
    entries.clear();
    inUseCount = 0;
}

// ---- CEmitterEffect -----------------------------------------------------------------

CEmitterEffect::CEmitterEffect() : CEffect(974) {}

CEmitterEffect::~CEmitterEffect() = default;

void CEmitterEffect::Init() {
    // A repeated Init starts from a fresh set rather than adding to the old one.
    if (!particles.empty()) ReleaseParticles();
    const int32_t count = std::min(particleCount, kMaxParticles);
    for (int32_t i = 0; i < count; ++i) {
        CParticle* particle = NewParticle(position[0], position[1], position[2], kEmitterRenderFlags);
        // A particle that could not be made is skipped, so the set can be smaller than
        // particleCount.
        if (!particle) continue;
        particle->speed = speed;
        // The new particle is spawned but entered as free. Its alpha of 0 keeps it unseen until
        // Process acquires it.
        SpawnParticle(particle);
        slots.Add(particle);
        particles.push_back(particle);
    }
}

bool CEmitterEffect::DistanceCull() {
    if (IsNearPlayer()) {
        isFar = 0;
        outOfRange = 0;
    } else {
        // This stops emission at once, while isFar waits until the last slot is free.
        outOfRange = 1;
        // Live particles still fade out where they are before the effect rests.
        if (slots.InUseCount() == 0) isFar = 1;
    }
    return isFar != 0;
}

void CEmitterEffect::Process() {
    if (!outOfRange) {
        // The rate is per second, cut to a whole number, and the fraction left over is carried. At
        // a rate of 50 a tick wants 0.833: the first tick spawns none and keeps 0.833, the second
        // reaches 1.667, spawns one and keeps 0.667.
        const float wanted = timeStep * static_cast<float>(static_cast<int32_t>(RandomRange(rateMin, rateMax)));
        int32_t count = static_cast<int32_t>(wanted);
        emitRemainder += wanted - static_cast<float>(count);
        if (emitRemainder > 1.0f) {
            const int32_t whole = static_cast<int32_t>(emitRemainder);
            count += whole;
            emitRemainder -= static_cast<float>(whole);
        }
        for (int32_t i = 0; i < count; ++i) {
            CParticle* particle = slots.Acquire();
            // Spawns that find no free slot are dropped, not carried over to the next tick.
            if (!particle) break;  // every particle is in use
            SpawnParticle(particle);
        }
    }
    for (CParticle* particle : particles) UpdateParticle(particle);
}

void CEmitterEffect::Render() {
    ParticleDrawParams params;
    params.worldQuad = worldQuad;
    params.vTop = 0.0f;
    params.vBottom = 1.0f;
    params.uLeft = 0.0f;
    params.uRight = 1.0f;
    params.writeDepth = writeDepth;
    // Free particles are drawn too: their alpha is 0.
    for (CParticle* particle : particles) particle->BuildVerticesFrom(params);
}

void CEmitterEffect::ReleaseParticles() {
    for (CParticle* particle : particles) FreeParticle(particle);
    particles.clear();
    // The map must be emptied along with the vector, or Acquire would hand out particles that were
    // already freed.
    slots.Clear();
}

bool CEmitterEffect::IsAlive() {
    // With a frameLimit of 0 or below, only the owner's presence decides.
    if (frameLimit > 0 && frameCount > frameLimit) return false;
    return IsOwnerPresent();
}

void CEmitterEffect::ApplyToParticles() {
    // Slots keep their state: particles in use start again from age 0 and alpha 0, and free ones
    // stay unseen.
    for (CParticle* particle : particles) SpawnParticle(particle);
}

void CEmitterEffect::SpawnParticle(CParticle* particle) {
    std::copy_n(position, 3, particle->position);
    particle->SetTexture(textureName.c_str());
    particle->life = RandomRange(lifeMin, lifeMax);
    particle->size = RandomRange(sizeMin, sizeMax);
    for (int axis = 0; axis < 3; ++axis) particle->velocity[axis] = RandomRange(velocityMin[axis], velocityMax[axis]);
    particle->offset[0] = RandomRange(-spawnExtent[0], spawnExtent[0]);
    particle->offset[1] = RandomRange(-spawnExtent[1], spawnExtent[1]) - 10.0f;
    particle->offset[2] = RandomRange(-spawnExtent[2], spawnExtent[2]);
    particle->alpha = 0;
    particle->age = 0;
    if (srcBlend != -1) particle->srcBlend = srcBlend;
    if (destBlend != -1) particle->destBlend = destBlend;
}

void CEmitterEffect::UpdateParticle(CParticle* particle) {
    // Each tick starts again from the emitter's position and Advance adds the particle's own
    // offset, so live particles follow a moving emitter.
    std::copy_n(position, 3, particle->position);
    if (slots.IsInUse(particle)) {
        if (particle->life == 0.0f || particle->life * kEmitterTicksPerSecond > static_cast<float>(particle->age))
            Advance(particle);
        else
            slots.Release(particle);
    }
    // Free particles age too, which does no harm because SpawnParticle sets the age back to 0.
    particle->age += 1;
}

void CEmitterEffect::Advance(CParticle* particle) {
    const float dt = timeStep;
    particle->SetColor(static_cast<int16_t>(red), static_cast<int16_t>(green), static_cast<int16_t>(blue));

    const float alpha = static_cast<float>(particle->alpha);
    // Alpha falls during the last 60 ticks of life and rises before that. With the default
    // timeStep the step is 4.25, cut to a whole number: up by 4 a tick, full after 64 ticks, and
    // down by 5, gone after 51. The fade therefore ends before the slot is released.
    if (particle->life * kEmitterTicksPerSecond - static_cast<float>(particle->age) < kEmitterTicksPerSecond)
        particle->alpha = std::max(0, static_cast<int32_t>(alpha - 255.0f * dt));
    else
        particle->alpha = std::min(255, static_cast<int32_t>(alpha + 255.0f * dt));

    for (int axis = 0; axis < 3; ++axis) {
        // The offset moves by the velocity from before this tick's acceleration. The particle's
        // speed scales the movement but not the acceleration.
        particle->offset[axis] += particle->velocity[axis] * particle->speed * dt;
        particle->position[axis] = position[axis] + particle->offset[axis];
        particle->velocity[axis] += acceleration[axis] * dt;
    }

    Matrix& local = particle->localMatrix;
    local.MakeScale(particle->size, particle->size, 1.0f);
    if (worldQuad == 1) {
        local.AppendXRotation(GetRadian(tal::WholeDegrees(rotation[0])));
        local.AppendYRotation(GetRadian(tal::WholeDegrees(rotation[1])));
        local.AppendZRotation(GetRadian(tal::WholeDegrees(rotation[2])));
        local.AppendTranslation({particle->position[0], particle->position[1], particle->position[2]});
    } else {
        // The turn toward the camera's longitude and the position come with the drawing.
        local.AppendXRotation(EmitterViewLatitude() / 180.0f * kTablePi);
    }
}

void CEmitterEffect::SetParticleCount(int32_t count) {
    // The requested count is compared, not the capped one, so going from 5000 to 3000 rebuilds the
    // set although both make at most 2000.
    if (count == particleCount) return;
    particleCount = count;
    ReleaseParticles();
    Init();
}

void CEmitterEffect::SetSpeed(float value) {
    if (value == speed) return;
    speed = value;
    // SpawnParticle does not write the speed, so particles that exist already must be given it
    // here.
    for (CParticle* particle : particles) particle->speed = value;
}

void CEmitterEffect::SetParticleTexture(std::string name) { textureName = std::move(name); }

void CEmitterEffect::Configure(const tal::EffectHost::EmitterSettings& settings) {
    const auto& values = settings.parameters;
    for (int axis = 0; axis < 3; ++axis) {
        // Four groups of three values, one per axis: axis 1 reads values 1, 4, 7 and 10.
        velocityMin[axis] = values[axis];
        velocityMax[axis] = values[3 + axis];
        acceleration[axis] = values[6 + axis];
        spawnExtent[axis] = values[9 + axis];
    }
    sizeMin = values[12];
    sizeMax = values[13];
    lifeMin = values[14];
    lifeMax = values[15];
    rateMin = values[16];
    rateMax = values[17];
    red = static_cast<int32_t>(values[18]);
    green = static_cast<int32_t>(values[19]);
    blue = static_cast<int32_t>(values[20]);
    // values[21] belongs to no emitter field.
    srcBlend = static_cast<int32_t>(values[22]);
    destBlend = static_cast<int32_t>(values[23]);
    SetSpeed(settings.particleValue);
    // A changed count rebuilds the set and spawns from the ranges, so those are stored first. With
    // the same count, live particles keep their life and size until their next spawn, while colour
    // and acceleration apply from the next tick.
    SetParticleCount(settings.particleCount);
    SetParticleTexture(settings.texture);
    frameLimit = settings.lifeTime;
}

// ---- CAnimatedEmitterEffect -----------------------------------------------------------

CAnimatedEmitterEffect::CAnimatedEmitterEffect() {
    effectId = 1073;
    const float velocityLow[3] = {-3.0f, -1.0f, -3.0f};
    const float velocityHigh[3] = {3.0f, 1.0f, 3.0f};
    std::copy_n(velocityLow, 3, velocityMin);
    std::copy_n(velocityHigh, 3, velocityMax);
    std::fill_n(acceleration, 3, 0.0f);
    std::fill_n(spawnExtent, 3, 0.0f);
    sizeMin = 10.0f;
    sizeMax = 20.0f;
    lifeMin = 3.0f;
    lifeMax = 4.0f;
    rateMin = 1.0f;
    rateMax = 3.0f;
    // Four slots limit the crowd more than the rate does: 2 a second over a life of 3 seconds
    // would need six.
    particleCount = 4;
}

CAnimatedEmitterEffect::~CAnimatedEmitterEffect() = default;

void CAnimatedEmitterEffect::Init() {
    // Filled once: a repeated Init would only pile up names no frame reads.
    if (textureLists[0].empty()) {
        textureLists[0] = {"EFFECT\\shockwave_a.bmp", "EFFECT\\shockwave_b.bmp", "EFFECT\\shockwave_c.bmp",
                           "EFFECT\\shockwave_d.bmp", "EFFECT\\shockwave_e.bmp"};
        // This animation has three pictures and repeats the first two, because FrameTexture
        // requires five entries per list and cycles through five.
        textureLists[1] = {"EFFECT\\plazma_a.bmp", "EFFECT\\plazma_b.bmp", "EFFECT\\plazma_c.bmp",
                           "EFFECT\\plazma_a.bmp", "EFFECT\\plazma_b.bmp"};
    }
    CEmitterEffect::Init();
}

void CAnimatedEmitterEffect::SpawnParticle(CParticle* particle) {
    particle->fParam0 = static_cast<float>(tal::PrimRand() % 2);
    CEmitterEffect::SpawnParticle(particle);
}

const std::string& CAnimatedEmitterEffect::FrameTexture(const CParticle& particle) const {
    static const std::string none;
    const int list = static_cast<int>(particle.fParam0);
    // Before Init has filled the lists there is no frame to give. The empty result makes
    // UpdateParticle leave the particle's texture as it is.
    if (list < 0 || list > 1 || textureLists[list].size() < 5 || particle.age < 0) return none;
    // At age 20 this gives index 2, the third picture; at age 40 the index is 5 and wraps to the
    // first.
    return textureLists[list][static_cast<std::size_t>((particle.age / kFrameTicks) % 5)];
}

void CAnimatedEmitterEffect::UpdateParticle(CParticle* particle) {
    // The frame is chosen before the base raises the age, so ages 0 to 7 show the first picture.
    const std::string& frame = FrameTexture(*particle);
    if (!frame.empty()) particle->SetTexture(frame.c_str());
    CEmitterEffect::UpdateParticle(particle);
}
