#pragma once
// The rune circle on the ground, effect 1025.
#include "effect/object/CEffect.h"

class CMagicFloorEffect : public CEffect {
public:
    CMagicFloorEffect();
    ~CMagicFloorEffect() override;
};
