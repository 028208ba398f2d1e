// The server packets that open and feed the mail compose window and its body edit.
#include "mode/game/packets/PacketTable.h"

namespace tal::packets {

void AddMailComposeWindowHandlers(PacketTable&) {}

}  // namespace tal::packets
