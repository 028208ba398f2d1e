#pragma once
// Small steps that the band kinds of several families share. Band fields
// come straight from launchers and may hold any value, so counters stop at
// the int range and angles and moduli are checked here.
#include "3dlib/TrigTables.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/PrimRandom.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

namespace tal {

// A tick counter that stops at the largest int rather than overflowing.
inline void BandTick(int32_t& ticks) {
    if (ticks < std::numeric_limits<int32_t>::max()) ++ticks;
}

// Whole degrees brought into 0..359 whatever the start value.
inline int WrapDegrees(int degrees) { return (degrees % 360 + 360) % 360; }

// A wander pair (current, target) in whole degrees: current walks toward the
// target by the up or down step, and a target it passes is drawn anew on the
// far side, so the angle sways at random within 0..359.
inline void StepWanderPair(float& current, float& target, float up, float down) {
    if (target > current) {
        current += up;
        if (current > 359.0f) current = 359.0f;
        if (target < current) target = static_cast<float>(PrimRandMod(PrimToInt(current)));
    } else {
        current -= down;
        if (!(current >= 0.0f)) current = 0.0f;
        if (target >= current) target = static_cast<float>(359 - PrimRandMod(PrimToInt(current)));
    }
}

// A band's profile rising as a half sine: each point not yet at its cap
// amplitude x sin(9j) climbs with sin(ticks) and is marked reached there;
// after tick 90 the heights stay where they are.
inline void RiseBandProfile(RingBand& band) {
    for (int j = 0; j < 21; ++j) {
        if (band.reached[j]) continue;
        const float cap = band.amplitude * GetSin(9 * j);
        float& height = band.heights[j];
        if (band.ticks <= 90) height = cap * GetSin(band.ticks);
        if (height > cap) {
            height = cap;
            band.reached[j] = 1;
        }
        if (height < 0.0f) height = 0.0f;
    }
}

}  // namespace tal
