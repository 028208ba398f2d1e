#pragma once
// One seed packet of an id: its framed length from the packet length table,
// small values every third byte so that counts, types and list kinds stay
// near the ones a server sends. Used by the seed writer and by the fuzz
// target's warm-up.
#include "foundation/ByteWriter.h"
#include "network/CPacketLengthTable.h"

#include <cstdint>
#include <vector>

namespace tal::tools {

inline constexpr int kSeedExtraBytes = 64;

inline void SeedPacket(tal::ByteWriter& w, uint16_t id, int length, bool variable) {
    w.U16(id);
    int at = 2;
    if (variable) {
        w.U16(static_cast<uint16_t>(length));
        at = 4;
    }
    for (; at < length; ++at) w.U8(static_cast<uint8_t>(at % 3 == 0 ? 1 + at / 3 % 7 : 0));
}

inline std::vector<uint8_t> PacketSeed(uint16_t id) {
    const auto [kind, size] = PacketLengthTable().Find(id);
    tal::ByteWriter w;
    if (kind == 1) {
        SeedPacket(w, id, size, false);
    } else {
        // An id the length table does not know is framed by its length field too.
        const int minimum = size < 4 ? 4 : size;
        SeedPacket(w, id, minimum, true);
        SeedPacket(w, id, minimum + kSeedExtraBytes, true);
    }
    return w.Bytes();
}

}  // namespace tal::tools
