#include "foundation/CShutDownSchedule.h"

#include "foundation/ScheduleServices.h"
#include "foundation/UserNotice.h"
#include "platform/LocalTime.h"

#include <climits>

namespace {

constexpr uint32_t kNoticeColour = 0xFFFF;

}  // namespace

CShutDownSchedule::CShutDownSchedule(int32_t startTime, int32_t interval, int32_t repeatMode)
    : CSchedule(startTime, interval, repeatMode, CSchedulerIDAlocator::GetInstance().NextId(), 0) {}

void CShutDownSchedule::SetTime(int32_t time) {
    givenTime = time;
    tal::platform::LocalFields given;
    if (!tal::platform::ToLocalFields(givenTime, given) || given.hour <= 5) return;
    // 00:00 of the next local day; the zone decides daylight-saving time, so
    // the notices fall before the midnight on the clock.
    tal::platform::LocalFields midnight{given.year, given.month, given.day + 1, 0, 0, 0, -1};
    int64_t curfew = 0;
    if (!tal::platform::FromLocalFields(midnight, curfew) || curfew > INT32_MAX) return;
    curfewTime = static_cast<int32_t>(curfew);
    remaining = static_cast<int32_t>(int64_t(curfewTime) - givenTime);
    AdvanceStep();
}

bool CShutDownSchedule::IsInCurfew() const {
    tal::platform::LocalFields given;
    return tal::platform::ToLocalFields(givenTime, given) && given.hour <= 5;
}

void CShutDownSchedule::AdvanceStep() {
    while (step < 6) {
        int64_t d = int64_t(remaining) - kCountdown[step];
        if (d >= 0) {
            // A notice due right now waits one second: interval 0 would never
            // be due, and the schedule would hang on this step for good.
            interval = d > 0 ? static_cast<int32_t>(d) : 1;
            return;
        }
        ++step;
    }
}

void CShutDownSchedule::Execute(int32_t) {
    if (step > 5) {
        active = false;
        return;
    }
    tal::ScheduleServices& services = tal::GetScheduleServices();
    // The start never moves, so outside the game mode this retries every pass.
    if (!services.IsGameModeCurrent()) return;
    tal::ChatLine(services.MsgStr(2020), kNoticeColour);
    ++step;
    AdvanceStep();
}
