#include "effect/object/kinds/CloudEffects.h"

CCloud::CCloud() : CEffect(1146) {}

CCloudKillEffect::CCloudKillEffect() : CEffect(1080) {}

CPowderingEffect::CPowderingEffect() : CEffect(1104) {}
