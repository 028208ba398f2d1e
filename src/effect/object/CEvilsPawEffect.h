#pragma once
// The cycling picture, effect 1039: one camera-facing quad stepping through
// a twenty-frame animation, tuned by the map's effect-tool tables.
#include <cstdint>
#include <string>
#include <vector>

#include "effect/object/CEffect.h"

class CParticle;

class CEvilsPawEffect : public CEffect {
public:
    CEvilsPawEffect();
    ~CEvilsPawEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    // Ends only when the manager clears it.
    bool IsAlive() override;
    // Restarts the animation and takes the tuned size.
    void ApplyToParticles() override;

    std::vector<CParticle*> pawParticles;
    // Extra ticks each texture frame stays.
    int32_t pawFrameDelay = 5;
    int32_t pawSize = 50;
    int32_t pawCountdown = 5;
    float pawOffset[3] = {0.0f, -40.0f, 0.0f};
    std::vector<std::string> pawTextures;
    int32_t pawFrame = 0;
};
