#pragma once
// Items thrown from the owner to a target, and an item circling its owner:
// small textured quads, each followed by a fading trail of three copies.
#include "effect/object/CEffect.h"

#include <cstdint>
#include <vector>

class CParticle;

class CThrowItemEffect : public CEffect {
public:
    CThrowItemEffect();
    ~CThrowItemEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;
    void LaunchSound() override;

    void SetupParticle(CParticle* p);
    void AimParticle(CParticle* p);
    void StepParticle(CParticle* p);

    int32_t framesToTarget = 0;
    int32_t startDelay = 0;
    int32_t itemCount = 1;
    int32_t particlesPerItem = 4;
    float heightDelta = 0.0f;
    float arcHeight = 0.0f;
    int32_t lastAlpha = 0;
    float lastAngle = 0.0f;
    float lastOffset[3] = {0.0f, 0.0f, 0.0f};
    std::vector<CParticle*> particles;
    // The level the potions were last coloured for.
    int32_t colouredVariant = 1;
};

class CRotateItemEffect : public CEffect {
public:
    CRotateItemEffect();
    ~CRotateItemEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    void StepParticle(CParticle* p);

    int32_t lastAlpha = 0;
    float lastAngle = 0.0f;
    std::vector<CParticle*> particles;
};
