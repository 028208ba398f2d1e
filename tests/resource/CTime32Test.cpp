/*
 * Checks CTime32, a point in time held as 32-bit seconds since 1970: its conversions to and from
 * local clock fields, its arithmetic and its comparisons. The fixture switches the process to a
 * fixed zone with daylight-saving time and restores the old one, so the expected numbers do not
 * depend on the machine. Adding works on clock fields and not on seconds, and results that do not
 * fit are held at the ends of the range.
 */
#include "resource/CTime32.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Central European time: UTC+1, daylight-saving time (UTC+2) from the last
// Sunday of March 02:00 to the last Sunday of October 03:00.
class CTime32Test : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("TZ");
        // The text is copied because setenv may invalidate the pointer from getenv. hadTz_ keeps
        // an unset variable apart from an empty one.
        hadTz_ = old != nullptr;
        if (old) oldTz_ = old;
        ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        ::tzset();
    }
    void TearDown() override {
        if (hadTz_) {
            ::setenv("TZ", oldTz_.c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

    static std::string Text(const CTime32& t) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.GetYear(), t.GetMonth(), t.GetDay(),
                      t.GetHour(), t.GetMinute(), t.GetSecond());
        return buf;
    }

    bool hadTz_ = false;
    std::string oldTz_;
};

TEST_F(CTime32Test, FieldsRoundTripThroughTheLocalZone) {
    // The last argument is the daylight-saving flag: 0 for standard time, 1 for summer time, -1 to
    // let the zone rules decide.
    CTime32 winter = CTime32::FromFields(2024, 1, 31, 23, 30, 15, 0);
    EXPECT_EQ(winter.GetValue(), 1706740215);  // 22:30:15 UTC
    EXPECT_EQ(Text(winter), "2024-01-31 23:30:15");
    CTime32 summer = CTime32::FromFields(2024, 7, 1, 12, 0, 0, -1);
    EXPECT_EQ(summer.GetValue(), 1719828000);  // 10:00 UTC
    uint16_t y = 0, mo = 0, d = 0, h = 0;
    summer.GetDate(y, mo, d, h);
    EXPECT_EQ(y, 2024);
    EXPECT_EQ(mo, 7);
    EXPECT_EQ(d, 1);
    EXPECT_EQ(h, 12);
}

TEST_F(CTime32Test, AddCarriesIntoTheNextFields) {
    // Carries run through several fields: one day back from March 1 is February 29, and 00:10
    // minus 30 minutes steps back again to 23:40 on February 28. Even 24 hours are added to the
    // clock, so across the October change they last 25.
    const struct {
        int days, hours, minutes;
        const char* from;
        const char* to;
    } cases[] = {
        {0, 25, 0, "2024-01-31 23:30", "2024-02-02 00:30:00"},
        {0, 0, 90, "2024-02-28 23:00", "2024-02-29 00:30:00"},  // leap year
        {1, 0, 0, "2023-12-31 10:00", "2024-01-01 10:00:00"},
        {-1, 0, -30, "2024-03-01 00:10", "2024-02-28 23:40:00"},
        // Across the clock change the clock time stays, the day is 23 hours long.
        {1, 0, 0, "2024-03-30 12:00", "2024-03-31 12:00:00"},
        {0, 24, 0, "2024-10-26 12:00", "2024-10-27 12:00:00"},
    };
    for (const auto& c : cases) {
        int y, mo, d, h, mi;
        std::sscanf(c.from, "%d-%d-%d %d:%d", &y, &mo, &d, &h, &mi);
        CTime32 t = CTime32::FromFields(y, mo, d, h, mi, 0, -1);
        t.Add(c.days, c.hours, c.minutes);
        EXPECT_EQ(Text(t), c.to) << c.from;
    }
    CTime32 spring = CTime32::FromFields(2024, 3, 30, 12, 0, 0, -1);
    CTime32 next = spring;
    next.Add(1, 0, 0);
    EXPECT_EQ(next.GetValue() - spring.GetValue(), 23 * 3600);
}

TEST_F(CTime32Test, SetDateTakesStandardTime) {
    CTime32 t;
    t.SetDate(2024, 7, 1, 12);
    // In summer standard time is an hour behind the clock on the wall.
    EXPECT_EQ(t.GetValue(), CTime32::FromFields(2024, 7, 1, 12, 0, 0, 1).GetValue() + 3600);
    // Noon standard time is 11:00 UTC, which the summer clock shows as 13:00.
    EXPECT_EQ(t.GetHour(), 13);
    t.SetDate(2024, 1, 15, 12);
    EXPECT_EQ(t.GetValue(), CTime32::FromFields(2024, 1, 15, 12, 0, 0, 0).GetValue());
    // Each argument is cut to 16 bits first; day 32 carries into the next month.
    CTime32 cut;
    // 2024 + 65536 becomes 2024 again and 32 + 65536 becomes 32, and January 32 is February 1.
    cut.SetDate(2024 + 65536, 1, 32 + 65536, 0);
    EXPECT_EQ(Text(cut), "2024-02-01 00:00:00");
}

TEST_F(CTime32Test, GetFieldsClampsNegativeTimesToZero) {
    CTime32 t(-5000);
    CTime32::Fields f;
    f.zero1 = f.zero2 = 7;
    t.GetFields(f);
    // GetFields changes the object too: the negative value is replaced by 0, not just reported as
    // 1970.
    EXPECT_EQ(t.GetValue(), 0);
    EXPECT_EQ(f.year, 1970);
    EXPECT_EQ(f.month, 1);
    EXPECT_EQ(f.day, 1);
    EXPECT_EQ(f.hour, 1);  // midnight UTC is 01:00 here
    EXPECT_EQ(f.minute, 0);
    EXPECT_EQ(f.second, 0);
    EXPECT_EQ(f.zero1, 0);
    EXPECT_EQ(f.zero2, 0);
}

TEST_F(CTime32Test, ComparesWithNowAndEachOther) {
    CTime32 now;
    now.SetNow();
    int64_t wall = static_cast<int64_t>(std::time(nullptr));
    // The clock may move on between the two readings, hence the tolerance of a few seconds.
    EXPECT_LE(std::llabs(now.GetValue() - wall), 5);
    EXPECT_TRUE(CTime32(0).IsPast());
    EXPECT_TRUE(CTime32(INT32_MIN).IsPast());  // no overflow in the difference
    EXPECT_FALSE(CTime32(INT32_MAX).IsPast());
    EXPECT_TRUE(CTime32(1).IsBefore(CTime32(2)));
    EXPECT_FALSE(CTime32(2).IsBefore(CTime32(2)));
    EXPECT_TRUE(CTime32(INT32_MIN).IsBefore(CTime32(INT32_MAX)));
}

TEST_F(CTime32Test, TimesBeyondThirtyTwoBitsStayAtTheEnds) {
    EXPECT_EQ(CTime32::FromFields(2100, 1, 1, 0, 0, 0, -1).GetValue(), INT32_MAX);
    EXPECT_EQ(CTime32::FromFields(1800, 1, 1, 0, 0, 0, -1).GetValue(), INT32_MIN);
    CTime32 t(INT32_MAX - 10);
    t.Add(1, 0, 0);
    // A plain 32-bit sum would pass the end and turn negative. The result stays at the maximum
    // instead.
    EXPECT_EQ(t.GetValue(), INT32_MAX);
}

}  // namespace
