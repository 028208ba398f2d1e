#pragma once
// Effect 837: the owner spins on the spot by 12 degrees a tick for 60 ticks
// and gets its earlier facing back when the last of its overlapping spins
// ends. It turns in logic ticks only (the same spin at any display rate) and
// keeps no lifetime of its own. The spins running on an actor are counted in its
// instant variable 1; variable 0 holds the facing from before the first of
// them, in thousandths of a degree (the launcher sets both).
#include "effect/skill/CTalEffect.h"

class CRollingCutterTalEffect : public CTalEffect {
public:
    static constexpr int kEffectId = 837;
    static constexpr int kSpinCountVar = 1;
    static constexpr int kSavedFacingVar = 0;
    static constexpr float kTurnPerCall = 12.0f;

    bool OnProcess() override;
    int GetLifeTime() override { return spinLifeTime; }
    // A spin cut from its owner before its end still leaves the count, so
    // that the owner's later spins restore its facing.
    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1 = 0, int64_t p2 = 0, int64_t p3 = 0,
                    int64_t p4 = 0) override;
    // Four pulsing ring walls about the owner (nothing launches them).
    void LaunchSpinRings(int alphaBase, const char* texture);

    int32_t spinLifeTime = 60;
    int32_t spinTicks = 0;

private:
    // One spin fewer on the actor; the saved facing back after the last.
    void EndSpin(bool restoreFacing);
};
