// Feeds each input to the connection as received bytes, in reads of a size
// the input chooses, and takes every packet the frame loop would take after
// each read. Input: a 16-bit little-endian word (bits 0-10: read size - 1;
// bit 14: packets taken in place instead of copied out; bit 15: the server
// closes after the last read), then the stream.
#include "FuzzQuiet.h"
#include "network/CConnection.h"
#include "network/CPacketLengthTable.h"
#include "support/FakeSockets.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// A packet is the head of the queue, framed by the length table or, for
// other ids, by a length field that covers at least itself.
void CheckPacket(const std::vector<uint8_t>& head, const uint8_t* packet, int32_t length) {
    if (length < 2 || static_cast<size_t>(length) > head.size()) __builtin_trap();
    if (std::memcmp(head.data(), packet, static_cast<size_t>(length)) != 0) __builtin_trap();
    const auto [kind, size] = PacketLengthTable().Find(CConnection::GetPacketType(packet));
    if (kind == 1) {
        if (length != size) __builtin_trap();
    } else if (length < 4 || length != (packet[2] | packet[3] << 8)) {
        __builtin_trap();
    }
}

void TakeAll(CConnection& connection, std::vector<uint8_t>& buffer, bool inPlace) {
    for (;;) {
        const CByteBuffer& queue = connection.GetReceiveQueue();
        const std::vector<uint8_t> head(queue.GetData(), queue.GetData() + queue.Size());
        int32_t length = 0;
        const uint8_t* packet = buffer.data();
        if (inPlace) packet = connection.TakePacket(length);
        else if (!connection.RecvPacket(buffer.data(), &length)) packet = nullptr;
        if (!packet) {
            // Nothing taken, or the whole stream dropped for a length that
            // does not cover its own field.
            const int32_t left = queue.Size();
            if (left != static_cast<int32_t>(head.size()) && left != 0) __builtin_trap();
            if (left == 0 && !head.empty()) {
                const auto [kind, size] = PacketLengthTable().Find(head[0] | head[1] << 8);
                if (kind == 1 || head.size() < 4 || (head[2] | head[3] << 8) >= 4) __builtin_trap();
            }
            return;
        }
        CheckPacket(head, packet, length);
        if (queue.Size() != static_cast<int32_t>(head.size()) - length) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tal::fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint16_t control = static_cast<uint16_t>(data[0] | data[1] << 8);
    const size_t readSize = 1 + (control & 0x7FF);
    const bool inPlace = (control & 0x4000) != 0;
    const uint8_t* stream = data + 2;
    const size_t streamSize = size - 2;

    tal::test::FakeSockets sockets;
    sockets.connectAnswer = {tal::platform::SocketStatus::Ok, 0, 0};
    CTalConnection connection(sockets);
    if (!connection.Connect({"127.0.0.1", 6900, ""})) __builtin_trap();
    std::vector<uint8_t> buffer(CConnection::kMaxPacketLength);
    for (size_t at = 0; at < streamSize; at += readSize) {
        const size_t n = std::min(readSize, streamSize - at);
        sockets.incoming.emplace_back(stream + at, stream + at + n);
        if (!connection.Poll()) __builtin_trap();
        TakeAll(connection, buffer, inPlace);
    }
    if (control & 0x8000) {
        // The close shows once; what was received stays to be taken.
        sockets.peerClosed = true;
        if (connection.Poll()) __builtin_trap();
        if (!connection.Poll()) __builtin_trap();
        TakeAll(connection, buffer, inPlace);
    }
    return 0;
}
