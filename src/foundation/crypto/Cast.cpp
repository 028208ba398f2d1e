/*
 * Expands a key into sixteen masking and rotation pairs and runs a Feistel network over 8-byte
 * blocks with them. CastSetKey has to succeed before a block call, since a default context has
 * zero rounds and would merely swap the two halves. Encryption and decryption share the round
 * function and the loop body and differ in the direction in which they walk the pairs. The tables
 * are constant and the key state lives in the caller's context.
 */
#include "foundation/crypto/Cast.h"

#include "foundation/SecureZero.h"
#include "foundation/crypto/CryptoBytes.h"
#include "foundation/crypto/TableStream.h"

#include <bit>

namespace {

using CastTables = std::array<std::array<uint32_t, 256>, 8>;

// Evaluated at compile time from a fixed seed. The tables are filled one after another from a
// single stream, so a changed seed, shift or fill order changes the words and makes existing
// ciphertext unreadable.
constexpr CastTables MakeCastTables() {
    CastTables tables{};
    tal::crypto::TableStream stream(0x4341535431323842ull);
    for (auto& table : tables) {
        for (uint32_t& word : table) word = static_cast<uint32_t>(stream.Next() >> 32);
    }
    return tables;
}

// S1 to S4 serve the rounds, S5 to S8 the key schedule.
constexpr CastTables kCastTables = MakeCastTables();
const auto& S1 = kCastTables[0];
const auto& S2 = kCastTables[1];
const auto& S3 = kCastTables[2];
const auto& S4 = kCastTables[3];
const auto& S5 = kCastTables[4];
const auto& S6 = kCastTables[5];
const auto& S7 = kCastTables[6];
const auto& S8 = kCastTables[7];

constexpr size_t kMaxKey = 16;
constexpr size_t kShortKey = 10;

// Bytes of a 16-byte buffer held as four big-endian words.
struct Quad {
    uint32_t w[4];
    // Index 0 is the top byte of w[0], matching the order of the key bytes. For i = 6 it takes
    // w[1] and shifts by 24 - 16 = 8, giving that word's third byte.
    uint8_t operator[](int i) const { return static_cast<uint8_t>(w[i / 4] >> (24 - 8 * (i % 4))); }
};

// Derives x and z from each other in turn and draws four subkeys from each new state. The first
// pass of 16 words becomes the masking keys, the second the rotations; x carries over between the
// passes, which is why identical formulas give different words.
void CastSchedule(const uint8_t key[16], uint32_t k[32]) {
    Quad x{}, z{};
    for (int i = 0; i < 4; ++i) x.w[i] = tal::crypto::ReadU32Be(key + 4 * i);
    for (int half = 0; half < 2; ++half) {
        uint32_t* out = k + 16 * half;
        z.w[0] = x.w[0] ^ S5[x[13]] ^ S6[x[15]] ^ S7[x[12]] ^ S8[x[14]] ^ S7[x[8]];
        // Reads z[0] to z[3], the bytes of the z.w[0] just computed. The following words depend on
        // earlier ones in the same way, so these statements can't be reordered.
        z.w[1] = x.w[2] ^ S5[z[0]] ^ S6[z[2]] ^ S7[z[1]] ^ S8[z[3]] ^ S8[x[10]];
        z.w[2] = x.w[3] ^ S5[z[7]] ^ S6[z[6]] ^ S7[z[5]] ^ S8[z[4]] ^ S5[x[9]];
        z.w[3] = x.w[1] ^ S5[z[10]] ^ S6[z[9]] ^ S7[z[11]] ^ S8[z[8]] ^ S6[x[11]];
        out[0] = S5[z[8]] ^ S6[z[9]] ^ S7[z[7]] ^ S8[z[6]] ^ S5[z[2]];
        out[1] = S5[z[10]] ^ S6[z[11]] ^ S7[z[5]] ^ S8[z[4]] ^ S6[z[6]];
        out[2] = S5[z[12]] ^ S6[z[13]] ^ S7[z[3]] ^ S8[z[2]] ^ S7[z[9]];
        out[3] = S5[z[14]] ^ S6[z[15]] ^ S7[z[1]] ^ S8[z[0]] ^ S8[z[12]];
        // Overwrites x from z; from x.w[1] on, the x bytes on the right are already the new ones.
        x.w[0] = z.w[2] ^ S5[z[5]] ^ S6[z[7]] ^ S7[z[4]] ^ S8[z[6]] ^ S7[z[0]];
        x.w[1] = z.w[0] ^ S5[x[0]] ^ S6[x[2]] ^ S7[x[1]] ^ S8[x[3]] ^ S8[z[2]];
        x.w[2] = z.w[1] ^ S5[x[7]] ^ S6[x[6]] ^ S7[x[5]] ^ S8[x[4]] ^ S5[z[1]];
        x.w[3] = z.w[3] ^ S5[x[10]] ^ S6[x[9]] ^ S7[x[11]] ^ S8[x[8]] ^ S6[z[3]];
        out[4] = S5[x[3]] ^ S6[x[2]] ^ S7[x[12]] ^ S8[x[13]] ^ S5[x[8]];
        out[5] = S5[x[1]] ^ S6[x[0]] ^ S7[x[14]] ^ S8[x[15]] ^ S6[x[13]];
        out[6] = S5[x[7]] ^ S6[x[6]] ^ S7[x[8]] ^ S8[x[9]] ^ S7[x[3]];
        out[7] = S5[x[5]] ^ S6[x[4]] ^ S7[x[10]] ^ S8[x[11]] ^ S8[x[7]];
        z.w[0] = x.w[0] ^ S5[x[13]] ^ S6[x[15]] ^ S7[x[12]] ^ S8[x[14]] ^ S7[x[8]];
        z.w[1] = x.w[2] ^ S5[z[0]] ^ S6[z[2]] ^ S7[z[1]] ^ S8[z[3]] ^ S8[x[10]];
        z.w[2] = x.w[3] ^ S5[z[7]] ^ S6[z[6]] ^ S7[z[5]] ^ S8[z[4]] ^ S5[x[9]];
        z.w[3] = x.w[1] ^ S5[z[10]] ^ S6[z[9]] ^ S7[z[11]] ^ S8[z[8]] ^ S6[x[11]];
        out[8] = S5[z[3]] ^ S6[z[2]] ^ S7[z[12]] ^ S8[z[13]] ^ S5[z[9]];
        out[9] = S5[z[1]] ^ S6[z[0]] ^ S7[z[14]] ^ S8[z[15]] ^ S6[z[12]];
        out[10] = S5[z[7]] ^ S6[z[6]] ^ S7[z[8]] ^ S8[z[9]] ^ S7[z[2]];
        out[11] = S5[z[5]] ^ S6[z[4]] ^ S7[z[10]] ^ S8[z[11]] ^ S8[z[6]];
        x.w[0] = z.w[2] ^ S5[z[5]] ^ S6[z[7]] ^ S7[z[4]] ^ S8[z[6]] ^ S7[z[0]];
        x.w[1] = z.w[0] ^ S5[x[0]] ^ S6[x[2]] ^ S7[x[1]] ^ S8[x[3]] ^ S8[z[2]];
        x.w[2] = z.w[1] ^ S5[x[7]] ^ S6[x[6]] ^ S7[x[5]] ^ S8[x[4]] ^ S5[z[1]];
        x.w[3] = z.w[3] ^ S5[x[10]] ^ S6[x[9]] ^ S7[x[11]] ^ S8[x[8]] ^ S6[z[3]];
        out[12] = S5[x[8]] ^ S6[x[9]] ^ S7[x[7]] ^ S8[x[6]] ^ S5[x[3]];
        out[13] = S5[x[10]] ^ S6[x[11]] ^ S7[x[5]] ^ S8[x[4]] ^ S6[x[7]];
        out[14] = S5[x[12]] ^ S6[x[13]] ^ S7[x[3]] ^ S8[x[2]] ^ S7[x[8]];
        out[15] = S5[x[14]] ^ S6[x[15]] ^ S7[x[1]] ^ S8[x[0]] ^ S8[x[13]];
    }
    // Both states are derived from the key, so they are wiped before the stack frame is released.
    tal::SecureZero(&x, sizeof x);
    tal::SecureZero(&z, sizeof z);
}

// Round i (from 0) uses function type i mod 3.
uint32_t CastRound(const CastContext& context, int i, uint32_t data) {
    const uint32_t km = context.masking[i];
    const int kr = context.rotation[i];
    uint32_t value;
    // Sums and differences wrap modulo 2^32, and rotations of 0 to 31 are all defined for
    // std::rotl.
    switch (i % 3) {
        case 0: value = std::rotl(km + data, kr); break;
        case 1: value = std::rotl(km ^ data, kr); break;
        default: value = std::rotl(km - data, kr); break;
    }
    const uint32_t a = S1[value >> 24], b = S2[(value >> 16) & 0xFF], c = S3[(value >> 8) & 0xFF], d = S4[value & 0xFF];
    // The operators that join the four lookups change with the round type as well. Xor and
    // wrapping addition don't associate, so the brackets matter.
    switch (i % 3) {
        case 0: return ((a ^ b) - c) + d;
        case 1: return ((a - b) + c) ^ d;
        default: return ((a + b) ^ c) - d;
    }
}

}  // namespace

bool CastSetKey(CastContext& context, std::span<const uint8_t> key) {
    if (key.empty() || key.size() > kMaxKey) return false;
    uint8_t padded[kMaxKey] = {};
    // The schedule sees just the padded bytes: a 5-byte key and the same key extended with zeros
    // to 10 bytes give equal contexts, while extending it to 11 keeps the subkeys but raises the
    // rounds to 16.
    for (size_t i = 0; i < key.size(); ++i) padded[i] = key[i];
    uint32_t k[32];
    CastSchedule(padded, k);
    for (int i = 0; i < 16; ++i) {
        context.masking[i] = k[i];
        // Sixteen pairs are stored whatever the key length; a 12-round key leaves the last four
        // unread.
        context.rotation[i] = static_cast<uint8_t>(k[16 + i] & 31);
    }
    context.rounds = key.size() <= kShortKey ? 12 : 16;
    tal::SecureZero(padded, sizeof padded);
    tal::SecureZero(k, sizeof k);
    return true;
}

void CastEncryptBlock(const CastContext& context, std::span<const uint8_t, 8> in, std::span<uint8_t, 8> out) {
    uint32_t left = tal::crypto::ReadU32Be(in.data());
    uint32_t right = tal::crypto::ReadU32Be(in.data() + 4);
    for (int i = 0; i < context.rounds; ++i) {
        const uint32_t next = left ^ CastRound(context, i, right);
        left = right;
        right = next;
    }
    // Writing right first undoes the swap of the last round, so decryption can use the same loop
    // body. Both input words were read before this, which permits in-place use.
    tal::crypto::WriteU32Be(right, out.data());
    tal::crypto::WriteU32Be(left, out.data() + 4);
}

void CastDecryptBlock(const CastContext& context, std::span<const uint8_t, 8> in, std::span<uint8_t, 8> out) {
    uint32_t left = tal::crypto::ReadU32Be(in.data());
    uint32_t right = tal::crypto::ReadU32Be(in.data() + 4);
    // The index also selects the function type, so keys and types reverse together: 11 down to 0
    // for a 12-round key.
    for (int i = context.rounds - 1; i >= 0; --i) {
        const uint32_t next = left ^ CastRound(context, i, right);
        left = right;
        right = next;
    }
    tal::crypto::WriteU32Be(right, out.data());
    tal::crypto::WriteU32Be(left, out.data() + 4);
}
