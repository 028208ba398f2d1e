/*
 * Enciphers and deciphers 8-byte blocks with a key that FealSetKey keeps for the calls after it,
 * so a key must be set before a block is processed. One row compares with a known cipher text; the
 * others check only that the block changes and comes back.
 */
#include "foundation/crypto/Feal.h"

#include "foundation/HexBytes.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using tal::test::FromHex;
using tal::test::ToHex;

struct FealCase {
    const char* key;
    const char* plain;
    const char* cipher;  // null: round trip only
};

// The first row is the published FEAL-8 example.
const FealCase kFealCases[] = {
    {"0123456789abcdef", "0000000000000000", "ceef2c86f2490752"},
    {"0000000000000000", "0000000000000000", nullptr},
    {"ffffffffffffffff", "0123456789abcdef", nullptr},
    {"8040201008040201", "fedcba9876543210", nullptr},
};

class FealCipher : public ::testing::TestWithParam<FealCase> {};

TEST_P(FealCipher, EnciphersToTheVectorAndBack) {
    const FealCase& c = GetParam();
    std::vector<uint8_t> key = FromHex(c.key), plain = FromHex(c.plain);
    // The fixed-size span does not check the vector's length, so each key and plaintext in the
    // table must have 16 hex digits.
    FealSetKey(std::span<const uint8_t, 8>(key.data(), 8));
    std::array<uint8_t, 8> cipher{}, back{};
    FealEncryptBlock(std::span<const uint8_t, 8>(plain.data(), 8), cipher);
    if (c.cipher != nullptr) {
        EXPECT_EQ(ToHex(cipher.data(), 8), c.cipher);
    }
    EXPECT_NE(ToHex(cipher.data(), 8), c.plain);
    FealDecryptBlock(cipher, back);
    EXPECT_EQ(ToHex(back.data(), 8), c.plain);
}

INSTANTIATE_TEST_SUITE_P(Feal, FealCipher, ::testing::ValuesIn(kFealCases));

TEST(Feal, EnciphersInPlace) {
    const std::array<uint8_t, 8> key = {1, 2, 3, 4, 5, 6, 7, 8};
    FealSetKey(key);
    std::array<uint8_t, 8> block = {9, 8, 7, 6, 5, 4, 3, 2}, separate{};
    FealEncryptBlock(block, separate);
    // Input and output are the same array here, so the function must not read input bytes it has
    // already overwritten.
    FealEncryptBlock(block, block);
    EXPECT_EQ(block, separate);
}

}  // namespace
