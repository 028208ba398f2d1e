#pragma once
// The columns of light of the heal effects.
#include "effect/object/CEffect.h"

#include <cstdint>

class CHealEffect : public CEffect {
public:
    CHealEffect();
};
