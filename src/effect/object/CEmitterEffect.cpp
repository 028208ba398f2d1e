#include "effect/object/CEmitterEffect.h"

void CParticleSlotMap::Add(CParticle*) {}
CParticle* CParticleSlotMap::Acquire() { return nullptr; }
void CParticleSlotMap::Release(CParticle*) {}
bool CParticleSlotMap::IsInUse(CParticle*) const { return false; }
void CParticleSlotMap::ReleaseAll() {}
void CParticleSlotMap::Clear() {}

CEmitterEffect::CEmitterEffect() : CEffect(974) {}
CEmitterEffect::~CEmitterEffect() = default;
void CEmitterEffect::Init() {}
bool CEmitterEffect::DistanceCull() { return isFar != 0; }
void CEmitterEffect::Process() {}
void CEmitterEffect::Render() {}
void CEmitterEffect::ReleaseParticles() {}
bool CEmitterEffect::IsAlive() { return true; }
void CEmitterEffect::ApplyToParticles() {}
void CEmitterEffect::SpawnParticle(CParticle*) {}
void CEmitterEffect::UpdateParticle(CParticle*) {}
void CEmitterEffect::SetParticleCount(int32_t) {}
void CEmitterEffect::SetSpeed(float) {}
void CEmitterEffect::SetParticleTexture(std::string) {}
void CEmitterEffect::Configure(const tal::EffectHost::EmitterSettings&) {}
void CEmitterEffect::SpawnBase(CParticle*) {}
void CEmitterEffect::UpdateBase(CParticle*) {}
void CEmitterEffect::Advance(CParticle*) {}
void CEmitterEffect::MakeParticles() {}

CAnimatedEmitterEffect::CAnimatedEmitterEffect() { effectId = 1073; }
CAnimatedEmitterEffect::~CAnimatedEmitterEffect() = default;
void CAnimatedEmitterEffect::Init() {}
void CAnimatedEmitterEffect::SpawnParticle(CParticle*) {}
void CAnimatedEmitterEffect::UpdateParticle(CParticle*) {}
