/*
 * Compresses 16 words to 4 by letting the low byte of each word pick a table entry that is XORed
 * into both neighbours. The tables are computed at compile time, two for each pass. SnefruCompress
 * unrolls the 16 steps through a template while SnefruCompressLoop runs them as a loop, and both
 * end in Finish, so a change to the steps of one has to be made in the other.
 */
#include "foundation/crypto/Snefru.h"

#include "foundation/crypto/TableStream.h"

#include <array>
#include <bit>
#include <utility>

namespace {

constexpr int kSnefruPasses = 8;
// The amounts add up to 64, so words end a pass in their starting alignment. The lookups use byte
// positions 0, 2, 3 and 1 in turn, each once per pass.
constexpr std::array<int, 4> kRotations = {16, 8, 16, 24};

using SnefruTables = std::array<std::array<uint32_t, 256>, 2 * kSnefruPasses>;

// Every byte lane of every table is a permutation of 0..255, as in Snefru's
// own design, so no lane loses information.
constexpr SnefruTables MakeSnefruTables() {
    SnefruTables tables{};
    tal::crypto::TableStream stream(0x536E656672755442ull);
    // One stream supplies the lanes in turn, so reordering these loops would change the tables and
    // with them the results.
    for (auto& table : tables) {
        for (int lane = 0; lane < 4; ++lane) {
            std::array<uint8_t, 256> bytes{};
            stream.Permutation(bytes.data(), bytes.size());
            for (int i = 0; i < 256; ++i) table[i] |= static_cast<uint32_t>(bytes[i]) << (8 * lane);
        }
    }
    return tables;
}

constexpr SnefruTables kSnefruTables = MakeSnefruTables();

template <size_t I>
inline void Mix(uint32_t* block, const uint32_t* even, const uint32_t* odd) {
    // Words 0 and 1 use the even table, 2 and 3 the odd one, and so on. Word 0 alters words 15 and
    // 1 before word 1 is looked up, so the order of steps matters.
    const uint32_t entry = (((I / 2) & 1) ? odd : even)[block[I] & 0xFF];
    block[(I + 15) & 15] ^= entry;
    block[(I + 1) & 15] ^= entry;
}

template <size_t... I>
inline void SnefruStep(uint32_t* block, const uint32_t* even, const uint32_t* odd, std::index_sequence<I...>) {
    (Mix<I>(block, even, odd), ...);
}

void Finish(std::span<uint32_t, 4> out, std::span<const uint32_t, 16> in, const uint32_t* block) {
    for (int i = 0; i < 4; ++i) out[i] = in[i] ^ block[15 - i];
}

}  // namespace

void SnefruCompress(std::span<uint32_t, 4> out, std::span<const uint32_t, 16> in) {
    uint32_t block[16];
    for (int i = 0; i < 16; ++i) block[i] = in[i];
    for (int pass = 0; pass < kSnefruPasses; ++pass) {
        const uint32_t* even = kSnefruTables[2 * pass].data();
        const uint32_t* odd = kSnefruTables[2 * pass + 1].data();
        for (int rotation : kRotations) {
            SnefruStep(block, even, odd, std::make_index_sequence<16>{});
            for (uint32_t& word : block) word = std::rotr(word, rotation);
        }
    }
    Finish(out, in, block);
}

void SnefruCompressLoop(std::span<uint32_t, 4> out, std::span<const uint32_t, 16> in) {
    uint32_t block[16];
    for (int i = 0; i < 16; ++i) block[i] = in[i];
    for (int pass = 0; pass < kSnefruPasses; ++pass) {
        for (int rotation : kRotations) {
            for (int i = 0; i < 16; ++i) {
                const uint32_t entry = kSnefruTables[2 * pass + ((i / 2) & 1)][block[i] & 0xFF];
                block[(i + 15) & 15] ^= entry;
                block[(i + 1) & 15] ^= entry;
            }
            for (uint32_t& word : block) word = std::rotr(word, rotation);
        }
    }
    Finish(out, in, block);
}
