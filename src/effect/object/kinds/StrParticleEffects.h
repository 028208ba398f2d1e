#pragma once
// Kinds that place, multiply or move ready-made keyframe animations.
#include "effect/object/CEffect.h"

#include <cstdint>

class CFallenAngelEffect : public CEffect {
public:
    CFallenAngelEffect();
    // Where the animation creeps back to (the actor's cell moves).
    void SetPosition(float x, float y, float z);
};

class CLiftedLoopEffect : public CEffect {
public:
    CLiftedLoopEffect();
};

class CSevereRainStorm : public CEffect {
public:
    CSevereRainStorm();
};

class CTetraBallEffect : public CEffect {
public:
    CTetraBallEffect();
    // The actor's element slots 0..4.
    void AddBall(int32_t kind, int32_t slot);
    void RemoveBall(int32_t slot);
    int32_t CountBalls();
    void MoveBall(int32_t slot);
};

class CTriangleShotArrow : public CEffect {
public:
    CTriangleShotArrow();
};
