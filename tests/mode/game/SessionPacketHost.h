#pragma once
// A game-state host whose packets go out on a session's connection, for the
// session tests of windows and managers that send through the host.
#include "gamestate/GameStateHost.h"
#include "network/CConnection.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tal::test {

class SessionPacketHost : public tal::GameStateHost {
public:
    explicit SessionPacketHost(CTalConnection& connection) : connection_(connection) { tal::SetGameStateHost(this); }
    ~SessionPacketHost() override { tal::SetGameStateHost(nullptr); }
    void SendPacket(const std::vector<uint8_t>& packet) override {
        connection_.Send(static_cast<int>(packet.size()), packet.data());
    }
    // The sounds asked for, in order.
    void PlayWave(const std::string& name) override { waves.push_back(name); }
    std::vector<std::string> waves;

private:
    CTalConnection& connection_;
};

}  // namespace tal::test
