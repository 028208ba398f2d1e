/*
 * Turns year-month-day numbers into calendar fields and day counts. SplitDate is the gate:
 * DaysBetween and DaysLeft return 0 unless it accepts their dates. DaysBetween then subtracts
 * calendar day numbers, while DaysLeft measures the seconds up to a local midnight.
 */
#include "ui/windows/progress_events_options/events/attendance/AttendanceCalendar.h"

#include "platform/LocalTime.h"

#include <climits>

namespace tal::attendance {
namespace {

constexpr int64_t kSecondsPerDay = 24 * 60 * 60;

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month indexes the table, so it must be 1 to 12; SplitDate checks that before it calls
    // here.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

// 20240229 splits into 2024, 2 and 29. On failure out keeps its old value.
bool SplitDate(int32_t yyyymmdd, CalendarDate& out) {
    const int year = yyyymmdd / 10000, month = yyyymmdd / 100 % 100, day = yyyymmdd % 100;
    if (yyyymmdd <= 0 || year < 1 || year > 9999 || month < 1 || month > 12) return false;
    if (day < 1 || day > DaysInMonth(year, month)) return false;
    out = {year, month, day};
    return true;
}

int64_t DayNumber(const CalendarDate& date) {
    // Years counted from March, so that the leap day ends a year.
    const int64_t y = date.year - (date.month <= 2 ? 1 : 0);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yearOfEra = y - era * 400;
    // March counts as month 0, so 1 April gives (153 + 2) / 5 = 31, the days of March.
    const int64_t dayOfYear = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // The offset makes 1970-01-01 day 0: 4 * 146097 + 135080 - 719468.
    return era * 146097 + dayOfEra - 719468;
}

int DaysBetween(int32_t from, int32_t to) {
    CalendarDate a, b;
    if (!SplitDate(from, a) || !SplitDate(to, b)) return 0;
    const int64_t days = DayNumber(b) - DayNumber(a);
    if (days <= 0) return 0;
    return days > INT_MAX ? INT_MAX : static_cast<int>(days);
}

int DaysLeft(int32_t endDate, int64_t now) {
    CalendarDate end;
    if (!SplitDate(endDate, end)) return 0;
    int64_t midnight = 0;
    if (!platform::FromLocalFields({end.year, end.month, end.day, 0, 0, 0, -1}, midnight)) return 0;
    // Whole days to the end date's first moment: the evening before it has none left.
    const int64_t seconds = midnight - now;
    if (seconds < 1) return 0;
    const int64_t days = seconds / kSecondsPerDay;
    return days > INT_MAX ? INT_MAX : static_cast<int>(days);
}

}  // namespace tal::attendance
