/*
 * Forwards the world side's effect calls to one CEffectMgr, or straight to an effect that the
 * caller holds. Launching, lookup, stopping, deletion and the tick and frame passes go to the
 * manager, with owner and target ids cast from unsigned to signed. The setters act on the effect
 * itself. Those meant for one kind find it by dynamic_cast, which gives null for a null effect as
 * well as for another kind, so such calls change nothing. The manager is held by reference and
 * must outlive this object.
 */
#include "effect/object/CEffectMgrHost.h"

#include "effect/object/CEffectMgr.h"
#include "effect/object/CEmitterEffect.h"
#include "effect/object/kinds/EnergyOrbEffect.h"
#include "effect/object/kinds/OrbitSoulEffects.h"
#include "effect/object/kinds/SphereEffects.h"
#include "effect/object/kinds/StrParticleEffects.h"
#include "world/CGameObject.h"

bool CEffectMgrHost::IsRegistered(int effectId) { return manager_.IsRegistered(effectId); }

CEffect* CEffectMgrHost::LaunchEffect(uint32_t ownerGid, int effectId, const float position[3], uint32_t targetGid,
                                      int parameter, bool reuse) {
    // The position may be null; the effect then launches at 0, 0, 0 instead of the pointer being
    // read.
    const float at[3] = {position ? position[0] : 0.0f, position ? position[1] : 0.0f, position ? position[2] : 0.0f};
    // The manager keys owners by signed id, so an id above 0x7FFFFFFF becomes a negative key
    // (0xFFFFFFFF becomes -1). The lookups and the stop call below cast the same way and so reach
    // the same list.
    return manager_.LaunchEffect(static_cast<int32_t>(ownerGid), effectId, at[0], at[1], at[2],
                                 static_cast<int32_t>(targetGid), parameter, reuse);
}

CEffect* CEffectMgrHost::FindOwnerEffect(uint32_t ownerGid, int effectId) {
    return manager_.FindOwnerEffect(static_cast<int32_t>(ownerGid), effectId);
}

bool CEffectMgrHost::HasOwnerEffect(uint32_t ownerGid, int effectId) {
    return manager_.HasOwnerEffect(static_cast<int32_t>(ownerGid), effectId);
}

void CEffectMgrHost::StopOwnerEffect(uint32_t ownerGid, int effectId) {
    manager_.StopOwnerEffect(static_cast<int32_t>(ownerGid), effectId);
}

void CEffectMgrHost::DeleteEffect(CEffect* effect, bool removeFromOwner) {
    manager_.DeleteEffect(effect, removeFromOwner);
}

void CEffectMgrHost::ClearAll() { manager_.ClearAll(); }
void CEffectMgrHost::Process() { manager_.ProcessAll(); }
void CEffectMgrHost::RenderAll() { manager_.RenderAll(); }
void CEffectMgrHost::LoadEffectToolInfo(int which) { manager_.LoadEffectToolInfo(which); }

void CEffectMgrHost::SetEffectPosition(CEffect* effect, const float position[3]) {
    if (!effect || !position) return;
    // The creeping animation keeps the point it creeps back to.
    if (auto* creeping = dynamic_cast<CFallenAngelEffect*>(effect)) {
        creeping->SetPosition(position[0], position[1], position[2]);
        return;
    }
    for (int i = 0; i < 3; ++i) effect->position[i] = position[i];
}

void CEffectMgrHost::SetEffectFloat(CEffect* effect, int setter, float value) {
    if (!effect) return;
    switch (setter) {
        case 1: effect->Skip(value); break;
        case 2: effect->SetStopTime(value); break;
        // Counts and delays arrive as floats and lose their fraction toward zero, so 2.9 sets 2. A
        // setter number outside 1 to 5 changes nothing.
        case 3: effect->SetRepeatCount(static_cast<int32_t>(value)); break;
        case 4: effect->SetStartDelay(static_cast<int32_t>(value)); break;
        case 5: effect->SetRotation(value); break;
        default: break;
    }
}

void CEffectMgrHost::SetPrimitiveCallback(CEffect* effect, SubmitFunction callback) {
    if (effect) effect->SetSubmitFunction(callback);
}

void CEffectMgrHost::SetEffectVariant(CEffect* effect, int variant) {
    if (effect) effect->variant = variant;
}

void CEffectMgrHost::DeleteIfFinished(CEffect* effect) {
    if (effect) effect->DeleteIfFinished();
}

void CEffectMgrHost::ConfigureEmitter(CEffect* effect, const EmitterSettings& settings) {
    // The cast also accepts kinds derived from CEmitterEffect, such as the animated emitter, whose
    // constructor values are then overwritten by the settings.
    if (auto* emitter = dynamic_cast<CEmitterEffect*>(effect)) emitter->Configure(settings);
}

void CEffectMgrHost::LaunchLightningOnActor(CGameObject* actor, bool on, int level) {
    // A null actor is still passed on as null, so the manager decides what that means.
    manager_.LaunchLightningOnActor(actor ? actor->AsActor() : nullptr, on, level);
}

void CEffectMgrHost::SetOrbCount(CEffect* effect, int count) {
    // The kinds are tried in turn and the first match takes the count, so one setter runs at most.
    if (auto* orbs = dynamic_cast<CEnergyOrbEffect*>(effect))
        orbs->SetOrbCount(count);
    else if (auto* coins = dynamic_cast<CCoinOrbitEffect*>(effect))
        coins->SetCoinCount(count);
    else if (auto* souls = dynamic_cast<CSoulCollectEffect*>(effect))
        souls->SetSoulCount(count);
}

int CEffectMgrHost::GetBallCount(CEffect* effect) {
    auto* balls = dynamic_cast<CTetraBallEffect*>(effect);
    // A result of 0 does not tell another kind or a null effect from a ball effect that has no
    // balls.
    return balls ? balls->CountBalls() : 0;
}

void CEffectMgrHost::SetBall(CEffect* effect, int kind, int index) {
    if (auto* balls = dynamic_cast<CTetraBallEffect*>(effect)) balls->AddBall(kind, index);
}

void CEffectMgrHost::RemoveBall(CEffect* effect, int index) {
    if (auto* balls = dynamic_cast<CTetraBallEffect*>(effect)) balls->RemoveBall(index);
}

void CEffectMgrHost::MoveFirstBall(CEffect* effect, int index) {
    if (auto* balls = dynamic_cast<CTetraBallEffect*>(effect)) balls->MoveBall(index);
}

void CEffectMgrHost::AddGridCell(CEffect* effect, const float position[3]) {
    auto* planes = dynamic_cast<CWarningPlaneEffect*>(effect);
    if (planes && position) planes->AddPlane(position[0], position[1], position[2]);
}

void CEffectMgrHost::SetEffectEndTime(CEffect* effect, uint32_t endTime) {
    if (auto* planes = dynamic_cast<CWarningPlaneEffect*>(effect)) planes->expireTime = endTime;
}
