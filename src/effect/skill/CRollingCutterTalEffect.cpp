/*
 * Turns the owner a fixed step per logic tick, while the actor itself carries the count of spins
 * still running on it. OnProcess makes the turn and closes the spin at its last tick; SendMsg
 * closes it early on a detach. Both go through EndSpin, which takes one off that shared count.
 */
#include "effect/skill/CRollingCutterTalEffect.h"

#include "actor/CAbleToMakeEffect.h"
#include "actor/CGameActor.h"
#include "effect/prim/CEffectPrim.h"
#include "world/CWorld.h"

#include <algorithm>

bool CRollingCutterTalEffect::OnProcess() {
    if (!owner) return false;
    if (CWorld::InTicklessStep()) return true;
    if (owner->drawnThisFrame == 1) {
        owner->fxFlags = 0;
        owner->drawnThisFrame = 0;
    }
    std::copy_n(owner->pos, 3, pos);
    if (spinTicks == 0) PlayWaveAt("effect\\EF_BeginSpell.wav", pos[0], -100.0f, pos[2]);
    owner->angle += kTurnPerCall;
    if (owner->angle >= 360.0f) owner->angle -= 360.0f;
    ++spinTicks;
    // The tick is counted first, so with a lifetime of 60 the sixtieth turn, 720 degrees in all,
    // also ends the spin.
    if (spinTicks < GetLifeTime()) return true;
    EndSpin(true);
    return false;
}

void CRollingCutterTalEffect::EndSpin(bool restoreFacing) {
    auto* actor = dynamic_cast<CGameActor*>(owner);
    if (!actor) return;
    const int64_t left = static_cast<int64_t>(actor->GetEffectCounter(kSpinCountVar)) - 1;
    actor->SetEffectCounter(kSpinCountVar, static_cast<int32_t>(left), static_cast<int32_t>(left >> 32));
    // Overlapping spins leave the facing alone until the count runs out; a saved 90000 then gives
    // 90 degrees.
    if (restoreFacing && left <= 0) actor->angle = static_cast<float>(actor->GetEffectCounter(kSavedFacingVar) / 1000);
}

int64_t CRollingCutterTalEffect::SendMsg(CGameObject* sender, int64_t msg, int64_t p1, int64_t p2, int64_t p3,
                                         int64_t p4) {
    // An owner in its own destruction is no actor any more and is left alone.
    if (msg == kMsgDetach && owner && spinTicks < GetLifeTime()) {
        // Must come before owner is cleared, because EndSpin reads it; the tick test above keeps a
        // finished spin from being counted off twice.
        EndSpin(false);
        owner = nullptr;
    }
    return CTalEffect::SendMsg(sender, msg, p1, p2, p3, p4);
}

void CRollingCutterTalEffect::LaunchSpinRings(int alphaBase, const char* texture) {
    CEffectPrim* prim = LaunchPrim(30);
    if (!prim) return;
    prim->renderFlags = 5;
    prim->lifeTime = spinLifeTime;
    SetPrimTextures(prim, {texture});
    prim->scale = 4.0f;
    constexpr float kHeights[4] = {20.0f, 19.0f, 18.0f, 17.0f};
    constexpr int16_t kStartAngles[4] = {180, 270, 0, 90};
    for (int i = 0; i < 4; ++i) {
        RingBand& band = prim->bands[i];
        band.enabled = 1;
        band.alpha = static_cast<int16_t>(alphaBase + 45 * (3 - i));
        band.tag = 5;
        band.arc = 360;
        band.amplitude = kHeights[i];
        band.startAngle = kStartAngles[i];
        band.size = 4.1f;
        band.tilt = 80;
        std::fill(std::begin(band.heights), std::end(band.heights), 0.0f);
        std::fill(std::begin(band.reached), std::end(band.reached), uint8_t{0});
        // At 60 ticks or fewer, the default included, the alpha steps of 135, 90, 45 and 0 over
        // the base give way to 0, and the bands' counters start at 0, -5, -10 and -15.
        if (spinLifeTime <= 60) {
            band.alpha = 0;
            band.ticks = -5 * i;
        }
    }
}
