#include "foundation/CSchedule.h"

#include <cstdlib>

int32_t CSchedule::s_randomBase = 30;
int32_t CSchedule::s_randomRange = 300;

CSchedule::CSchedule(int32_t startTime, int32_t interval, int32_t repeatMode, int32_t id, int32_t kind)
    : id(id), startTime(startTime), interval(interval), repeatMode(repeatMode), kind(kind) {}

void CSchedule::Execute(int32_t now) {
    if (repeatMode == 0) {
        active = false;
        return;
    }
    if (repeatMode == 2) {
        // The interval is laid out for a generator of 0..32767; this C library's
        // rand reaches 2^31 - 1, so only its low 15 bits are taken.
        int r = std::rand() & 0x7FFF;
        interval = static_cast<int32_t>(s_randomRange * (r / 32767.0) + s_randomBase);
    }
    startTime = now;
}

bool CSchedule::IsDue(int32_t now) const {
    // 64-bit sum: a start near the end of the 32-bit range must not wrap.
    return interval > 0 && int64_t(startTime) + interval < int64_t(now);
}

CSchedulerIDAlocator& CSchedulerIDAlocator::GetInstance() {
    static CSchedulerIDAlocator instance;
    return instance;
}
