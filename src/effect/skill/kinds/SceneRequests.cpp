/*
 * Passes an effect's requests on to the world host, its owner and the effect host; a missing world
 * host or owner drops the message.
 */
#include "actor/CAbleToMakeEffect.h"
#include "effect/skill/CTalEffect.h"
#include "effect/skill/TalEffectLifeTimes.h"
#include "world/EffectHost.h"
#include "world/WorldHost.h"

void CTalEffect::ShakeCamera(int64_t length) {
    if (tal::WorldHost* host = tal::GetWorldHost()) host->SendMsg(122, length, 0, 0, 0);
}

void CTalEffect::SendOwnerMsg(int64_t msg, int64_t p1, int64_t p2, int64_t p3, int64_t p4) {
    if (owner) owner->SendMsg(nullptr, msg, p1, p2, p3, p4);
}

void CTalEffect::LaunchManagerEffect(int id, const Vector3& at) {
    const float position[3] = {at.x, at.y, at.z};
    tal::GetEffectHost().LaunchEffect(0, id, position, 0, -1, false);
}

void CTalEffect::LoopFrameCounter() {
    loopsFrames = true;
    // With a lifetime of 60, a count of 59 or more goes back to 0.
    if (frameCounter >= tal::TalEffectLifeTime(effectId) - 1) frameCounter = 0;
}
