/*
 * Runs the cipher through a caller-owned context that MistySetKey fills from 16 key bytes and
 * MistyClearKey wipes. Besides the block functions, the tests call the FL layer and its inverse
 * directly with the same context. A failure there points to the layer itself and not to the whole
 * cipher.
 */
#include "foundation/crypto/Misty.h"

#include "foundation/HexBytes.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using tal::test::FromHex;
using tal::test::ToHex;

// No published MISTY1 vector applies: the 7-bit and 9-bit tables are this
// library's own.
struct MistyCase {
    const char* key;
    const char* plain;
    const char* cipher;  // self-made regression value; null: round trip only
};

const MistyCase kMistyCases[] = {
    {"00112233445566778899aabbccddeeff", "0123456789abcdef", "801f0489dd3451b1"},
    {"00000000000000000000000000000000", "0000000000000000", nullptr},
    {"ffffffffffffffffffffffffffffffff", "fedcba9876543210", nullptr},
};

class MistyCipher : public ::testing::TestWithParam<MistyCase> {};

TEST_P(MistyCipher, EnciphersToTheVectorAndBack) {
    const MistyCase& c = GetParam();
    // Keys need 32 hex digits and plaintexts 16, because the fixed-size spans below trust these
    // lengths.
    std::vector<uint8_t> key = FromHex(c.key), plain = FromHex(c.plain);
    MistyContext context;
    MistySetKey(context, std::span<const uint8_t, 16>(key.data(), 16));
    std::array<uint8_t, 8> cipher{}, back{};
    MistyEncryptBlock(context, std::span<const uint8_t, 8>(plain.data(), 8), cipher);
    if (c.cipher != nullptr) {
        EXPECT_EQ(ToHex(cipher.data(), 8), c.cipher);
    }
    EXPECT_NE(ToHex(cipher.data(), 8), c.plain);
    MistyDecryptBlock(context, cipher, back);
    EXPECT_EQ(ToHex(back.data(), 8), c.plain);

    // FL^-1 undoes FL for every one of the ten layer halves.
    for (int half = 0; half < 10; ++half) {
        // All zeros, a mixed pattern and all ones, each sent through FL and back with the same
        // half, since the inverse must use the same key words.
        for (uint32_t value : {0u, 0x12345678u, 0xFFFFFFFFu}) {
            EXPECT_EQ(MistyFlInv(context, MistyFl(context, value, half), half), value) << half;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Misty, MistyCipher, ::testing::ValuesIn(kMistyCases));

TEST(Misty, ClearKeyZeroesTheContext) {
    MistyContext context;
    // No key byte is zero, so there is something to wipe before the comparison with a fresh
    // context.
    const std::array<uint8_t, 16> key = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    MistySetKey(context, key);
    MistyClearKey(context);
    EXPECT_EQ(context.words, MistyContext{}.words);
}

}  // namespace
