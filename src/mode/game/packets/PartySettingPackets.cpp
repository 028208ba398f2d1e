// Handlers of the party's options.
#include "mode/game/packets/PacketTable.h"

namespace tal::packets {

void AddPartySettingHandlers(PacketTable&) {}

}  // namespace tal::packets
