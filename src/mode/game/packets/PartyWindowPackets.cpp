// The server packets that open and feed the mini party windows, the friend and party lists window and the friend options.
#include "mode/game/packets/PacketTable.h"

namespace tal::packets {

void AddPartyWindowHandlers(PacketTable&) {}

}  // namespace tal::packets
