/*
 * Asks the game mode to feed the homunculus when its hunger is below 30, or shows a chat line when
 * feeding can't go ahead.
 */
#include "foundation/CHomunSelfFeedingSchedule.h"

#include "foundation/ScheduleServices.h"
#include "foundation/UserNotice.h"

CHomunSelfFeedingSchedule::CHomunSelfFeedingSchedule(int32_t startTime, int32_t interval, int32_t repeatMode)
    : CSchedule(startTime, interval, repeatMode, CSchedulerIDAlocator::GetInstance().NextId(), 0) {}

void CHomunSelfFeedingSchedule::Execute(int32_t now) {
    // Set before the early returns, so it moves on even when nothing is fed.
    startTime = now;
    tal::ScheduleServices& services = tal::GetScheduleServices();
    // In the login mode there is no game mode to feed through: do nothing.
    if (!services.IsGameModeCurrent()) return;
    tal::CompanionState homun = services.GetHomunState();
    if (homun.id == 0 || !homun.present || homun.hunger >= 30) return;
    // An open mail window is tested first, so its message wins when both conditions hold.
    if (services.IsMailComposeWndOpen())
        tal::ChatLine(services.MsgStr(3280), 255);
    else if (services.IsFeedingBlocked())
        tal::ChatLine(services.MsgStr(3551), 255);
    else
        services.SendGameModeMsg(184, 1);
}
