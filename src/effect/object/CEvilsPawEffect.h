#pragma once
// The cycling picture, effect 1039.
#include "effect/object/CEffect.h"

class CEvilsPawEffect : public CEffect {
public:
    CEvilsPawEffect();
    ~CEvilsPawEffect() override;
};
