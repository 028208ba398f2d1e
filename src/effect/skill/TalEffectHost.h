#pragma once
// The launch seam of the world and the actors, whole: the effect manager's
// side (CEffectMgrHost) and the skill effects attached to an owner.
// Installed by start-up over the manager's own host while both live.
#include "effect/object/CEffectMgrHost.h"

class TalEffectHost : public CEffectMgrHost {
public:
    using CEffectMgrHost::CEffectMgrHost;

    // Also hands the freed memory back to the system: the world is cleared
    // only when a map is left, and its effects may have held much.
    void ClearAll() override;
    CGameObject* MakeTalEffect(int effectId) override;
    void InitTalEffect(CGameObject* effect, CGameObject* owner, int effectId, float x, float y, float z) override;
    void SetForceRender(CGameObject* effect, bool on) override;
    void SetTalEffectPosition(CGameObject* effect, const float position[3]) override;
    int GetLifeTime(int effectId) override;
    int GetEffectLifeTime(CGameObject* effect) override;
    int GetEffectElapsed(CGameObject* effect) override;
    void SetEffectLifeTime(CGameObject* effect, int frames) override;
    void SetColourOverride(CGameObject* effect, int red, int green, int blue) override;
    void DrawFootprintTrail(CGameObject* character, int kind) override;
};
