#include "effect/object/kinds/UnselectedBurstEffects.h"
