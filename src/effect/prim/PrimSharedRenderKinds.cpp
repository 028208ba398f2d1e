#include "effect/prim/PrimKindFamilies.h"
#include "effect/prim/PrimKindTable.h"

void RegisterSharedRenderKinds(PrimKindTable& /*table*/) {}
