#pragma once
// Clocks driven by hand for the lifetime of the object: the calendar clock
// (platform TimeNow) in seconds and the millisecond clock (TimeGetTime),
// and the calendar times that tests set them to.
#include "platform/LocalTime.h"
#include "support/ManualMillisecondClock.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tal::test {

// Seconds since 1970 of a local date and time in the zone the test runs in.
inline int64_t LocalSeconds(int year, int month, int day, int hour, int minute, int second) {
    int64_t t = 0;
    EXPECT_TRUE(platform::FromLocalFields({year, month, day, hour, minute, second, -1}, t));
    return t;
}

class ManualCalendarClock {
public:
    explicit ManualCalendarClock(int64_t start) {
        now_ = start;
        platform::SetTimeSource([] { return now_; });
    }
    ~ManualCalendarClock() { platform::SetTimeSource(nullptr); }
    ManualCalendarClock(const ManualCalendarClock&) = delete;
    ManualCalendarClock& operator=(const ManualCalendarClock&) = delete;

    int64_t Now() const { return now_; }
    void Set(int64_t now) { now_ = now; }
    void Advance(int64_t seconds) { now_ += seconds; }

private:
    static inline int64_t now_ = 0;
};

}  // namespace tal::test
