/*
 * Runs the block cipher through a context that the caller owns: CastSetKey fills it from a key of
 * 1 to 16 bytes, and the encrypt and decrypt calls then read it. The table test checks round
 * count, cipher text and the way back for several key lengths. The others cover short keys and
 * refused ones.
 */
#include "foundation/crypto/Cast.h"

#include "foundation/HexBytes.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using tal::test::ToHex;

// Key bytes 01 12 23 ...; plaintext 0123456789abcdef. No published CAST-128
// vector applies: the substitution tables are this library's own.
std::vector<uint8_t> CastKey(size_t length) {
    std::vector<uint8_t> key(length);
    // The cast wraps at the end of the longest key: byte 14 is 0xef and byte 15 would be 0x100, so
    // it becomes 0x00.
    for (size_t i = 0; i < length; ++i) key[i] = static_cast<uint8_t>(0x01 + 0x11 * i);
    return key;
}

const std::array<uint8_t, 8> kPlain = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};

struct CastCase {
    size_t keyLength;
    int rounds;
    const char* cipher;  // self-made regression value; null: round trip only
};

// Lengths 10 and 11 stand on both sides of the step from 12 to 16 rounds.
const CastCase kCastCases[] = {
    {1, 12, nullptr}, {5, 12, "168d35d72a7b0df9"}, {10, 12, "031b5c18acab2f68"},
    {11, 16, nullptr}, {16, 16, "f3798906a0efdc49"},
};

class CastCipher : public ::testing::TestWithParam<CastCase> {};

TEST_P(CastCipher, RunsTheRoundsForItsKeyLengthAndDecipherBack) {
    const CastCase& c = GetParam();
    CastContext context;
    ASSERT_TRUE(CastSetKey(context, CastKey(c.keyLength)));
    EXPECT_EQ(context.rounds, c.rounds);
    std::array<uint8_t, 8> cipher{}, back{};
    CastEncryptBlock(context, kPlain, cipher);
    if (c.cipher != nullptr) {
        EXPECT_EQ(ToHex(cipher.data(), 8), c.cipher);
    }
    EXPECT_NE(cipher, kPlain);
    CastDecryptBlock(context, cipher, back);
    EXPECT_EQ(back, kPlain);
}

INSTANTIATE_TEST_SUITE_P(Cast, CastCipher, ::testing::ValuesIn(kCastCases));

TEST(Cast, MissingKeyBytesCountAsZero) {
    std::vector<uint8_t> shortKey = CastKey(4);
    std::vector<uint8_t> padded = shortKey;
    // Padding stops at 10 bytes because a longer key would change the round count as well as the
    // bytes.
    padded.resize(10, 0);
    CastContext a, b;
    ASSERT_TRUE(CastSetKey(a, shortKey));
    ASSERT_TRUE(CastSetKey(b, padded));
    EXPECT_EQ(a.masking, b.masking);
    EXPECT_EQ(a.rotation, b.rotation);
    // Eleven bytes with the same zeros run 16 rounds instead.
    padded.resize(11, 0);
    ASSERT_TRUE(CastSetKey(b, padded));
    EXPECT_EQ(b.rounds, 16);
}

TEST(Cast, RefusesEmptyAndOverlongKeys) {
    CastContext context;
    // A valid key goes in first, so the refused calls have a schedule they could damage.
    ASSERT_TRUE(CastSetKey(context, CastKey(16)));
    const CastContext before = context;
    EXPECT_FALSE(CastSetKey(context, {}));
    EXPECT_FALSE(CastSetKey(context, CastKey(17)));
    EXPECT_EQ(context.masking, before.masking);
    EXPECT_EQ(context.rounds, before.rounds);
}

}  // namespace
