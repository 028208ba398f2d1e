#include "effect/object/CEffectMgrHost.h"

#include "effect/object/CEffectMgr.h"
#include "effect/object/CEmitterEffect.h"
#include "world/CGameObject.h"

bool CEffectMgrHost::IsRegistered(int effectId) { return manager_.IsRegistered(effectId); }

CEffect* CEffectMgrHost::LaunchEffect(uint32_t ownerGid, int effectId, const float position[3], uint32_t targetGid,
                                      int parameter, bool reuse) {
    const float at[3] = {position ? position[0] : 0.0f, position ? position[1] : 0.0f, position ? position[2] : 0.0f};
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
    for (int i = 0; i < 3; ++i) effect->position[i] = position[i];
}

void CEffectMgrHost::SetEffectFloat(CEffect* effect, int setter, float value) {
    if (!effect) return;
    switch (setter) {
        case 1: effect->Skip(value); break;
        case 2: effect->SetStopTime(value); break;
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
    if (auto* emitter = dynamic_cast<CEmitterEffect*>(effect)) emitter->Configure(settings);
}

void CEffectMgrHost::LaunchLightningOnActor(CGameObject* actor, bool on, int level) {
    manager_.LaunchLightningOnActor(actor ? actor->AsActor() : nullptr, on, level);
}
