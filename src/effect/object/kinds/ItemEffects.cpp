#include "effect/object/kinds/ItemEffects.h"

CThrowItemEffect::CThrowItemEffect() : CEffect(298) {}

CRotateItemEffect::CRotateItemEffect() : CEffect(984) {}
