#include "effect/object/kinds/EnergyOrbEffect.h"

CEnergyOrbEffect::CEnergyOrbEffect() : CEffect(228) {}

void CEnergyOrbEffect::SetOrbCount(int32_t) {}
