#include "effect/object/CMagicFloorEffect.h"

CMagicFloorEffect::CMagicFloorEffect() : CEffect(1025) {}
CMagicFloorEffect::~CMagicFloorEffect() = default;
void CMagicFloorEffect::Init() {}
void CMagicFloorEffect::Process() {}
void CMagicFloorEffect::Render() {}
void CMagicFloorEffect::ReleaseParticles() {}
bool CMagicFloorEffect::IsAlive() { return true; }
void CMagicFloorEffect::ApplyToParticles() {}
