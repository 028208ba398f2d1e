#pragma once
// Things flown from the owner to a target actor.
#include "effect/object/CEffect.h"

#include <cstdint>

class CCartCannon : public CEffect {
public:
    CCartCannon();
};

class CStemSpearEffect : public CEffect {
public:
    CStemSpearEffect();
};

class CVectorSpiritEffect : public CEffect {
public:
    CVectorSpiritEffect();
};
