// The attendance event's days left: whole days of time up to the end date's
// local midnight, across a year end, both daylight-saving changes, more than
// a year, and time zones on either side of a date line; the evening before
// the end has none left; dates that are no dates give none.
#include "platform/LocalTime.h"
#include "ui/windows/progress_events_options/events/attendance/AttendanceCalendar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace attendance_calendar_test {

using tal::attendance::DaysBetween;
using tal::attendance::DaysLeft;

class AttendanceDaysLeftTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
    }
    void TearDown() override {
        if (savedTz_)
            ::setenv("TZ", savedTz_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    static void UseZone(const char* tz) {
        ::setenv("TZ", tz, 1);
        ::tzset();
    }

private:
    std::optional<std::string> savedTz_;
};

// Zones written as POSIX rules, so that no zone database is needed.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr const char* kEasternUs = "EST5EDT,M3.2.0,M11.1.0";

TEST_F(AttendanceDaysLeftTest, CountsWholeDaysToTheEndDatesLocalMidnight) {
    struct Case {
        const char* tz;
        int year, month, day, hour, minute;  // the local time now
        int32_t end;
        int expected;
    };
    const Case cases[] = {
        // Half an hour before the year ends, less than a day is left.
        {kCentralEurope, 2026, 12, 31, 23, 30, 20270101, 0},
        {kCentralEurope, 2026, 12, 31, 0, 0, 20270101, 1},
        {kCentralEurope, 2026, 12, 30, 0, 10, 20270102, 2},
        // The spring change makes a 23-hour day, the autumn one a 25-hour day.
        {kCentralEurope, 2026, 3, 28, 12, 0, 20260330, 1},
        {kCentralEurope, 2026, 3, 29, 23, 59, 20260330, 0},
        {kCentralEurope, 2026, 3, 29, 0, 0, 20260330, 0},
        {kCentralEurope, 2026, 10, 24, 0, 0, 20261026, 2},
        {kCentralEurope, 2026, 10, 25, 0, 0, 20261026, 1},
        {kCentralEurope, 2026, 10, 25, 23, 30, 20261026, 0},
        {kEasternUs, 2026, 3, 7, 22, 0, 20260309, 1},
        {kEasternUs, 2026, 10, 31, 1, 0, 20261102, 2},
        // More than a year ahead, with a leap day on the way.
        {"UTC0", 2026, 1, 1, 8, 0, 20270601, 515},
        {"UTC0", 2027, 2, 27, 8, 0, 20280301, 367},
        // The end date itself and dates past it leave none.
        {"UTC0", 2026, 6, 15, 9, 0, 20260615, 0},
        {"UTC0", 2026, 6, 15, 0, 0, 20260615, 0},
        {"UTC0", 2026, 6, 15, 9, 0, 20260101, 0},
        // An end date that is no date.
        {"UTC0", 2026, 6, 15, 9, 0, 20261340, 0},
        {"UTC0", 2026, 6, 15, 9, 0, 20260631, 0},
        {"UTC0", 2026, 6, 15, 9, 0, 0, 0},
        {"UTC0", 2026, 6, 15, 9, 0, -20270101, 0},
    };
    for (const Case& c : cases) {
        UseZone(c.tz);
        int64_t now = 0;
        ASSERT_TRUE(tal::platform::FromLocalFields({c.year, c.month, c.day, c.hour, c.minute, 0, -1}, now));
        EXPECT_EQ(DaysLeft(c.end, now), c.expected)
            << c.tz << " " << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute << " to "
            << c.end;
    }
}

TEST_F(AttendanceDaysLeftTest, TheSameMomentIsADayApartAcrossTheDateLine) {
    // 2026-06-15 23:30 UTC is already the 16th nine hours east.
    const int64_t instant = 1781566200;
    UseZone("UTC0");
    EXPECT_EQ(DaysLeft(20260617, instant), 1);
    UseZone("JST-9");
    EXPECT_EQ(DaysLeft(20260617, instant), 0);
    UseZone("HST10");
    EXPECT_EQ(DaysLeft(20260617, instant), 1);
    UseZone("UTC0");
    EXPECT_EQ(DaysLeft(20260618, instant), 2);
}

TEST(AttendanceDatesTest, DaysBetweenRealDatesOnly) {
    struct Case {
        int32_t from, to;
        int expected;
    };
    const Case cases[] = {
        {20260101, 20260102, 1},  {20261231, 20270101, 1},  {20280228, 20280301, 2},
        {20270228, 20270301, 1},  {20000228, 20000301, 2},  {21000228, 21000301, 1},
        {20260101, 20360101, 3652}, {20260102, 20260101, 0}, {20270229, 20270301, 0},
        {20260431, 20260501, 0},  {20260001, 20260102, 0},  {20260100, 20260102, 0},
        {99991230, 99991231, 1},  {20260101, 2147483647, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(DaysBetween(c.from, c.to), c.expected) << c.from << " to " << c.to;
}

}  // namespace attendance_calendar_test
