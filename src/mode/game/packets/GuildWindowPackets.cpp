// The server packets that open and feed the guild window frame and its member, position, banished, notice and total tabs.
#include "mode/game/packets/PacketTable.h"

namespace tal::packets {

void AddGuildWindowHandlers(PacketTable&) {}

}  // namespace tal::packets
