#pragma once
// Items thrown from the owner to a target, and an item circling its owner.
#include "effect/object/CEffect.h"

#include <cstdint>

class CThrowItemEffect : public CEffect {
public:
    CThrowItemEffect();
};

class CRotateItemEffect : public CEffect {
public:
    CRotateItemEffect();
};
