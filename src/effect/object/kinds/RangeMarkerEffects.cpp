#include "effect/object/kinds/RangeMarkerEffects.h"

CCellRangeEffect::CCellRangeEffect() : CEffect(1007) {}

CSquareRangeEffect::CSquareRangeEffect() : CEffect(991) {}

CMapChainEffect::CMapChainEffect() : CEffect(1024) {}
