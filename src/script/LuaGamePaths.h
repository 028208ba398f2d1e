#pragma once
// The data scripts of the main Lua state name files the way the game does
// ("SaveData\OptionInfo.lua": '\' separators, any letter case, bytes in the
// service's code page). Their file functions take such names through the
// game-path normaliser, so that they reach the same files as the client.
struct lua_State;

namespace tal::lua {

// Wraps io.open, io.lines, io.input, io.output, dofile, loadfile, os.remove
// and os.rename of the state: a file name given as a string is mapped to its
// disk path before the function runs. Other arguments pass unchanged.
void UseGamePathsForFiles(lua_State* L);

}  // namespace tal::lua
