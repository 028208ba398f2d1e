// The server packets that open and feed the mail protocol, the mail inbox and the mail contents window.
#include "mode/game/packets/PacketTable.h"

namespace tal::packets {

void AddMailWindowHandlers(PacketTable&) {}

}  // namespace tal::packets
