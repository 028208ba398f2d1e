#include "effect/prim/CEffectPrim.h"
#include "effect/prim/PrimKindFamilies.h"
#include "effect/prim/PrimKindTable.h"

void RegisterWispKinds(PrimKindTable& /*table*/) {}
