// The server packets that open and feed the cart, the own and other players' shops and the sale log.
#include "mode/game/packets/PacketTable.h"

namespace tal::packets {

void AddVendingShopWindowHandlers(PacketTable&) {}

}  // namespace tal::packets
