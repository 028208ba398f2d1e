#pragma once
// Texels of a locked surface, read and written in the display's byte order
// at addresses that need not be aligned.
#include <cstdint>
#include <cstring>

namespace tal {

inline uint16_t LoadTexel16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

inline uint32_t LoadTexel32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void StoreTexel32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

}  // namespace tal
