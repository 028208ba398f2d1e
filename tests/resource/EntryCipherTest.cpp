/*
 * Checks EntryCipher from its building blocks up to whole entries, along with the keys that
 * MakeEntryKey derives from names. The permutations and round function are first measured against
 * a DES known answer, then the block transform is shown to undo itself. The entry tests rely on
 * both: they decode a buffer, examine which blocks changed and encode it back to the source. A key
 * has to be set before any block is processed.
 */
#include "resource/EntryCipher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Packs the bytes with the first one most significant, so two keys compare as single numbers.
uint64_t Load(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];
    return v;
}

TEST(EntryCipher, TablesGiveTheStandardDesResult) {
    // Sixteen rounds from the same building blocks must match the classic
    // known-answer vector; a wrong table entry anywhere breaks it.
    const uint8_t key[8] = {0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1};
    EntryCipher c;
    c.SetKey(key);
    uint64_t v = EntryCipher::InitialPermutation(0x0123456789ABCDEFull);
    uint32_t l = static_cast<uint32_t>(v >> 32), r = static_cast<uint32_t>(v);
    for (int round = 0; round < 16; ++round) {
        uint32_t next = l ^ EntryCipher::RoundFunction(r, c.RoundKey(round));
        l = r;
        r = next;
    }
    // The halves are joined with r on top, because DES does not swap them after its last round.
    EXPECT_EQ(EntryCipher::FinalPermutation((static_cast<uint64_t>(r) << 32) | l), 0x85E813540F0AB405ull);
}

TEST(EntryCipher, BlockTransformIsItsOwnInverse) {
    uint8_t key[8];
    MakeEntryKey("data\\sprite\\hero.spr", key);
    EntryCipher c;
    c.SetKey(key);
    const uint8_t block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    uint8_t once[8], twice[8];
    c.TransformBlock(block, once);
    c.TransformBlock(once, twice);
    // Without this check a transform that merely copied the block would pass as its own inverse.
    EXPECT_NE(std::memcmp(block, once, 8), 0);
    EXPECT_EQ(std::memcmp(block, twice, 8), 0);
}

TEST(EntryCipher, CycleByDigits) {
    // Digits 3 and 4 give digits + 1, 5 and 6 give digits + 9, 7 and 8 give digits + 15; below 3
    // the cycle is 1.
    const int expected[][2] = {{1, 1}, {2, 1}, {3, 4}, {4, 5}, {5, 14}, {6, 15}, {7, 22}, {8, 23}};
    for (const auto& e : expected) EXPECT_EQ(EntryCipher::CycleForDigits(e[0]), e[1]) << e[0];
    EXPECT_EQ(EntryCipher::DecimalDigits(0), 1);
    EXPECT_EQ(EntryCipher::DecimalDigits(99), 2);
    EXPECT_EQ(EntryCipher::DecimalDigits(100), 3);
    EXPECT_EQ(EntryCipher::DecimalDigits(4294967295u), 10);
}

TEST(EntryCipher, WholeEntryRuleWithThreeDigits) {
    EntryCipher c;
    uint8_t key[8];
    MakeEntryKey("a.bin", key);
    c.SetKey(key);
    std::vector<uint8_t> src(60 * 8);
    for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i * 7 + i / 8);
    std::vector<uint8_t> out(src.size());
    size_t outLength = 0;
    ASSERT_TRUE(c.DecodeBlocks(src.data(), src.size(), out.data(), &outLength, 3));
    EXPECT_EQ(outLength, src.size());
    for (size_t b = 0; b < 60; ++b) {
        uint8_t transformed[8];
        c.TransformBlock(&src[b * 8], transformed);
        bool isTransformed = std::memcmp(&out[b * 8], transformed, 8) == 0;
        bool isCopied = std::memcmp(&out[b * 8], &src[b * 8], 8) == 0;
        bool wantTransformed = b <= 20 || b % 4 == 0;
        // Three digits give cycle 4. From block 21 on, the blocks not divisible by 4 are counted
        // from zero: 21 is number 0, 30 is 7, 39 is 14, 49 is 21 and 58 is 28. Each nonzero
        // multiple of 7 is shuffled, the rest copied.
        bool wantShuffled = b == 30 || b == 39 || b == 49 || b == 58;
        EXPECT_EQ(isTransformed, wantTransformed) << "block " << b;
        EXPECT_EQ(isCopied, !wantTransformed && !wantShuffled) << "block " << b;
    }
    std::vector<uint8_t> back(src.size());
    // Encoding must use the same digit count, or it would pick a different cycle.
    c.EncodeBlocks(out.data(), out.size(), back.data(), 3);
    EXPECT_EQ(back, src);
}

TEST(EntryCipher, LeadingRuleStopsAtBlockTwentyAndTheData) {
    EntryCipher c;
    uint8_t key[8];
    MakeEntryKey("x.gnd", key);
    c.SetKey(key);
    for (size_t length : {size_t{0}, size_t{12}, size_t{160}, size_t{300}}) {
        std::vector<uint8_t> src(length, 0x5A), out(length);
        size_t outLength = 0;
        ASSERT_TRUE(c.DecodeLeadingBlocks(src.data(), length, out.data(), &outLength));
        EXPECT_EQ(outLength, length);
        // Twenty blocks cover 160 bytes, so length 300 leaves 140 untouched. Length 12 leaves the
        // 4 bytes after its only whole block, and 160 leaves none.
        size_t untouched = length > 160 ? length - 160 : length % 8;
        EXPECT_TRUE(std::equal(out.end() - static_cast<long>(untouched), out.end(), src.end() - static_cast<long>(untouched)));
        std::vector<uint8_t> back(length);
        c.EncodeLeadingBlocks(out.data(), length, back.data());
        EXPECT_EQ(back, src);
    }
}

// The middle six key bytes come from the base name without directory or extension, cut when long
// and repeated when short: abcd becomes abcdab.
TEST(EntryCipher, KeysRepeatShortBaseNames) {
    uint8_t a[8], b[8], c[8];
    MakeEntryKey("data\\abcdefgh.spr", a);
    EXPECT_EQ(std::memcmp(a + 1, "abcdef", 6), 0);
    MakeEntryKey("data/abcd", b);
    EXPECT_EQ(std::memcmp(b + 1, "abcdab", 6), 0);
    MakeEntryKey("ab", c);
    EXPECT_EQ(std::memcmp(c + 1, "ababab", 6), 0);
    EXPECT_EQ(a[0], b[0]);
    EXPECT_EQ(a[7], c[7]);
    EXPECT_EQ(Load(a) == Load(b), false);
}

}  // namespace
