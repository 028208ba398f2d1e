#pragma once
// Soft drifting matter: a cloud, a puffing poison cloud, glowing powder.
#include "effect/object/CEffect.h"

#include <cstdint>

class CCloud : public CEffect {
public:
    CCloud();
};

class CCloudKillEffect : public CEffect {
public:
    CCloudKillEffect();
};

class CPowderingEffect : public CEffect {
public:
    CPowderingEffect();
};
