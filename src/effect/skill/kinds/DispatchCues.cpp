/*
 * Plays a named sound after moving the effect to its owner, from the effect as it stands, or
 * directly through the world host at zero coordinates.
 */
#include "actor/CAbleToMakeEffect.h"
#include "effect/skill/CTalEffect.h"
#include "world/WorldHost.h"

#include <algorithm>

void CTalEffect::OwnerCue(const char* name, float height) {
    if (owner) std::copy_n(owner->pos, 3, pos);
    PlayEffectWave(name, height);
}

void CTalEffect::EffectCue(const char* name, float height) { PlayEffectWave(name, height); }

void CTalEffect::ListenerCue(const char* name) {
    tal::WorldHost* host = tal::GetWorldHost();
    // Without a host or a name the cue is silent.
    if (host && name) host->PlayWave(name, 0.0f, 0.0f, 0.0f, 250.0f, 40.0f, 1.0f);
}
