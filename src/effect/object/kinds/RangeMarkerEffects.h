#pragma once
// Markers of a range on the ground, and the chain hoops of the map.
#include "effect/object/CEffect.h"

#include <cstdint>
#include <vector>

class CParticle;

// One small quad per cell of a ground skill unit's square range, just above
// the ground and following its height. Lives as long as its unit.
class CCellRangeEffect : public CEffect {
public:
    // A unit's range comes from the server; the marker never spans more
    // cells than this on each side.
    static constexpr int32_t kMaxRange = 16;

    CCellRangeEffect();
    ~CCellRangeEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    void PlaceOnGround(CParticle* p);
    // The look an id draws with, set again every frame.
    void ApplyIdLook(CParticle* p);

    float cellSize = 5.0f;
    // Row by row; index and counter keep the cell's column and row offset.
    std::vector<CParticle*> particles;
};

// A flat grey square centred on its owner, for 300 ticks.
class CSquareRangeEffect : public CEffect {
public:
    CSquareRangeEffect();
    ~CSquareRangeEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    float scale = 1.0f;
    std::vector<CParticle*> particles;
};

// Five vertical hoops of chain links standing around the position, turning
// slowly; half of the chains pulse in and out.
class CMapChainEffect : public CEffect {
public:
    static constexpr int kChainsPerPass = 6;
    static constexpr int kLinksPerChain = 21;

    CMapChainEffect();
    ~CMapChainEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;
    void ApplyToParticles() override;

    // The twelve chains of the hoop turned by `turn` degrees about the
    // vertical axis.
    void BuildHoop(int32_t turn);
    void StepLink(CParticle* p);

    float prevCorner3[3] = {};
    float prevCorner1[3] = {};
    // Hoop by hoop, chain by chain, link 0 first.
    std::vector<CParticle*> particles;
};
