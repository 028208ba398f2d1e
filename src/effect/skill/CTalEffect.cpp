/*
 * Tears an effect down in order, children, owner, then keyframe resource, and holds the plain
 * lifetime accessors.
 */
#include "effect/skill/CTalEffect.h"

#include "3dlib/CEZeffectRes.h"
#include "actor/CAbleToMakeEffect.h"
#include "effect/prim/CEffectPrim.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

CTalEffect::CTalEffect() = default;

CTalEffect::~CTalEffect() {
    // Children first, with no sender: each leaves the world at its next step.
    for (CEffectPrim* child : TakeChildren()) child->SendMsg(nullptr, kMsgDetach);
    lastPrim = nullptr;
    CWorld* world = tal::CurrentWorld();
    if (owner && world && world->FindBySerial(ownerSerial) == owner) {
        ReleaseOwnerTint();
        CAbleToMakeEffect* told = owner;
        // Cleared before message 23 goes out, so the owner's handler meets an effect already
        // detached.
        owner = nullptr;
        told->SendMsg(this, 23);
    }
    if (strRes) {
        strRes->Release();
        strRes = nullptr;
    }
}

int CTalEffect::GetLifeTime() { return lifeTime; }

// Leaves a rolling cutter spin's length unchanged, since that subclass answers GetLifeTime from
// spinLifeTime.
void CTalEffect::SetLifeTime(int frames) { lifeTime = frames; }
