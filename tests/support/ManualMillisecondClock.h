#pragma once
// The millisecond clock (TimeGetTime) driven by hand for the lifetime of the
// object: the one clock the game's actors, world, windows and handlers read.
#include "platform/Clock.h"

#include <cstdint>

namespace tal::test {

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
