#pragma once
// The global C functions of the main state, which the data files call back
// into the client.
struct lua_State;

namespace tal::lua {

// Registers them in their fixed order as globals of the state.
void RegisterMainStateFunctions(lua_State* L);

// A higher subsystem's own function under one of those names (the effect
// objects' setters): it replaces the stub on the main state at once and on
// every state registered later. Null puts the stub back.
using MainStateFunction = int (*)(lua_State* L);
void SetMainStateFunction(const char* name, MainStateFunction function);

// The warp-service tables' two functions (AddItmeTovardaServiceMapList,
// AddItmeToExceptionMiniMapPosList; VardaServiceTables.h).
void RegisterVardaLuaFunctions(lua_State* L);

}  // namespace tal::lua
