#include "foundation/crypto/Seal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

std::array<uint8_t, 20> SealKey(uint8_t start) {
    std::array<uint8_t, 20> key;
    for (int i = 0; i < 20; ++i) key[i] = static_cast<uint8_t>(start + i);
    return key;
}

std::unique_ptr<SealContext> Keyed(uint8_t start) {
    auto context = std::make_unique<SealContext>();
    SealInit(*context, SealKey(start));
    return context;
}

TEST(Seal, TablesHoldGammaOfTheirIndices) {
    const auto key = SealKey(0);
    auto context = Keyed(0);
    for (uint32_t i : {0u, 1u, 4u, 5u, 511u}) EXPECT_EQ(context->t[i], SealGamma(key, i)) << i;
    for (uint32_t j : {0u, 3u, 255u}) EXPECT_EQ(context->s[j], SealGamma(key, 4096 + j)) << j;
    for (uint32_t k : {0u, 7u, 15u}) EXPECT_EQ(context->r[k], SealGamma(key, 8192 + k)) << k;
    std::array<uint32_t, 5> g{};
    SealG(key, 2, g);
    EXPECT_EQ(g[3], SealGamma(key, 13));
}

// No published vector applies: the table compression takes step constants
// of its own, so the words below are a regression value of this build.
TEST(Seal, RegressionValue) {
    auto context = Keyed(0);
    std::array<uint32_t, 4> words{};
    SealEncrypt(*context, words);
    EXPECT_EQ(words, (std::array<uint32_t, 4>{0x1d922961, 0xd856c72d, 0x74dd3036, 0xb9dad7c3}));
}

struct SealCase {
    uint32_t counter;  // position set before the run
    size_t count;      // words enciphered
    size_t piece;      // words per call
};

// Runs that cross the 1024-word buffer, in pieces that end on and off its edge.
const SealCase kSealCases[] = {
    {0, 1, 1}, {0, 1024, 1024}, {0, 2500, 1}, {0, 2500, 1024}, {0, 2500, 333}, {7, 3000, 1000},
};

class SealStream : public ::testing::TestWithParam<SealCase> {};

TEST_P(SealStream, IsTheGeneratedKeystreamAndUndoesItself) {
    const SealCase& c = GetParam();
    auto context = Keyed(3);
    std::vector<uint32_t> plain(c.count);
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint32_t>(i * 2654435761u);

    std::vector<uint32_t> data = plain;
    SealSetPosition(*context, c.counter);
    for (size_t at = 0; at < data.size(); at += c.piece) {
        SealEncrypt(*context, std::span<uint32_t>(data).subspan(at, std::min(c.piece, data.size() - at)));
    }
    // Every buffer is two generated runs of 512 words from consecutive counters.
    std::array<uint32_t, kSealGenerateWords> run{};
    for (size_t i = 0; i < data.size(); ++i) {
        if (i % kSealGenerateWords == 0) SealGenerate(*context, c.counter + static_cast<uint32_t>(i / 512), run);
        ASSERT_EQ(data[i] ^ plain[i], run[i % kSealGenerateWords]) << i;
    }

    SealSetPosition(*context, c.counter);
    SealDecrypt(*context, data);
    EXPECT_EQ(data, plain);
}

INSTANTIATE_TEST_SUITE_P(Seal, SealStream, ::testing::ValuesIn(kSealCases));

TEST(Seal, CountersAndKeysGiveDifferentRuns) {
    auto a = Keyed(0);
    auto b = Keyed(1);
    std::array<uint32_t, kSealGenerateWords> first{}, second{}, other{};
    SealGenerate(*a, 0, first);
    SealGenerate(*a, 1, second);
    SealGenerate(*b, 0, other);
    EXPECT_NE(first, second);
    EXPECT_NE(first, other);
}

}  // namespace
