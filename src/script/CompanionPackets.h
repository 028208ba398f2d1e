#pragma once
// The companion requests the AI sends: move (0x0232), attack (0x0233) and
// return to the owner (0x0234).
#include "network/GamePackets.h"

#include <cstdint>
#include <vector>

class CConnection;

namespace tal::ai {

constexpr uint16_t kCompanionMovePacket = 0x0232;
constexpr uint16_t kCompanionAttackPacket = 0x0233;
constexpr uint16_t kCompanionToOwnerPacket = 0x0234;

using tal::net::PackCell;

std::vector<uint8_t> MakeMovePacket(uint32_t companionId, int x, int y);
std::vector<uint8_t> MakeAttackPacket(uint32_t companionId, uint32_t targetId);
std::vector<uint8_t> MakeToOwnerPacket(uint32_t companionId);

// Sends with the length the packet length table gives the id; nothing when
// there is no connection or the table's length differs from the packet's.
bool SendCompanionPacket(CConnection* connection, const std::vector<uint8_t>& packet);

}  // namespace tal::ai
