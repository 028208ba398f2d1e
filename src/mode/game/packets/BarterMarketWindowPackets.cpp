// The server packets that open and feed the barter markets, item merge and the companion skill lists.
#include "mode/game/packets/PacketTable.h"

namespace tal::packets {

void AddBarterMarketWindowHandlers(PacketTable&) {}

}  // namespace tal::packets
