// The server packets that open and feed the equipment preview, the equipment swap panel and the NPC sprite window.
#include "mode/game/packets/PacketTable.h"

namespace tal::packets {

void AddEquipmentWindowHandlers(PacketTable&) {}

}  // namespace tal::packets
