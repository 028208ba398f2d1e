#pragma once
// Things that orbit their owner: fish, coins, suns and souls. None has a
// lifetime; each lives while its owner is present.
#include "effect/object/CEffect.h"

#include <cstdint>
#include <vector>

class CParticle;
class CSpriteParticle;

// One animated fish circling the owner, showing the side that faces the camera.
class CFishFeastEffect : public CEffect {
public:
    CFishFeastEffect();
    ~CFishFeastEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    // The sprite's motion (0..7) for an orbit angle in radians seen from a
    // camera longitude in degrees.
    static int32_t FrameFor(float orbitAngle, float longitude);

    std::vector<CSpriteParticle*> particles;
};

// Up to five spinning coins and, from the sixth on, faint lights on the same circle.
class CCoinOrbitEffect : public CEffect {
public:
    // Five coins and five lights fill the circle; more would only overlap.
    static constexpr int32_t kMaxCoinCount = 10;

    CCoinOrbitEffect();
    ~CCoinOrbitEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    // The server's count of coins; the old coins go first.
    void SetCoinCount(int32_t count);
    void StepCoin(CParticle* coin);
    // The coin face (1..5) for an orbit angle in radians seen from a camera
    // longitude in degrees.
    static int32_t FaceFor(float orbitAngle, float longitude);
    void StepLight(CParticle* light);

    std::vector<CParticle*> coins;
    std::vector<CParticle*> lights;
    int32_t coinCount = 0;
};

// Three suns, moons or stars (1214..1216), or one of each (1217), 120 degrees apart.
class CSunStanceEffect : public CEffect {
public:
    CSunStanceEffect();
    ~CSunStanceEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    void StepParticle(CParticle* p);

    std::vector<CParticle*> particles;
};

// One picture standing above the owner's head.
class CSoulUnityEffect : public CEffect {
public:
    CSoulUnityEffect();
    ~CSoulUnityEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    void StepParticle(CParticle* p);

    std::vector<CParticle*> particles;
};

// A ring of soul pairs that grow and turn red as their number rises; `param`
// is the number of pairs wanted, `toolParam18` the ring's turn in degrees.
class CSoulCollectEffect : public CEffect {
public:
    // Four groups of five pairs, the last of them the large red souls.
    static constexpr int32_t kMaxSoulPairs = 20;

    CSoulCollectEffect();
    ~CSoulCollectEffect() override;

    // Adds or removes pairs at the end until `param` pairs exist; a negative
    // `param` keeps them.
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    // The server's soul count (a signed 16-bit value); the souls are made again.
    void SetSoulCount(int32_t count);
    void StepSoul(CParticle* soul);

    // Two per pair, in pair order.
    std::vector<CParticle*> souls;
};
