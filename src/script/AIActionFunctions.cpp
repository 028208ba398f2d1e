/*
 * Lets Lua scripts command the player's homunculus and mercenary. The functions at the end read
 * the Lua arguments and hand them to the helpers above, which check the request against the
 * companion host. Moves and attacks then leave as packets on the host's connection, while skills
 * go through the host's own calls. A request that fails its checks is dropped without a Lua error,
 * so a script isn't told of it.
 */
#include "foundation/UserNotice.h"
#include "platform/Clock.h"
#include "script/AIFunctions.h"
#include "script/CompanionAIHost.h"
#include "script/CompanionAIRules.h"
#include "script/CompanionPackets.h"
#include "script/LuaAccess.h"
#include "script/MsgStr.h"

#include <lua.hpp>

#include <cstdint>
#include <cstdlib>

// Arguments are fetched before any C++ object is made (see AIQueryFunctions.cpp).
namespace tal::ai::fn {
namespace {

// Compared with the sum of both axis distances, not the straight line.
constexpr int kMaxMoveCells = 24;

// Zero and all ones both stand for no companion.
bool HasCompanion(uint32_t id) { return id != 0 && id != 0xFFFFFFFFu; }

bool IsIdleState(int state) { return state == 0 || state == 1 || state == 4; }

// A negative kind means the id is not one of the player's own companions, so scripts cannot steer
// other actors.
bool FindOwnCompanion(CompanionAIHost& host, uint32_t id, AIActor& actor) {
    return OwnCompanionKind(host, id) >= 0 && host.FindActor(id, actor);
}

void MoveTo(uint32_t companionId, int x, int y) {
    CompanionAIHost& host = GetCompanionAIHost();
    AIActor companion;
    if (!FindOwnCompanion(host, companionId, companion)) return;
    // An unreachable cell ends the request only when the host finds no reachable one toward it
    // either.
    if (!host.IsReachableCell(x, y) && !host.FindReachableCellToward(x, y)) return;
    // Coordinates come from the script and may be huge, so the subtraction is done in 64 bits.
    // From (100, 100), cell (112, 112) is 24 away and passes, while (113, 112) is 25 and is
    // dropped.
    const int64_t cells = std::abs(int64_t(companion.cellX) - x) + std::abs(int64_t(companion.cellY) - y);
    if (cells > kMaxMoveCells) return;
    SendCompanionPacket(host.GetConnection(), MakeMovePacket(companionId, x, y));
}

void ToOwner(uint32_t companionId) {
    CompanionAIHost& host = GetCompanionAIHost();
    AIActor companion;
    if (!FindOwnCompanion(host, companionId, companion)) return;
    SendCompanionPacket(host.GetConnection(), MakeToOwnerPacket(companionId));
}

// Serves both kinds; the companion must be of the kind the calling Lua function stands for, so
// AttackHomun does nothing with a mercenary's id.
void AttackTarget(int kind, uint32_t companionId, uint32_t targetId) {
    CompanionAIHost& host = GetCompanionAIHost();
    const int other = kind == kHomunculusAI ? kMercenaryAI : kHomunculusAI;
    if (OwnCompanionKind(host, companionId) != kind) return;
    const uint32_t otherId = host.GetCompanionId(other);
    // The player's two companions may not attack each other.
    if (HasCompanion(otherId) && targetId == otherId) return;
    // Only the homunculus needs this visibility test; hidden targets are refused for both kinds
    // below.
    if (kind == kHomunculusAI && !IsVisibleToAI(host, targetId)) return;
    AIActor companion, target;
    if (!host.FindActor(companionId, companion) || !host.FindActor(targetId, target) || IsHidden(target)) return;
    const AIAttackTiming timing = host.GetAttackTiming(kind);
    const uint32_t now = platform::TimeGetTime();
    // Measured as elapsed time, so the clock's wrap does not stop the attacks.
    if (now - timing.lastRequest <= timing.interval) return;
    // The time is recorded only when the send succeeds, so a failed one does not start a new wait.
    if (SendCompanionPacket(host.GetConnection(), MakeAttackPacket(companionId, targetId)))
        host.SetLastAttackRequest(kind, now);
}

void SkillOnGround(uint32_t companionId, int level, int skillId, int x, int y) {
    CompanionAIHost& host = GetCompanionAIHost();
    const int kind = OwnCompanionKind(host, companionId);
    if (kind < 0 || !(host.IsHomunSkill(skillId) || host.IsMercenarySkill(skillId))) return;
    // A homunculus without any targets gets a chat line instead of the skill, even though the
    // skill is aimed at a cell.
    if (kind == kHomunculusAI && !host.HasHomunTargets()) {
        ChatLine(MsgStr(kNoTarget), 0xFF);
        return;
    }
    AIActor companion;
    if (host.FindActor(companionId, companion) && IsIdleState(companion.state))
        host.UseSkillOnCell(skillId, x, y, level);
    // Sent even when the companion was missing or not idle and no skill was used; only the early
    // returns above skip it.
    host.SendModeMsg(26, 0, 0, 0, 0);
}

// True when the request passed its checks and the skill is in the second
// fixed list.
bool SkillOnObject(uint32_t companionId, int level, int skillId, uint32_t targetId) {
    CompanionAIHost& host = GetCompanionAIHost();
    const int kind = OwnCompanionKind(host, companionId);
    if (!host.IsListedSkill(skillId) || kind < 0 || !(host.IsHomunSkill(skillId) || host.IsMercenarySkill(skillId)))
        return false;
    AIActor target;
    bool found = false;
    // The player may be the target too, and is looked up separately, without the visibility and
    // hidden tests other actors face.
    if (targetId == host.GetPlayerId()) {
        found = host.FindPlayerActor(target);
    } else {
        if (kind == kHomunculusAI && !IsVisibleToAI(host, targetId)) return false;
        found = host.FindActor(targetId, target);
        if (found && IsHidden(target)) return false;
    }
    AIActor companion;
    if (found && host.FindActor(companionId, companion) && IsIdleState(companion.state))
        host.SendModeMsg(69, skillId, static_cast<int>(targetId), level, 0);
    host.SendModeMsg(26, 0, 0, 0, 0);
    // The result does not tell whether the skill was requested: a busy companion or a target not
    // found still gets here.
    return host.IsSkillInSecondList(skillId);
}

}  // namespace

// A non-numeric argument raises a Lua error during the fetches, before anything is requested.
int SkillGround(lua_State* L) {
    const uint32_t companionId = ToActorId(luaL_checknumber(L, 1));
    const int level = lua::ToInt(luaL_checknumber(L, 2));
    const int skillId = lua::ToInt(luaL_checknumber(L, 3));
    const int x = lua::ToInt(luaL_checknumber(L, 4));
    const int y = lua::ToInt(luaL_checknumber(L, 5));
    SkillOnGround(companionId, level, skillId, x, y);
    return 0;
}

int MoveToOwner(lua_State* L) {
    ToOwner(ToActorId(luaL_checknumber(L, 1)));
    return 0;
}

int Move(lua_State* L) {
    const uint32_t companionId = ToActorId(luaL_checknumber(L, 1));
    const int x = lua::ToInt(luaL_checknumber(L, 2));
    const int y = lua::ToInt(luaL_checknumber(L, 3));
    MoveTo(companionId, x, y);
    return 0;
}

int SkillObject(lua_State* L) {
    const uint32_t companionId = ToActorId(luaL_checknumber(L, 1));
    const int level = lua::ToInt(luaL_checknumber(L, 2));
    const int skillId = lua::ToInt(luaL_checknumber(L, 3));
    const uint32_t targetId = ToActorId(luaL_checknumber(L, 4));
    // The script receives 1 or no value at all, which Lua reads as nil, never false or 0.
    if (!SkillOnObject(companionId, level, skillId, targetId)) return 0;
    lua_pushnumber(L, 1);
    return 1;
}

int AttackHomun(lua_State* L) {
    const uint32_t companionId = ToActorId(luaL_checknumber(L, 1));
    const uint32_t targetId = ToActorId(luaL_checknumber(L, 2));
    AttackTarget(kHomunculusAI, companionId, targetId);
    return 0;
}

int AttackMercenary(lua_State* L) {
    const uint32_t companionId = ToActorId(luaL_checknumber(L, 1));
    const uint32_t targetId = ToActorId(luaL_checknumber(L, 2));
    AttackTarget(kMercenaryAI, companionId, targetId);
    return 0;
}

}  // namespace tal::ai::fn
