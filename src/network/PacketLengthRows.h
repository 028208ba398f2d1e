#pragma once
// Every packet id of the game protocol with its framing length, in id order.
#include <cstdint>
#include <span>

namespace tal {

struct PacketLengthRow {
    int32_t id;
    int32_t length;      // fixed total length; -1 for a variable-length id
    int32_t minimum;     // smallest total length (== length when fixed)
    int32_t recordable;  // non-zero when a replay recording keeps it
};

std::span<const PacketLengthRow> PacketLengthRows();

}  // namespace tal
