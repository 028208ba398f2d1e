/*
 * Carries out requests on skill effects for callers that hold them as plain CGameObject pointers.
 * A launch takes two steps, MakeTalEffect and then InitTalEffect, after which the other calls read
 * or change the effect. Objects of another type are left alone, and the getters answer 0 for them.
 */
#include "effect/skill/TalEffectHost.h"

#include "actor/CAbleToMakeEffect.h"
#include "actor/CPc.h"
#include "effect/skill/CRollingCutterTalEffect.h"
#include "effect/skill/CTalEffect.h"
#include "effect/skill/TalEffectLifeTimes.h"
#include "platform/SystemMemory.h"

namespace {

// Null for a null pointer as well as for another type, so one test in the caller covers both.
CTalEffect* HostEffect(CGameObject* object) { return dynamic_cast<CTalEffect*>(object); }

}  // namespace

void TalEffectHost::ClearAll() {
    // The base class clears first, so that the memory it frees is there to be returned.
    CEffectMgrHost::ClearAll();
    tal::platform::ReturnFreeMemory();
}

CGameObject* TalEffectHost::MakeTalEffect(int effectId) {
    // The class is chosen by id here, so InitTalEffect must be given the same id.
    if (effectId == CRollingCutterTalEffect::kEffectId) return new CRollingCutterTalEffect;
    return new CTalEffect;
}

void TalEffectHost::InitTalEffect(CGameObject* effect, CGameObject* owner, int effectId, float x, float y, float z) {
    if (CTalEffect* skill = HostEffect(effect)) skill->Init(owner ? owner->AsEffectMaker() : nullptr, effectId, x, y, z);
}

void TalEffectHost::SetForceRender(CGameObject* effect, bool on) {
    if (CTalEffect* skill = HostEffect(effect)) skill->forceRender = on;
}

void TalEffectHost::SetTalEffectPosition(CGameObject* effect, const float position[3]) {
    CTalEffect* skill = HostEffect(effect);
    if (!skill || !position) return;
    for (int i = 0; i < 3; ++i) skill->pos[i] = position[i];
}

// Goes by id and needs no effect; GetEffectLifeTime asks a live one, whose lifetime may have been
// changed.
int TalEffectHost::GetLifeTime(int effectId) { return tal::TalEffectLifeTime(effectId); }

int TalEffectHost::GetEffectLifeTime(CGameObject* effect) {
    CTalEffect* skill = HostEffect(effect);
    return skill ? skill->GetLifeTime() : 0;
}

int TalEffectHost::GetEffectElapsed(CGameObject* effect) {
    CTalEffect* skill = HostEffect(effect);
    return skill ? skill->frameCounter : 0;
}

void TalEffectHost::SetEffectLifeTime(CGameObject* effect, int frames) {
    if (CTalEffect* skill = HostEffect(effect)) skill->SetLifeTime(frames);
}

void TalEffectHost::SetColourOverride(CGameObject* effect, int red, int green, int blue) {
    CTalEffect* skill = HostEffect(effect);
    if (!skill) return;
    skill->primRedOverride = red;
    skill->primGreenOverride = green;
    skill->primBlueOverride = blue;
}

void TalEffectHost::DrawFootprintTrail(CGameObject* character, int kind) {
    // Characters that are not a CPc leave no trail.
    if (auto* pc = dynamic_cast<CPc*>(character)) pc->ProcessFootTrail(kind);
}
