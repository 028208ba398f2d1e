#include "effect/object/EffectMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "3dlib/TrigTables.h"
#include "effect/object/CEffect.h"
#include "effect/prim/PrimRandom.h"

namespace {

// Bounds come from map data: absurd or NaN ones are held to a range whose
// tenths fit the arithmetic.
int64_t EffectMathTenths(float value) {
    // A float product, so that a bound like 0.7 lands on its tenth.
    const float tenths = 10.0f * value;
    if (std::isnan(tenths)) return 0;
    return static_cast<int64_t>(std::clamp(tenths, -1.0e9f, 1.0e9f));
}

}  // namespace

float RandomRange(float a, float b) {
    if (a == b) return a;
    const int64_t lo = EffectMathTenths(a);
    const int64_t hi = EffectMathTenths(b);
    const int64_t steps = (hi > lo ? hi - lo : lo - hi) + 1;
    return static_cast<float>(static_cast<double>(lo + tal::PrimRand() % steps) * 0.1);
}

float GetVectorAngle(float x, float y) {
    const float length = std::sqrt(x * x + y * y);
    if (!(length > 0.0f)) return 0.0f;
    // Rounding can push the cosine a hair past 1, where acos has no answer.
    const float cosine = std::fmax(-1.0f, std::fmin(1.0f, x / length));
    const float degrees = std::acos(cosine) / kTablePi * 180.0f;
    return y < 0.0f ? 360.0f - degrees : degrees;
}

namespace tal {

int WholeDegrees(float degrees) {
    if (!std::isfinite(degrees)) return 0;
    return static_cast<int>(std::fmod(std::trunc(static_cast<double>(degrees)), 360.0));
}

}  // namespace tal
