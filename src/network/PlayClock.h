#pragma once
// The millisecond clock that windows, clocks and handlers compare times
// with: the replay's play time while a replay plays, else the system timer.
#include "network/CReplayMgr.h"
#include "platform/Clock.h"

#include <cstdint>

namespace tal {

inline uint32_t PlayClockNow() {
    return g_replayPlaying ? static_cast<uint32_t>(CReplayMgr::GetInstance().GetPlaybackClock())
                           : tal::platform::TimeGetTime();
}

}  // namespace tal
