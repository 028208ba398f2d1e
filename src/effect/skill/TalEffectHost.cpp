#include "effect/skill/TalEffectHost.h"

CGameObject* TalEffectHost::MakeTalEffect(int effectId) { return tal::EffectHost::MakeTalEffect(effectId); }

void TalEffectHost::InitTalEffect(CGameObject* effect, CGameObject* owner, int effectId, float x, float y, float z) {
    tal::EffectHost::InitTalEffect(effect, owner, effectId, x, y, z);
}

void TalEffectHost::SetForceRender(CGameObject* effect, bool on) { tal::EffectHost::SetForceRender(effect, on); }

void TalEffectHost::SetTalEffectPosition(CGameObject* effect, const float position[3]) {
    tal::EffectHost::SetTalEffectPosition(effect, position);
}

int TalEffectHost::GetLifeTime(int effectId) { return tal::EffectHost::GetLifeTime(effectId); }

int TalEffectHost::GetEffectLifeTime(CGameObject* effect) { return tal::EffectHost::GetEffectLifeTime(effect); }

int TalEffectHost::GetEffectElapsed(CGameObject* effect) { return tal::EffectHost::GetEffectElapsed(effect); }

void TalEffectHost::SetEffectLifeTime(CGameObject* effect, int frames) {
    tal::EffectHost::SetEffectLifeTime(effect, frames);
}

void TalEffectHost::SetColourOverride(CGameObject* effect, int red, int green, int blue) {
    tal::EffectHost::SetColourOverride(effect, red, green, blue);
}
