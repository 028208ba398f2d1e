// The trade and invitation packets.
#include "mode/game/packets/PacketTable.h"

namespace tal::packets {

void AddTradeHandlers(PacketTable& table) { (void)table; }

}  // namespace tal::packets
