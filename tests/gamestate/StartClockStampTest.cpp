/*
 * Checks the start clock stamp built from UTC fields and a timer, and the split of a millisecond
 * count into those same fields, against fixed moments and results.
 */
#include "gamestate/StartClockStamp.h"

#include <gtest/gtest.h>

namespace {

using tal::UtcFields;

TEST(StartClockStamp, TakesTheYearsLowByteAndWrapsBeforeTheTimer) {
    struct Case {
        UtcFields utc;
        uint32_t timer;
        uint32_t expected;
    };
    // Each expected stamp also carries nine hours on top of the time given: the first row is 87080
    // days plus 32400000 ms, taken modulo 2^32.
    const Case cases[] = {
        // 2026 counts as 234 years of 372 days, January as one 31-day month.
        {{2026, 1, 1, 0, 0, 0, 0}, 0, 3256664704u},
        {{2026, 12, 31, 23, 59, 59, 999}, 0, 1037726335u},
        // The timer comes off the wrapped value.
        {{2026, 12, 31, 23, 59, 59, 999}, 0xFFFFFFFFu, 1037726336u},
        {{1970, 1, 1, 0, 0, 0, 0}, 5, 2963161723u},
    };
    for (const Case& c : cases) EXPECT_EQ(tal::MakeStartClockStamp(c.utc, c.timer), c.expected);
}

TEST(StartClockStamp, UtcFieldsOfKnownMoments) {
    struct Case {
        int64_t ms;
        UtcFields expected;
    };
    // The -1 row needs division that rounds down; truncating toward zero would leave it in 1970
    // with a negative millisecond.
    const Case cases[] = {
        {0, {1970, 1, 1, 0, 0, 0, 0}},
        {1772323200123, {2026, 3, 1, 0, 0, 0, 123}},
        {1709168523004, {2024, 2, 29, 1, 2, 3, 4}},
        {-1, {1969, 12, 31, 23, 59, 59, 999}},
    };
    for (const Case& c : cases) {
        UtcFields f = tal::UtcFieldsFromMs(c.ms);
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(f.year, c.expected.year);
        EXPECT_EQ(f.month, c.expected.month);
        EXPECT_EQ(f.day, c.expected.day);
        EXPECT_EQ(f.hour, c.expected.hour);
        EXPECT_EQ(f.minute, c.expected.minute);
        EXPECT_EQ(f.second, c.expected.second);
        EXPECT_EQ(f.millisecond, c.expected.millisecond);
    }
}

}  // namespace
