#pragma once
// How long a test waits on a real event (a thread starting, a work ending)
// before calling it lost: long enough for a loaded sanitizer build.
#include <cstdint>

namespace tal::test {

inline constexpr uint32_t kGenerousMs = 10000;

}  // namespace tal::test
