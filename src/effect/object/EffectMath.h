#pragma once
// Small numeric helpers shared by the effect kinds.

// A random value between two bounds in steps of 0.1, drawn through
// tal::EffectRand. a when a equals b; with a > b the value lies between a
// and a + (a - b), so a pair given the wrong way round widens upwards.
float RandomRange(float a, float b);

// The angle of (x, y) in degrees, 0..360, measured from +x towards +y. The
// zero vector has no angle: callers settle that case before asking.
float GetVectorAngle(float x, float y);
