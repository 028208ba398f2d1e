#include "effect/object/EffectMath.h"

float RandomRange(float a, float) { return a; }
float GetVectorAngle(float, float) { return 0.0f; }
