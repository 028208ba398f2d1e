/*
 * Message 14 places the launcher, restarts its clock and starts the effect, first through the
 * effect host and otherwise as an object of its own; OnProcess then returns true until the
 * duration has run out.
 */
#include "actor/CDummyEffectLauncher.h"

#include "world/EffectHost.h"

#include <algorithm>

CDummyEffectLauncher::CDummyEffectLauncher() { visible = 0; }

int64_t CDummyEffectLauncher::SendMsg(CGameObject* sender, int64_t msg, int64_t p1, int64_t p2, int64_t p3,
                                      int64_t p4) {
    if (msg != 14) return CAbleToMakeEffect::SendMsg(sender, msg, p1, p2, p3, p4);
    if (const auto* at = reinterpret_cast<const float*>(static_cast<intptr_t>(p1))) std::copy(at, at + 3, pos);
    visible = 0;
    motionStartTime = ActorNow();
    const int effectId = static_cast<int32_t>(p2);
    // Either way the launcher lives as long as it was asked to.
    duration = p3 != 0 ? static_cast<int32_t>(p3) : kDefaultDuration;
    if (tal::GetEffectHost().LaunchEffect(0, effectId, pos, 0, -1, false)) return 0;
    CGameObject* effect = LaunchEffect(effectId);
    if (effect && effectId == 333) {
        // The value is passed as the address of a local, so the effect has to read it before
        // SendMsg returns.
        float value = static_cast<float>(p4);
        effect->SendMsg(this, 14, reinterpret_cast<intptr_t>(&value));
    }
    return 0;
}

bool CDummyEffectLauncher::OnProcess() {
    return static_cast<float>(ActorNow() - motionStartTime) / kFrameMs <= static_cast<float>(duration);
}
