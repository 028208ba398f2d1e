// The server packets that open and feed the guild information and emblem, guild skill and castle windows, and the guild guide, creation, disband, tip and reason windows.
#include "mode/game/packets/PacketTable.h"

namespace tal::packets {

void AddGuildInfoWindowHandlers(PacketTable&) {}

}  // namespace tal::packets
