#include "effect/skill/CTalEffect.h"

bool CTalEffect::StepsWithoutTicks() const { return false; }

bool CTalEffect::OnProcess() {
    if (!owner) return false;
    bool alive = true;
    if (effectId >= 300 && effectId <= 373)
        alive = ProcessMidRange();
    else if (effectId >= 491 && effectId != 1933)
        alive = ProcessExtended();
    else
        alive = ProcessMain();
    if (!alive) return false;
    ++frameCounter;
    return frameCounter < lifeTime;
}

bool CTalEffect::InvalidEffectId() { return false; }
