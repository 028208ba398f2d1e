#pragma once
// Calendar arithmetic of the attendance event: dates come as year x 10000 +
// month x 100 + day; the days left are whole days of time up to the end
// date's local midnight.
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
// Whole 24-hour days from `now` (seconds since 1970) to 00:00 local time of
// the end date; 0 for less than a day, once it is reached or when it is no
// real date.
int DaysLeft(int32_t endDate, int64_t now);

}  // namespace tal::attendance
