#pragma once
// A connection on fake sockets, connected at once, and the frame loop that
// takes every whole packet off it.
#include "network/CConnection.h"
#include "support/FakeSockets.h"

#include <cstdint>
#include <vector>

namespace tal::test {

struct FakeConnected {
    FakeSockets sockets;
    CTalConnection connection{sockets};
    explicit FakeConnected(bool connect = true) {
        sockets.connectAnswer = {platform::SocketStatus::Ok, 0, 0};
        if (connect) connection.Connect({"127.0.0.1", 6900, ""});
    }
};

// Every whole packet stored now; the cap turns a framing loop into a failure
// instead of a hang.
inline std::vector<std::vector<uint8_t>> TakePackets(CConnection& connection, int cap = 100000) {
    std::vector<std::vector<uint8_t>> packets;
    std::vector<uint8_t> buffer(CConnection::kMaxPacketLength);
    int32_t length = 0;
    while (static_cast<int>(packets.size()) < cap && connection.RecvPacket(buffer.data(), &length)) {
        packets.emplace_back(buffer.begin(), buffer.begin() + length);
    }
    return packets;
}

// The same through TakePacket: each packet copied out where it lies.
inline std::vector<std::vector<uint8_t>> TakePacketsInPlace(CConnection& connection, int cap = 100000) {
    std::vector<std::vector<uint8_t>> packets;
    int32_t length = 0;
    while (static_cast<int>(packets.size()) < cap) {
        const uint8_t* packet = connection.TakePacket(length);
        if (!packet) break;
        packets.emplace_back(packet, packet + length);
    }
    return packets;
}

}  // namespace tal::test
