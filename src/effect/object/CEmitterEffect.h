#pragma once
// The particle fountains: effect 974 and the animated one, 1073.
#include "effect/object/CEffect.h"
#include "world/EffectHost.h"

class CEmitterEffect : public CEffect {
public:
    CEmitterEffect();
    ~CEmitterEffect() override;

    // The packet handlers' set-up of a launched emitter, in the settings' order.
    void Configure(const tal::EffectHost::EmitterSettings& settings);
};

class CAnimatedEmitterEffect : public CEmitterEffect {
public:
    CAnimatedEmitterEffect();
    ~CAnimatedEmitterEffect() override;
};
