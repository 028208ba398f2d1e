#pragma once
// The one owner of every timed job. Main thread only: start-up creates it,
// the game mode runs its pass once per frame, shut-down destroys it.
#include "foundation/CSchedule.h"

#include <cstdint>
#include <list>
#include <memory>

class CTimeScheduler {
public:
    // False when the instance exists already.
    static bool CreateInstance();
    static void DestroyInstance();
    // Null before CreateInstance and after DestroyInstance.
    static CTimeScheduler* GetInstance();

    virtual ~CTimeScheduler() = default;

    // Stamps the schedule's start with the current time, appends it and keeps
    // it; answers it (null for null). Callers keep at most its id.
    CSchedule* AddSchedule(std::unique_ptr<CSchedule> schedule);
    // A plain schedule with the next id and kind 0, added as above.
    CSchedule* CreateSchedule(int32_t interval, int32_t repeatMode);
    // The first schedule in list order with that id, or null.
    CSchedule* FindSchedule(int32_t id) const;
    bool HasScheduleOfKind(int32_t kind) const;
    void RemoveAll();

    // The per-frame pass: deletes ended schedules, executes due ones.
    void RunDueSchedules();

    size_t GetScheduleCount() const { return schedules_.size(); }

    // Whole seconds of the calendar clock, as the schedules count them.
    static int32_t Now();

private:
    CTimeScheduler() = default;

    std::list<std::unique_ptr<CSchedule>> schedules_;
    bool ready_ = true;
    bool inPass_ = false;
};
