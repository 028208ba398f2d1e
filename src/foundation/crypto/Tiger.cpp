/*
 * Hashes a byte string into three 64-bit words, using four tables that the code makes for itself
 * on first use. TigerHash loads each 64-byte block into words, passes it to Compress and then
 * handles a padded ending; TigerCompress offers the single-block step to callers that hold their
 * own state. Compress takes the tables as a parameter because MakeTigerTables runs it on tables it
 * is still shuffling, before the shared copy exists.
 */
#include "foundation/crypto/Tiger.h"

#include <array>
#include <cstring>

namespace {

using TigerTables = std::array<std::array<uint64_t, 256>, 4>;

constexpr uint64_t kInitial[3] = {0x0123456789ABCDEFull, 0xFEDCBA9876543210ull, 0xF096A5B4C3B2E187ull};

uint8_t TigerByte(uint64_t word, int i) { return static_cast<uint8_t>(word >> (8 * i)); }

void Compress(const TigerTables& t, const uint64_t* block, uint64_t* state) {
    uint64_t a = state[0], b = state[1], c = state[2];
    uint64_t x[8];
    for (int i = 0; i < 8; ++i) x[i] = block[i];
    // The even bytes of rc change ra and the odd bytes change rb, while rc itself only takes in
    // the message word.
    auto round = [&](uint64_t& ra, uint64_t& rb, uint64_t& rc, uint64_t word, uint64_t mul) {
        rc ^= word;
        ra -= t[0][TigerByte(rc, 0)] ^ t[1][TigerByte(rc, 2)] ^ t[2][TigerByte(rc, 4)] ^ t[3][TigerByte(rc, 6)];
        rb += t[3][TigerByte(rc, 1)] ^ t[2][TigerByte(rc, 3)] ^ t[1][TigerByte(rc, 5)] ^ t[0][TigerByte(rc, 7)];
        rb *= mul;
    };
    auto pass = [&](uint64_t& pa, uint64_t& pb, uint64_t& pc, uint64_t mul) {
        round(pa, pb, pc, x[0], mul);
        round(pb, pc, pa, x[1], mul);
        round(pc, pa, pb, x[2], mul);
        round(pa, pb, pc, x[3], mul);
        round(pb, pc, pa, x[4], mul);
        round(pc, pa, pb, x[5], mul);
        round(pa, pb, pc, x[6], mul);
        round(pb, pc, pa, x[7], mul);
    };
    // Rewrites the eight words in place between passes. Each line builds on words changed before
    // it, so the order is fixed.
    auto schedule = [&] {
        x[0] -= x[7] ^ 0xA5A5A5A5A5A5A5A5ull;
        x[1] ^= x[0];
        x[2] += x[1];
        x[3] -= x[2] ^ (~x[1] << 19);
        x[4] ^= x[3];
        x[5] += x[4];
        x[6] -= x[5] ^ (~x[4] >> 23);
        x[7] ^= x[6];
        x[0] += x[7];
        x[1] -= x[0] ^ (~x[7] << 19);
        x[2] ^= x[1];
        x[3] += x[2];
        x[4] -= x[3] ^ (~x[2] >> 23);
        x[5] ^= x[4];
        x[6] += x[5];
        x[7] -= x[6] ^ 0x0123456789ABCDEFull;
    };
    pass(a, b, c, 5);
    schedule();
    pass(c, a, b, 7);
    schedule();
    pass(b, c, a, 9);
    // The starting state is mixed back in by a different operation for each word; in the middle
    // one the old value is subtracted from b, not the reverse.
    state[0] ^= a;
    state[1] = b - state[1];
    state[2] += c;
}

// Tables made by Tiger's own generation procedure: byte columns of the
// identity shuffled under repeated compressions of a fixed string.
TigerTables MakeTigerTables() {
    TigerTables t;
    for (int box = 0; box < 4; ++box) {
        for (int i = 0; i < 256; ++i) t[box][i] = static_cast<uint64_t>(i) * 0x0101010101010101ull;
    }
    static const char kSeed[] = "Tiger - A Fast New Hash Function, by Ross Anderson and Eli Biham";
    uint64_t seed[8] = {};
    // Going through uint8_t keeps a signed char from spreading its sign bit over the higher bytes.
    for (int i = 0; i < 64; ++i) seed[i / 8] |= static_cast<uint64_t>(static_cast<uint8_t>(kSeed[i])) << (8 * (i % 8));
    uint64_t state[3] = {kInitial[0], kInitial[1], kInitial[2]};
    int abc = 2;
    for (int pass = 0; pass < 5; ++pass) {
        for (int i = 0; i < 256; ++i) {
            for (int box = 0; box < 4; ++box) {
                // abc starts at 2, so the very first box triggers a compression. Each compression
                // gives three state words, and each word serves one box, its eight bytes choosing
                // the swap partners for the eight columns.
                if (++abc == 3) {
                    abc = 0;
                    Compress(t, seed, state);
                }
                for (int col = 0; col < 8; ++col) {
                    const int other = TigerByte(state[abc], col);
                    const uint64_t mask = 0xFFull << (8 * col);
                    const uint64_t mine = t[box][i] & mask;
                    const uint64_t theirs = t[box][other] & mask;
                    // Only one byte column is exchanged between the two entries, so each column of
                    // a box stays a permutation of 0 to 255.
                    t[box][i] = (t[box][i] & ~mask) | theirs;
                    t[box][other] = (t[box][other] & ~mask) | mine;
                }
            }
        }
    }
    return t;
}

const TigerTables& SharedTigerTables() {
    // A function-local static is built once, even when several threads arrive together.
    static const TigerTables tables = MakeTigerTables();
    return tables;
}

}  // namespace

void TigerCompress(std::span<const uint64_t, 8> block, std::span<uint64_t, 3> state) {
    Compress(SharedTigerTables(), block.data(), state.data());
}

void TigerHash(std::span<const uint8_t> data, std::span<uint64_t, 3> out) {
    const TigerTables& tables = SharedTigerTables();
    uint64_t state[3] = {kInitial[0], kInitial[1], kInitial[2]};
    uint64_t words[8];
    auto load = [&](const uint8_t* bytes) {
        for (int i = 0; i < 8; ++i) {
            words[i] = 0;
            // Goes from the highest byte down, which makes the words little-endian on any host.
            for (int j = 7; j >= 0; --j) words[i] = words[i] << 8 | bytes[8 * i + j];
        }
    };
    size_t offset = 0;
    for (; data.size() - offset >= 64; offset += 64) {
        load(data.data() + offset);
        Compress(tables, words, state);
    }
    uint8_t tail[64] = {};
    const size_t pending = data.size() - offset;
    if (pending > 0) std::memcpy(tail, data.data() + offset, pending);
    tail[pending] = 0x01;
    // The marker may sit no later than byte 55, so that the last eight bytes stay clear of it.
    // With 60 pending bytes this block is compressed by itself and a zeroed one follows; with
    // none, the marker stands at byte 0 of the final block.
    if (pending > 55) {
        load(tail);
        Compress(tables, words, state);
        std::memset(tail, 0, sizeof tail);
    }
    const uint32_t bits = static_cast<uint32_t>(data.size()) << 3;
    for (int i = 0; i < 4; ++i) tail[56 + i] = static_cast<uint8_t>(bits >> (8 * i));
    load(tail);
    Compress(tables, words, state);
    for (int i = 0; i < 3; ++i) out[i] = state[i];
}
