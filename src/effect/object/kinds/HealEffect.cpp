#include "effect/object/kinds/HealEffect.h"

CHealEffect::CHealEffect() : CEffect(253) {}
