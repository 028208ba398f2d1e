#pragma once
// Every field a handler reads lies inside the packet: each length below the
// minimum is refused whole, and a longer packet of arbitrary bytes is taken
// without reading past its end.
#include "mode/game/packets/PacketTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tal::test {

inline void ExpectShortPacketsDropped(CGameMode& mode, uint16_t id, int minimum, uint8_t seed) {
    const packets::PacketRoute* route = packets::GameModePacketTable().Find(id);
    ASSERT_NE(route, nullptr) << std::hex << id;
    for (int length = 2; length < minimum; ++length) {
        std::vector<uint8_t> packet(static_cast<size_t>(length), 0xFF);
        packet[0] = static_cast<uint8_t>(id);
        packet[1] = static_cast<uint8_t>(id >> 8);
        EXPECT_FALSE(route->handler(mode, packet.data(), length, 0)) << std::hex << id << std::dec << " " << length;
    }
    std::vector<uint8_t> garbage(static_cast<size_t>(minimum) + 64);
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 37 + seed);
    garbage[0] = static_cast<uint8_t>(id);
    garbage[1] = static_cast<uint8_t>(id >> 8);
    EXPECT_TRUE(route->handler(mode, garbage.data(), static_cast<int>(garbage.size()), 0)) << std::hex << id;
}

}  // namespace tal::test
