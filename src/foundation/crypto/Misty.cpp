/*
 * Builds a 64-bit block cipher from nested layers: MistyFi works on 16 bits, MistyFo calls it
 * three times on 32 bits, and MistyFl adds a key-dependent layer between rounds. MistySetKey uses
 * MistyFi to derive further words from the key and has to run before a block call. The key state
 * lives in the caller's context and the two substitution tables are constant.
 */
#include "foundation/crypto/Misty.h"

#include "foundation/crypto/CryptoBytes.h"
#include "foundation/crypto/TableStream.h"

namespace {

struct MistyTables {
    std::array<uint8_t, 128> s7{};
    std::array<uint16_t, 512> s9{};
};

constexpr MistyTables MakeMistyTables() {
    MistyTables tables{};
    tal::crypto::TableStream stream(0x4D49535459315337ull);
    // Both tables draw on one stream, so swapping these two calls would change their contents and
    // with them the cipher.
    stream.Permutation(tables.s7.data(), tables.s7.size());
    stream.Permutation(tables.s9.data(), tables.s9.size());
    return tables;
}

constexpr MistyTables kMistyTables = MakeMistyTables();

// The mask wraps the index, so callers can pass sums such as k + 7; with k = 5 that reads word 4.
uint32_t K(const MistyContext& c, int i) { return c.words[i & 7]; }
uint32_t KPrime(const MistyContext& c, int i) { return c.words[8 + (i & 7)]; }

}  // namespace

void MistyClearKey(MistyContext& context) { context.words.fill(0); }

uint16_t MistyFi(uint16_t in, uint16_t key) {
    // Splits the input unevenly into 9 high and 7 low bits: 0x1234 gives d9 = 0x24 and d7 = 0x34.
    uint16_t d9 = in >> 7;
    uint16_t d7 = in & 0x7F;
    d9 = kMistyTables.s9[d9] ^ d7;
    // The mask cuts the 9-bit value back to 7 bits, keeping d7 within its table's range and its
    // field in the result.
    d7 = (kMistyTables.s7[d7] ^ d9) & 0x7F;
    d7 ^= key >> 9;
    d9 ^= key & 0x1FF;
    d9 = kMistyTables.s9[d9] ^ d7;
    // The halves change places: the 7-bit one now sits on top.
    return static_cast<uint16_t>(d7 << 9 | d9);
}

void MistySetKey(MistyContext& context, std::span<const uint8_t, 16> key) {
    for (int i = 0; i < 8; ++i) context.words[i] = static_cast<uint32_t>(key[2 * i]) << 8 | key[2 * i + 1];
    // Needs the loop above to have finished, since word i is derived with word i + 1 as its key,
    // and word 7 wraps round to word 0.
    for (int i = 0; i < 8; ++i) {
        const uint16_t derived = MistyFi(static_cast<uint16_t>(K(context, i)), static_cast<uint16_t>(K(context, i + 1)));
        context.words[8 + i] = derived;
        context.words[16 + i] = derived & 0x1FF;
        context.words[24 + i] = derived >> 9;
    }
}

// Three keyed MistyFi steps on alternating halves, then a final key xor. Round 3, for example,
// xors in K words 3, 5, 2 and 7 and passes K' words 0, 4 and 6 to MistyFi.
uint32_t MistyFo(const MistyContext& context, uint32_t in, int round) {
    const int k = round & 7;
    auto fi = [&](uint32_t value, int index) {
        return MistyFi(static_cast<uint16_t>(value), static_cast<uint16_t>(KPrime(context, index)));
    };
    uint32_t t0 = in >> 16;
    uint32_t t1 = in & 0xFFFF;
    t0 ^= K(context, k);
    t0 = fi(t0, k + 5) ^ t1;
    t1 ^= K(context, k + 2);
    t1 = fi(t1, k + 1) ^ t0;
    t0 ^= K(context, k + 7);
    t0 = fi(t0, k + 3) ^ t1;
    t1 ^= K(context, k + 4);
    // The halves are returned swapped, t1 on top.
    return t1 << 16 | t0;
}

uint32_t MistyFl(const MistyContext& context, uint32_t in, int half) {
    const int k = half % 10;
    uint32_t d0 = in >> 16;
    uint32_t d1 = in & 0xFFFF;
    if (k % 2 == 0) {
        d1 ^= d0 & K(context, k / 2);
        // Uses the d1 just changed, so the two lines can't trade places. Half 8 reads K word 4
        // and, since 4 + 6 wraps, K' word 2.
        d0 ^= d1 | KPrime(context, k / 2 + 6);
    } else {
        d1 ^= d0 & KPrime(context, (k - 1) / 2 + 2);
        d0 ^= d1 | K(context, (k - 1) / 2 + 4);
    }
    return d0 << 16 | d1;
}

uint32_t MistyFlInv(const MistyContext& context, uint32_t in, int half) {
    const int k = half % 10;
    uint32_t d0 = in >> 16;
    uint32_t d1 = in & 0xFFFF;
    if (k % 2 == 0) {
        // Undoes MistyFl in reverse: d1 still has the value that was mixed into d0, so d0 is
        // restored first and then serves to restore d1.
        d0 ^= d1 | KPrime(context, k / 2 + 6);
        d1 ^= d0 & K(context, k / 2);
    } else {
        d0 ^= d1 | K(context, (k - 1) / 2 + 4);
        d1 ^= d0 & KPrime(context, (k - 1) / 2 + 2);
    }
    return d0 << 16 | d1;
}

void MistyEncryptBlock(const MistyContext& context, std::span<const uint8_t, 8> in, std::span<uint8_t, 8> out) {
    uint32_t d0 = tal::crypto::ReadU32Be(in.data());
    uint32_t d1 = tal::crypto::ReadU32Be(in.data() + 4);
    // One pass does two rounds, updating d1 and then d0 in place of a swap. The passes use FL
    // halves 0 to 7, leaving 8 and 9 for the closing layer.
    for (int round = 0; round < 8; round += 2) {
        d0 = MistyFl(context, d0, round);
        d1 = MistyFl(context, d1, round + 1);
        d1 ^= MistyFo(context, d0, round);
        d0 ^= MistyFo(context, d1, round + 1);
    }
    d0 = MistyFl(context, d0, 8);
    d1 = MistyFl(context, d1, 9);
    tal::crypto::WriteU32Be(d1, out.data());
    tal::crypto::WriteU32Be(d0, out.data() + 4);
}

void MistyDecryptBlock(const MistyContext& context, std::span<const uint8_t, 8> in, std::span<uint8_t, 8> out) {
    // Encryption wrote d1 first, so it is read first here.
    uint32_t d1 = tal::crypto::ReadU32Be(in.data());
    uint32_t d0 = tal::crypto::ReadU32Be(in.data() + 4);
    d0 = MistyFlInv(context, d0, 8);
    d1 = MistyFlInv(context, d1, 9);
    for (int round = 6; round >= 0; round -= 2) {
        // d0 was changed last, from the final d1, so it is restored first; the FL layer comes off
        // after both.
        d0 ^= MistyFo(context, d1, round + 1);
        d1 ^= MistyFo(context, d0, round);
        d0 = MistyFlInv(context, d0, round);
        d1 = MistyFlInv(context, d1, round + 1);
    }
    tal::crypto::WriteU32Be(d0, out.data());
    tal::crypto::WriteU32Be(d1, out.data() + 4);
}
