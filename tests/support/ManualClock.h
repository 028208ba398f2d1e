#pragma once
// Clocks driven by hand for the lifetime of the object: the calendar clock
// (platform TimeNow) in seconds and the millisecond clock (TimeGetTime).
#include "platform/Clock.h"
#include "platform/LocalTime.h"

#include <cstdint>

namespace tal::test {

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

class ManualMillisecondClock {
public:
    explicit ManualMillisecondClock(uint32_t start) {
        now_ = start;
        platform::SetClockSource([] { return now_; });
    }
    ~ManualMillisecondClock() { platform::SetClockSource(nullptr); }
    ManualMillisecondClock(const ManualMillisecondClock&) = delete;
    ManualMillisecondClock& operator=(const ManualMillisecondClock&) = delete;

    uint32_t Now() const { return now_; }
    void Set(uint32_t now) { now_ = now; }
    void Advance(uint32_t ms) { now_ += ms; }

private:
    static inline uint32_t now_ = 0;
};

}  // namespace tal::test
