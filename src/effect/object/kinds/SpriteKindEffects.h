#pragma once
// Sprite animations with their own motion: meteors, a twisting root, the
// optional sprite effect.
#include "effect/object/CEffect.h"

#include <cstdint>

class CMeteorEffect : public CEffect {
public:
    CMeteorEffect();
};

class CRootTwistEffect : public CEffect {
public:
    CRootTwistEffect();
};

class CSpriteMableEffect : public CEffect {
public:
    CSpriteMableEffect();
};
