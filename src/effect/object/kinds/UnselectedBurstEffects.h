#pragma once
// Kinds no effect id selects: bursts, walls and casting circles.
#include "effect/object/CEffect.h"

#include <cstdint>
