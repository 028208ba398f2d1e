#include "effect/object/kinds/WallEffects.h"

CRingWallEffect::CRingWallEffect() : CEffect(1059) {}

CRectUpEffect::CRectUpEffect() : CEffect(1088) {}
