/*
 * Hashes 64-byte blocks by running two separate lines of 64 steps over the same words and folding
 * both into the chaining state. The caller holds that state, sets it up with Rmd128Init and feeds
 * whole blocks to Rmd128Compress in message order. Rmd128Final pads the rest, compresses once or
 * twice more and leaves the digest in the same four words.
 */
#include "foundation/crypto/Rmd128.h"

#include "foundation/crypto/CryptoBytes.h"

#include <array>
#include <bit>
#include <cstring>

namespace {

using StepTable = std::array<std::array<uint8_t, 16>, 4>;

constexpr StepTable kLeftWord = {{
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
    {7, 4, 13, 1, 10, 6, 15, 3, 12, 0, 9, 5, 2, 14, 11, 8},
    {3, 10, 14, 4, 9, 15, 8, 1, 2, 7, 0, 6, 13, 11, 5, 12},
    {1, 9, 11, 10, 0, 8, 12, 4, 13, 3, 7, 15, 14, 5, 6, 2},
}};
constexpr StepTable kRightWord = {{
    {5, 14, 7, 0, 9, 2, 11, 4, 13, 6, 15, 8, 1, 10, 3, 12},
    {6, 11, 3, 7, 0, 13, 5, 10, 14, 15, 8, 12, 4, 9, 1, 2},
    {15, 5, 1, 3, 7, 14, 6, 9, 11, 8, 12, 2, 10, 0, 4, 13},
    {8, 6, 4, 1, 3, 11, 15, 0, 5, 12, 2, 13, 9, 7, 10, 14},
}};
constexpr StepTable kLeftShift = {{
    {11, 14, 15, 12, 5, 8, 7, 9, 11, 13, 14, 15, 6, 7, 9, 8},
    {7, 6, 8, 13, 11, 9, 7, 15, 7, 12, 15, 9, 11, 7, 13, 12},
    {11, 13, 6, 7, 14, 9, 13, 15, 14, 8, 13, 6, 5, 12, 7, 5},
    {11, 12, 14, 15, 14, 15, 9, 8, 9, 14, 5, 6, 8, 6, 5, 12},
}};
constexpr StepTable kRightShift = {{
    {8, 9, 9, 11, 13, 15, 15, 5, 7, 7, 8, 11, 14, 14, 12, 6},
    {9, 13, 15, 7, 12, 8, 9, 11, 7, 7, 12, 7, 6, 15, 13, 11},
    {9, 7, 15, 11, 8, 6, 6, 14, 12, 13, 5, 14, 13, 13, 7, 5},
    {15, 5, 8, 11, 14, 14, 6, 14, 6, 9, 12, 9, 12, 5, 15, 8},
}};
constexpr std::array<uint32_t, 4> kLeftConstant = {0x00000000, 0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC};
constexpr std::array<uint32_t, 4> kRightConstant = {0x50A28BE6, 0x5C4DD124, 0x6D703EF3, 0x00000000};

// In case 1, x selects between y and z bit by bit; in the default case z selects, giving x where
// it has a one bit and y elsewhere.
uint32_t Boolean(int function, uint32_t x, uint32_t y, uint32_t z) {
    switch (function) {
        case 0: return x ^ y ^ z;
        case 1: return (x & y) | (~x & z);
        case 2: return (x | ~y) ^ z;
        default: return (x & z) | (y & ~z);
    }
}

}  // namespace

void Rmd128Init(std::span<uint32_t, 4> state) {
    state[0] = 0x67452301;
    state[1] = 0xEFCDAB89;
    state[2] = 0x98BADCFE;
    state[3] = 0x10325476;
}

void Rmd128Compress(std::span<uint32_t, 4> state, std::span<const uint32_t, 16> words) {
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    uint32_t ar = a, br = b, cr = c, dr = d;
    for (int round = 0; round < 4; ++round) {
        for (int step = 0; step < 16; ++step) {
            uint32_t t = a + Boolean(round, b, c, d) + words[kLeftWord[round][step]] + kLeftConstant[round];
            a = d;
            d = c;
            c = b;
            b = std::rotl(t, kLeftShift[round][step]);
            // The parallel line runs the boolean functions in reverse order.
            t = ar + Boolean(3 - round, br, cr, dr) + words[kRightWord[round][step]] + kRightConstant[round];
            ar = dr;
            dr = cr;
            cr = br;
            br = std::rotl(t, kRightShift[round][step]);
        }
    }
    // Each new word is the old word one place along plus one word from each line. The result for
    // state[0] waits in t because state[3] still needs the old value.
    const uint32_t t = state[1] + c + dr;
    state[1] = state[2] + d + ar;
    state[2] = state[3] + a + br;
    state[3] = state[0] + b + cr;
    state[0] = t;
}

bool Rmd128Final(std::span<uint32_t, 4> state, std::span<const uint8_t> partial, uint32_t lengthLow,
                 uint32_t lengthHigh) {
    const size_t pending = lengthLow & 63;
    if (partial.size() < pending) return false;
    uint8_t bytes[64] = {};
    if (pending > 0) std::memcpy(bytes, partial.data(), pending);
    bytes[pending] = 0x80;
    uint32_t words[16];
    auto load = [&] {
        for (int i = 0; i < 16; ++i) words[i] = ReadU32Le(bytes + 4 * i);
    };
    load();
    // The marker must leave bytes 56 to 63 free for the length. With 55 pending bytes it sits at
    // 55 and one block is enough; with 56 it falls into word 14, so this block goes first and a
    // zeroed one carries the length.
    if (pending > 55) {
        Rmd128Compress(state, words);
        std::memset(words, 0, sizeof words);
    }
    words[14] = lengthLow << 3;
    // The length is stored in bits; multiplying by eight pushes the top three bits of lengthLow
    // into this word.
    words[15] = lengthLow >> 29 | lengthHigh << 3;
    Rmd128Compress(state, words);
    return true;
}
