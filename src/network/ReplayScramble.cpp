/*
 * XORs a replay body in place with a key that moves on word by word.
 */
#include "network/ReplayScramble.h"

namespace tal {

void ScrambleReplayBody(uint8_t* bytes, size_t length, uint32_t dateWord, uint32_t timeWord) {
    if (!bytes) return;
    const uint32_t factor = timeWord >> kReplayScrambleTimeShift;
    // (base + i) * factor, stepped by adding factor per word.
    uint32_t key = ((dateWord >> kReplayScrambleDateShift) + kReplayScrambleOffset) * factor;
    // Unsigned wraparound keeps the stepped key equal to the product mod 2^32. With length 10 the
    // words at 0 and 4 change; bytes 8 and 9 stay.
    for (size_t pos = 0; pos + 4 <= length; pos += 4, key += factor) {
        bytes[pos] ^= static_cast<uint8_t>(key);
        bytes[pos + 1] ^= static_cast<uint8_t>(key >> 8);
        bytes[pos + 2] ^= static_cast<uint8_t>(key >> 16);
        bytes[pos + 3] ^= static_cast<uint8_t>(key >> 24);
    }
}

}  // namespace tal
