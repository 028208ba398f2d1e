#pragma once
// Table sine and cosine of an angle in degrees, for every effect kind. A float
// angle is truncated to whole degrees (saturated, NaN reads 0) and read as the
// tables reduce it, sign kept. A whole angle of any integer type loses its
// whole turns first, so there 360 reads as 0 and a 64-bit value stays exact.
#include "3dlib/TrigTables.h"
#include "foundation/SaturatingInt.h"

#include <concepts>
#include <cstdint>

inline float PrimSin(float degrees) { return GetSin(tal::SaturatingInt(degrees)); }
inline float PrimCos(float degrees) { return GetCos(tal::SaturatingInt(degrees)); }
template <std::integral T>
float PrimSin(T degrees) {
    return GetSin(static_cast<int>(static_cast<int64_t>(degrees) % 360));
}
template <std::integral T>
float PrimCos(T degrees) {
    return GetCos(static_cast<int>(static_cast<int64_t>(degrees) % 360));
}
