#include "effect/prim/PrimKindFamilies.h"
#include "effect/prim/PrimKindTable.h"

void RegisterGroundShapeKinds(PrimKindTable& /*table*/) {}
