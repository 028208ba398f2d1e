#pragma once
// Orbs that circle their owner above its feet, bobbing and pulsing: the
// element spheres (735 fire, 736 lightning, 737 water, 738 stone, 228 blue
// and yellow light) and the ring of fog puffs (1005). Launched empty; the
// actor sets the number right after the launch.
#include "effect/object/CEffect.h"

#include <cstdint>
#include <vector>

class CParticle;

class CEnergyOrbEffect : public CEffect {
public:
    // More orbs than any sphere count the server has a use for.
    static constexpr int32_t kMaxOrbs = 32;

    CEnergyOrbEffect();
    ~CEnergyOrbEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    // A new number replaces the orbs (the old particles go back first); the
    // same number changes nothing. Held within 0..kMaxOrbs.
    void SetOrbCount(int32_t count);
    void SetupOrbLook(CParticle* particle);

    int32_t orbCount = 0;
    int32_t layersPerOrb = 2;
    std::vector<CParticle*> orbParticles;
};
