// Handlers of chat-room replies, member lists and role changes.
#include "mode/game/packets/PacketTable.h"

namespace tal::packets {

void AddChatRoomHandlers(PacketTable&) {}

}  // namespace tal::packets
