// The server packets that open and feed the party recruitment board, its register and apply windows, the party join requests and the clan windows.
#include "mode/game/packets/PacketTable.h"

namespace tal::packets {

void AddRecruitmentWindowHandlers(PacketTable&) {}

}  // namespace tal::packets
