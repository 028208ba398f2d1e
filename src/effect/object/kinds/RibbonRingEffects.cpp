#include "effect/object/kinds/RibbonRingEffects.h"

CRotateLineEffect::CRotateLineEffect() : CEffect(986) {}

CStormKickEffect::CStormKickEffect() : CEffect(435) {}
