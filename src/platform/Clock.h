#pragma once
// The millisecond clock (monotonic, wraps at 2^32) that the whole game reads:
// actors, the world's waiting set, windows and handlers, the frame timer, and
// resource and texture use.
#include <cstdint>

namespace tal::platform {

uint32_t TimeGetTime();

// Replaces the clock's source (null restores the steady clock). Lets a caller
// drive time by hand: a test, or a bench that steps it a fixed time a frame.
using ClockSource = uint32_t (*)();
void SetClockSource(ClockSource source);

}  // namespace tal::platform
