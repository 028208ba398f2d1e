#pragma once
// The millisecond clock (monotonic, wraps at 2^32) that stamps resource and
// texture use and drives the frame timer.
#include <cstdint>

namespace tal::platform {

uint32_t TimeGetTime();

// Replaces the clock's source (null restores the steady clock). Lets a caller
// drive time by hand, e.g. to step idle purges.
using ClockSource = uint32_t (*)();
void SetClockSource(ClockSource source);

}  // namespace tal::platform
