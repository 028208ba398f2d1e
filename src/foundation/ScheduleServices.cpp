/*
 * Hands out the installed services, or an object whose methods do nothing and return empty
 * answers, so callers need no null check.
 */
#include "foundation/ScheduleServices.h"

namespace tal {
namespace {

class NoServices final : public ScheduleServices {
public:
    std::string MsgStr(int) override { return {}; }
    bool IsGameModeCurrent() override { return false; }
    void SendGameModeMsg(int, int) override {}
    void Send(int, const uint8_t*) override {}
    bool IsMailComposeWndOpen() override { return false; }
    bool IsFeedingBlocked() override { return false; }
    CompanionState GetHomunState() override { return {0, false, 0}; }
    CompanionState GetPetState() override { return {-1, false, 0}; }
    std::string GetPlayerName(int32_t) override { return {}; }
};

NoServices g_none;
ScheduleServices* g_services = nullptr;

}  // namespace

// Only the address is kept: the installed object must stay alive until another one, or null, is
// installed.
void SetScheduleServices(ScheduleServices* services) { g_services = services; }

ScheduleServices& GetScheduleServices() { return g_services ? *g_services : g_none; }

}  // namespace tal
