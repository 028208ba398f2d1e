/*
 * Checks two uses of keyed byte permutations: PermutationSchedule fills a buffer with tables of
 * 256 bytes, and the generator gives out one byte per call from its own state. Both need a key
 * that is not empty. Failures are reported differently, by false from the first and by -1 from
 * PermutationGeneratorInit.
 */
#include "foundation/crypto/PermutationGenerator.h"

#include "support/TextBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace {

using tal::test::TextBytes;

// Every byte value occurs; for 256 bytes, a permutation.
bool CoversAllBytes(std::span<const uint8_t> table) {
    std::array<bool, 256> seen{};
    for (uint8_t v : table) seen[v] = true;
    return std::all_of(seen.begin(), seen.end(), [](bool s) { return s; });
}

TEST(PermutationGenerator, ScheduleWritesPermutationsThatDifferByTable) {
    std::vector<uint8_t> out(5 * 256);
    ASSERT_TRUE(PermutationSchedule(out, TextBytes("k"), 5));
    for (size_t t = 0; t < 5; ++t) {
        std::span<const uint8_t> table(out.data() + 256 * t, 256);
        EXPECT_TRUE(CoversAllBytes(table)) << t;
        if (t > 0) {
            // Only neighbouring tables are compared, which is enough to catch one table being
            // written again and again.
            EXPECT_FALSE(std::equal(table.begin(), table.end(), out.begin() + 256 * (t - 1))) << t;
        }
    }
}

TEST(PermutationGenerator, RefusesWhatItCannotUse) {
    // There is room for two tables, and the third call argument asks for three. The 0xAA fill
    // shows that a refusal comes before the first byte is written.
    std::vector<uint8_t> out(2 * 256, 0xAA);
    EXPECT_FALSE(PermutationSchedule(out, {}, 1));
    EXPECT_FALSE(PermutationSchedule(out, TextBytes("key"), 3));
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](uint8_t b) { return b == 0xAA; }));

    PermutationGenerator generator;
    EXPECT_EQ(PermutationGeneratorInit({}, &generator), -1);
    EXPECT_EQ(PermutationGeneratorInit(TextBytes("key"), nullptr), -1);
}

TEST(PermutationGenerator, StreamIsFixedByTheKeyAndChangesAcrossSetSwitches) {
    PermutationGenerator a, b, c;
    ASSERT_EQ(PermutationGeneratorInit(TextBytes("talve"), &a), 0);
    ASSERT_EQ(PermutationGeneratorInit(TextBytes("talve"), &b), 0);
    // This key differs only in its last letter, yet it must lead to another stream.
    ASSERT_EQ(PermutationGeneratorInit(TextBytes("talvf"), &c), 0);
    std::vector<uint8_t> sa, sb, sc;
    // 4096 bytes are four stretches of 1024, which the comparison with the first stretch below
    // relies on.
    for (int i = 0; i < 4096; ++i) {
        sa.push_back(PermutationGeneratorNext(a));
        sb.push_back(PermutationGeneratorNext(b));
        sc.push_back(PermutationGeneratorNext(c));
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    EXPECT_EQ(std::vector<uint8_t>(sa.begin(), sa.begin() + 8),
              (std::vector<uint8_t>{0x8a, 0x9a, 0x74, 0x14, 0x9a, 0x8f, 0x33, 0x60}));
    // Each stretch of 1024 bytes comes from a different state of the sets.
    for (int stretch = 1; stretch < 4; ++stretch) {
        EXPECT_FALSE(std::equal(sa.begin(), sa.begin() + 1024, sa.begin() + 1024 * stretch)) << stretch;
    }
    EXPECT_TRUE(CoversAllBytes(sa));
}

}  // namespace
