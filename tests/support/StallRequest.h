#pragma once
// A stall request of one ware, as the vending set-up's OK sends it.
#include "foundation/ByteWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tal::test {

inline std::vector<uint8_t> StallRequest(const std::string& title, int16_t index, uint16_t count, int32_t price) {
    tal::ByteWriter w;
    w.U16(0x01B2);
    w.U16(85 + 8);
    w.FixedString(title, 80);
    w.U8(1);
    w.I16(index);
    w.U16(count);
    w.I32(price);
    return w.Bytes();
}

}  // namespace tal::test
