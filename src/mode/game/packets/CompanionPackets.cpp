// Handlers of pet, homunculus, mercenary and monster information.
#include "mode/game/packets/PacketTable.h"

namespace tal::packets {

void AddCompanionHandlers(PacketTable&) {}

}  // namespace tal::packets
