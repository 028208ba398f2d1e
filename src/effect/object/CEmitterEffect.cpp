#include "effect/object/CEmitterEffect.h"

CEmitterEffect::CEmitterEffect() : CEffect(974) {}

CEmitterEffect::~CEmitterEffect() = default;

void CEmitterEffect::Configure(const tal::EffectHost::EmitterSettings&) {}

CAnimatedEmitterEffect::CAnimatedEmitterEffect() { effectId = 1073; }

CAnimatedEmitterEffect::~CAnimatedEmitterEffect() = default;
