// Name and name-card answers.
#include "mode/game/packets/PacketTable.h"

namespace tal::packets {

void AddNameCardHandlers(PacketTable&) {}

}  // namespace tal::packets
