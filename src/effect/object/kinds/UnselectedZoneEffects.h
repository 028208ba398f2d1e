#pragma once
// Kinds no effect id selects: zones, winds and storms. Each is complete; an
// id registered for one puts it into service.
#include "effect/object/CEffect.h"
#include "effect/object/kinds/RibbonRingEffects.h"

#include <cstdint>
#include <vector>

class CParticle;

// Kinds made of ribbon rings keep where the last segment ended.
class CZoneRibbonKind : public CEffect {
public:
    CZoneRibbonKind(int32_t id, bool livesWithOwner) : CEffect(id), ownerRule(livesWithOwner) {}
    ~CZoneRibbonKind() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    // Lives as long as its owner rather than its lifetime.
    bool ownerRule;
    float prevInner[3] = {0.0f, 0.0f, 0.0f};
    float prevOuter[3] = {0.0f, 0.0f, 0.0f};
    std::vector<CParticle*> particles;
};

// A rune circle on the floor under sparkles and turning arches of light.
class CMapMagicZoneEffect : public CZoneRibbonKind {
public:
    CMapMagicZoneEffect();
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;

    std::vector<CParticle*> circles;
    std::vector<CParticle*> sparkles;
};

// Sparks that climb, burst in colours and fall, again and again.
class CFireworkEffect : public CEffect {
public:
    static constexpr int kSparks = 640;
    struct Spark {
        float points[4][3] = {};
        int32_t twinkleStart = 0;
        int32_t twinkle = 0;
        int32_t bursting = 0;
    };

    CFireworkEffect();
    ~CFireworkEffect() override;
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    // Each spark draws a head and a fainter trail quad.
    std::vector<CParticle*> particles;
    std::vector<CParticle*> trails;
    std::vector<Spark> sparks;
};

// A bow of seven coloured bands rising and fading.
class CRainbowEffect : public CZoneRibbonKind {
public:
    CRainbowEffect();
    void Init() override;
    void Process() override;
    void Render() override;
};

// Red lines shooting up from rings on the ground.
class CRedLineEffect : public CZoneRibbonKind {
public:
    CRedLineEffect();
    void Init() override;
    void Process() override;
};

// A storm backdrop: a two-ring funnel behind four turning cloud ribbons.
class CRotateBgEffect : public CZoneRibbonKind, public tal::RibbonRunningRing {
public:
    static constexpr int kFunnelRings = 2;
    static constexpr int kFunnelLevels = 10;

    CRotateBgEffect();
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;

    float funnelHeight = 0.0f;
    float funnelRadius = 0.0f;
    int32_t funnelSpin[kFunnelRings] = {0, 0};
    std::vector<CParticle*> funnel;
};

// Pulsing rings of light around a spell being cast, coloured by the spell.
class CCastingRingEffect : public CZoneRibbonKind {
public:
    CCastingRingEffect();
    void Init() override;
    void Process() override;
};

// A sphere of turning ribbons that opens and fades (the blessing's wind).
class CSphereWind2Effect : public CZoneRibbonKind {
public:
    CSphereWind2Effect();
    void Init() override;
    void Process() override;
};

// A lasting sphere of turning ribbons around the owner.
class CSphereWindEffect : public CZoneRibbonKind {
public:
    CSphereWindEffect();
    void Init() override;
    void Process() override;
};

// Stars twinkling around and above the owner.
class CStarEffect : public CZoneRibbonKind {
public:
    static constexpr int kStars = 260;
    CStarEffect();
    void Init() override;
    void Process() override;
    void Render() override;
    void SetUpStar(CParticle* star);
};

// Two ice shards falling beside the owner.
class CIceShardEffect : public CZoneRibbonKind {
public:
    CIceShardEffect();
    void Init() override;
    void Process() override;
    void Render() override;
};

// Crowns of flame opening outwards until they have faded.
class CVolcanoEffect : public CZoneRibbonKind {
public:
    CVolcanoEffect();
    void Init() override;
    void Process() override;
    bool IsAlive() override;
};
