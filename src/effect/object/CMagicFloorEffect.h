#pragma once
// The rune circle on the ground, effect 1025: six turning rune quads and
// two rings of drifting cloud ribbons. The map's effect-tool tables tune
// the runes.
#include <vector>

#include "effect/object/CEffect.h"

class CParticle;

class CMagicFloorEffect : public CEffect {
public:
    static constexpr int kRuneCount = 6;
    static constexpr int kCloudLayers = 4;
    static constexpr int kCloudsPerLayer = 21;

    CMagicFloorEffect();
    ~CMagicFloorEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;
    // The tool's rune parameters onto every rune; clouds keep theirs.
    void ApplyToParticles() override;

    // Inner (x, y, z) and outer (x, y, z) edge of the ribbon quad stepped
    // last, where the next one continues.
    float ringEdge[6] = {};
    std::vector<CParticle*> runes;
    std::vector<CParticle*> clouds;
};
