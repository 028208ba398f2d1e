// The world packets that move the player between maps.
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "network/GamePackets.h"

namespace tal::packets {
namespace {

// 0x0091: the next map on the same server.
bool OnChangeMap(CGameMode& mode, const uint8_t* packet, int length, int) {
    net::MapChange change;
    if (!net::ReadMapChange(packet, length, change)) return false;
    if (!change.mapName.empty()) mode.ChangeMap(change.mapName, change.x, change.y);
    return true;
}

}  // namespace

void AddBasicPacketHandlers(PacketTable& table) {
    table.Add(0x0091, OnChangeMap);
}

}  // namespace tal::packets
