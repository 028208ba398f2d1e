#pragma once
// Turning ribbon rings, and the storm funnel that spins its owner.
#include "effect/object/CEffect.h"

#include <cstdint>

class CRotateLineEffect : public CEffect {
public:
    CRotateLineEffect();
};

class CStormKickEffect : public CEffect {
public:
    CStormKickEffect();
};
