#pragma once
// The `.str` keyframe animation effect of its fixed ids and the hat effects.
#include "effect/object/CEffect.h"

class CEZ2STREffect : public CEffect {
public:
    CEZ2STREffect();
    ~CEZ2STREffect() override;
};
