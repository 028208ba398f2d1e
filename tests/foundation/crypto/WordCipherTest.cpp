/*
 * Checks a cipher on 8-byte blocks whose subkeys come from a text of at most 16 bytes. The
 * parameterised test expands a text and takes a block through encryption and back. The key tests
 * cover zero filling, the length limit and the lookup table.
 */
#include "foundation/crypto/WordCipher.h"

#include "foundation/HexBytes.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <memory>
#include <string>

namespace {

using tal::test::ToHex;

// The word cipher follows no published design and has no published vector:
// the values below are regression values of this build.
struct WordCipherCase {
    std::string text;
    const char* cipher;  // of bytes 00 01 ... 07; self-made regression value; null: round trip only
};

// The texts run from empty to exactly 16 bytes, the longest accepted, and include bytes above 127,
// where a signed char would turn negative.
const WordCipherCase kWordCipherCases[] = {
    {"talvenor", "4e083015e370e941"},
    {"", nullptr},
    {"a", nullptr},
    {"sixteen chars!!!", nullptr},
    {std::string("\x80\xff\x01", 3), nullptr},
};

class WordCipher : public ::testing::TestWithParam<WordCipherCase> {};

TEST_P(WordCipher, EnciphersToTheVectorAndBack) {
    const WordCipherCase& c = GetParam();
    WordCipherSubkeys subkeys{};
    ASSERT_TRUE(WordCipherSetKey(c.text, subkeys));
    const std::array<uint8_t, 8> plain = {0, 1, 2, 3, 4, 5, 6, 7};
    std::array<uint8_t, 8> block = plain;
    WordCipherEncryptBlock(block, subkeys);
    if (c.cipher != nullptr) {
        EXPECT_EQ(ToHex(block.data(), 8), c.cipher);
    }
    // Without this, a cipher that did nothing in either direction would pass the round trip.
    EXPECT_NE(block, plain);
    WordCipherDecryptBlock(block, subkeys);
    EXPECT_EQ(block, plain);
}

INSTANTIATE_TEST_SUITE_P(WordCipher, WordCipher, ::testing::ValuesIn(kWordCipherCases));

TEST(WordCipherKey, ShortTextsAreZeroFilledAndLongOnesRefused) {
    WordCipherSubkeys a{}, b{}, c{};
    ASSERT_TRUE(WordCipherSetKey("abc", a));
    // The explicit length keeps the zero bytes; a plain literal would end at the first one.
    ASSERT_TRUE(WordCipherSetKey(std::string("abc\0\0", 5), b));
    EXPECT_EQ(a, b);
    ASSERT_TRUE(WordCipherSetKey("abd", c));
    EXPECT_NE(a, c);
    // The second half counts as well.
    ASSERT_TRUE(WordCipherSetKey(std::string("abc\0\0\0\0\0x", 9), c));
    // The x is byte 8, the first of the second eight.
    EXPECT_NE(a, c);

    // A text of 17 bytes is one too long, and its refusal must leave the earlier subkeys as they
    // were.
    const WordCipherSubkeys before = a;
    EXPECT_FALSE(WordCipherSetKey("seventeen chars!!", a));
    EXPECT_EQ(a, before);
}

TEST(WordCipherKey, TableSpreadsEachLookupOverItsOwnFourBits) {
    auto table = std::make_unique<WordCipherTable>();
    WordCipherInitTable(*table);
    uint16_t lanes[4] = {};
    for (int q = 0; q < 4; ++q) {
        // Bits 12 and 13 of the index choose the lookup, the low 12 its input. ORing all 4096
        // entries gathers every output bit that lookup can set.
        for (int y = 0; y < 4096; ++y) lanes[q] |= (*table)[q << 12 | y];
        EXPECT_EQ(std::popcount(lanes[q]), 4) << q;
    }
    // Four lanes of four bits can cover all 16 bits only if none of them overlap.
    EXPECT_EQ(lanes[0] | lanes[1] | lanes[2] | lanes[3], 0xFFFF);
}

}  // namespace
