#pragma once
// Loading rules for Lua code the client did not ship: the companion AI
// scripts, which players replace, and the files the client writes itself.
// Such code is loaded as source text only (crafted precompiled chunks can
// corrupt the interpreter's memory), and the AI states get only the
// libraries a script needs to think: no files, no process, no debug hooks.
// The data files of the System folder get fewer still.
#include <cstddef>
#include <string>
#include <vector>

struct lua_State;

namespace tal::lua {

// Precompiled chunks begin with "\x1bLua"; Lua itself takes any chunk that
// starts with the escape byte for one.
bool IsBinaryChunk(const char* data, size_t size);

// Whether a Lua file is one the client writes itself: the player's saved
// files under "SaveData\" (any letter case, either separator). Shipped data
// outside it, compiled or not, is the client's own.
bool IsClientWrittenFile(const std::string& name);

// luaL_loadbuffer for source text only: a precompiled chunk is refused with
// an error message on the stack (LUA_ERRSYNTAX).
int LoadSourceChunk(lua_State* L, const char* data, size_t size, const char* chunkName);

// Opens the libraries of a script state whose files live in the given
// folders (game paths relative to the working folder, e.g. "AI"): the base,
// package, table, string and math libraries and os with clock, date,
// difftime and time only; io and debug stay closed. dofile, loadfile,
// loadstring, load and the Lua-module loader of require read source text
// only, from those folders only; C modules cannot be loaded.
void OpenScriptLibs(lua_State* L, const std::vector<std::string>& folders);

// Loads a script file under the rules above; on failure the message is on
// the stack.
int LoadScriptFile(lua_State* L, const std::string& path);

// Opens the libraries of a data file (the feature tables): the base library
// without its loaders of other code (dofile, loadfile, load, loadstring),
// table, string, math, and os with clock, date, difftime and time only. No
// io, debug or package library.
void OpenDataLibs(lua_State* L);

}  // namespace tal::lua
