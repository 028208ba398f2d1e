#include "effect/object/CEvilsPawEffect.h"

CEvilsPawEffect::CEvilsPawEffect() : CEffect(1039) {}
CEvilsPawEffect::~CEvilsPawEffect() = default;
void CEvilsPawEffect::Init() {}
void CEvilsPawEffect::Process() {}
void CEvilsPawEffect::Render() {}
void CEvilsPawEffect::ReleaseParticles() {}
bool CEvilsPawEffect::IsAlive() { return true; }
void CEvilsPawEffect::ApplyToParticles() {}
