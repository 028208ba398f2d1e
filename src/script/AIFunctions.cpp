/*
 * Fills a companion's Lua state with its global functions, picking the GetV and Attack variants by
 * kind, and converts the Lua numbers that carry actor ids back to 32-bit ids.
 */
#include "script/AIFunctions.h"

#include "script/CompanionAIHost.h"

#include <lua.hpp>

#include <cmath>
#include <cstdint>

namespace tal::ai {

void RegisterAIFunctions(lua_State* L, int kind) {
    const bool homun = kind == kHomunculusAI;
    const luaL_Reg functions[] = {
        {"GetActors", fn::GetActors},
        {"Trace", fn::Trace},
        {"GetTick", fn::GetTick},
        {"SkillGround", fn::SkillGround},
        {"IsMonster", fn::IsMonster},
        {"TraceAI", fn::TraceAI},
        {"MoveToOwner", fn::MoveToOwner},
        {"Move", fn::Move},
        {"GetMsg", fn::GetMsg},
        {"GetResMsg", fn::GetResMsg},
        {"SkillObject", fn::SkillObject},
        {"GetV", homun ? fn::GetVHomun : fn::GetVMercenary},
        {"Attack", homun ? fn::AttackHomun : fn::AttackMercenary},
        {"TraceValue", fn::TraceValue},
    };
    // lua_setfield pops the closure just pushed, so the stack ends each round as it began.
    for (const luaL_Reg& f : functions) {
        lua_pushcclosure(L, f.func, 0);
        lua_setfield(L, LUA_GLOBALSINDEX, f.name);
    }
}

uint32_t ToActorId(double value) {
    if (std::isnan(value)) return 0;
    // Wraps like the 32-bit id it holds; beyond 64 bits there is nothing to keep.
    if (value >= 9.2e18 || value <= -9.2e18) return 0;
    // Going through 64 bits makes the wrap well defined: -1 becomes 4294967295 and 4294967297
    // becomes 1.
    return static_cast<uint32_t>(static_cast<int64_t>(value));
}

}  // namespace tal::ai
