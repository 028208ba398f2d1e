#include "effect/prim/PrimKindFamilies.h"
#include "effect/prim/PrimKindTable.h"

void RegisterProfileRingKinds(PrimKindTable& /*table*/) {}
