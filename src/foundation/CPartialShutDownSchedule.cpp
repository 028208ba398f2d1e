/*
 * Counts down to endTime in chat. SetTimes picks the first interval; after that each Execute
 * recomputes the remaining time, shows a notice and, in the last hour, lets AdvanceStep choose the
 * next interval. The step index into kCountdown only moves forward, and at 6 the schedule ends.
 */
#include "foundation/CPartialShutDownSchedule.h"

#include "foundation/MessageFormat.h"
#include "foundation/ScheduleServices.h"
#include "foundation/UserNotice.h"
#include "platform/LocalTime.h"

#include <climits>

namespace {

constexpr uint32_t kPartialNoticeColour = 0xFFFF;
constexpr size_t kNoticeLength = 255;  // a 256-byte text

int32_t SecondsBetween(int32_t from, int32_t to) {
    // Subtracts in 64 bits and clamps, since two distant int32 times can overflow.
    int64_t d = int64_t(to) - from;
    return static_cast<int32_t>(d < INT32_MIN ? INT32_MIN : d > INT32_MAX ? INT32_MAX : d);
}

}  // namespace

CPartialShutDownSchedule::CPartialShutDownSchedule(int32_t startTime, int32_t interval, int32_t repeatMode)
    : CSchedule(startTime, interval, repeatMode, CSchedulerIDAlocator::GetInstance().NextId(), 0) {}

void CPartialShutDownSchedule::SetTimes(int32_t end, int32_t serverNow) {
    endTime = end;
    nowTime = serverNow;
    int32_t left = SecondsBetween(nowTime, endTime);
    if (left <= 0) return;
    remaining = left;
    if (remaining < 3600)
        AdvanceStep();
    else if (remaining < 7200)
        interval = remaining - 3000;  // the first notice 50 minutes before the end
}

// Judges by the time SetTimes stored; Execute leaves nowTime alone.
bool CPartialShutDownSchedule::HasEnded() const { return SecondsBetween(nowTime, endTime) <= 0; }

void CPartialShutDownSchedule::AdvanceStep() {
    // Skips steps already reached: with 1000 seconds left, 1800 is passed and 900 gives an
    // interval of 100.
    while (step < 6) {
        int64_t d = int64_t(remaining) - kCountdown[step];
        if (d > 0) {
            interval = static_cast<int32_t>(d);
            return;
        }
        ++step;
    }
}

void CPartialShutDownSchedule::Execute(int32_t now) {
    startTime = now;
    remaining = SecondsBetween(now, endTime);
    tal::ScheduleServices& services = tal::GetScheduleServices();
    if (remaining >= 3600) {
        // 5400 seconds give 1 hour and 30 minutes.
        tal::ChatLine(tal::FormatMessageText(services.MsgStr(2349), {remaining / 3600, (remaining % 3600) / 60},
                                             kNoticeLength),
                      kPartialNoticeColour);
        return;
    }
    // No step is left, so this call only ends the schedule.
    if (step >= 6) {
        active = false;
        return;
    }
    // Outside the game mode the step waits for the next execution.
    if (!services.IsGameModeCurrent()) return;
    tal::platform::LocalFields end;
    tal::platform::ToLocalFields(endTime, end);
    tal::ChatLine(tal::FormatMessageText(services.MsgStr(2348),
                                         {end.year, end.month, end.day, end.hour, end.minute, end.second},
                                         kNoticeLength),
                  kPartialNoticeColour);
    // Leaves the step just shown, or the same notice could be picked again.
    ++step;
    AdvanceStep();
}
