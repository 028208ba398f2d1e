/*
 * Builds each request as a byte vector that starts with its 16-bit code, and sends it through the
 * world host if there is one, otherwise through the connection singleton. Building and sending are
 * separate, so the bytes can be examined without a connection.
 */
#include "ui/windows/progress_events_options/events/AntiBotRequests.h"

#include "foundation/ByteWriter.h"
#include "network/CConnection.h"
#include "world/WorldHost.h"

#include <algorithm>

namespace tal::antibot {
namespace {

// The field has a fixed width: "abc" becomes 3 bytes and 13 zeros, while 20 characters are cut to
// 16 with no closing zero.
void WriteAnswer(ByteWriter& w, const std::string& answer) {
    const size_t n = std::min(answer.size(), kAnswerBytes);
    w.Raw(answer.data(), n);
    w.Zeros(kAnswerBytes - n);
}

}  // namespace

std::vector<uint8_t> BuildRegister(const std::string& answer, uint16_t compressedSize) {
    ByteWriter w;
    w.U16(kRegisterRequest);
    WriteAnswer(w, answer);
    w.U16(compressedSize);
    return w.Bytes();
}

std::vector<uint8_t> BuildAnswer(const std::string& answer) {
    ByteWriter w;
    w.U16(kAnswerRequest);
    WriteAnswer(w, answer);
    return w.Bytes();
}

std::vector<uint8_t> BuildReport(uint32_t accountId) {
    ByteWriter w;
    w.U16(kReportRequest);
    w.U32(accountId);
    return w.Bytes();
}

std::vector<uint8_t> BuildAreaReport(int cellX, int cellY, int range) {
    ByteWriter w;
    w.U16(kAreaReportRequest);
    // The casts keep the low bits only: 16 for each cell coordinate and 8 for the range, so a
    // range of 300 would go out as 44.
    w.U16(static_cast<uint16_t>(cellX));
    w.U16(static_cast<uint16_t>(cellY));
    w.U8(static_cast<uint8_t>(range));
    return w.Bytes();
}

std::vector<uint8_t> BuildImageReceived() {
    ByteWriter w;
    w.U16(kImageReceived);
    return w.Bytes();
}

void Send(const std::vector<uint8_t>& packet) {
    // In play the game mode's own connection carries it.
    if (tal::WorldHost* host = tal::GetWorldHost())
        host->SendToServer(packet.data(), static_cast<int>(packet.size()));
    else
        CTalConnection::GetInstance().Send(static_cast<int>(packet.size()), packet.data());
}

}  // namespace tal::antibot
