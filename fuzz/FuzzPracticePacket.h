#pragma once
// A player's request to the practice server made from a fuzz input: the
// first byte picks the id from the target's list, the input from `bodyFrom`
// on follows it.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tal::fuzz {

template <size_t N>
std::vector<uint8_t> PracticePacket(const uint16_t (&ids)[N], const uint8_t* data, size_t size, size_t bodyFrom) {
    const uint16_t id = ids[data[0] % N];
    std::vector<uint8_t> packet = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
    if (size > bodyFrom) packet.insert(packet.end(), data + bodyFrom, data + size);
    return packet;
}

}  // namespace tal::fuzz
