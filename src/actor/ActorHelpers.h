#pragma once
// Small tests the actor files share.
#include "3dlib/renderer/ScreenScale.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace tal {

inline bool OneOf(int v, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), v) != set.end(); }

// Ticks from earlier to later, negative when later is in fact earlier; right
// across the wrap of the 32-bit tick count.
inline int32_t TicksSince(uint32_t later, uint32_t earlier) { return static_cast<int32_t>(later - earlier); }

inline bool Bit(uint32_t word, int n) { return ((word >> n) & 1u) != 0; }

// Distance of two positions seen from above (height ignored).
inline float GroundDistance(const float a[3], const float b[3]) {
    const float dx = a[0] - b[0], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dz * dz);
}

// A message to the game mode; 0 outside it.
inline int64_t ToMode(int64_t msg, int64_t a = 0, int64_t b = 0, int64_t c = 0, int64_t d = 0) {
    WorldHost* mode = GetWorldHost();
    return mode ? mode->SendMsg(msg, a, b, c, d) : 0;
}

}  // namespace tal
