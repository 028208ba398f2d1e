#include "effect/object/kinds/UnselectedZoneEffects.h"
