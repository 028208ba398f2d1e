/*
 * Ciphers 8-byte blocks with byte-wide additions, XORs and two lookup tables that undo each other.
 * SaferExpandKey writes the round count and the subkeys into one array, and both block functions
 * read the count back from it. Decryption starts at the last subkey and walks back, undoing the
 * layers of each encryption round in the opposite order. The tables are built once, on first use,
 * and shared.
 */
#include "foundation/crypto/Safer.h"

#include "foundation/SecureZero.h"

#include <algorithm>
#include <bit>

namespace {

constexpr size_t kBlock = 8;

struct SaferTables {
    std::array<uint8_t, 256> exp{};
    std::array<uint8_t, 256> log{};
};

const SaferTables& SharedSaferTables() {
    static const SaferTables tables = [] {
        SaferTables t;
        // The powers of 45 run through all 256 nonzero residues mod 257, so log is a true inverse
        // of exp. At i = 128 the power is 256, kept as 0, which makes log[0] 128.
        unsigned power = 1;
        for (unsigned i = 0; i < 256; ++i) {
            t.exp[i] = static_cast<uint8_t>(power & 0xFF);
            t.log[t.exp[i]] = static_cast<uint8_t>(i);
            power = power * 45 % 257;
        }
        return t;
    }();
    return tables;
}

uint8_t Rol(uint8_t value, int bits) { return std::rotl(value, bits); }

// Two-point pseudo-Hadamard transform and its inverse.
void Pht(uint8_t& x, uint8_t& y) {
    // y becomes x + y, then x becomes 2x + y, both mod 256: 3 and 5 turn into 11 and 8.
    y = static_cast<uint8_t>(y + x);
    x = static_cast<uint8_t>(x + y);
}
void Ipht(uint8_t& x, uint8_t& y) {
    x = static_cast<uint8_t>(x - y);
    y = static_cast<uint8_t>(y - x);
}

// Capping the stored count keeps both block functions inside the array, whatever key[0] holds.
unsigned Rounds(const SaferExpandedKey& key) { return std::min<unsigned>(key[0], kSaferMaxRounds); }

}  // namespace

void SaferInitTables() { SharedSaferTables(); }
uint8_t SaferExp(uint8_t value) { return SharedSaferTables().exp[value]; }
uint8_t SaferLog(uint8_t value) { return SharedSaferTables().log[value]; }

void SaferExpandKey(std::span<const uint8_t, 8> keyHalf1, std::span<const uint8_t, 8> keyHalf2, unsigned rounds,
                    bool strengthened, SaferExpandedKey& out) {
    const auto& exp = SharedSaferTables().exp;
    rounds = std::min(rounds, kSaferMaxRounds);
    out.fill(0);
    size_t k = 0;
    out[k++] = static_cast<uint8_t>(rounds);
    // A ninth byte, the parity of the other eight, feeds the strengthened schedule.
    uint8_t ka[kBlock + 1] = {};
    uint8_t kb[kBlock + 1] = {};
    for (size_t j = 0; j < kBlock; ++j) {
        ka[j] = Rol(keyHalf1[j], 5);
        ka[kBlock] ^= ka[j];
        // The second half goes out unrotated as the first subkey, while the first half only
        // appears mixed into later ones.
        kb[j] = out[k++] = keyHalf2[j];
        kb[kBlock] ^= kb[j];
    }
    for (unsigned i = 1; i <= rounds; ++i) {
        for (size_t j = 0; j <= kBlock; ++j) {
            ka[j] = Rol(ka[j], 6);
            kb[j] = Rol(kb[j], 6);
        }
        for (size_t j = 0; j < kBlock; ++j) {
            // The starting point moves two places per round through nine bytes, so the parity byte
            // takes its turn: round 1 reads ka[1] to ka[8], then below kb[2] to kb[8] and kb[0].
            const uint8_t source = strengthened ? ka[(j + 2 * i - 1) % (kBlock + 1)] : ka[j];
            out[k++] = static_cast<uint8_t>(source + exp[exp[18 * i + j + 1]]);
        }
        for (size_t j = 0; j < kBlock; ++j) {
            const uint8_t source = strengthened ? kb[(j + 2 * i) % (kBlock + 1)] : kb[j];
            // The largest index, in round 13, is 18 * 13 + 7 + 10 = 251, inside the 256-entry
            // table.
            out[k++] = static_cast<uint8_t>(source + exp[exp[18 * i + j + 10]]);
        }
    }
    tal::SecureZero(ka, sizeof ka);
    tal::SecureZero(kb, sizeof kb);
}

void SaferEncryptBlock(std::span<const uint8_t, 8> in, const SaferExpandedKey& key, std::span<uint8_t, 8> out) {
    const auto& exp = SharedSaferTables().exp;
    const auto& log = SharedSaferTables().log;
    uint8_t a = in[0], b = in[1], c = in[2], d = in[3], e = in[4], f = in[5], g = in[6], h = in[7], t;
    const uint8_t* k = key.data() + 1;
    for (unsigned round = Rounds(key); round > 0; --round) {
        // Bytes 0, 3, 4 and 7 are XORed, go through exp and then get an addition; the other four
        // get an addition, go through log and are then XORed. Decryption mirrors this pairing.
        a ^= k[0]; b += k[1]; c += k[2]; d ^= k[3];
        e ^= k[4]; f += k[5]; g += k[6]; h ^= k[7];
        a = exp[a] + k[8];  b = log[b] ^ k[9];
        c = log[c] ^ k[10]; d = exp[d] + k[11];
        e = exp[e] + k[12]; f = log[f] ^ k[13];
        g = log[g] ^ k[14]; h = exp[h] + k[15];
        k += 16;
        Pht(a, b); Pht(c, d); Pht(e, f); Pht(g, h);
        Pht(a, c); Pht(e, g); Pht(b, d); Pht(f, h);
        Pht(a, e); Pht(b, f); Pht(c, g); Pht(d, h);
        t = b; b = e; e = c; c = t;
        t = d; d = f; f = g; g = t;
    }
    // One more subkey follows the rounds, hence 2 * rounds + 1 of them; with zero rounds this is
    // the only step.
    a ^= k[0]; b += k[1]; c += k[2]; d ^= k[3];
    e ^= k[4]; f += k[5]; g += k[6]; h ^= k[7];
    out[0] = a; out[1] = b; out[2] = c; out[3] = d;
    out[4] = e; out[5] = f; out[6] = g; out[7] = h;
}

void SaferDecryptBlock(std::span<const uint8_t, 8> in, const SaferExpandedKey& key, std::span<uint8_t, 8> out) {
    const auto& exp = SharedSaferTables().exp;
    const auto& log = SharedSaferTables().log;
    uint8_t a = in[0], b = in[1], c = in[2], d = in[3], e = in[4], f = in[5], g = in[6], h = in[7], t;
    const unsigned rounds = Rounds(key);
    const uint8_t* k = key.data() + 1 + 16 * rounds;
    a ^= k[0]; b -= k[1]; c -= k[2]; d ^= k[3];
    e ^= k[4]; f -= k[5]; g -= k[6]; h ^= k[7];
    for (unsigned round = rounds; round > 0; --round) {
        // Stepping back first makes k[0] to k[15] the two subkeys that this round used in
        // encryption.
        k -= 16;
        t = e; e = b; b = c; c = t;
        t = f; f = d; d = g; g = t;
        Ipht(a, e); Ipht(b, f); Ipht(c, g); Ipht(d, h);
        Ipht(a, c); Ipht(e, g); Ipht(b, d); Ipht(f, h);
        Ipht(a, b); Ipht(c, d); Ipht(e, f); Ipht(g, h);
        h -= k[15]; g ^= k[14]; f ^= k[13]; e -= k[12];
        d -= k[11]; c ^= k[10]; b ^= k[9];  a -= k[8];
        h = log[h] ^ k[7]; g = exp[g] - k[6];
        f = exp[f] - k[5]; e = log[e] ^ k[4];
        d = log[d] ^ k[3]; c = exp[c] - k[2];
        b = exp[b] - k[1]; a = log[a] ^ k[0];
    }
    out[0] = a; out[1] = b; out[2] = c; out[3] = d;
    out[4] = e; out[5] = f; out[6] = g; out[7] = h;
}
