/*
 * Runs an eight-round Feistel cipher over two little-endian words, with whitening keys xored in at
 * both ends. FealSetKey derives sixteen 16-bit subkeys into g_key, which both block functions read
 * without a lock, so it has to run before them. Decryption undoes the encryption steps in reverse
 * order.
 */
#include "foundation/crypto/Feal.h"

#include "foundation/crypto/CryptoBytes.h"

#include <array>

namespace {

constexpr int kFealRounds = 8;

struct FealKey {
    // Subkeys 0 to 7 drive the rounds; 8 to 15, paired, whiten input and output.
    std::array<uint16_t, 16> subkeys{};
    // Subkeys 8 to 15 joined into words, so that a block call needn't pack them again; they have
    // to be refreshed whenever subkeys changes.
    uint32_t inLeft = 0, inRight = 0, outLeft = 0, outRight = 0;
};

FealKey g_key;

uint8_t FealByte(uint32_t word, int index) { return static_cast<uint8_t>(word >> (8 * index)); }

uint32_t FealWord(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
    return static_cast<uint32_t>(b0) | static_cast<uint32_t>(b1) << 8 | static_cast<uint32_t>(b2) << 16 |
           static_cast<uint32_t>(b3) << 24;
}

}  // namespace

uint8_t FealRot2(uint8_t value) {
    static const std::array<uint8_t, 256> table = [] {
        std::array<uint8_t, 256> t{};
        // The cast drops the bits shifted past bit 7: 0xC1 gives 0x304 | 3 = 0x307, stored as
        // 0x07.
        for (int i = 0; i < 256; ++i) t[i] = static_cast<uint8_t>(i << 2 | i >> 6);
        return t;
    }();
    return table[value];
}

// The sum wraps at 256: 200 and 100 give 44, which rotates to 176.
uint8_t FealS0(uint8_t a, uint8_t b) { return FealRot2(static_cast<uint8_t>(a + b)); }
uint8_t FealS1(uint8_t a, uint8_t b) { return FealRot2(static_cast<uint8_t>(a + b + 1)); }

uint32_t FealF(uint32_t word, uint16_t subkey) {
    const uint8_t a0 = FealByte(word, 0), a1 = FealByte(word, 1), a2 = FealByte(word, 2), a3 = FealByte(word, 3);
    uint8_t f1 = a1 ^ static_cast<uint8_t>(subkey) ^ a0;
    uint8_t f2 = a2 ^ static_cast<uint8_t>(subkey >> 8) ^ a3;
    // f1 is finished first because f2 is computed from the new f1; the outer bytes then use both
    // new values.
    f1 = FealS1(f1, f2);
    f2 = FealS0(f2, f1);
    return FealWord(FealS0(a0, f1), f1, f2, FealS1(a3, f2));
}

uint32_t FealFk(uint32_t word, uint32_t key) {
    const uint8_t a0 = FealByte(word, 0), a3 = FealByte(word, 3);
    uint8_t f1 = FealByte(word, 1) ^ a0;
    uint8_t f2 = FealByte(word, 2) ^ a3;
    // Unlike FealF, which mixes its subkey in beforehand, this xors one key byte into the second
    // operand of each of the four S calls.
    f1 = FealS1(f1, f2 ^ FealByte(key, 0));
    f2 = FealS0(f2, f1 ^ FealByte(key, 1));
    return FealWord(FealS0(a0, f1 ^ FealByte(key, 2)), f1, f2, FealS1(a3, f2 ^ FealByte(key, 3)));
}

void FealSetKey(std::span<const uint8_t, 8> key) {
    uint32_t a = ReadU32Le(key.data());
    uint32_t b = ReadU32Le(key.data() + 4);
    uint32_t d = 0;
    for (int r = 0; r < kFealRounds; ++r) {
        // d is zero in the first round and afterwards the previous a. Round 0 therefore uses key
        // word b alone, and round 1 uses the first result xored with the original a.
        const uint32_t next = FealFk(a, b ^ d);
        d = a;
        a = b;
        b = next;
        // The low half is stored first, the order PackSubkeyPair expects when it rebuilds the
        // words below.
        g_key.subkeys[2 * r] = static_cast<uint16_t>(next);
        g_key.subkeys[2 * r + 1] = static_cast<uint16_t>(next >> 16);
    }
    const auto& k = g_key.subkeys;
    g_key.inLeft = PackSubkeyPair(k[8], k[9]);
    g_key.inRight = PackSubkeyPair(k[10], k[11]);
    g_key.outLeft = PackSubkeyPair(k[12], k[13]);
    g_key.outRight = PackSubkeyPair(k[14], k[15]);
}

void FealEncryptBlock(std::span<const uint8_t, 8> in, std::span<uint8_t, 8> out) {
    uint32_t left = ReadU32Le(in.data()) ^ g_key.inLeft;
    // right also absorbs the whitened left, so left has to be computed first.
    uint32_t right = ReadU32Le(in.data() + 4) ^ g_key.inRight ^ left;
    for (int r = 0; r < kFealRounds; ++r) {
        const uint32_t next = left ^ FealF(right, g_key.subkeys[r]);
        left = right;
        right = next;
    }
    left ^= right;
    // The halves go out swapped, right in the first word.
    WriteU32Le(right ^ g_key.outLeft, out.data());
    WriteU32Le(left ^ g_key.outRight, out.data() + 4);
}

void FealDecryptBlock(std::span<const uint8_t, 8> in, std::span<uint8_t, 8> out) {
    // The first word holds the final right half; it has to be unmasked first because the other
    // half was xored with it.
    uint32_t right = ReadU32Le(in.data()) ^ g_key.outLeft;
    uint32_t left = ReadU32Le(in.data() + 4) ^ g_key.outRight ^ right;
    for (int r = kFealRounds - 1; r >= 0; --r) {
        const uint32_t previous = right ^ FealF(left, g_key.subkeys[r]);
        right = left;
        left = previous;
    }
    right ^= left;
    WriteU32Le(left ^ g_key.inLeft, out.data());
    WriteU32Le(right ^ g_key.inRight, out.data() + 4);
}
