/*
 * Converts a millisecond count into UTC calendar fields with integer arithmetic, and packs such
 * fields and a timer into a 32-bit stamp.
 */
#include "gamestate/StartClockStamp.h"

namespace tal {
namespace {

constexpr int64_t kMsPerDay = 86'400'000;

// Rounds toward negative infinity, so times before 1970 work: for ms = -1 the day is -1 and
// 86,399,999 ms remain, which is 23:59:59.999.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

UtcFields UtcFieldsFromMs(int64_t ms) {
    UtcFields out;
    int64_t days = FloorDiv(ms, kMsPerDay);
    int64_t inDay = ms - days * kMsPerDay;
    out.millisecond = static_cast<int>(inDay % 1000);
    out.second = static_cast<int>(inDay / 1000 % 60);
    out.minute = static_cast<int>(inDay / 60'000 % 60);
    out.hour = static_cast<int>(inDay / 3'600'000);
    // Civil date from a day count (proleptic Gregorian calendar).
    int64_t z = days + 719468;
    int64_t era = FloorDiv(z, 146097);
    int64_t dayOfEra = z - era * 146097;
    int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March, which puts the leap day last: dayOfYear 306 gives mp 10, January 1,
    // and the year then needs one more.
    int64_t mp = (5 * dayOfYear + 2) / 153;
    out.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    out.year = static_cast<int>(yearOfEra + era * 400 + (out.month <= 2 ? 1 : 0));
    return out;
}

uint32_t MakeStartClockStamp(const UtcFields& utc, uint32_t timer) {
    uint64_t ms = ((((uint64_t(utc.day) * 24 + uint64_t(utc.hour) + 9) * 60 + uint64_t(utc.minute)) * 60 +
                    uint64_t(utc.second)) *
                       1000 +
                   uint64_t(utc.millisecond));
    // The narrowing keeps year modulo 256: 2024 counts as 232.
    ms += uint64_t(uint8_t(utc.year)) * 372 * uint64_t(kMsPerDay);
    ms += uint64_t(utc.month) * 31 * uint64_t(kMsPerDay);
    return static_cast<uint32_t>(ms) - timer;
}

}  // namespace tal
