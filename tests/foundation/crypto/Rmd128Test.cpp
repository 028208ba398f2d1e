/*
 * Builds a digest from the low-level steps and compares it with known values. The caller keeps the
 * state and cuts the message itself: Rmd128Init comes first, Rmd128Compress takes each whole block
 * of 64 bytes, and Rmd128Final takes what is left together with the total length.
 */
#include "foundation/crypto/Rmd128.h"

#include "foundation/HexBytes.h"
#include "foundation/crypto/CryptoBytes.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using tal::test::ToHex;

std::string Rmd128Hex(const std::string& message) {
    std::array<uint32_t, 4> state;
    Rmd128Init(state);
    const std::vector<uint8_t> data(message.begin(), message.end());
    const uint8_t* bytes = data.data();
    size_t offset = 0;
    // Leaves 0 to 63 bytes for the final step. The message of 80 bytes is compressed once here and
    // hands on 16.
    for (; message.size() - offset >= 64; offset += 64) {
        std::array<uint32_t, 16> words;
        for (int i = 0; i < 16; ++i) words[i] = ReadU32Le(bytes + offset + 4 * i);
        Rmd128Compress(state, words);
    }
    // The length is that of the whole message, 80 in that example and not 16, because the padding
    // records it.
    EXPECT_TRUE(Rmd128Final(state, {bytes + offset, message.size() - offset}, static_cast<uint32_t>(message.size()), 0));
    uint8_t digest[16];
    for (int i = 0; i < 4; ++i) WriteU32Le(state[i], digest + 4 * i);
    return ToHex(digest, 16);
}

struct Rmd128Case {
    std::string message;
    const char* digest;
};

// The RIPEMD-128 authors' test strings.
const Rmd128Case kRmd128Cases[] = {
    {"", "cdf26213a150dc3ecb610f18f6b38b46"},
    {"a", "86be7afa339d0fc7cfc785e72f578d33"},
    {"abc", "c14a12199c66e4ba84636b0f69144c77"},
    {"message digest", "9e327b3d6e523062afc1132d7df9d1b8"},
    {"abcdefghijklmnopqrstuvwxyz", "fd2aa607f71dc8f510714922b371834e"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "a1aa0689d0fafa2ddc22e88b49133a06"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d1e959eb179c911faea4624c60c5c702"},
    {"1234567890123456789012345678901234567890"
     "1234567890123456789012345678901234567890",
     "3f45ef194732c2dbb2c4a2c769795fa3"},
};

class Rmd128Digest : public ::testing::TestWithParam<Rmd128Case> {};

// The messages of 56 and 62 bytes have no room left in their block for the padding byte and the
// 8-byte length, so the final step must run a second block.
TEST_P(Rmd128Digest, MatchesThePublishedDigest) { EXPECT_EQ(Rmd128Hex(GetParam().message), GetParam().digest); }

INSTANTIATE_TEST_SUITE_P(Rmd128, Rmd128Digest, ::testing::ValuesIn(kRmd128Cases));

TEST(Rmd128, FinalRefusesAPartialBlockShorterThanTheLengthSays) {
    std::array<uint32_t, 4> state, before;
    Rmd128Init(state);
    before = state;
    const uint8_t bytes[10] = {};
    // 10 bytes are given where 11 mod 64 asks for 11. The call must fail before it touches the
    // state.
    EXPECT_FALSE(Rmd128Final(state, {bytes, 10}, 11, 0));
    EXPECT_FALSE(Rmd128Final(state, {}, 63, 0));
    EXPECT_EQ(state, before);
    // Only the length mod 64 is read: a 64-byte message has no partial block.
    EXPECT_TRUE(Rmd128Final(state, {}, 64, 0));
}

}  // namespace
