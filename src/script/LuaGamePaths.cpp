#include "script/LuaGamePaths.h"

#include "platform/Fs.h"

#include <lua.hpp>

#include <string>

namespace tal::lua {
namespace {

// Upvalue 1: the wrapped function; upvalue 2: a bit mask of the arguments
// (bit 0 = the first) that name files.
int CallWithDiskPaths(lua_State* L) {
    const int mask = static_cast<int>(lua_tointeger(L, lua_upvalueindex(2)));
    const int count = lua_gettop(L);
    for (int i = 1; i <= count && i <= 2; ++i) {
        if (!(mask & (1 << (i - 1))) || lua_type(L, i) != LUA_TSTRING) continue;
        // No C++ object may outlive this block: the call below can raise.
        {
            size_t length = 0;
            const char* name = lua_tolstring(L, i, &length);
            const std::string disk = tal::platform::ResolveGamePath(std::string(name, length));
            lua_pushlstring(L, disk.data(), disk.size());
        }
        lua_replace(L, i);
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, count, LUA_MULTRET);
    return lua_gettop(L);
}

// Replaces table[field] (the globals for a null table) by the wrapper.
void Wrap(lua_State* L, const char* table, const char* field, int mask) {
    if (table) {
        lua_getfield(L, LUA_GLOBALSINDEX, table);
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            return;
        }
    } else {
        lua_pushvalue(L, LUA_GLOBALSINDEX);
    }
    lua_getfield(L, -1, field);
    if (lua_isfunction(L, -1)) {
        lua_pushinteger(L, mask);
        lua_pushcclosure(L, CallWithDiskPaths, 2);
        lua_setfield(L, -2, field);
    } else {
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

}  // namespace

void UseGamePathsForFiles(lua_State* L) {
    if (!L) return;
    Wrap(L, "io", "open", 1);
    Wrap(L, "io", "lines", 1);
    Wrap(L, "io", "input", 1);
    Wrap(L, "io", "output", 1);
    Wrap(L, nullptr, "dofile", 1);
    Wrap(L, nullptr, "loadfile", 1);
    Wrap(L, "os", "remove", 1);
    Wrap(L, "os", "rename", 3);
}

}  // namespace tal::lua
