#include "effect/object/EffectMath.h"

#include <cmath>
#include <cstdlib>

#include "3dlib/TrigTables.h"
#include "effect/object/CEffect.h"

float RandomRange(float a, float b) {
    if (a == b) return a;
    // Float products, so that a bound like 0.7 lands on its tenth.
    const int lo = static_cast<int>(10.0f * a);
    const int hi = static_cast<int>(10.0f * b);
    const int steps = std::abs(hi - lo) + 1;
    return static_cast<float>((lo + tal::EffectRand() % steps) * 0.1);
}

float GetVectorAngle(float x, float y) {
    const float length = std::sqrt(x * x + y * y);
    if (!(length > 0.0f)) return 0.0f;
    // Rounding can push the cosine a hair past 1, where acos has no answer.
    const float cosine = std::fmax(-1.0f, std::fmin(1.0f, x / length));
    const float degrees = std::acos(cosine) / kTablePi * 180.0f;
    return y < 0.0f ? 360.0f - degrees : degrees;
}
