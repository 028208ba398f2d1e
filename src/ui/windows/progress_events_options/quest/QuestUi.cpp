/*
 * Turns a quest id and an on/off flag into the activation packet and sends it over the shared
 * connection, leaving the local quest state untouched.
 */
#include "ui/windows/progress_events_options/quest/QuestUi.h"

#include "foundation/ByteWriter.h"
#include "network/CConnection.h"

namespace tal::quest {

std::vector<uint8_t> BuildQuestActivation(uint32_t questId, bool activate) {
    ByteWriter w;
    // 2 + 4 + 1 bytes, in this order.
    w.U16(kQuestActivationId);
    w.U32(questId);
    w.U8(activate ? 1 : 0);
    return std::move(w.Bytes());
}

void SendQuestActivation(uint32_t questId, bool activate) {
    const std::vector<uint8_t> packet = BuildQuestActivation(questId, activate);
    CTalConnection::GetInstance().Send(static_cast<int>(packet.size()), packet.data());
}

}  // namespace tal::quest
