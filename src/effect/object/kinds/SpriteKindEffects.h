#pragma once
// Sprite animations with their own motion: meteors, a twisting root, the
// optional sprite effect.
#include "effect/object/CEffect.h"

#include <cstdint>
#include <vector>

class CSpriteParticle;

// One meteor (1106, 1112) or a scatter of carrots (1099, 1111) that land one
// after another and shake the camera as they hit.
class CMeteorEffect : public CEffect {
public:
    CMeteorEffect();
    ~CMeteorEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    std::vector<CSpriteParticle*> particles;
    int32_t columns = 1;
    int32_t hitFrame = 0;
};

class CRootTwistEffect : public CEffect {
public:
    CRootTwistEffect();
    ~CRootTwistEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;
    void LaunchSound() override;

    std::vector<CSpriteParticle*> particles;
};

class CSpriteMableEffect : public CEffect {
public:
    CSpriteMableEffect();
    ~CSpriteMableEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    // The motion (0..11) a spirit at that orbit angle shows to a camera
    // turned by that longitude.
    static int32_t FacingMotion(float orbitRadians, float longitude);

    std::vector<CSpriteParticle*> particles;
};
