// The server packets that open and feed the refine window, the repair and weapon-refine choice lists and the make-target windows.
#include "mode/game/packets/PacketTable.h"

namespace tal::packets {

void AddRefineWindowHandlers(PacketTable&) {}

}  // namespace tal::packets
