#pragma once
// Standing walls built of quads whose corners the kinds compute.
#include "effect/object/CEffect.h"

#include <cstdint>

class CRingWallEffect : public CEffect {
public:
    CRingWallEffect();
};

class CRectUpEffect : public CEffect {
public:
    CRectUpEffect();
};
