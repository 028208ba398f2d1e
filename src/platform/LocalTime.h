#pragma once
// Calendar fields in the machine's local time zone (TZ is re-read on every call).
#include <cstdint>

namespace tal::platform {

struct LocalFields {
    int year = 1970;   // full year
    int month = 1;     // 1-12
    int day = 1;       // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int daylight = -1;  // > 0 daylight-saving time, 0 standard time, < 0 let the zone decide
};

// Seconds since 1970-01-01 00:00 UTC.
int64_t TimeNow();
// The same clock in milliseconds; whole seconds while a source is set.
int64_t TimeNowMs();

// Replaces the calendar clock's source (null restores the system clock). Lets a
// caller drive calendar time by hand, e.g. to step timed jobs.
using TimeSource = int64_t (*)();
void SetTimeSource(TimeSource source);

// The local fields of a time value; false when it cannot be converted.
bool ToLocalFields(int64_t time, LocalFields& out);

// The time value of local fields. Fields out of their range carry into the next
// (25 hours are a day and an hour); the daylight flag is passed through
// unchanged. False when the fields cannot be converted.
bool FromLocalFields(const LocalFields& fields, int64_t& outTime);

}  // namespace tal::platform
