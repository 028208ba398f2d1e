#pragma once
#include "effect/prim/PrimRandom.h"
// Small numeric helpers shared by the effect kinds.

// A random value between two bounds in steps of 0.1, drawn through
// tal::PrimRand. a when a equals b; with a > b the value lies between a
// and a + (a - b), so a pair given the wrong way round widens upwards.
// Bounds beyond +-1e8 are held there; a NaN bound counts as 0.
float RandomRange(float a, float b);

// The angle of (x, y) in degrees, 0..360, measured from +x towards +y. The
// zero vector has no angle and gives 0; callers that care settle it first.
float GetVectorAngle(float x, float y);

namespace tal {

// Degrees truncated to a whole number and reduced into -359..359 (the sign
// kept); NaN and infinities give 0. Angles from map data may be anything.
int WholeDegrees(float degrees);

}  // namespace tal
