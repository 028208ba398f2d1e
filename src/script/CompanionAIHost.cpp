/*
 * Gives the companion AI a host that answers "nothing there" until another is set. Lookups give 0,
 * false or empty values and the actions do nothing, so AI code can call GetCompanionAIHost()
 * without testing for null. SetCompanionAIHost swaps the host for later calls.
 */
#include "script/CompanionAIHost.h"

namespace tal {
namespace {

CompanionAIHost g_defaultCompanionAIHost;
CompanionAIHost* g_companionAIHost = nullptr;

}  // namespace

uint32_t CompanionAIHost::GetPlayerId() { return 0; }
uint32_t CompanionAIHost::GetCompanionId(int) { return 0; }
bool CompanionAIHost::IsAICompanion(uint32_t id) {
    // With the default ids this is true for id 0 alone. DriveCompanionAI turns 0 away before
    // asking, so under the default host it creates no AI for any actor.
    return id == GetCompanionId(kHomunculusAI) || id == GetCompanionId(kMercenaryAI);
}
bool CompanionAIHost::IsCompanionId(uint32_t) { return false; }
AIVitals CompanionAIHost::GetPlayerVitals() { return {}; }
AIVitals CompanionAIHost::GetCompanionVitals(int) { return {}; }
AIAttackTiming CompanionAIHost::GetAttackTiming(int) { return {}; }
void CompanionAIHost::SetLastAttackRequest(int, uint32_t) {}
int CompanionAIHost::GetPendingState(int) { return 0; }
void CompanionAIHost::SetPendingState(int, int) {}
int CompanionAIHost::GetHomunJob() { return 0; }
bool CompanionAIHost::IsUserAI(int) { return false; }
bool CompanionAIHost::IsTraceAI() { return false; }
bool CompanionAIHost::IsActivePartyMember(uint32_t) { return false; }
bool CompanionAIHost::IsPlayerId(uint32_t) { return false; }
bool CompanionAIHost::IsAllyGuild(int32_t) { return false; }
bool CompanionAIHost::IsPlayerJob(int) { return false; }
bool CompanionAIHost::IsListedSkill(int) { return false; }
bool CompanionAIHost::IsHomunSkill(int) { return false; }
bool CompanionAIHost::IsMercenarySkill(int) { return false; }
// The range argument is left as the caller had it; it means something only when the answer is
// true.
bool CompanionAIHost::GetCompanionSkillRange(int, int, int&) { return false; }
bool CompanionAIHost::IsSkillInSecondList(int) { return false; }

std::vector<uint32_t> CompanionAIHost::GetActorIds() { return {}; }
// False leaves the AIActor untouched, so callers must test the result before reading it.
bool CompanionAIHost::FindActor(uint32_t, AIActor&) { return false; }
bool CompanionAIHost::FindPlayerActor(AIActor&) { return false; }
bool CompanionAIHost::IsMarkedActor(uint32_t) { return false; }
bool CompanionAIHost::GetMapKindFlag(int) { return false; }
bool CompanionAIHost::HasHomunTargets() { return false; }

void CompanionAIHost::ResetActorState(uint32_t) {}
void CompanionAIHost::PlayAction(uint32_t, int, int) {}
AICommand CompanionAIHost::GetAIMsg(uint32_t, int, bool) { return {}; }
void CompanionAIHost::SetAIMsg(uint32_t, int, bool, const AICommand&) {}
void CompanionAIHost::SendActorMsg(uint32_t, int) {}

bool CompanionAIHost::IsReachableCell(int, int) { return false; }
// Both coordinates stay unchanged when no cell is found.
bool CompanionAIHost::FindReachableCellToward(int&, int&) { return false; }
int CompanionAIHost::GetSkillAttackRange(int, int) { return 0; }
void CompanionAIHost::SendModeMsg(int, int, int, int, int) {}
void CompanionAIHost::UseSkillOnCell(int, int, int, int) {}

// Null here means there is no connection, so callers have to test it before sending.
CConnection* CompanionAIHost::GetConnection() { return nullptr; }

// Only the pointer is kept, without ownership: the host must live until it is replaced. Passing
// null brings the default host back.
void SetCompanionAIHost(CompanionAIHost* host) { g_companionAIHost = host; }

// The choice is made anew on each call, so a reference kept across a SetCompanionAIHost still
// names the earlier host.
CompanionAIHost& GetCompanionAIHost() { return g_companionAIHost ? *g_companionAIHost : g_defaultCompanionAIHost; }

}  // namespace tal
