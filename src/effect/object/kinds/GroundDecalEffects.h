#pragma once
// Signs and decals on the ground under or around the owner.
#include "effect/object/CEffect.h"

#include <cstdint>

class CBindTrapEffect : public CEffect {
public:
    CBindTrapEffect();
};

class CCommonFloorEffect : public CEffect {
public:
    CCommonFloorEffect();
};

class CEvilLandEffect : public CEffect {
public:
    CEvilLandEffect();
};

class CGrassGridEffect : public CEffect {
public:
    CGrassGridEffect();
};
