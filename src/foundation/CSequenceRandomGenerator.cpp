/*
 * Derives a 16-bit state and a mixing word from two seed values by rearranging nibbles; Reset
 * restores the defaults.
 */
#include "foundation/CSequenceRandomGenerator.h"

namespace {

constexpr uint32_t kMultiplier = 1103515245u;
constexpr uint32_t kMixHigh = 0x5A3Cu;
constexpr uint32_t kMixLow = 0xC3A5u;

uint32_t Nibble(uint32_t value, int index) { return (value >> (4 * index)) & 0xF; }

}  // namespace

// For a = 0x12345678 the first value is 0x7531 and the second 0x8642; b affects just the mixing
// word.
void CSequenceRandomGenerator::Seed(uint32_t a, uint32_t b) {
    // Odd nibbles make the first value, even nibbles the second, each reversed.
    uint32_t first = Nibble(a, 7) | Nibble(a, 5) << 4 | Nibble(a, 3) << 8 | Nibble(a, 1) << 12;
    uint32_t second = Nibble(a, 6) | Nibble(a, 4) << 4 | Nibble(a, 2) << 8 | Nibble(a, 0) << 12;
    state = first;
    multiplier = kMultiplier;
    mix = b ^ (((first ^ kMixHigh) << 16) | (second ^ kMixLow));
}

void CSequenceRandomGenerator::Reset() {
    state = 0;
    multiplier = 1;
    mix = 0;
}
