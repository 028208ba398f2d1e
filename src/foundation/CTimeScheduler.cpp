/*
 * Owns the schedules in one list and runs the due ones in list order. CreateInstance must come
 * first, since GetInstance answers null until then. Schedules end by clearing their active flag,
 * and RunDueSchedules erases them when it next reaches them; inPass_ tells the other methods that
 * a pass is walking the list.
 */
#include "foundation/CTimeScheduler.h"

#include "platform/LocalTime.h"

namespace {

CTimeScheduler* g_scheduler = nullptr;

}  // namespace

bool CTimeScheduler::CreateInstance() {
    if (g_scheduler) return false;
    g_scheduler = new CTimeScheduler;
    if (!g_scheduler->ready_) {
        delete g_scheduler;
        g_scheduler = nullptr;
        return false;
    }
    return true;
}

void CTimeScheduler::DestroyInstance() {
    delete g_scheduler;
    g_scheduler = nullptr;
}

CTimeScheduler* CTimeScheduler::GetInstance() { return g_scheduler; }

int32_t CTimeScheduler::Now() { return static_cast<int32_t>(tal::platform::TimeNow()); }

CSchedule* CTimeScheduler::AddSchedule(std::unique_ptr<CSchedule> schedule) {
    if (!schedule) return nullptr;
    // Overrides the start given to the constructor, so the interval counts from the moment of
    // adding.
    schedule->startTime = Now();
    schedules_.push_back(std::move(schedule));
    return schedules_.back().get();
}

CSchedule* CTimeScheduler::CreateSchedule(int32_t interval, int32_t repeatMode) {
    int32_t id = CSchedulerIDAlocator::GetInstance().NextId();
    return AddSchedule(std::make_unique<CSchedule>(Now(), interval, repeatMode, id, 0));
}

CSchedule* CTimeScheduler::FindSchedule(int32_t id) const {
    for (const auto& schedule : schedules_)
        if (schedule && schedule->id == id) return schedule.get();
    return nullptr;
}

bool CTimeScheduler::HasScheduleOfKind(int32_t kind) const {
    for (const auto& schedule : schedules_)
        if (schedule && schedule->kind == kind) return true;
    return false;
}

void CTimeScheduler::RemoveAll() {
    if (inPass_) {
        // Called from inside an Execute: deleting now would free the running
        // schedule under the pass, so the pass deletes them instead.
        for (auto& schedule : schedules_)
            if (schedule) schedule->active = false;
        return;
    }
    schedules_.clear();
}

void CTimeScheduler::RunDueSchedules() {
    // An Execute that calls back into the pass returns here; a nested pass could erase the
    // schedule that is still running.
    if (inPass_) return;
    inPass_ = true;
    // Executes may append schedules; list iterators stay valid, and those are
    // visited in this pass.
    for (auto it = schedules_.begin(); it != schedules_.end();) {
        CSchedule* schedule = it->get();
        if (!schedule) {
            ++it;
            continue;
        }
        // Tested before Execute, so a schedule that ends itself below stays in the list, still
        // found and counted, until the next pass.
        if (!schedule->active) {
            it = schedules_.erase(it);
            continue;
        }
        int32_t now = Now();
        // Executing may add schedules or call RemoveAll; neither invalidates the iterator, because
        // RemoveAll just clears flags during a pass.
        if (schedule->IsDue(now)) schedule->Execute(now);
        ++it;
    }
    inPass_ = false;
}
