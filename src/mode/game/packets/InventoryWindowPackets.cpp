// The server packets that open and feed the inventory and the item-count window.
#include "mode/game/packets/PacketTable.h"

namespace tal::packets {

void AddInventoryWindowHandlers(PacketTable&) {}

}  // namespace tal::packets
