#pragma once
// A timed job: due once `interval` seconds of calendar time have passed since
// `startTime`. The scheduler (CTimeScheduler) owns every schedule and runs
// the due ones once per frame on the main thread.
#include <cstdint>

class CSchedule {
public:
    CSchedule(int32_t startTime, int32_t interval, int32_t repeatMode, int32_t id, int32_t kind);
    virtual ~CSchedule() = default;

    CSchedule(const CSchedule&) = delete;
    CSchedule& operator=(const CSchedule&) = delete;

    // Mode 0 ends the schedule, mode 2 draws a new interval, every mode but 0
    // restarts the interval at `now`. The kinds override or call it.
    virtual void Execute(int32_t now);

    // interval > 0 and startTime + interval < now.
    bool IsDue(int32_t now) const;

    int32_t id;
    int32_t startTime;
    int32_t interval;    // seconds; 0 or less is never due
    int32_t repeatMode;  // 0 once, 1 same interval, 2 random interval
    bool active = true;  // false: deleted by the next pass
    int32_t kind;

    // Bounds of the random interval of repeat mode 2, in seconds.
    static int32_t s_randomBase;
    static int32_t s_randomRange;
};

// Issues schedule ids: 1 first, never reused during a run.
class CSchedulerIDAlocator {
public:
    virtual ~CSchedulerIDAlocator() = default;

    static CSchedulerIDAlocator& GetInstance();
    int32_t NextId() { return ++lastId; }

    int32_t lastId = 0;
};
