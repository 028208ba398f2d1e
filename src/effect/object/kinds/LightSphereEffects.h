#pragma once
// The light sphere of many rays, and the drifting petals.
#include "effect/object/CEffect.h"

#include <cstdint>
#include <vector>

class CParticle;

// Four pulsing cores and 640 wavering rays in one of three tints (ids
// 1197..1199); ends once every quad has faded.
class CLightSphereEffect : public CEffect {
public:
    static constexpr int kCoreCount = 4;
    static constexpr int kRaysPerRound = 80;
    static constexpr int kRayRounds = 4;

    CLightSphereEffect();
    ~CLightSphereEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    // 4 x 80 rays whose roots lie along x (set 0) or along z (set 1).
    void AddRays(int set);

    std::vector<CParticle*> coreParticles;
    std::vector<CParticle*> rayParticles;
};

// Sixteen petals rising out of the ground, swaying and fading, over and over
// while the owner exists.
class CCherryBlossomEffect : public CEffect {
public:
    static constexpr int kPetalColumns = 4;
    static constexpr int kPetalRows = 4;
    static constexpr int kPetalCount = kPetalColumns * kPetalRows;

    CCherryBlossomEffect();
    ~CCherryBlossomEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    void StepPetal(CParticle* petal);

    // Each petal's displacement from the position, by column + 4 x row.
    float petalOffsets[kPetalCount][3] = {};
    std::vector<CParticle*> particles;
};
