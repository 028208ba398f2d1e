// The NPC conversation and warp-list packets.
#include "mode/game/packets/PacketTable.h"

namespace tal::packets {

void AddNpcDialogHandlers(PacketTable& table) { (void)table; }

}  // namespace tal::packets
