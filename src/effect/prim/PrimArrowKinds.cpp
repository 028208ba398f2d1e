#include "effect/prim/PrimKindFamilies.h"
#include "effect/prim/PrimKindTable.h"

void RegisterArrowKinds(PrimKindTable& /*table*/) {}
