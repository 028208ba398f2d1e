#pragma once
// The single game-server connection. Least seam for the network layer: the
// construction facts and Send, which only queues the packet so far.
#include "network/CByteBuffer.h"

#include <cstdint>

class CConnection {
public:
    static constexpr int32_t kQueueCapacity = 40960;

    CConnection();
    virtual ~CConnection();

    CConnection(const CConnection&) = delete;
    CConnection& operator=(const CConnection&) = delete;

    // Queues a copy of one whole packet (id, the length for variable-length
    // packets, the body); the caller may reuse its buffer at once.
    void Send(int length, const uint8_t* bytes);

    int GetSocket() const { return socket_; }
    const CByteBuffer& GetReceiveQueue() const { return receiveQueue_; }
    const CByteBuffer& GetSendQueue() const { return sendQueue_; }
    const CByteBuffer& GetHeldSendQueue() const { return heldSendQueue_; }
    const CByteBuffer& GetSpareQueue() const { return spareQueue_; }

private:
    int socket_ = -1;
    int32_t counters_[2] = {0, 0};  // the two counters after the server address
    CByteBuffer receiveQueue_;
    CByteBuffer sendQueue_;
    CByteBuffer heldSendQueue_;
    CByteBuffer spareQueue_;
};

class CTalConnection : public CConnection {
public:
    CTalConnection() = default;

private:
    int32_t extra_ = 0;
};
