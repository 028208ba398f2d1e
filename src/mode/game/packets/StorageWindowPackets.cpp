// The server packets that open and feed storage and its category and search windows.
#include "mode/game/packets/PacketTable.h"

namespace tal::packets {

void AddStorageWindowHandlers(PacketTable&) {}

}  // namespace tal::packets
