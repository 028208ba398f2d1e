#pragma once
// Effect 837: the owner spins on the spot by 12 degrees a call for 60 calls
// and gets its earlier facing back when the last of its overlapping spins
// ends. It runs in every call, with or without a logic tick, and keeps no
// lifetime of its own.
#include "effect/skill/CTalEffect.h"

class CRollingCutterTalEffect : public CTalEffect {
public:
    static constexpr int kEffectId = 837;

    bool OnProcess() override;
    bool StepsWithoutTicks() const override { return true; }
    int GetLifeTime() override { return spinLifeTime; }
    // Four pulsing ring walls about the owner (nothing launches them).
    void LaunchSpinRings(int alphaBase, const char* texture);

    int32_t spinLifeTime = 60;
    int32_t spinTicks = 0;
};
