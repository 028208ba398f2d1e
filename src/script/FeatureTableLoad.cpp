/*
 * Runs a feature's Lua file in a state of its own and turns main()'s two results into success or a
 * notice box. The C functions are registered first, then the file is loaded and run, and only then
 * is main looked up, since running the file is what defines it.
 */
#include "script/FeatureTableLoad.h"

#include "foundation/UserNotice.h"
#include "platform/Fs.h"
#include "script/LuaAccess.h"
#include "script/LuaChunkLayout.h"
#include "script/LuaSandbox.h"
#include "script/NLuaState.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tal::lua {
namespace {

// luaL_loadfile on a game path: the feature files are named with either
// separator and any letter case.
int LoadDiskFile(lua_State* L, const char* path) {
    std::vector<uint8_t> bytes;
    if (!tal::platform::ReadWholeFile(path, bytes)) {
        // Leaves one message on the stack, as a failed Lua load does, so the caller can pop or
        // show it the same way.
        lua_pushfstring(L, "cannot open %s", path);
        return LUA_ERRFILE;
    }
    std::string chunkName = std::string("@") + path;
    return LoadChunk(L, reinterpret_cast<const char*>(bytes.data()), bytes.size(), chunkName.c_str());
}

bool Fail(lua_State* L, const char* caption) {
    const char* text = lua_tostring(L, -1);
    tal::NoticeBox(caption, text ? text : "(error object is not a string)", 0);
    return false;
}

}  // namespace

bool LoadFeatureTable(const FeatureTable& table) {
    NLuaState state;
    if (!state.m_valid) return false;
    lua_State* L = state.m_state;
    OpenDataLibs(L);
    for (const luaL_Reg* f = table.functions; f && f->name; ++f) {
        lua_pushcclosure(L, f->func, 0);
        lua_setfield(L, LUA_GLOBALSINDEX, f->name);
    }

    int status = LoadDiskFile(L, table.path);
    if (status != 0 && table.fallbackPath) {
        // Drops the first error, so if the fallback fails too, its message is the one shown. An
        // error while running the first file does not lead here.
        lua_pop(L, 1);
        status = LoadDiskFile(L, table.fallbackPath);
    }
    if (status == 0) status = lua_pcall(L, 0, 0, 0);
    if (status != 0) return Fail(L, table.caption);

    RawGetGlobal(L, "main");
    // Asking for two results pads missing ones with nil, so the verdict is at -2 and the text at
    // -1. A main returning only true therefore fails the string test below.
    if (lua_pcall(L, 0, 2, 0) != 0) return Fail(L, table.caption);
    if (table.verdict == FeatureTable::Verdict::NotJudged) return true;

    if (!lua_isstring(L, -1)) {
        tal::NoticeBox(table.caption, "second return value is not string...", 0);
        return false;
    }
    if (lua_toboolean(L, -2)) return true;
    const char* reason = lua_tostring(L, -1);
    const char* lead = table.verdict == FeatureTable::Verdict::ErrorFound ? "error found :" : "error : ";
    tal::NoticeBox(table.caption, std::string(lead) + reason, 0);
    return false;
}

}  // namespace tal::lua
