#pragma once
// Calendar arithmetic of the attendance event: dates come as year x 10000 +
// month x 100 + day, and the days left are counted between calendar dates,
// so that time zones, daylight-saving changes and year ends never shift them.
#include <cstdint>

namespace tal::attendance {

struct CalendarDate {
    int year = 0;
    int month = 0;  // 1-12
    int day = 0;    // 1-31
};

// False for a number that is no real date (month 13, 31 April, 29 February
// of a common year, years outside 1..9999).
bool SplitDate(int32_t yyyymmdd, CalendarDate& out);
// Days since 1970-01-01 of a real date (proleptic Gregorian).
int64_t DayNumber(const CalendarDate& date);
// Whole days from one date to a later one; 0 when the later one is not later
// or either is no real date.
int DaysBetween(int32_t from, int32_t to);
// Whole days from the local date of `now` (seconds since 1970) to the end
// date; 0 once it is reached or when it is no real date.
int DaysLeft(int32_t endDate, int64_t now);

}  // namespace tal::attendance
