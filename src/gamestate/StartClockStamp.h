#pragma once
// The start clock stamp: milliseconds of the date and time nine hours ahead
// of UTC, every month counted as 31 days and the year by its low byte, less
// the millisecond timer. Only the replay's status chunk reads it.
#include <cstdint>

namespace tal {

struct UtcFields {
    int year = 1970;
    int month = 1;  // 1-12
    int day = 1;    // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// The UTC fields of milliseconds since 1970-01-01 00:00 UTC.
UtcFields UtcFieldsFromMs(int64_t ms);

// Wraps to 32 bits before the timer is taken off.
uint32_t MakeStartClockStamp(const UtcFields& utc, uint32_t timer);

}  // namespace tal
