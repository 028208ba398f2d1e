#pragma once
// Sockets that hand out a prepared byte stream, one frame's worth at a time:
// the received side of the connection benches.
#include "platform/Socket.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tal::bench {

class StreamSockets final : public tal::platform::Sockets {
public:
    explicit StreamSockets(const std::vector<uint8_t>& stream) : stream_(stream) {}
    // The stream is read where it lies: a temporary would be gone by then.
    explicit StreamSockets(std::vector<uint8_t>&&) = delete;
    size_t position = 0;
    size_t frameEnd = 0;

    // The whole stream from its start, frameBytes readable before each call
    // of frame() (what arrives between two frames of the client).
    template <class Frame>
    void PlayFrames(size_t frameBytes, Frame frame) {
        position = 0;
        while (position < stream_.size()) {
            frameEnd = std::min(stream_.size(), position + frameBytes);
            frame();
        }
    }

    // The whole stream from its start, readable up to each of frameEnds (byte
    // offsets, ascending) in turn before each call of frame().
    template <class Frame>
    void PlayFrameEnds(const std::vector<size_t>& frameEnds, Frame frame) {
        position = 0;
        for (const size_t end : frameEnds) {
            frameEnd = std::min(stream_.size(), end);
            frame();
        }
    }

    tal::platform::SocketHandle OpenTcp() override { return 3; }
    bool SetNonBlocking(tal::platform::SocketHandle) override { return true; }
    tal::platform::SocketIo Connect(tal::platform::SocketHandle, uint32_t, uint16_t) override {
        return {tal::platform::SocketStatus::Ok, 0, 0};
    }
    tal::platform::SocketIo ConnectState(tal::platform::SocketHandle) override {
        return {tal::platform::SocketStatus::Ok, 0, 0};
    }
    tal::platform::Readiness Readable(tal::platform::SocketHandle) override {
        return position < frameEnd ? tal::platform::Readiness::Ready : tal::platform::Readiness::NotReady;
    }
    tal::platform::Readiness Writable(tal::platform::SocketHandle) override { return tal::platform::Readiness::Ready; }
    tal::platform::SocketIo Send(tal::platform::SocketHandle, const uint8_t*, int32_t length) override {
        return {tal::platform::SocketStatus::Ok, length, 0};
    }
    tal::platform::SocketIo Recv(tal::platform::SocketHandle, uint8_t* bytes, int32_t length) override {
        const size_t n = std::min(static_cast<size_t>(length), frameEnd - position);
        std::memcpy(bytes, stream_.data() + position, n);
        position += n;
        return {tal::platform::SocketStatus::Ok, static_cast<int32_t>(n), 0};
    }
    void Close(tal::platform::SocketHandle) override {}

private:
    const std::vector<uint8_t>& stream_;
};

}  // namespace tal::bench
