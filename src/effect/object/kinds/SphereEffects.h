#pragma once
// Kinds that shape their quads themselves: the sun sphere, the item-grade
// light pillars, the thunder ball and the warning planes of a skill's area.
#include "effect/object/CEffect.h"

#include <cstdint>

class CSunSovereignEffect : public CEffect {
public:
    CSunSovereignEffect();
};

class CRandomOptEffect : public CEffect {
public:
    CRandomOptEffect();
};

class CThunderBallEffect : public CEffect {
public:
    CThunderBallEffect();
};

class CWarningPlaneEffect : public CEffect {
public:
    CWarningPlaneEffect();
    // One more plane at a world position (a cell of the skill's area).
    void AddPlane(float x, float y, float z);
    // Millisecond clock after which the effect ends; 0 = not set.
    uint32_t expireTime = 0;
};
