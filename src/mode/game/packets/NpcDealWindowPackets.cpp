// The server packets that open and feed the NPC shop, purchase, sell and conversion carts and the para shop.
#include "mode/game/packets/PacketTable.h"

namespace tal::packets {

void AddNpcDealWindowHandlers(PacketTable&) {}

}  // namespace tal::packets
