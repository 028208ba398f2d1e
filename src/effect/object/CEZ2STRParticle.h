#pragma once
// A particle that plays a `.str` keyframe animation: every layer's state
// stepped by its keys each tick, one quad per visible layer each frame.
#include "effect/object/CParticle.h"

class CEZ2STRParticle : public CParticle {
public:
    CEZ2STRParticle(float x, float y, float z, int32_t renderFlags);
    ~CEZ2STRParticle() override;

    void Reset();
};
