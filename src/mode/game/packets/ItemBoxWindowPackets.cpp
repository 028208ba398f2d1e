// The server packets that open and feed the synthesis and upgrade item boxes.
#include "mode/game/packets/PacketTable.h"

namespace tal::packets {

void AddItemBoxWindowHandlers(PacketTable&) {}

}  // namespace tal::packets
