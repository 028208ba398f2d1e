// The barter markets' item lists.
#include "mode/game/packets/PacketTable.h"

namespace tal::packets {

void AddBarterListHandlers(PacketTable&) {}

}  // namespace tal::packets
