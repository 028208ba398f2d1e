#include "effect/object/kinds/PoisonCloudEffect.h"

CNewCloudKillEffect::CNewCloudKillEffect() : CEffect(1196) {}
