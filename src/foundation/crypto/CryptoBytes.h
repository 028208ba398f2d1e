/*
 * Converts between words and bytes by shifts, so results depend neither on the host's byte order
 * nor on pointer alignment. Nothing checks the pointers: callers provide four bytes, or two for
 * WriteU16Le.
 */
#pragma once
// Byte and word helpers shared by the cipher and hash primitives.
#include <cstdint>

// Bytes 01 02 03 04 give 0x04030201. Widening before the shift keeps a top byte of 0x80 or more
// out of the sign bit of int.
inline uint32_t ReadU32Le(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

inline void WriteU32Le(uint32_t value, uint8_t* bytes) {
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
    bytes[2] = static_cast<uint8_t>(value >> 16);
    bytes[3] = static_cast<uint8_t>(value >> 24);
}

inline void WriteU16Le(uint16_t value, uint8_t* bytes) {
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
}

// The low 16 bits of second above the low 16 bits of first.
inline uint32_t PackSubkeyPair(uint32_t first, uint32_t second) { return (second & 0xFFFF) << 16 | (first & 0xFFFF); }

namespace tal::crypto {

// The same bytes 01 02 03 04 give 0x01020304 here.
inline uint32_t ReadU32Be(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | static_cast<uint32_t>(bytes[3]);
}

inline void WriteU32Be(uint32_t value, uint8_t* bytes) {
    bytes[0] = static_cast<uint8_t>(value >> 24);
    bytes[1] = static_cast<uint8_t>(value >> 16);
    bytes[2] = static_cast<uint8_t>(value >> 8);
    bytes[3] = static_cast<uint8_t>(value);
}

}  // namespace tal::crypto
