#pragma once
// Soft drifting matter: a cloud, a puffing poison cloud, glowing powder, and
// two single pictures (a kiss, a money pocket) that sway above their owner.
#include "effect/object/CEffect.h"

#include <cstdint>
#include <vector>

class CParticle;
class CSpriteParticle;

class CCloud : public CEffect {
public:
    CCloud();
    ~CCloud() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    // A new picture, drift and place; the fade starts from nothing.
    void Respawn();
    void Drift();

    CParticle* particle = nullptr;
    int32_t driftAngleX = 0, driftTargetX = 0;
    int32_t driftAngleZ = 0, driftTargetZ = 0;
    float cloudAlpha = 0.0f;
    int32_t phase = 0;
    // No launcher supplies the look of the cloud, so it carries one that
    // shows: a white puff of about 12 units that breathes by a tenth, fades
    // in over a second, holds three seconds and fades out over two, some 20
    // units above the ground and within 12 units of its owner.
    float scaleBase = 12.0f, scaleAmp = 0.1f;
    uint8_t tint[4] = {255, 255, 255, 255};
    int32_t fadeInEnd = 60, fadeOutStart = 240;
    float fadeInStep = 3.0f, fadeOutStep = 1.5f;
    float baseXZ = 4.0f, baseY = -20.0f;
    int32_t spreadXZ = 8, spreadY = 6;
};

class CCloudKillEffect : public CEffect {
public:
    CCloudKillEffect();
    ~CCloudKillEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    void SpawnPuff();
    void SpawnRing();
    // False when the puff was freed (and left its list).
    bool StepPuff(CSpriteParticle* puff, const float base[3], int32_t life);

    std::vector<CSpriteParticle*> puffs;
    std::vector<CSpriteParticle*> ringPuffs;
    int32_t puffLife = 10;
    int32_t ringLife = 40;
    uint8_t spawning = 1;
};

class CPowderingEffect : public CEffect {
public:
    CPowderingEffect();
    ~CPowderingEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;
    void LaunchSound() override;

    void ResetSmoke(CParticle* smoke);
    void ResetSparkle(CSpriteParticle* sparkle);

    std::vector<CParticle*> smokes;
    std::vector<CSpriteParticle*> sparkles;
    int32_t gridSize = 0;
};

// One picture that bobs above its owner and swells sideways with the phase.
class CFloatingPictureEffect : public CEffect {
public:
    struct Look {
        const char* texture;
        int32_t alpha;
        int16_t grey;  // -1 keeps the picture's colour
        float bob;     // height change per tick, times the cosine
        float swell;   // width change per tick, times the cosine
        float width, height;
    };

    CFloatingPictureEffect(int32_t id, const Look& look);
    ~CFloatingPictureEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    int32_t phase = 0;
    std::vector<CParticle*> particles;

private:
    Look look_;
};

// A kiss mark floating over its owner.
class CFloatingKissEffect : public CFloatingPictureEffect {
public:
    CFloatingKissEffect();
};

// A money pocket floating over its owner, greyed and half see-through.
class CFloatingPocketEffect : public CFloatingPictureEffect {
public:
    CFloatingPocketEffect();
};
