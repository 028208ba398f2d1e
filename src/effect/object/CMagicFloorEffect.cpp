#include "effect/object/CMagicFloorEffect.h"

CMagicFloorEffect::CMagicFloorEffect() : CEffect(1025) {}

CMagicFloorEffect::~CMagicFloorEffect() = default;
