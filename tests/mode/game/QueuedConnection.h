#pragma once
// A connection whose socket never turns writable keeps what it sends queued.
#include "network/CConnection.h"
#include "support/FakeSockets.h"

#include <cstdint>
#include <vector>

namespace tal::test {

struct QueuedConnection {
    FakeSockets sockets;
    CTalConnection connection{sockets};
    QueuedConnection() {
        sockets.writable = tal::platform::Readiness::NotReady;
        connection.Connect({"127.0.0.1", 6900, ""});
    }
    std::vector<uint8_t> Sent() const {
        const CByteBuffer& queue = connection.GetSendQueue();
        return std::vector<uint8_t>(queue.GetData(), queue.GetData() + queue.Size());
    }
};

}  // namespace tal::test
