#pragma once
// The word scramble of replay file bodies (chunks and record bodies).
#include <cstddef>
#include <cstdint>

namespace tal {

// Shared with every other replay reader and writer: obfuscation, not protection.
constexpr uint32_t kReplayScrambleDateShift = 2;
constexpr uint32_t kReplayScrambleOffset = 0x1D7;
constexpr uint32_t kReplayScrambleTimeShift = 3;

// XORs each whole 32-bit little-endian word i of the body with
// ((date >> shift) + i + offset) * (time >> shift); 1-3 trailing bytes stay
// as they are. Applying it twice restores the body.
void ScrambleReplayBody(uint8_t* bytes, size_t length, uint32_t dateWord, uint32_t timeWord);

}  // namespace tal
