#pragma once
// Kinds no effect id selects: zones, winds and storms.
#include "effect/object/CEffect.h"

#include <cstdint>
