// The entry queues' replies.
#include "mode/game/packets/PacketTable.h"

namespace tal::packets {

void AddEntryQueueHandlers(PacketTable&) {}

}  // namespace tal::packets
