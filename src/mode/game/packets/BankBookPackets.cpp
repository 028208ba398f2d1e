// Handlers of the bank's replies and the book.
#include "mode/game/packets/PacketTable.h"

namespace tal::packets {

void AddBankBookHandlers(PacketTable&) {}

}  // namespace tal::packets
