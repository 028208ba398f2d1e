#pragma once
// The lasting poison cloud: a ground circle that flares every five seconds,
// a ring of rising puffs, swelling cloud puffs, small flaring puffs and a
// flickering lightning picture, all recycled in place.
#include "effect/object/CEffect.h"

#include <cstdint>
#include <list>

class CParticle;

class CNewCloudKillEffect : public CEffect {
public:
    static constexpr uint32_t kRestartMs = 5000;
    static constexpr int kRingPuffCount = 100;
    static constexpr int kCloudPuffCount = 30;
    static constexpr int kSmallPuffCount = 30;

    CNewCloudKillEffect();
    ~CNewCloudKillEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    static void ResetCircle(CParticle* p);
    static void ResetRingPuff(CParticle* p);
    static void ResetCloudPuff(CParticle* p);
    static void ResetLightning(CParticle* p);
    static void ResetSmallPuff(CParticle* p);

    std::list<CParticle*> circle;
    std::list<CParticle*> ringPuffs;
    std::list<CParticle*> cloudPuffs;
    std::list<CParticle*> lightning;
    std::list<CParticle*> smallPuffs;
    uint32_t circleTimer = 0;
    uint32_t puffTimer = 0;

private:
    void StepCircle(CParticle* p);
    void StepRingPuff(CParticle* p, float latitude);
    void StepCloudPuff(CParticle* p, float latitude);
    void StepLightning(CParticle* p, float latitude, float longitude);
    void StepSmallPuff(CParticle* p, float latitude);
};
