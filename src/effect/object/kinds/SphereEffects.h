#pragma once
// Kinds that shape their quads themselves: the sun sphere, the item-grade
// light pillars, the thunder ball and the warning planes of a skill's area.
#include "effect/object/CEffect.h"

#include <cstdint>
#include <string>
#include <vector>

class CParticle;

// A textured sphere of 72 patches that grows (1202) or shrinks and grows
// again (1203), with a flat ring of 10 segments widening on the ground.
class CSunSovereignEffect : public CEffect {
public:
    CSunSovereignEffect();
    ~CSunSovereignEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;
    void LaunchSound() override;

    void BuildDome();
    void StepPatch(CParticle* patch);
    void StepRing(CParticle* segment);
    // The phase of a particle of that age (before this tick's count) and its alpha.
    int32_t PhaseOf(int32_t age) const;
    int32_t AlphaOf(int32_t age) const;

    std::vector<CParticle*> domePatches;
    std::vector<CParticle*> ringSegments;
};

// A coloured pillar of light over a ground item: three spiral ribbons of 21
// drawn segments each, turning; the id picks the colour.
class CRandomOptEffect : public CEffect {
public:
    static constexpr int kRibbons = 3;
    static constexpr int kSegments = 22;

    CRandomOptEffect();
    ~CRandomOptEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;
    void SetColor(int32_t red, int32_t green, int32_t blue) override;
    void SetTextureName(std::string name) override;

    void BuildSpirals();
    void SetSegmentCorners(CParticle* segment);

    float lastInner[3] = {0.0f, 0.0f, 0.0f};
    float lastOuter[3] = {0.0f, 0.0f, 0.0f};
    // Ribbon by ribbon.
    std::vector<CParticle*> particles;
};

// A large ball over the owner whose picture changes every tick among five
// thunder pictures, from the tenth tick on.
class CThunderBallEffect : public CEffect {
public:
    CThunderBallEffect();
    ~CThunderBallEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    void CreateBall();

    std::vector<CParticle*> particles;
    std::vector<std::string> textureNames;
};

// Red squares laid flat on ground cells, pulsing, until an expiry time.
class CWarningPlaneEffect : public CEffect {
public:
    CWarningPlaneEffect();
    ~CWarningPlaneEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    // Ends once the millisecond clock has passed `expireTime`, else with the owner.
    bool IsAlive() override;

    // One more plane at a world position (a cell of the skill's area).
    void AddPlane(float x, float y, float z);
    void StepPlane(CParticle* plane);

    std::vector<CParticle*> particles;
    // 1 while the planes' alpha rises; one value for all planes.
    uint8_t pulseRising = 0;
    // Millisecond clock after which the effect ends; 0 = not set.
    uint32_t expireTime = 0;
};
