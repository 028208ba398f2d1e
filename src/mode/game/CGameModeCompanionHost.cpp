/*
 * The companion scripts' questions and actions are translated here into calls on the game state,
 * the current world and the game mode. Actors are passed by id and looked up again on each call,
 * so no actor pointer is held between calls, and an id that finds nothing yields a default answer
 * or no action. Methods that take a companion kind give an empty or false result for an unknown
 * one. The object's own data is the command table, which GetAIMsg reads and SetAIMsg fills.
 */
#include "mode/game/CGameModeCompanionHost.h"

#include "actor/CGameActor.h"
#include "actor/CPlayer.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "gamestate/GuildRoster.h"
#include "mode/game/CGameMode.h"
#include "script/CSkillInfo.h"
#include "script/LuaHost.h"
#include "world/CWorld.h"

namespace {

using tal::kHomunculusAI;
using tal::kMercenaryAI;

// The kind is also used as an array index for attack timings, pending poses and command slots, so
// each of those accesses must pass this check first.
bool ValidKind(int kind) { return kind == kHomunculusAI || kind == kMercenaryAI; }

// The chat-command switches that choose the player's own scripts and the trace.
bool CommandOn(const char* command) { return tal::GetLuaHost().GetCmdOnOffValue(command) > 0; }

// The status parameters of the player's vitals.
constexpr int kHpParam = 5, kMaxHpParam = 6, kSpParam = 7, kMaxSpParam = 8;
// Where a companion block keeps its vitals, as the companion gauges read
// them: HP, maximum HP, SP, maximum SP.
template <typename Block>
tal::AIVitals VitalsOf(const Block& block) {
    const auto& v = block.values;
    // The result is ordered HP, SP, maximum HP, maximum SP, unlike the block itself, so the
    // indexes must not be put in the block's order. GetPlayerVitals fills the same order.
    return {v[Block::kHp], v[Block::kSp], v[Block::kMaxHp], v[Block::kMaxSp]};
}

}  // namespace

// Callers must test the result: it is null while there is no world, as well as when the lookup
// finds no actor.
CGameActor* CGameModeCompanionHost::Actor(uint32_t id) {
    CWorld* world = mode_.GetWorld();
    return world ? world->GetActorByAID(id) : nullptr;
}

// The record is reset first, so nothing from an earlier actor survives, and any field a caller
// wants to override has to be set after this call.
void CGameModeCompanionHost::Describe(CGameActor& a, tal::AIActor& out) {
    out = {};
    out.id = a.gid;
    out.state = a.state;
    out.motionFinished = a.motionDone != 0;
    int x = 0, y = 0;
    // The cell is written only when the position converts; otherwise the record keeps its default
    // cell.
    if (mode_.WorldToCell(a.pos[0], a.pos[2], x, y)) out.cellX = x, out.cellY = y;
    out.optionWord = a.optionBits;
    out.guildId = a.GetEmblemId();
    out.objectKind = a.objectType;
    out.renderJob = a.GetRenderJob();
    out.targetId = a.targetGid;
    out.locationRadius = a.GetNpcLocationRadius();
}

uint32_t CGameModeCompanionHost::GetPlayerId() { return GetGameState().m_identity.accountId; }

// An unknown kind gives 0.
uint32_t CGameModeCompanionHost::GetCompanionId(int kind) {
    const CompanionBlocks& c = GetGameState().m_companions;
    if (kind == kHomunculusAI) return static_cast<uint32_t>(c.homun.id);
    if (kind == kMercenaryAI) return static_cast<uint32_t>(c.merc.id);
    return 0;
}

bool CGameModeCompanionHost::IsAICompanion(uint32_t id) {
    const CompanionBlocks& c = GetGameState().m_companions;
    return id == static_cast<uint32_t>(c.homun.id) || id == static_cast<uint32_t>(c.merc.id);
}

bool CGameModeCompanionHost::IsCompanionId(uint32_t id) { return GetGameState().IsCompanionId(static_cast<int>(id)); }

tal::AIVitals CGameModeCompanionHost::GetPlayerVitals() {
    const auto& p = GetGameState().m_identity.statusParams;
    return {p[kHpParam], p[kSpParam], p[kMaxHpParam], p[kMaxSpParam]};
}

tal::AIVitals CGameModeCompanionHost::GetCompanionVitals(int kind) {
    const CompanionBlocks& c = GetGameState().m_companions;
    if (kind == kHomunculusAI) return VitalsOf(c.homun);
    if (kind == kMercenaryAI) return VitalsOf(c.merc);
    return {};
}

tal::AIAttackTiming CGameModeCompanionHost::GetAttackTiming(int kind) {
    if (!ValidKind(kind)) return {};
    // The timing is stored in the game state per kind, so what SetLastAttackRequest writes is what
    // the next call here returns as the last request.
    const CompanionAttackTiming& t = GetGameState().m_companions.attackTiming[static_cast<size_t>(kind)];
    return {t.range, t.interval, t.lastRequest};
}

void CGameModeCompanionHost::SetLastAttackRequest(int kind, uint32_t time) {
    if (ValidKind(kind)) GetGameState().m_companions.attackTiming[static_cast<size_t>(kind)].lastRequest = time;
}

// The pending pose lives in the global g_companionPendingPose, not in this object, so it does not
// go away with the host.
int CGameModeCompanionHost::GetPendingState(int kind) {
    return ValidKind(kind) ? g_companionPendingPose[kind] : 0;
}

void CGameModeCompanionHost::SetPendingState(int kind, int value) {
    if (ValidKind(kind)) g_companionPendingPose[kind] = value;
}

// The job is read from the homunculus's actor in the world, so it is 0 whenever that actor is
// absent, even if the companion's id is known.
int CGameModeCompanionHost::GetHomunJob() {
    CGameActor* homun = Actor(GetCompanionId(kHomunculusAI));
    return homun ? homun->job : 0;
}

// Each kind has its own chat switch, so the player can run a custom script for one companion and
// not for the other.
bool CGameModeCompanionHost::IsUserAI(int kind) {
    if (kind == kHomunculusAI) return CommandOn("/hoai");
    if (kind == kMercenaryAI) return CommandOn("/merai");
    return false;
}

bool CGameModeCompanionHost::IsTraceAI() { return CommandOn("/traceai"); }

bool CGameModeCompanionHost::IsActivePartyMember(uint32_t accountId) {
    return GetGameState().IsPartyMember(accountId, true);
}

bool CGameModeCompanionHost::IsPlayerId(uint32_t id) { return GetGameState().IsPlayerId(id) != 0; }

bool CGameModeCompanionHost::IsAllyGuild(int32_t guildId) { return GetGuildRoster().IsAllyGuild(guildId); }

bool CGameModeCompanionHost::IsPlayerJob(int job) { return CGameState::IsPlayerJobId(job); }

bool CGameModeCompanionHost::IsListedSkill(int skillId) { return GetGameState().GetSkillInfo(skillId).m_listed != 0; }

bool CGameModeCompanionHost::IsHomunSkill(int skillId) { return CGameState::IsHomunSkill(skillId); }

bool CGameModeCompanionHost::IsMercenarySkill(int skillId) { return CGameState::IsMercenarySkill(skillId); }

// range is written only when the result is true; an unknown kind or an unlisted skill leaves the
// caller's value alone.
bool CGameModeCompanionHost::GetCompanionSkillRange(int kind, int skillId, int& range) {
    if (!ValidKind(kind)) return false;
    const CGameState& game = GetGameState();
    const CSkillInfo skill =
        kind == kHomunculusAI ? game.GetHomunSkillInfo(skillId) : game.GetMercenarySkillInfo(skillId);
    if (!skill.m_listed) return false;
    range = skill.m_attackRange;
    return true;
}

// The leading :: selects the free function; without it the name would resolve to this method,
// which would call itself without end.
bool CGameModeCompanionHost::IsSkillInSecondList(int skillId) { return ::IsSkillInSecondList(skillId); }

std::vector<uint32_t> CGameModeCompanionHost::GetActorIds() {
    std::vector<uint32_t> ids;
    if (CWorld* world = mode_.GetWorld()) {
        ids.reserve(world->actors.size());
        for (CGameObject* object : world->actors)
            if (auto* actor = dynamic_cast<CGameActor*>(object)) ids.push_back(actor->gid);
    }
    return ids;
}

bool CGameModeCompanionHost::FindActor(uint32_t id, tal::AIActor& out) {
    CGameActor* actor = Actor(id);
    if (!actor) return false;
    Describe(*actor, out);
    return true;
}

bool CGameModeCompanionHost::FindPlayerActor(tal::AIActor& out) {
    CWorld* world = mode_.GetWorld();
    CPlayer* player = world ? world->GetPlayer() : nullptr;
    if (!player) return false;
    Describe(*player, out);
    // These two lines must follow Describe, which resets the record and fills in the actor's gid.
    // The id is replaced by the account id, so it agrees with GetPlayerId, and the side is filled
    // in for the player only.
    out.id = GetPlayerId();
    out.side = GetGameState().m_identity.side;
    return true;
}

bool CGameModeCompanionHost::IsMarkedActor(uint32_t id) {
    CWorld* world = mode_.GetWorld();
    return world && world->IsMarkedActor(id);
}

bool CGameModeCompanionHost::GetMapKindFlag(int which) {
    // Scripts count the flags from 1 to 4 and the game state host from 0 to 3, so 1 asks for flag
    // 0. Other numbers give false without reaching the host.
    return which >= 1 && which <= 4 && tal::GetGameStateHost().GetMapKindFlag(which - 1) != 0;
}

// The homunculus's attack targets are the actors the player marked.
bool CGameModeCompanionHost::HasHomunTargets() {
    CWorld* world = mode_.GetWorld();
    return world && !world->markedActorIds.empty();
}

// An id without an actor is ignored silently, here as in PlayAction and SendActorMsg.
void CGameModeCompanionHost::ResetActorState(uint32_t id) {
    if (CGameActor* actor = Actor(id)) actor->SetState(0, 1);
}

void CGameModeCompanionHost::PlayAction(uint32_t id, int action, int argument) {
    if (CGameActor* actor = Actor(id)) actor->SetAction(action, argument, 0);
}

tal::AICommand CGameModeCompanionHost::GetAIMsg(uint32_t id, int kind, bool reserved) {
    // find is used rather than the index operator, so asking about an unknown id does not add an
    // entry for it.
    auto it = commands_.find(id);
    if (!ValidKind(kind) || it == commands_.end()) return {};
    // Each actor has four slots: the kind picks a pair and reserved the second of that pair, so
    // kind 1 with reserved set reads slot 1 * 2 + 1 = 3. SetAIMsg must use the same formula.
    return it->second[static_cast<size_t>(kind * 2 + (reserved ? 1 : 0))];
}

void CGameModeCompanionHost::SetAIMsg(uint32_t id, int kind, bool reserved, const tal::AICommand& command) {
    if (!ValidKind(kind)) return;
    // The first command for an id creates its entry with all four slots at their defaults; later
    // ones replace just the slot addressed.
    commands_[id][static_cast<size_t>(kind * 2 + (reserved ? 1 : 0))] = command;
}

void CGameModeCompanionHost::SendActorMsg(uint32_t id, int message) {
    if (CGameActor* actor = Actor(id)) actor->SendMsg(nullptr, message);
}

bool CGameModeCompanionHost::IsReachableCell(int x, int y) { return mode_.IsReachableCell(x, y); }

bool CGameModeCompanionHost::FindReachableCellToward(int& x, int& y) { return mode_.FindReachableCellToward(x, y); }

int CGameModeCompanionHost::GetSkillAttackRange(int skillId, int level) {
    return mode_.GetSkillAttackRange(skillId, level);
}

void CGameModeCompanionHost::SendModeMsg(int message, int arg1, int arg2, int arg3, int arg4) {
    mode_.SendMsg(message, arg1, arg2, arg3, arg4);
}

void CGameModeCompanionHost::UseSkillOnCell(int skillId, int x, int y, int level) {
    // The record lives on the stack and only its address is sent, so the receiver has to read it
    // before SendMsg returns. Its order is skill, x, y, level.
    const int32_t record[4] = {skillId, x, y, level};
    mode_.SendMsg(int64_t{70}, int64_t{reinterpret_cast<intptr_t>(record)}, int64_t{0}, int64_t{0}, int64_t{0});
}

CConnection* CGameModeCompanionHost::GetConnection() { return &mode_.GetConnection(); }
