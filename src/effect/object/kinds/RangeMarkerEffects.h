#pragma once
// Markers of a range on the ground, and the chain hoops of the map.
#include "effect/object/CEffect.h"

#include <cstdint>

class CCellRangeEffect : public CEffect {
public:
    CCellRangeEffect();
};

class CSquareRangeEffect : public CEffect {
public:
    CSquareRangeEffect();
};

class CMapChainEffect : public CEffect {
public:
    CMapChainEffect();
};
