#pragma once
// Sockets without a network, for the connection's tests: what is written is
// kept, what is to be read is scripted, and each call can be made to fail.
#include "platform/Socket.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

namespace tal::test {

class FakeSockets final : public platform::Sockets {
public:
    using SocketIo = platform::SocketIo;
    using SocketStatus = platform::SocketStatus;
    using Readiness = platform::Readiness;

    static constexpr platform::SocketHandle kHandle = 42;

    // Each read returns at most one of these chunks; Closed after them when peerClosed.
    std::deque<std::vector<uint8_t>> incoming;
    bool peerClosed = false;
    std::vector<uint8_t> written;

    bool failOpen = false;
    bool failNonBlocking = false;
    SocketIo connectAnswer{SocketStatus::WouldBlock, 0, 0};
    SocketIo connectState{SocketStatus::Ok, 0, 0};
    Readiness writable = Readiness::Ready;
    bool readableError = false;
    // Answers Send instead of taking bytes while its status is not Ok.
    SocketIo sendAnswer{SocketStatus::Ok, 0, 0};
    int32_t sendLimit = INT32_MAX;  // most bytes one Send takes
    SocketIo recvAnswer{SocketStatus::Ok, 0, 0};

    int openCount = 0, closeCount = 0, writableCalls = 0, readableCalls = 0, sendCalls = 0, recvCalls = 0;
    uint32_t connectedAddress = 0;
    uint16_t connectedPort = 0;

    platform::SocketHandle OpenTcp() override {
        if (failOpen) return platform::kNoSocket;
        ++openCount;
        return kHandle;
    }
    bool SetNonBlocking(platform::SocketHandle) override { return !failNonBlocking; }
    SocketIo Connect(platform::SocketHandle, uint32_t address, uint16_t port) override {
        connectedAddress = address;
        connectedPort = port;
        return connectAnswer;
    }
    SocketIo ConnectState(platform::SocketHandle) override { return connectState; }
    Readiness Readable(platform::SocketHandle) override {
        ++readableCalls;
        if (readableError) return Readiness::Error;
        return (!incoming.empty() || peerClosed || recvAnswer.status != SocketStatus::Ok) ? Readiness::Ready
                                                                                          : Readiness::NotReady;
    }
    Readiness Writable(platform::SocketHandle) override {
        ++writableCalls;
        return writable;
    }
    SocketIo Send(platform::SocketHandle, const uint8_t* bytes, int32_t length) override {
        ++sendCalls;
        if (sendAnswer.status != SocketStatus::Ok) return sendAnswer;
        int32_t n = std::min(length, sendLimit);
        written.insert(written.end(), bytes, bytes + n);
        return {SocketStatus::Ok, n, 0};
    }
    SocketIo Recv(platform::SocketHandle, uint8_t* bytes, int32_t length) override {
        ++recvCalls;
        if (recvAnswer.status != SocketStatus::Ok) return recvAnswer;
        if (incoming.empty()) return {peerClosed ? SocketStatus::Closed : SocketStatus::WouldBlock, 0, 0};
        std::vector<uint8_t>& chunk = incoming.front();
        int32_t n = std::min<int32_t>(length, static_cast<int32_t>(chunk.size()));
        std::copy_n(chunk.begin(), n, bytes);
        chunk.erase(chunk.begin(), chunk.begin() + n);
        if (chunk.empty()) incoming.pop_front();
        return {SocketStatus::Ok, n, 0};
    }
    void Close(platform::SocketHandle) override { ++closeCount; }
};

}  // namespace tal::test
