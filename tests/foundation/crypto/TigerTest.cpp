/*
 * Checks the Tiger hash in two ways: whole messages against published digests, and one message
 * against a digest built by hand. The second test pads the message itself and feeds the blocks to
 * TigerCompress, so it pins down the byte order and the padding as well as the final result.
 */
#include "foundation/crypto/Tiger.h"

#include "support/TextBytes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using tal::test::TextBytes;

// Prints each word as 16 upper-case hex digits, the form the case table uses. Three words, two
// spaces and the terminator take 51 of the 64 bytes. The casts match the %llX format whatever type
// uint64_t is on the platform.
std::string DigestWords(const std::array<uint64_t, 3>& digest) {
    char text[64];
    std::snprintf(text, sizeof text, "%016llX %016llX %016llX", static_cast<unsigned long long>(digest[0]),
                  static_cast<unsigned long long>(digest[1]), static_cast<unsigned long long>(digest[2]));
    return text;
}

struct TigerCase {
    std::string message;
    const char* digest;
};

// The Tiger authors' test strings, digests as three 64-bit words.
const TigerCase kTigerCases[] = {
    {"", "24F0130C63AC9332 16166E76B1BB925F F373DE2D49584E7A"},
    {"abc", "F258C1E88414AB2A 527AB541FFC5B8BF 935F7B951C132951"},
    {"Tiger", "9F00F599072300DD 276ABB38C8EB6DEC 37790C116F9D2BDF"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-",
     "87FB2A9083851CF7 470D2CF810E6DF9E B586445034A5A386"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZ=abcdefghijklmnopqrstuvwxyz+0123456789",
     "467DB80863EBCE48 8DF1CD1261655DE9 57896565975F9197"},
    {"Tiger - A Fast New Hash Function, by Ross Anderson and Eli Biham",
     "0C410A042968868A 1671DA5A3FD29A72 5EC1E457D3CDB303"},
    {"Tiger - A Fast New Hash Function, by Ross Anderson and Eli Biham, proceedings of Fast Software "
     "Encryption 3, Cambridge.",
     "EBF591D5AFA655CE 7F22894FF87F54AC 89C811B6B0DA3193"},
    {"Tiger - A Fast New Hash Function, by Ross Anderson and Eli Biham, proceedings of Fast Software "
     "Encryption 3, Cambridge, 1996.",
     "3D9AEB03D1BD1A63 57B2774DFD6D5B24 DD68151D503974FC"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-"
     "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-",
     "00B83EB4E53440C5 76AC6AAEE0A74858 25FD15E70A59FFE4"},
};

class TigerDigest : public ::testing::TestWithParam<TigerCase> {};

TEST_P(TigerDigest, MatchesThePublishedDigest) {
    std::array<uint64_t, 3> digest{};
    TigerHash(TextBytes(GetParam().message), digest);
    EXPECT_EQ(DigestWords(digest), GetParam().digest);
}

INSTANTIATE_TEST_SUITE_P(Tiger, TigerDigest, ::testing::ValuesIn(kTigerCases));

// 56 bytes leave no room for the bit count: 0x01 and zeros close the first
// block, and a second block holds only the count.
TEST(Tiger, FiftySixBytesPadIntoASecondBlock) {
    std::vector<uint8_t> message(56);
    // 7 is odd, so the 56 byte values all differ and a misplaced byte changes the block.
    for (size_t i = 0; i < message.size(); ++i) message[i] = static_cast<uint8_t>(i * 7 + 1);
    std::array<uint64_t, 3> digest{};
    TigerHash(message, digest);

    // Tiger's starting state. Each TigerCompress call updates it in place, so the second block
    // continues from the first.
    std::array<uint64_t, 3> expected = {0x0123456789ABCDEFull, 0xFEDCBA9876543210ull, 0xF096A5B4C3B2E187ull};
    std::array<uint64_t, 8> block{};
    // Bytes fill each word from its low end: byte 9 lands in word 1, shifted left by 8. The
    // message takes up words 0 to 6.
    for (size_t i = 0; i < 56; ++i) block[i / 8] |= static_cast<uint64_t>(message[i]) << (8 * (i % 8));
    block[7] = 0x01;
    TigerCompress(block, expected);
    // The count block must hold zeros in its first seven words, so the message words have to go.
    block = {};
    // The length is counted in bits, here 448.
    block[7] = 56 * 8;
    TigerCompress(block, expected);
    EXPECT_EQ(digest, expected);
}

}  // namespace
