/*
 * Enciphers 16-byte blocks in table-driven rounds, and deciphers them with the same code under a
 * transformed schedule. Expand turns eight key words into both schedules; Run then xors in round
 * key 0, applies the twelve rounds and finishes with Phi. CryptonSetKey rewrites g_schedule and
 * the two block functions read it, with no lock between them. CryptonEncryptValue works from a
 * separate schedule.
 */
#include "foundation/crypto/Crypton.h"

#include "foundation/SecureZero.h"
#include "foundation/crypto/CryptoBytes.h"

#include <array>
#include <bit>

namespace {

constexpr int kCryptonRounds = 12;

using Block = std::array<uint32_t, 4>;

// Thirteen keys per direction: one xored in before the first round and one for each of the twelve
// rounds.
struct CryptonSchedule {
    std::array<Block, kCryptonRounds + 1> encrypt{};
    std::array<Block, kCryptonRounds + 1> decrypt{};
};

// The S-box is a three-step Feistel network over the two nibbles.
constexpr uint8_t kP0[16] = {14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7};
constexpr uint8_t kP1[16] = {2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9};
constexpr uint8_t kP2[16] = {7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15};

// Each byte mask drops one of the four bit pairs.
constexpr uint8_t kMasks[4] = {0xFC, 0xF3, 0xCF, 0x3F};

constexpr uint32_t kScheduleConstantU = 0xB7E15163;
constexpr uint32_t kScheduleConstantV = 0x243F6A88;
constexpr uint32_t kRoundConstant = 0x9E3779B9;

constexpr uint32_t kValueKey[8] = {0x5A17C3E9, 0x0D6B2F84, 0xE23C9A51, 0x7F04D6B8,
                                   0x318EA5C2, 0xC9D2704F, 0x4B6E1D37, 0x96F3852A};

// Byte j is mask (t + j) mod 4.
constexpr uint32_t MaskWord(int t) {
    // For t = 0 the bytes from low to high are FC, F3, CF, 3F, giving 0x3FCFF3FC.
    uint32_t word = 0;
    for (int j = 0; j < 4; ++j) word |= static_cast<uint32_t>(kMasks[(t + j) & 3]) << (8 * j);
    return word;
}

struct CryptonTables {
    std::array<uint8_t, 256> sbox{};
    std::array<uint8_t, 256> inverse{};
    // Table t: the S-box (t = 0 or 3) or its inverse (t = 1 or 2) under mask word t.
    std::array<std::array<uint32_t, 256>, 4> round{};
};

// Built once on first use. Being a function-local static, it is ready even when the initialiser of
// g_schedule asks for it during start-up.
const CryptonTables& GetTables() {
    static const CryptonTables tables = [] {
        CryptonTables t;
        for (int x = 0; x < 256; ++x) {
            uint8_t hi = static_cast<uint8_t>(x >> 4), lo = static_cast<uint8_t>(x & 15);
            // Each step xors one nibble with a value chosen by the other, so the mapping is
            // reversible and the inverse table gets all its entries. For x = 0, lo becomes 14, hi
            // becomes kP1[14] = 14 and lo becomes 14 ^ kP2[14] = 10, so sbox[0] is 0xEA.
            lo ^= kP0[hi];
            hi ^= kP1[lo];
            lo ^= kP2[hi];
            t.sbox[x] = static_cast<uint8_t>(hi << 4 | lo);
            t.inverse[t.sbox[x]] = static_cast<uint8_t>(x);
        }
        for (int k = 0; k < 4; ++k) {
            const auto& box = (k == 0 || k == 3) ? t.sbox : t.inverse;
            // The multiplication copies the byte into all four positions before masking: 0xEA
            // under mask word 0 gives 0x2ACAE2E8.
            for (int x = 0; x < 256; ++x) t.round[k][x] = MaskWord(k) & (box[x] * 0x01010101u);
        }
        return t;
    }();
    return tables;
}

uint8_t CryptonByte(uint32_t word, int j) { return static_cast<uint8_t>(word >> (8 * j)); }

// Row j of the result is column j of the bit permutation of the substituted
// block, so one pass does substitution, bit permutation and transposition.
// offset is 0 in odd rounds and 2 in even ones.
Block CryptonRound(const Block& a, int offset, const Block& key) {
    const auto& w = GetTables().round;
    Block b;
    for (int j = 0; j < 4; ++j) {
        b[j] = key[j];
        // An offset of 2 exchanges tables 0 and 2, and 1 and 3, so positions that used the S-box
        // use its inverse and the reverse.
        for (int k = 0; k < 4; ++k) b[j] ^= w[(j + k + offset) & 3][CryptonByte(a[k], j)];
    }
    return b;
}

// Each bit pair of an output row is the xor of three input rows, the fourth being masked out. With
// offset 0 the lowest pair of row 0 comes from rows 1, 2 and 3. Applying it twice with the same
// offset restores the block.
Block Permute(const Block& a, int offset) {
    Block b{};
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 4; ++k) b[i] ^= a[k] & MaskWord(i + k + offset);
    }
    return b;
}

Block Transpose(const Block& a) {
    Block b{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) b[i] |= static_cast<uint32_t>(CryptonByte(a[j], i)) << (8 * j);
    }
    return b;
}

// Transposition, bit permutation, transposition: the output transform, and
// what turns an encryption round key into a decryption one.
Block Phi(const Block& a, int offset) { return Transpose(Permute(Transpose(a), offset)); }

void Expand(const uint32_t words[8], CryptonSchedule& schedule) {
    const Block zero{};
    Block u, v;
    for (int i = 0; i < 4; ++i) {
        u[i] = words[2 * i] ^ kScheduleConstantU;
        v[i] = words[2 * i + 1] ^ kScheduleConstantV;
    }
    u = CryptonRound(u, 0, zero);
    v = CryptonRound(v, 2, zero);
    // Both sums are taken before either half is formed, so each half depends on all eight key
    // words.
    const uint32_t tu = u[0] ^ u[1] ^ u[2] ^ u[3];
    const uint32_t tv = v[0] ^ v[1] ^ v[2] ^ v[3];
    Block halves[2];
    for (int i = 0; i < 4; ++i) {
        halves[0][i] = u[i] ^ tv;
        halves[1][i] = v[i] ^ tu;
    }
    // Even round keys come from halves[0] and odd ones from halves[1]; a half changes after it is
    // used, ready for its next turn two rounds later.
    for (int r = 0; r <= kCryptonRounds; ++r) {
        Block& h = halves[r & 1];
        const uint32_t constant = kRoundConstant * static_cast<uint32_t>(r + 1);
        for (int i = 0; i < 4; ++i) schedule.encrypt[r][i] = h[i] ^ std::rotl(constant, 8 * i);
        // The braced list is built from the old words before the assignment. After four turns a
        // word is back in its place, rotated by 48 mod 32 = 16 bits.
        h = {std::rotl(h[1], 8), std::rotl(h[2], 16), std::rotl(h[3], 24), h[0]};
    }
    // Takes the encryption keys backwards, with the offset following the parity of r: decrypt[0]
    // is Phi(encrypt[12], 2) and decrypt[1] is Phi(encrypt[11], 0).
    for (int r = 0; r <= kCryptonRounds; ++r) schedule.decrypt[r] = Phi(schedule.encrypt[kCryptonRounds - r], (r & 1) ? 0 : 2);
    tal::SecureZero(&u, sizeof u);
    tal::SecureZero(&v, sizeof v);
    tal::SecureZero(halves, sizeof halves);
}

void Run(const std::array<Block, kCryptonRounds + 1>& keys, std::span<const uint8_t, 16> in, std::span<uint8_t, 16> out) {
    Block a;
    for (int i = 0; i < 4; ++i) a[i] = ReadU32Le(in.data() + 4 * i) ^ keys[0][i];
    for (int r = 1; r <= kCryptonRounds; ++r) a = CryptonRound(a, (r & 1) ? 0 : 2, keys[r]);
    // Offset 2 matches the last round, number 12, which is even.
    a = Phi(a, 2);
    for (int i = 0; i < 4; ++i) WriteU32Le(a[i], out.data() + 4 * i);
}

// Expanded during static initialisation, so the block functions have a complete schedule before
// the first CryptonSetKey.
CryptonSchedule g_schedule = [] {
    CryptonSchedule s;
    const uint32_t zero[8] = {};
    Expand(zero, s);
    return s;
}();

}  // namespace

void CryptonInitTables() { GetTables(); }
uint8_t CryptonSbox(uint8_t value) { return GetTables().sbox[value]; }

bool CryptonSetKey(std::span<const uint32_t> key, unsigned bits) {
    size_t count;
    if (bits > 64 && bits <= 128) {
        count = 4;
    } else if (bits > 128 && bits <= 192) {
        count = 6;
    } else if (bits > 192 && bits <= 256) {
        count = 8;
    } else {
        return false;
    }
    if (key.size() < count) return false;
    uint32_t words[8] = {};
    // bits merely selects the word count; it doesn't trim the key. For 65 bits all four words are
    // used in full, and words past the count stay zero.
    for (size_t i = 0; i < count; ++i) words[i] = key[i];
    Expand(words, g_schedule);
    tal::SecureZero(words, sizeof words);
    return true;
}

void CryptonEncryptBlock(std::span<const uint8_t, 16> in, std::span<uint8_t, 16> out) {
    Run(g_schedule.encrypt, in, out);
}

void CryptonDecryptBlock(std::span<const uint8_t, 16> in, std::span<uint8_t, 16> out) {
    Run(g_schedule.decrypt, in, out);
}

void CryptonEncryptValue(uint32_t value, std::span<uint8_t, 16> out) {
    static const CryptonSchedule schedule = [] {
        CryptonSchedule s;
        Expand(kValueKey, s);
        return s;
    }();
    uint8_t block[16] = {};
    WriteU32Le(value, block);
    Run(schedule.encrypt, block, out);
}
