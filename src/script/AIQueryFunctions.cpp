/*
 * Answers a companion script's questions about the world, its commands and its trace output. Each
 * entry point reads its Lua arguments, asks the companion host and pushes the results, returning
 * how many there are. GetMsg and GetResMsg share one path that turns the host's command record
 * into an array and consumes it. The two GetV variants share another, where a numeric code selects
 * the value and the companion kind decides which codes answer and how.
 */
#include "foundation/UserNotice.h"
#include "platform/Clock.h"
#include "script/AIFunctions.h"
#include "script/AITraceFile.h"
#include "script/CompanionAIHost.h"
#include "script/CompanionAIRules.h"
#include "script/LuaAccess.h"
#include "script/MsgStr.h"

#include <lua.hpp>

#include <string>
#include <vector>

// Lua raises argument errors with longjmp, which skips C++ destructors: every
// function fetches its arguments before it makes a C++ object (pushing
// results raises only when memory runs out).
namespace tal::ai::fn {
namespace {

constexpr uint32_t kRed = 0xFF;
constexpr int kNotATarget = 3286;

void PushNumbers(lua_State* L, const std::vector<double>& values) {
    for (double v : values) lua_pushnumber(L, v);
}

// Lua arrays start at 1, so values[0] lands at index 1. At lua_rawseti the number is on top and
// the table just below it, hence -2; the call pops the number.
void PushArray(lua_State* L, const std::vector<double>& values) {
    lua_createtable(L, static_cast<int>(values.size()), 0);
    for (size_t i = 0; i < values.size(); ++i) {
        lua_pushnumber(L, values[i]);
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
}

// The player's id goes in after the host's list, so it is the last element. A double holds every
// 32-bit id exactly.
std::vector<double> ActorIds() {
    CompanionAIHost& host = GetCompanionAIHost();
    std::vector<double> ids;
    for (uint32_t id : host.GetActorIds()) ids.push_back(id);
    ids.push_back(host.GetPlayerId());
    return ids;
}

// The command record as a table, or false when the id is not an own
// companion in the world. The record's command is cleared.
bool TakeCommand(uint32_t id, bool reserved, std::vector<double>& t) {
    CompanionAIHost& host = GetCompanionAIHost();
    const int kind = OwnCompanionKind(host, id);
    AIActor actor;
    if (kind < 0 || !host.FindActor(id, actor)) return false;
    AICommand record = host.GetAIMsg(id, kind, reserved);
    // A mercenary's target is taken as it comes; a homunculus needs a nonzero target that it can
    // see. Commands 1 and 5 ignore this result.
    const bool acceptable = kind == kMercenaryAI ||
                            (record.targetId != 0 && IsVisibleToAI(host, static_cast<uint32_t>(record.targetId)));
    t = {double(record.command)};
    // Fills a refused command with zeros, so the table keeps the length the script expects: a
    // refused command 7 yields {7, 0, 0, 0}. The command number itself stays.
    auto refuse = [&](int message, size_t zeros) {
        ChatLine(MsgStr(message), kRed);
        t.insert(t.end(), zeros, 0.0);
    };
    switch (record.command) {
    case 1:
    case 5:
        t.insert(t.end(), {double(record.x), double(record.y)});
        break;
    case 3:
        if (acceptable)
            t.push_back(double(static_cast<uint32_t>(record.targetId)));
        else
            refuse(kNotATarget, 1);
        break;
    case 4:
        if (acceptable)
            t.insert(t.end(), {double(record.x), double(record.y)});
        else
            refuse(kNoTarget, 2);
        break;
    case 7:
        if (acceptable)
            t.insert(t.end(), {double(record.skillLevel), double(record.skillId),
                               double(static_cast<uint32_t>(record.targetId))});
        else
            refuse(kNotATarget, 3);
        break;
    case 8:
        if (acceptable)
            t.insert(t.end(), {double(record.skillLevel), double(record.skillId), double(record.x), double(record.y)});
        else
            refuse(kNoTarget, 4);
        break;
    default:
        break;
    }
    // Only the command is zeroed and written back, so a second poll with no new command between
    // gives {0}; the other fields keep their values.
    record.command = 0;
    host.SetAIMsg(id, kind, reserved, record);
    return true;
}

// The argument is read before the vector exists because luaL_checknumber may jump out. For an id
// that is not an own companion the script receives no value at all, not an empty table.
int CommandTable(lua_State* L, bool reserved) {
    const uint32_t id = ToActorId(luaL_checknumber(L, 1));
    std::vector<double> t;
    if (!TakeCommand(id, reserved, t)) return 0;
    PushArray(L, t);
    return 1;
}

// Negative, so it cannot be mistaken for a result count, which runs from 0 to 2 in ComputeV.
constexpr int kHandBackLast = -1;

int VitalsValue(const AIVitals& v, int code) {
    switch (code) {
    case 8: return v.hp;
    case 9: return v.sp;
    case 10: return v.maxHp;
    default: return v.maxSp;
    }
}

// The values GetV hands back, or kHandBackLast.
int ComputeV(int kind, int code, uint32_t id, int arg3, int arg4, std::vector<double>& out) {
    CompanionAIHost& host = GetCompanionAIHost();
    const bool homun = kind == kHomunculusAI;
    const uint32_t companionId = host.GetCompanionId(kind);
    const uint32_t playerId = host.GetPlayerId();
    AIActor actor;
    // The player has a separate lookup. A failed one leaves actor at its defaults, so the cases
    // below test exists before using its fields.
    const bool exists = id == playerId ? host.FindPlayerActor(actor) : host.FindActor(id, actor);
    switch (code) {
    case 0:
        out = {double(playerId)};
        return 1;
    case 1:
    case 13: {
        // The pair -1, -1 stands for a missing, hidden or, to a homunculus, unseen actor. The
        // player skips both checks, and the homunculus itself skips the visibility one.
        out = {-1.0, -1.0};
        if (!exists) return 2;
        if (id != playerId) {
            if (IsHidden(actor)) return 2;
            if (homun && id != companionId && !IsVisibleToAI(host, id)) return 2;
        }
        int x = actor.cellX, y = actor.cellY;
        // Code 13 passes the script's third and fourth arguments to the adjustment; code 1 passes
        // zeros.
        AdjustAIPosition(host, companionId, &actor, x, y, code == 13 ? arg3 : 0, code == 13 ? arg4 : 0);
        out = {double(x), double(y)};
        return 2;
    }
    case 2:
        return kHandBackLast;
    case 3:
        out = {exists ? double(actor.state) : -1.0};
        return 1;
    case 4: {
        // The range belongs to the companion of this kind, whichever id was asked about; the id
        // only has to exist.
        const int range = host.GetAttackTiming(kind).range;
        out = {exists && range != 0 ? double(range) : -1.0};
        return 1;
    }
    case 5:
        out = {!exists || (!homun && actor.state == 3) ? -1.0 : double(actor.targetId)};
        return 1;
    case 6:
    case 14: {
        int range = 0;
        // This lookup gates both codes: if it fails the answer is 1, even for code 14, which
        // otherwise replaces the range found here.
        if (!host.GetCompanionSkillRange(kind, arg3, range)) {
            out = {1.0};
            return 1;
        }
        if (code == 14) range = host.GetSkillAttackRange(arg3, arg4);
        out = {double(AdjustAIAttackRange(host, companionId, range))};
        return 1;
    }
    case 7:
        // Returning 0 gives the script no value, as for an unknown code. Code 12 does the same for
        // a homunculus.
        if (!homun) return 0;
        out = {exists ? double(actor.renderJob % 6000) : -1.0};
        return 1;
    case 8:
    case 9:
    case 10:
    case 11:
        if (id == playerId)
            out = {double(VitalsValue(host.GetPlayerVitals(), code))};
        else if (id == companionId)
            out = {double(VitalsValue(host.GetCompanionVitals(kind), code))};
        else
            out = {-1.0};
        return 1;
    case 12:
        if (homun) return 0;
        if (!exists)
            out = {-1.0};
        else if (actor.renderJob >= 6018 && actor.renderJob <= 6052)
            out = {double(actor.renderJob % 6017 + 1)};
        else
            out = {1.0};
        return 1;
    default:
        return 0;
    }
}

int GetV(lua_State* L, int kind) {
    const int code = lua::ToInt(luaL_checknumber(L, 1));
    const uint32_t id = ToActorId(luaL_checknumber(L, 2));
    const int arg3 = lua::ToInt(luaL_optnumber(L, 3, 0));
    const int arg4 = lua::ToInt(luaL_optnumber(L, 4, 0));
    std::vector<double> out;
    const int count = ComputeV(kind, code, id, arg3, arg4, out);
    // Nothing has been pushed, so GetV(2, id) returns the id it was given, and further arguments
    // would put the last of them there instead.
    if (count == kHandBackLast) return 1;  // the top of the stack: the last argument
    PushNumbers(L, out);
    return count;
}

void TraceIfOn(const char* text, size_t size) {
    // The namespace is spelled out because the Lua function TraceAI in fn would hide the one that
    // writes the trace.
    if (GetCompanionAIHost().IsTraceAI()) tal::ai::TraceAI(std::string(text, size));
}

}  // namespace

int GetActors(lua_State* L) {
    PushArray(L, ActorIds());
    return 1;
}

int Trace(lua_State* L) {
    // Nothing is traced; the call only raises a Lua error when the argument is not a string or
    // number.
    luaL_checkstring(L, 1);
    return 0;
}

int GetTick(lua_State* L) {
    // Signed 32-bit: a tick count of 2147483648 reaches the script as -2147483648.
    lua_pushnumber(L, static_cast<int32_t>(platform::TimeGetTime()));
    return 1;
}

int IsMonster(lua_State* L) {
    const uint32_t id = ToActorId(luaL_checknumber(L, 1));
    lua_pushnumber(L, tal::ai::IsMonster(GetCompanionAIHost(), id));
    return 1;
}

int TraceAI(lua_State* L) {
    size_t size = 0;
    const char* text = luaL_checklstring(L, 1, &size);
    TraceIfOn(text, size);
    return 0;
}

int GetMsg(lua_State* L) { return CommandTable(L, false); }
int GetResMsg(lua_State* L) { return CommandTable(L, true); }
int GetVHomun(lua_State* L) { return GetV(L, kHomunculusAI); }
int GetVMercenary(lua_State* L) { return GetV(L, kMercenaryAI); }

int TraceValue(lua_State* L) {
    size_t size = 0;
    // Lua converts a number argument to a string in place, so a script passing 5 gets "5" back.
    const char* text = luaL_checklstring(L, 1, &size);
    ChatLine(std::string(text, size), 0xFFFF);
    return 1;  // its argument
}

}  // namespace tal::ai::fn
