// The server packets that open and feed the styling shop, its look, preview figure and purchase panel.
#include "mode/game/packets/PacketTable.h"

namespace tal::packets {

void AddStylingWindowHandlers(PacketTable&) {}

}  // namespace tal::packets
