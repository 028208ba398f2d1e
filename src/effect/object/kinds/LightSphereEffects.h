#pragma once
// The light sphere of many rays, and the drifting petals.
#include "effect/object/CEffect.h"

#include <cstdint>

class CLightSphereEffect : public CEffect {
public:
    CLightSphereEffect();
};

class CCherryBlossomEffect : public CEffect {
public:
    CCherryBlossomEffect();
};
