#pragma once
// The 14 global C functions of a companion AI state, through which the
// script looks at the world and acts.
#include <cstdint>

struct lua_State;

namespace tal::ai {

// Registers them in their fixed order; `GetV` and `Attack` in the variant of
// the kind (0 homunculus, 1 mercenary).
void RegisterAIFunctions(lua_State* L, int kind);

namespace fn {

// The message that the companion has no attack target.
constexpr int kNoTarget = 3287;

// Queries: AIQueryFunctions.cpp.
int GetActors(lua_State* L);
int Trace(lua_State* L);
int GetTick(lua_State* L);
int IsMonster(lua_State* L);
int TraceAI(lua_State* L);
int GetMsg(lua_State* L);
int GetResMsg(lua_State* L);
int GetVHomun(lua_State* L);
int GetVMercenary(lua_State* L);
int TraceValue(lua_State* L);

// Requests: AIActionFunctions.cpp.
int SkillGround(lua_State* L);
int MoveToOwner(lua_State* L);
int Move(lua_State* L);
int SkillObject(lua_State* L);
int AttackHomun(lua_State* L);
int AttackMercenary(lua_State* L);

}  // namespace fn

// Actor ids travel as Lua numbers holding the 32-bit id.
uint32_t ToActorId(double value);

}  // namespace tal::ai
