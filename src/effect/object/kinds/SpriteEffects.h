#pragma once
// One sprite animation at the owner, a smoke puff and a scatter of sprites.
#include "effect/object/CEffect.h"

#include <cstdint>

class CSpriteEffect : public CEffect {
public:
    CSpriteEffect();
};

class CSmokeEffect : public CEffect {
public:
    CSmokeEffect();
};

class CScatterEffect : public CEffect {
public:
    CScatterEffect();
};
