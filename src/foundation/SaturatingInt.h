#pragma once
// Float to int for values that come from files, packets or launchers: a plain
// cast of NaN or of a value outside the int range is undefined behaviour.
#include <cmath>
#include <cstdint>

namespace tal {

// The largest float below 2^31.
inline constexpr float kSaturatingIntLimit = 2147483520.0f;

// Truncated toward zero and held within -limit..limit (infinities included);
// NaN gives 0. A smaller limit leaves room to add to the result.
inline int32_t SaturatingInt(float value, float limit = kSaturatingIntLimit) {
    if (std::isnan(value)) return 0;
    if (value >= limit) return static_cast<int32_t>(limit);
    if (value <= -limit) return -static_cast<int32_t>(limit);
    return static_cast<int32_t>(value);
}

}  // namespace tal
