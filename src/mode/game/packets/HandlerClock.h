#pragma once
// The time the packet handlers count from: the replay's clock while a
// replay plays, else the system millisecond timer.
#include "network/PlayClock.h"

#include <cstdint>

namespace tal::packets {

inline uint32_t HandlerNow() { return tal::PlayClockNow(); }

}  // namespace tal::packets
