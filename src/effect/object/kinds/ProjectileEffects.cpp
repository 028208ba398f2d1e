#include "effect/object/kinds/ProjectileEffects.h"

CCartCannon::CCartCannon() : CEffect(1357) {}

CStemSpearEffect::CStemSpearEffect() : CEffect(1100) {}

CVectorSpiritEffect::CVectorSpiritEffect() : CEffect(1128) {}
