#pragma once
// The particle fountains: effect 974 and the animated one, 1073. A fixed
// set of particles is made once; emission only recycles the free ones, so
// a running emitter causes no pool traffic.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "effect/object/CEffect.h"
#include "world/EffectHost.h"

class CParticle;

// Which of an emitter's particles are in use, in pointer order.
class CParticleSlotMap {
public:
    // Enters the particle as free, unless present already.
    void Add(CParticle* particle);
    // The first free entry in pointer order, now in use; null when all are.
    CParticle* Acquire();
    void Release(CParticle* particle);
    bool IsInUse(CParticle* particle) const;
    void ReleaseAll();
    void Clear();

    std::size_t Size() const { return entries.size(); }
    int32_t InUseCount() const { return inUseCount; }

private:
    std::map<CParticle*, bool> entries;
    int32_t inUseCount = 0;
};

class CEmitterEffect : public CEffect {
public:
    // Counts come from map data; pools never shrink, so a set stays bounded.
    static constexpr int32_t kMaxParticles = 2000;

    CEmitterEffect();
    ~CEmitterEffect() override;

    void Init() override;
    // Stops emission while the player is far; far once nothing is in use.
    bool DistanceCull() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;
    // Respawns every particle with the current parameters.
    void ApplyToParticles() override;
    // The two slots after the base's 24.
    virtual void SpawnParticle(CParticle* particle);
    virtual void UpdateParticle(CParticle* particle);

    // A different count makes every particle anew.
    void SetParticleCount(int32_t count);
    void SetSpeed(float value);
    // Used from the next spawn on.
    void SetParticleTexture(std::string name);
    // The packet handlers' set-up of a launched emitter, in the settings' order.
    void Configure(const tal::EffectHost::EmitterSettings& settings);

    float velocityMin[3] = {-2.0f, 2.0f, -2.0f};
    float velocityMax[3] = {2.0f, -1.0f, 2.0f};
    float acceleration[3] = {0.7f, -2.0f, 1.0f};
    float spawnExtent[3] = {-1.0f, 2.0f, -1.0f};
    float emitRemainder = 0.0f;
    float timeStep = 1.0f / 60.0f;
    float sizeMin = 3.0f, sizeMax = 8.0f;
    float lifeMin = 5.0f, lifeMax = 10.0f;
    float rateMin = 20.0f, rateMax = 100.0f;
    int32_t red = 255, green = 255, blue = 255;
    std::string textureName = "smoke2.bmp";
    // -1 leaves a particle's own blend.
    int32_t srcBlend = 5, destBlend = 2;
    int32_t particleCount = 40;
    float speed = 1.0f;
    uint8_t writeDepth = 1;
    uint8_t worldQuad = 0;
    float rotation[3] = {0.0f, 0.0f, 0.0f};  // degrees, whole ones used
    std::vector<CParticle*> particles;
    CParticleSlotMap slots;
    // Above 0: the effect ends once frameCount exceeds it.
    int32_t frameLimit = -1;

protected:
    // Fade, motion and local matrix of a particle in use.
    void Advance(CParticle* particle);
};

class CAnimatedEmitterEffect : public CEmitterEffect {
public:
    static constexpr int32_t kFrameTicks = 8;

    CAnimatedEmitterEffect();
    ~CAnimatedEmitterEffect() override;

    void Init() override;
    // Picks one of the two animations for the particle (fParam0).
    void SpawnParticle(CParticle* particle) override;
    void UpdateParticle(CParticle* particle) override;
    // The picture a particle shows at its age: a new frame every kFrameTicks.
    const std::string& FrameTexture(const CParticle& particle) const;

    std::vector<std::string> textureLists[2];
};
