#pragma once
// One sprite animation at the owner, chimney smoke puffs and a scatter of
// drifting petals, all drawn as camera-facing sprite particles.
#include "effect/object/CEffect.h"

#include <cstdint>
#include <vector>

class CSpriteParticle;

class CSpriteEffect : public CEffect {
public:
    CSpriteEffect();
    ~CSpriteEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    std::vector<CSpriteParticle*> sprites;
};

class CSmokeEffect : public CEffect {
public:
    static constexpr int kPuffCount = 4;

    CSmokeEffect();
    ~CSmokeEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    // Only puffs whose index lies below it are drawn.
    int32_t visibleCount = 1;
    std::vector<CSpriteParticle*> puffs;
};

class CScatterEffect : public CEffect {
public:
    static constexpr int kPetalCount = 50;

    CScatterEffect();
    ~CScatterEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    std::vector<CSpriteParticle*> petals;
};
