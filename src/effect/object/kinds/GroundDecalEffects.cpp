#include "effect/object/kinds/GroundDecalEffects.h"

CBindTrapEffect::CBindTrapEffect() : CEffect(1069) {}

CCommonFloorEffect::CCommonFloorEffect() : CEffect(1056) {}

CEvilLandEffect::CEvilLandEffect() : CEffect(1555) {}

CGrassGridEffect::CGrassGridEffect() : CEffect(1125) {}
