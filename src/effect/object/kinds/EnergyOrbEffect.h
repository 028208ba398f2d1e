#pragma once
// Orbs that circle their owner above its feet: the element spheres and the
// ring of fog puffs.
#include "effect/object/CEffect.h"

#include <cstdint>

class CEnergyOrbEffect : public CEffect {
public:
    CEnergyOrbEffect();
    // The actor sets the number right after the launch.
    void SetOrbCount(int32_t count);
};
