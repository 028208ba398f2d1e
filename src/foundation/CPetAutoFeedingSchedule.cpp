/*
 * Asks the game mode to feed the pet when its hunger is below 25, or shows a chat line when
 * feeding can't go ahead.
 */
#include "foundation/CPetAutoFeedingSchedule.h"

#include "foundation/ScheduleServices.h"
#include "foundation/UserNotice.h"

CPetAutoFeedingSchedule::CPetAutoFeedingSchedule(int32_t startTime, int32_t interval, int32_t repeatMode)
    : CSchedule(startTime, interval, repeatMode, CSchedulerIDAlocator::GetInstance().NextId(), 0) {}

void CPetAutoFeedingSchedule::Execute(int32_t now) {
    // Moves on even when a check below returns early.
    startTime = now;
    tal::ScheduleServices& services = tal::GetScheduleServices();
    // In the login mode there is no game mode to feed through: do nothing.
    if (!services.IsGameModeCurrent()) return;
    tal::CompanionState pet = services.GetPetState();
    // Here -1 marks a missing pet, while the homunculus schedule tests for 0.
    if (pet.id == -1 || !pet.present || pet.hunger >= 25) return;
    if (services.IsMailComposeWndOpen())
        tal::ChatLine(services.MsgStr(2985), 255);
    else if (services.IsFeedingBlocked())
        tal::ChatLine(services.MsgStr(3550), 255);
    else
        services.SendGameModeMsg(150, 1);
}
