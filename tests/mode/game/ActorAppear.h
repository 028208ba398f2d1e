#pragma once
// Puts an actor on the game mode's map the way the server does: its "actor
// stands" message through the mode's packet dispatch.
#include "mode/game/CGameMode.h"
#include "network/GamePackets.h"

#include <cstdint>
#include <vector>

namespace tal::test {

inline bool AppearOnMap(CGameMode& mode, uint32_t gid, uint8_t kind, int16_t job, int x, int y) {
    tal::net::ActorInfo info;
    info.kind = kind;
    info.gid = gid;
    info.job = job;
    info.x = static_cast<int16_t>(x);
    info.y = static_cast<int16_t>(y);
    const std::vector<uint8_t> packet = tal::net::BuildActorStand(info);
    return mode.DispatchPacket(packet.data(), static_cast<int>(packet.size()));
}

}  // namespace tal::test
