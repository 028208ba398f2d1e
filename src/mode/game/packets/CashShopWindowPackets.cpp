// The server packets that open and feed the cash shop, its cart, goods cells and banner.
#include "mode/game/packets/PacketTable.h"

namespace tal::packets {

void AddCashShopWindowHandlers(PacketTable&) {}

}  // namespace tal::packets
