// The server packets that open and feed the shop set-up windows.
#include "mode/game/packets/PacketTable.h"

namespace tal::packets {

void AddVendingSetupWindowHandlers(PacketTable&) {}

}  // namespace tal::packets
