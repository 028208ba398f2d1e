/*
 * Checks a block cipher whose key schedule is shared state: CryptonSetKey stores it, and the block
 * functions take no key or context but use whatever was set last. The order of calls therefore
 * matters in each test that sets a key. Refused keys and CryptonEncryptValue must both leave that
 * schedule as it was.
 */
#include "foundation/crypto/Crypton.h"

#include "foundation/HexBytes.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using tal::test::ToHex;

// The words run 0x03020100, 0x07060504 and so on, which in little-endian order are the bytes 00 to
// 1f.
std::array<uint32_t, 8> CryptonKey() {
    std::array<uint32_t, 8> key;
    for (uint32_t i = 0; i < 8; ++i) key[i] = 0x03020100u + 0x04040404u * i;
    return key;
}

std::array<uint8_t, 16> PlainBlock() {
    std::array<uint8_t, 16> plain;
    for (int i = 0; i < 16; ++i) plain[i] = static_cast<uint8_t>(0x11 * i);
    return plain;
}

std::array<uint8_t, 16> Encrypt(const std::array<uint32_t, 8>& key, unsigned bits) {
    EXPECT_TRUE(CryptonSetKey(key, bits));
    std::array<uint8_t, 16> cipher{};
    CryptonEncryptBlock(PlainBlock(), cipher);
    return cipher;
}

// No published vector applies: the S-box permutations and key-schedule
// constants are this library's own, so the values below are regression
// values of this build.
struct CryptonCase {
    unsigned bits;
    size_t wordsUsed;
    const char* cipher;  // self-made regression value
};

// Lengths between the standard ones are rounded up: 100 bits gives the same cipher text as 128,
// and 129 the same as 192.
const CryptonCase kCryptonCases[] = {
    {128, 4, "405bdd665d59d8d41c20782bb6e9672a"},
    {192, 6, "3e5b84ad5e0ffec3417881a3b2de952c"},
    {256, 8, "331a5ee0f537c6abf5477ed062ab23a6"},
    {100, 4, "405bdd665d59d8d41c20782bb6e9672a"},
    {129, 6, "3e5b84ad5e0ffec3417881a3b2de952c"},
};

class CryptonCipher : public ::testing::TestWithParam<CryptonCase> {};

TEST_P(CryptonCipher, LoadsTheKeyWordsItsLengthNeedsAndDeciphersBack) {
    const CryptonCase& c = GetParam();
    const std::array<uint8_t, 16> cipher = Encrypt(CryptonKey(), c.bits);
    EXPECT_EQ(ToHex(cipher.data(), 16), c.cipher);
    std::array<uint8_t, 16> back{};
    // This has to come before the loop below, which replaces the shared schedule with changed
    // keys.
    CryptonDecryptBlock(cipher, back);
    EXPECT_EQ(back, PlainBlock());

    for (size_t word = 0; word < 8; ++word) {
        std::array<uint32_t, 8> changed = CryptonKey();
        changed[word] ^= 0x80;
        // One flipped bit must change the cipher text exactly when its word is loaded. With 192
        // bits, words 0 to 5 matter and words 6 and 7 have no effect.
        EXPECT_EQ(Encrypt(changed, c.bits) != cipher, word < c.wordsUsed) << "word " << word;
    }
}

INSTANTIATE_TEST_SUITE_P(Crypton, CryptonCipher, ::testing::ValuesIn(kCryptonCases));

TEST(Crypton, RefusesOtherLengthsAndShortKeysKeepingTheSchedule) {
    const std::array<uint8_t, 16> expected = Encrypt(CryptonKey(), 256);
    const std::array<uint32_t, 8> other = {};
    for (unsigned bits : {0u, 64u, 257u, 1024u}) EXPECT_FALSE(CryptonSetKey(other, bits)) << bits;
    // 192 bits need six words, and this span has only five.
    EXPECT_FALSE(CryptonSetKey(std::span<const uint32_t>(other.data(), 5), 192));
    std::array<uint8_t, 16> cipher{};
    CryptonEncryptBlock(PlainBlock(), cipher);
    EXPECT_EQ(cipher, expected);
}

TEST(Crypton, EncryptValueIsFixedAndIndependentOfTheSetKey) {
    std::array<uint8_t, 16> first{}, again{};
    CryptonEncryptValue(0x12345678, first);
    EXPECT_EQ(ToHex(first.data(), 16), "0f6ddce28bfad168dc5a1776aa404f17");
    // Sets a caller's key between two uses of CryptonEncryptValue. The value must come out the
    // same under it, and the block encrypted afterwards shows that this key is still in force.
    const std::array<uint8_t, 16> before = Encrypt(CryptonKey(), 128);
    CryptonEncryptValue(0x12345678, again);
    EXPECT_EQ(again, first);
    std::array<uint8_t, 16> after{};
    CryptonEncryptBlock(PlainBlock(), after);
    EXPECT_EQ(after, before);
    CryptonEncryptValue(0x12345679, again);
    EXPECT_NE(again, first);
}

TEST(Crypton, SboxIsAPermutation) {
    // Builds the tables here so that the test also works when it runs alone, before a key was set.
    CryptonInitTables();
    std::array<bool, 256> seen{};
    // 256 inputs can reach all 256 outputs only if no two share one.
    for (int x = 0; x < 256; ++x) seen[CryptonSbox(static_cast<uint8_t>(x))] = true;
    for (bool s : seen) EXPECT_TRUE(s);
}

}  // namespace
