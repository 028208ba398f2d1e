#pragma once
// Kinds no effect id selects: bursts, walls and casting circles. A launcher
// that wants one registers an allocator for an id of its choosing.
#include "effect/object/CEffect.h"

#include <cstdint>
#include <list>
#include <vector>

class CParticle;
class CSpriteParticle;

// Light wedges drawn flat on the screen over the effect's position: a ring
// of ten and a cluster of thinner ones that spread and turn.
class CScreenBurstEffect : public CEffect {
public:
    CScreenBurstEffect();
    ~CScreenBurstEffect() override;
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    std::vector<CParticle*> ringParticles;
    std::vector<CParticle*> centreParticles;
    float screenX = 0.0f, screenY = 0.0f;
};

// Four glass panels standing in a square around the owner, breathing up
// and down, with a `.str` animation played inside them.
class CGlassPanelEffect : public CEffect {
public:
    CGlassPanelEffect();
    ~CGlassPanelEffect() override;
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    void AddPanel(float yaw, float halfWidth, const float offset[3]);

    std::vector<CParticle*> panelParticles;
    // Made and owned here, not by the manager.
    CEffect* strEffect = nullptr;
};

// Three turning cylinders of light with sparks rising around them.
class CLightCylinderEffect : public CEffect {
public:
    CLightCylinderEffect();
    ~CLightCylinderEffect() override;
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    void AddRing(float radius, float height, float alphaCap);

    std::vector<CParticle*> ringParticles;
    std::list<CSpriteParticle*> sparkSprites;
    int32_t fadeFrame = 80;
    int32_t ringAlpha = 0;
};

// Two rings spreading on the ground under an expanding, turning flame dome.
class CFlameDomeEffect : public CEffect {
public:
    CFlameDomeEffect();
    ~CFlameDomeEffect() override;
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    std::vector<CParticle*> ringParticles;
    std::vector<CParticle*> domeParticles;
    float fadeStep = 16.933332f;
    int32_t fadeFrame = 15;
    int32_t sharedAlpha = 0;
};

// Four columns of ribbon rings that rise one after another, stand and sink;
// they live as long as their owner.
class CRibbonColumnEffect : public CEffect {
public:
    CRibbonColumnEffect();
    ~CRibbonColumnEffect() override;
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    float prevInner[3] = {}, prevOuter[3] = {};
    std::vector<CParticle*> particles;
};

// Ten sprite sparks that fly out, fall and bounce on the ground.
class CBouncingSparkEffect : public CEffect {
public:
    static constexpr int kSparkCount = 10;

    CBouncingSparkEffect();
    ~CBouncingSparkEffect() override;
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    std::list<CSpriteParticle*> sparkSprites;
    float sparkOffsets[kSparkCount][3] = {};
};

// Arcs of lightning thrown out in eight directions, with a crackle.
class CElectricEffect : public CEffect {
public:
    CElectricEffect();
    ~CElectricEffect() override;
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    void AddArcs(int32_t startAngle);

    int32_t boltYaw = 0;
    float arcStart[3] = {}, arcEnd[3] = {};
    float prevCorner1[3] = {}, prevCorner3[3] = {};
    std::vector<CParticle*> particles;
    int32_t tickCount = 0;
};

// Eight pulsing arches of blue light opening like petals, with a sound.
class CFlowerCastingEffect : public CEffect {
public:
    CFlowerCastingEffect();
    ~CFlowerCastingEffect() override;
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    void AddPetals(int32_t set);

    float prevInner[3] = {}, prevOuter[3] = {};
    std::vector<CParticle*> particles;
};
