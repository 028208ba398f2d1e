/*
 * Checks the float to int32_t conversion: fractions are cut towards zero, values beyond the limit
 * are held at it and NaN gives 0.
 */
#include "foundation/SaturatingInt.h"

#include <gtest/gtest.h>

#include <limits>

TEST(SaturatingInt, TruncatesAndHoldsEveryFloatInRange) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        float value;
        float limit;
        int32_t expected;
    };
    // Near 2^31 floats lie 128 apart, so the largest one that fits int32_t is 2147483520, not
    // 2147483647.
    const Case cases[] = {
        {2.9f, tal::kSaturatingIntLimit, 2},
        {-2.9f, tal::kSaturatingIntLimit, -2},
        {std::numeric_limits<float>::quiet_NaN(), tal::kSaturatingIntLimit, 0},
        {1e30f, tal::kSaturatingIntLimit, 2147483520},
        {-kInf, tal::kSaturatingIntLimit, -2147483520},
        {3.0e9f, 1.0e9f, 1000000000},
        {-kInf, 1.0e9f, -1000000000},
        {kInf, 1.0e9f, 1000000000},
        {-123456.7f, 1.0e9f, -123456},
    };
    for (const Case& c : cases) EXPECT_EQ(tal::SaturatingInt(c.value, c.limit), c.expected) << c.value;
}
