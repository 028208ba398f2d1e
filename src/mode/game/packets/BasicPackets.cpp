// The world packets that move the player between maps and map servers.
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "network/CConnection.h"
#include "network/GamePackets.h"

#include <string>

namespace tal::packets {
namespace {

// 0x0091: the next map on the same server.
bool OnChangeMap(CGameMode& mode, const uint8_t* packet, int length, int) {
    net::MapChange change;
    if (!net::ReadMapChange(packet, length, change)) return false;
    if (!change.mapName.empty()) mode.ChangeMap(change.mapName, change.x, change.y);
    return true;
}

// 0x0092: the next map on another map server.
bool OnChangeMapServer(CGameMode& mode, const uint8_t* packet, int length, int) {
    constexpr int kMapServerChangeLength = 28;
    if (length < kMapServerChangeLength) return false;
    ByteReader reader = ReaderAt(packet, length, 2);
    const std::string map = reader.FixedString(16);
    const int x = reader.U16();
    const int y = reader.U16();
    const uint32_t ip = reader.U32();
    const int port = reader.U16();
    if (!reader.Ok()) return false;
    // The next server names its actors afresh.
    mode.actorNameCards.ClearAll();
    if (!map.empty()) mode.ChangeMapServer(map, x, y, tal::DottedIp(ip), port, "");
    return true;
}

}  // namespace

void AddBasicPacketHandlers(PacketTable& table) {
    table.Add(0x0091, OnChangeMap);
    table.Add(0x0092, OnChangeMapServer);
}

}  // namespace tal::packets
