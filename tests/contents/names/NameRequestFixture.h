#pragma once
// A hand-driven millisecond clock and a connection that keeps what it sends,
// for stepping the name stores frame by frame.
#include "network/CConnection.h"
#include "network/CPacketIdSequence.h"
#include "support/FakeSockets.h"
#include "support/ManualClock.h"

#include <cstdint>
#include <vector>

namespace tal::test {

struct NameRequestConnection {
    FakeSockets sockets;
    CTalConnection connection{sockets};
    size_t taken = 0;

    NameRequestConnection() {
        CPacketIdSequence::DestroyInstance();
        sockets.writable = platform::Readiness::NotReady;
        connection.Connect({"127.0.0.1", 6900, ""});
    }
    // The 6-byte requests sent since the last call, as (packet id, id).
    std::vector<std::pair<uint16_t, uint32_t>> TakeRequests() {
        const CByteBuffer& queue = connection.GetSendQueue();
        std::vector<std::pair<uint16_t, uint32_t>> requests;
        const uint8_t* bytes = queue.GetData();
        for (; taken + 6 <= static_cast<size_t>(queue.Size()); taken += 6) {
            const uint8_t* p = bytes + taken;
            requests.emplace_back(static_cast<uint16_t>(p[0] | p[1] << 8),
                                  static_cast<uint32_t>(p[2] | p[3] << 8 | p[4] << 16 | uint32_t(p[5]) << 24));
        }
        return requests;
    }
    size_t SentBytes() const { return static_cast<size_t>(connection.GetSendQueue().Size()); }
};

using Requests = std::vector<std::pair<uint16_t, uint32_t>>;

}  // namespace tal::test
