/*
 * Builds the companion requests as byte vectors and sends them over a connection. Each builder
 * writes the packet id first, because SendCompanionPacket reads it back from the first two bytes
 * to look up the length.
 */
#include "script/CompanionPackets.h"

#include "foundation/ByteWriter.h"
#include "network/CConnection.h"

namespace tal::ai {

std::vector<uint8_t> MakeMovePacket(uint32_t companionId, int x, int y) {
    uint8_t cell[3];
    PackCell(x, y, 0, cell);
    ByteWriter writer;
    writer.U16(kCompanionMovePacket);
    writer.U32(companionId);
    writer.Raw(cell, sizeof cell);
    return writer.Bytes();
}

std::vector<uint8_t> MakeAttackPacket(uint32_t companionId, uint32_t targetId) {
    ByteWriter writer;
    writer.U16(kCompanionAttackPacket);
    writer.U32(companionId);
    writer.U32(targetId);
    writer.U8(0);
    return writer.Bytes();
}

std::vector<uint8_t> MakeToOwnerPacket(uint32_t companionId) {
    ByteWriter writer;
    writer.U16(kCompanionToOwnerPacket);
    writer.U32(companionId);
    return writer.Bytes();
}

bool SendCompanionPacket(CConnection* connection, const std::vector<uint8_t>& packet) {
    // Two bytes are needed to read the id, low byte first: 0x32, 0x02 gives 0x0232. A false result
    // here means nothing was sent.
    if (!connection || packet.size() < 2) return false;
    const int length = CConnection::GetPacketSize(packet[0] | (packet[1] << 8));
    // Sending the table's length from a shorter buffer would read past it.
    if (length != static_cast<int>(packet.size())) return false;
    return connection->Send(length, packet.data());
}

}  // namespace tal::ai
