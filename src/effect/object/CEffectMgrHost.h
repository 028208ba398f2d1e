#pragma once
// The effect manager's side of the launch seam the world and the actors
// call: installed by CEffectMgr::CreateInstance while the manager lives.
// The skill-effect side stays the base's.
#include "effect/object/CEffect.h"
#include "world/EffectHost.h"

class CEffectMgr;

class CEffectMgrHost : public tal::EffectHost {
public:
    explicit CEffectMgrHost(CEffectMgr& manager) : manager_(manager) {}

    bool IsRegistered(int effectId) override;
    CEffect* LaunchEffect(uint32_t ownerGid, int effectId, const float position[3], uint32_t targetGid,
                          int parameter, bool reuse) override;
    CEffect* FindOwnerEffect(uint32_t ownerGid, int effectId) override;
    bool HasOwnerEffect(uint32_t ownerGid, int effectId) override;
    void StopOwnerEffect(uint32_t ownerGid, int effectId) override;
    void DeleteEffect(CEffect* effect, bool removeFromOwner) override;
    void ClearAll() override;
    void Process() override;
    void RenderAll() override;
    void LoadEffectToolInfo(int which) override;
    void SetEffectPosition(CEffect* effect, const float position[3]) override;
    // 1 Skip, 2 SetStopTime, 3 SetRepeatCount, 4 SetStartDelay (ms), 5 SetRotation.
    void SetEffectFloat(CEffect* effect, int setter, float value) override;
    void SetPrimitiveCallback(CEffect* effect, SubmitFunction callback) override;
    void SetEffectVariant(CEffect* effect, int variant) override;
    void DeleteIfFinished(CEffect* effect) override;
    void ConfigureEmitter(CEffect* effect, const EmitterSettings& settings) override;
    void LaunchLightningOnActor(CGameObject* actor, bool on, int level) override;
    // The count setters of the kinds that take a server count (orbs, coins,
    // souls); other kinds ignore it.
    void SetOrbCount(CEffect* effect, int count) override;
    // The element balls (1262..1265); 0 for other kinds.
    int GetBallCount(CEffect* effect) override;
    void SetBall(CEffect* effect, int kind, int index) override;
    void RemoveBall(CEffect* effect, int index) override;
    void MoveFirstBall(CEffect* effect, int index) override;
    // The warning planes (1114).
    void AddGridCell(CEffect* effect, const float position[3]) override;
    void SetEffectEndTime(CEffect* effect, uint32_t endTime) override;

private:
    CEffectMgr& manager_;
};
