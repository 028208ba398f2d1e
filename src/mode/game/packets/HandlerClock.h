#pragma once
// The time the packet handlers count from: the replay's clock while a
// replay plays, else the system millisecond timer.
#include "network/CReplayMgr.h"
#include "platform/Clock.h"

#include <cstdint>

namespace tal::packets {

inline uint32_t HandlerNow() {
    return g_replayPlaying ? static_cast<uint32_t>(CReplayMgr::GetInstance().GetPlaybackClock())
                           : tal::platform::TimeGetTime();
}

}  // namespace tal::packets
