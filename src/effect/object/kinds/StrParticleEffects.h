#pragma once
// Kinds that place, multiply or move ready-made keyframe animations.
#include "effect/object/CEffect.h"

#include <array>
#include <cstdint>
#include <list>

class CEZ2STRParticle;

// One animation that creeps back towards the point where it was started.
class CFallenAngelEffect : public CEffect {
public:
    CFallenAngelEffect();
    ~CFallenAngelEffect() override;

    // Again on a running effect: the animation starts over from here.
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;
    // Where the animation creeps back to (the actor's cell moves).
    void SetPosition(float x, float y, float z);

    CEZ2STRParticle* particle = nullptr;
    float homePosition[3] = {0.0f, 0.0f, 0.0f};
};

// One looping animation while the owner hangs lifted above the ground.
class CLiftedLoopEffect : public CEffect {
public:
    CLiftedLoopEffect();
    ~CLiftedLoopEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    // Puts the owner back on the ground.
    void ReleaseParticles() override;
    bool IsAlive() override;

    CEZ2STRParticle* particle = nullptr;
    // The highest lift (a smaller y is higher).
    float lowestLift = -20.0f;
};

class CSevereRainStorm : public CEffect {
public:
    static constexpr int32_t kLastSpawnTick = 240;

    CSevereRainStorm();
    ~CSevereRainStorm() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;
    void SpawnDrop();

    std::list<CEZ2STRParticle*> drops;
    int32_t tick = 0;
};

class CTetraBallEffect : public CEffect {
public:
    static constexpr int32_t kSlotCount = 5;

    CTetraBallEffect();
    ~CTetraBallEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    // The actor's element slots 0..4; other slots are ignored.
    void AddBall(int32_t kind, int32_t slot);
    void RemoveBall(int32_t slot);
    int32_t CountBalls();
    void MoveBall(int32_t slot);
    // Spreads the balls over the orbit by slot.
    void Rephase();

    std::array<CEZ2STRParticle*, kSlotCount> balls = {};
};

class CTriangleShotArrow : public CEffect {
public:
    CTriangleShotArrow();
    ~CTriangleShotArrow() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;
    void SetStartDelay(int32_t milliseconds) override;

    CEZ2STRParticle* particle = nullptr;
    int32_t stepIndex = 0;
    int32_t delay = 0;  // milliseconds before the first step
    float stepScale = 1.0f;
    float currentPosition[3] = {0.0f, 0.0f, 0.0f};
    float step[3] = {0.0f, 0.0f, 0.0f};
    float startPosition[3] = {0.0f, 0.0f, 0.0f};
};
