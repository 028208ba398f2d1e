/*
 * Encrypts and decrypts 8-byte blocks in 32 steps, using a lookup table and subkeys that are both
 * made here. A fixed seed is expanded at compile time into small boxes and bit positions,
 * WordCipherInitTable combines these into the large table, and SharedTable builds one copy on
 * first use. WordCipherSetKey runs the encryption itself to fill the subkeys, so it must succeed
 * before blocks are processed.
 */
#include "foundation/crypto/WordCipher.h"

#include "foundation/SecureZero.h"
#include "foundation/crypto/CryptoBytes.h"
#include "foundation/crypto/TableStream.h"

namespace {

constexpr int kSteps = 32;
constexpr size_t kMaxText = 16;

struct SmallTables {
    std::array<std::array<uint8_t, 16>, 8> boxes{};
    // Where each lookup's four output bits land in the 16-bit word.
    std::array<uint8_t, 16> bitPositions{};
};

constexpr SmallTables MakeSmallTables() {
    SmallTables s{};
    tal::crypto::TableStream stream(0x574F524443495048ull);
    for (auto& box : s.boxes) stream.Permutation(box.data(), box.size());
    stream.Permutation(s.bitPositions.data(), s.bitPositions.size());
    return s;
}

constexpr SmallTables kSmall = MakeSmallTables();

const WordCipherTable& SharedTable() {
    static const WordCipherTable table = [] {
        WordCipherTable t;
        WordCipherInitTable(t);
        return t;
    }();
    return table;
}

int WordNibble(uint16_t word, int q) { return (word >> (4 * q)) & 15; }

void WordCipherStep(uint16_t w[4], int step, const WordCipherSubkeys& subkeys) {
    const WordCipherTable& table = SharedTable();
    const int target = step & 3;
    // The target word is not among the three read, so repeating a step with the same subkeys
    // cancels it. Step 5 changes w[1] from w[2], w[3] and w[0] with subkeys 15 to 17.
    const uint16_t a = w[(target + 1) & 3] ^ subkeys[3 * step];
    const uint16_t b = w[(target + 2) & 3] ^ subkeys[3 * step + 1];
    const uint16_t c = w[(target + 3) & 3] ^ subkeys[3 * step + 2];
    uint16_t mix = 0;
    for (int q = 0; q < 4; ++q) mix ^= table[q << 12 | WordNibble(c, q) << 8 | WordNibble(b, q) << 4 | WordNibble(a, q)];
    w[target] ^= mix;
}

void LoadWords(std::span<const uint8_t, 8> block, uint16_t w[4]) {
    for (int i = 0; i < 4; ++i) w[i] = static_cast<uint16_t>(block[2 * i] | block[2 * i + 1] << 8);
}

void StoreWords(const uint16_t w[4], std::span<uint8_t, 8> block) {
    for (int i = 0; i < 4; ++i) WriteU16Le(w[i], block.data() + 2 * i);
}

}  // namespace

void WordCipherInitTable(WordCipherTable& table) {
    for (int q = 0; q < 4; ++q) {
        const auto& s0 = kSmall.boxes[2 * q];
        const auto& s1 = kSmall.boxes[2 * q + 1];
        for (int y = 0; y < 4096; ++y) {
            const int y0 = y & 15, y1 = (y >> 4) & 15, y2 = y >> 8;
            // y0, y1 and y2 are the nibbles of a, b and c in WordCipherStep, so this packing must
            // match its index.
            const int value = s1[s0[y0] ^ y1] ^ s0[s1[y2] ^ y0];
            uint16_t spread = 0;
            for (int bit = 0; bit < 4; ++bit) {
                if (value >> bit & 1) spread |= static_cast<uint16_t>(1u << kSmall.bitPositions[4 * q + bit]);
            }
            table[q << 12 | y] = spread;
        }
    }
}

bool WordCipherSetKey(std::string_view text, WordCipherSubkeys& subkeys) {
    if (text.size() > kMaxText) return false;
    uint8_t halves[2][8] = {};
    for (size_t i = 0; i < text.size(); ++i) halves[i / 8][i % 8] = static_cast<uint8_t>(text[i]);
    subkeys.fill(0);
    for (auto& half : halves) {
        std::span<uint8_t, 8> block(half);
        for (int n = 0; n < kSteps; ++n) {
            // Each pass encrypts the half in place with the subkeys made so far, then mixes its
            // first six bytes into step n's three. The second half starts from the first half's
            // subkeys, not from zero.
            WordCipherEncryptBlock(block, subkeys);
            for (int i = 0; i < 3; ++i) subkeys[3 * n + i] ^= static_cast<uint16_t>(half[2 * i] | half[2 * i + 1] << 8);
        }
    }
    tal::SecureZero(halves, sizeof halves);
    return true;
}

void WordCipherEncryptBlock(std::span<uint8_t, 8> block, const WordCipherSubkeys& subkeys) {
    uint16_t w[4];
    LoadWords(block, w);
    for (int step = 0; step < kSteps; ++step) WordCipherStep(w, step, subkeys);
    StoreWords(w, block);
}

void WordCipherDecryptBlock(std::span<uint8_t, 8> block, const WordCipherSubkeys& subkeys) {
    uint16_t w[4];
    LoadWords(block, w);
    // The last step must be undone first, because each step reads words that later steps change.
    for (int step = kSteps - 1; step >= 0; --step) WordCipherStep(w, step, subkeys);
    StoreWords(w, block);
}
