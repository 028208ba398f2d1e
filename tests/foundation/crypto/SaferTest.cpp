/*
 * Expands a key once into a caller-owned byte array and passes it to the encrypt and decrypt
 * functions, which read the round count from its first byte. The table covers both key lengths,
 * the plain and the strengthened schedule, and counts from 6 to 13. Further tests check the upper
 * limit on rounds and the two lookup tables behind the cipher.
 */
#include "foundation/crypto/Safer.h"

#include "foundation/HexBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

using tal::test::FromHex;
using tal::test::ToHex;

struct SaferCase {
    const char* name;
    const char* key;  // 8 bytes: both halves; 16 bytes: half 1 then half 2
    unsigned rounds;
    bool strengthened;
    const char* plain;
    const char* cipher;  // null: round trip only
};

// The first three rows are the SAFER authors' examples for K-64, SK-64 and
// SK-128; the two K-128 rows are published validation data of SAFER K-128
// (12 rounds).
const SaferCase kSaferCases[] = {
    {"K64", "0807060504030201", 6, false, "0102030405060708", "c8f29cdd87783ed9"},
    {"SK64", "0102030405060708", 6, true, "0102030405060708", "5fce9ba2058438c7"},
    {"SK128", "01020304050607080000000000000000", 10, true, "0102030405060708", "ff7811e4b3a72e71"},
    {"K128", "08070605040302010807060504030201", 12, false, "5051525354555657", "38e64dbf6e0f896e"},
    {"K128Mixed", "01020304050607080807060504030201", 12, false, "6061626364656667", "113511c22e7936df"},
    {"K128Ten", "000102030405060708090a0b0c0d0e0f", 10, false, "0102030405060708", nullptr},
    {"K64Max", "fedcba9876543210", 13, false, "0102030405060708", nullptr},
    {"SK128Max", "ffffffffffffffff0123456789abcdef", 13, true, "0102030405060708", nullptr},
};

SaferExpandedKey Expand(const SaferCase& c) {
    std::vector<uint8_t> key = FromHex(c.key);
    // An 8-byte key serves as both halves; only a 16-byte key has a second half of its own,
    // starting at byte 8.
    const uint8_t* second = key.size() == 16 ? key.data() + 8 : key.data();
    SaferExpandedKey expanded;
    SaferExpandKey(std::span<const uint8_t, 8>(key.data(), 8), std::span<const uint8_t, 8>(second, 8), c.rounds,
                   c.strengthened, expanded);
    return expanded;
}

class SaferCipher : public ::testing::TestWithParam<SaferCase> {};

TEST_P(SaferCipher, EnciphersToTheVectorAndBack) {
    const SaferCase& c = GetParam();
    const SaferExpandedKey key = Expand(c);
    std::array<uint8_t, 8> plain{};
    const std::vector<uint8_t> plainBytes = FromHex(c.plain);
    std::copy(plainBytes.begin(), plainBytes.end(), plain.begin());
    std::array<uint8_t, 8> cipher{}, back{};
    SaferEncryptBlock(plain, key, cipher);
    if (c.cipher != nullptr) {
        EXPECT_EQ(ToHex(cipher.data(), 8), c.cipher);
    }
    // Rows without a known cipher text need this, since a cipher that did nothing would pass the
    // way back.
    EXPECT_NE(cipher, plain);
    SaferDecryptBlock(cipher, key, back);
    EXPECT_EQ(back, plain);
}

// The row's name becomes part of the test name, so names must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Safer, SaferCipher, ::testing::ValuesIn(kSaferCases),
                         [](const auto& info) { return info.param.name; });

TEST(Safer, RoundCountsAboveThirteenCountAsThirteen) {
    // Name and texts can stay empty because Expand reads only the key, the round count and the
    // strengthened flag.
    const SaferCase twenty = {"", "0011223344556677", 20, true, "", nullptr};
    const SaferCase thirteen = {"", "0011223344556677", 13, true, "", nullptr};
    const SaferExpandedKey a = Expand(twenty);
    EXPECT_EQ(a, Expand(thirteen));
    EXPECT_EQ(a[0], 13);

    // An expanded key whose count byte says 20 still runs 13 rounds and reads no further.
    SaferExpandedKey patched = a;
    // Only the count changes; the bytes behind it still hold round keys for 13 rounds. Decryption
    // gets the same patched key, because it works from the last round back and must start at the
    // capped one.
    patched[0] = 20;
    const std::array<uint8_t, 8> plain = {8, 7, 6, 5, 4, 3, 2, 1};
    std::array<uint8_t, 8> expected{}, actual{}, back{};
    SaferEncryptBlock(plain, a, expected);
    SaferEncryptBlock(plain, patched, actual);
    EXPECT_EQ(actual, expected);
    SaferDecryptBlock(actual, patched, back);
    EXPECT_EQ(back, plain);
}

TEST(Safer, ExponentTableHoldsPowersOf45Mod257) {
    // Fills the tables first, so the test does not depend on an earlier key expansion.
    SaferInitTables();
    EXPECT_EQ(SaferExp(0), 1);
    EXPECT_EQ(SaferExp(1), 45);
    // 256 does not fit in a byte and is stored as 0. No other power is 0 modulo 257, so the entry
    // stays unique and the logarithm can map 0 back to 128.
    EXPECT_EQ(SaferExp(128), 0);  // 45^128 = 256 (mod 257)
    for (int i = 0; i < 256; ++i) EXPECT_EQ(SaferLog(SaferExp(static_cast<uint8_t>(i))), i);
}

}  // namespace
