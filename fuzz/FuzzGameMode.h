#pragma once
// A game mode on a connection to nowhere, for the targets that feed packets
// straight to its handlers.
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "network/CConnection.h"
#include "support/FakeSockets.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tal::fuzz {

struct FuzzGameMode {
    tal::test::FakeSockets sockets;
    CTalConnection connection{sockets};
    CGameMode mode{connection};

    // Frames the body as a packet of the id (with its u16 length after the
    // id when the id's packets have one) and hands it to the id's handler.
    void Feed(uint16_t id, bool withLength, const uint8_t* body, size_t bodySize) {
        std::vector<uint8_t> packet;
        packet.reserve(bodySize + 4);
        packet.push_back(static_cast<uint8_t>(id));
        packet.push_back(static_cast<uint8_t>(id >> 8));
        if (withLength) {
            const size_t length = bodySize + 4;
            packet.push_back(static_cast<uint8_t>(length));
            packet.push_back(static_cast<uint8_t>(length >> 8));
        }
        packet.insert(packet.end(), body, body + bodySize);
        const tal::packets::PacketRoute* route = tal::packets::GameModePacketTable().Find(id);
        if (route) route->handler(mode, packet.data(), static_cast<int>(packet.size()), route->form);
    }
};

}  // namespace tal::fuzz
