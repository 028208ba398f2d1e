#pragma once
// The level auras that circle an actor of a high enough level: the rings and
// their companion orbs.
#include "effect/object/CEffect.h"

#include <cstdint>

class CLevel99Effect : public CEffect {
public:
    CLevel99Effect();
};

class CLevel99Orb1Effect : public CEffect {
public:
    CLevel99Orb1Effect();
};

class CLevel99Orb2Effect : public CEffect {
public:
    CLevel99Orb2Effect();
};

class CLevel150Effect : public CEffect {
public:
    CLevel150Effect();
};

class CLevel150SubEffect : public CEffect {
public:
    CLevel150SubEffect();
};
