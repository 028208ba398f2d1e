#include "foundation/crypto/Snefru.h"

#include <gtest/gtest.h>

#include <array>

namespace {

struct SnefruCase {
    uint32_t first;
    uint32_t step;
};

const SnefruCase kSnefruCases[] = {{0, 0}, {0, 0x01010101}, {0xFFFFFFFF, 0}, {0x89ABCDEF, 0x9E3779B9}};

class SnefruCompression : public ::testing::TestWithParam<SnefruCase> {};

TEST_P(SnefruCompression, BothFormsAgree) {
    std::array<uint32_t, 16> in;
    for (uint32_t i = 0; i < 16; ++i) in[i] = GetParam().first + GetParam().step * i;
    std::array<uint32_t, 4> unrolled{}, loop{};
    SnefruCompress(unrolled, in);
    SnefruCompressLoop(loop, in);
    EXPECT_EQ(unrolled, loop);
    // A one-bit change anywhere in the input changes the output.
    for (int word = 0; word < 16; ++word) {
        std::array<uint32_t, 16> changed = in;
        changed[word] ^= 1u << (word * 2);
        std::array<uint32_t, 4> out{};
        SnefruCompress(out, changed);
        EXPECT_NE(out, unrolled) << word;
    }
}

INSTANTIATE_TEST_SUITE_P(Snefru, SnefruCompression, ::testing::ValuesIn(kSnefruCases));

// No published vector applies: these substitution tables are this library's
// own, so the value below is a regression value of this build.
TEST(Snefru, RegressionValue) {
    std::array<uint32_t, 16> in;
    for (uint32_t i = 0; i < 16; ++i) in[i] = i * 0x01010101u;
    std::array<uint32_t, 4> out{};
    SnefruCompress(out, in);
    EXPECT_EQ(out, (std::array<uint32_t, 4>{0xb81fcdd6, 0x678f0771, 0xc69ea7a9, 0x5bf28b90}));
}

}  // namespace
