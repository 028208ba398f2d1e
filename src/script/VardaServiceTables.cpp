/*
 * Fills two global tables from script calls: each function checks its arguments' Lua types, stores
 * the row and returns no values to the script.
 */
#include "script/VardaServiceTables.h"

#include "script/LuaAccess.h"

#include <lua.hpp>

std::map<std::string, std::vector<std::string>> ServiceMapList;
std::map<std::string, std::pair<float, float>> ExceptionMiniMapPosList;

namespace tal::lua {
namespace {

// Only a real Lua string names a map: a number would be turned into one.
bool VardaTextArg(lua_State* L, int index, std::string& out) {
    // A missing argument has type LUA_TNONE and fails here too.
    if (lua_type(L, index) != LUA_TSTRING) return false;
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    // Copied by length, because a Lua string may contain zero bytes.
    out.assign(text, length);
    return true;
}

}  // namespace

int AddItmeTovardaServiceMapList(lua_State* L) {
    std::string source, destination;
    if (!VardaTextArg(L, 1, source) || !VardaTextArg(L, 2, destination)) return 0;
    ServiceMapList[source].push_back(std::move(destination));
    return 0;
}

int AddItmeToExceptionMiniMapPosList(lua_State* L) {
    std::string name;
    // lua_isnumber would also accept numeric strings, so the type itself is compared.
    if (!VardaTextArg(L, 1, name) || lua_type(L, 2) != LUA_TNUMBER || lua_type(L, 3) != LUA_TNUMBER) return 0;
    const float dx = static_cast<float>(ToInt(lua_tonumber(L, 2)));
    const float dy = static_cast<float>(ToInt(lua_tonumber(L, 3)));
    // A repeated name replaces its earlier offset, whereas destinations accumulate.
    ExceptionMiniMapPosList[name] = {dx, dy};
    return 0;
}

}  // namespace tal::lua
