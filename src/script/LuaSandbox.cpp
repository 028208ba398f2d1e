#include "script/LuaSandbox.h"

#include "platform/Fs.h"

#include <lua.hpp>

#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace tal::lua {
namespace {

const char kFoldersKey[] = "tal.scriptFolders";
const char kBinaryRefused[] = "precompiled chunks are not accepted here";

bool SameNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The path's components when it is a relative path inside one of the
// registered folders, without ".." anywhere; empty otherwise.
std::string AllowedPath(lua_State* L, const std::string& path) {
    if (!tal::platform::StaysInsideFolder(path)) return {};
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/' && path[i] != '\\') continue;
        std::string part = path.substr(start, i - start);
        start = i + 1;
        if (part.empty()) {
            if (i == path.size()) return {};  // a folder
            continue;
        }
        if (part != ".") parts.push_back(part);
    }
    if (parts.size() < 2) return {};
    bool inside = false;
    lua_getfield(L, LUA_REGISTRYINDEX, kFoldersKey);
    if (lua_istable(L, -1)) {
        for (int i = 1;; ++i) {
            lua_rawgeti(L, -1, i);
            const char* folder = lua_tostring(L, -1);
            lua_pop(L, 1);
            if (!folder) break;
            if (SameNoCase(parts[0], folder)) inside = true;
        }
    }
    lua_pop(L, 1);
    if (!inside) return {};
    std::string joined;
    for (const std::string& part : parts) joined += (joined.empty() ? "" : "\\") + part;
    return joined;
}

// Lua raises errors with longjmp, which skips C++ destructors: no C++ object
// may be alive where these functions raise.
int LoadNamedFile(lua_State* L) {
    const char* path = luaL_checkstring(L, 1);
    return LoadScriptFile(L, path);
}

int SafeDofile(lua_State* L) {
    int base = lua_gettop(L);
    if (LoadNamedFile(L) != 0) return lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - base;
}

int SafeLoadfile(lua_State* L) {
    if (LoadNamedFile(L) == 0) return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

int LoadResult(lua_State* L, int status) {
    if (status == 0) return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

int SafeLoadstring(lua_State* L) {
    size_t size = 0;
    const char* text = luaL_checklstring(L, 1, &size);
    const char* name = luaL_optstring(L, 2, text);
    return LoadResult(L, LoadSourceChunk(L, text, size, name));
}

int SafeLoad(lua_State* L) {
    luaL_checktype(L, 1, LUA_TFUNCTION);
    const char* name = luaL_optstring(L, 2, "=(load)");
    luaL_Buffer buffer;
    luaL_buffinit(L, &buffer);
    for (;;) {
        lua_pushvalue(L, 1);
        lua_call(L, 0, 1);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            break;
        }
        if (!lua_isstring(L, -1)) return luaL_error(L, "reader function must return a string");
        size_t size = 0;
        lua_tolstring(L, -1, &size);
        if (size == 0) {
            lua_pop(L, 1);
            break;
        }
        luaL_addvalue(&buffer);
    }
    luaL_pushresult(&buffer);
    size_t size = 0;
    const char* text = lua_tolstring(L, -1, &size);
    return LoadResult(L, LoadSourceChunk(L, text, size, name));
}

// package.loaders entry for Lua modules: "a.b" is the file "a/b.lua".
int ModuleLoader(lua_State* L) {
    luaL_checkstring(L, 1);
    int status = 0;
    {
        std::string path = lua_tostring(L, 1);
        for (char& c : path)
            if (c == '.') c = '/';
        path += ".lua";
        if (AllowedPath(L, path).empty() || !tal::platform::PathExists(path)) {
            lua_pushfstring(L, "\n\tno file '%s'", path.c_str());
            return 1;
        }
        status = LoadScriptFile(L, path);
    }
    if (status != 0) return luaL_error(L, "error loading module '%s':\n\t%s", lua_tostring(L, 1), lua_tostring(L, -1));
    return 1;
}

// os keeps its clock and calendar; the rest reaches files, the environment,
// the process and its locale. package.loaded shares the table.
void KeepOsClockFunctions(lua_State* L) {
    lua_getfield(L, LUA_GLOBALSINDEX, LUA_OSLIBNAME);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    lua_newtable(L);
    for (const char* kept : {"clock", "date", "difftime", "time"}) {
        lua_getfield(L, -2, kept);
        lua_setfield(L, -2, kept);
    }
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_GLOBALSINDEX, LUA_OSLIBNAME);
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    if (lua_istable(L, -1)) {
        lua_pushvalue(L, -2);
        lua_setfield(L, -2, LUA_OSLIBNAME);
    }
    lua_pop(L, 3);
}

void OpenLibraries(lua_State* L, std::initializer_list<luaL_Reg> libraries) {
    for (const luaL_Reg& library : libraries) {
        lua_pushcfunction(L, library.func);
        lua_pushstring(L, library.name);
        lua_call(L, 1, 0);
    }
    KeepOsClockFunctions(L);
}

}  // namespace

bool IsClientWrittenFile(const std::string& name) {
    constexpr size_t kFolderLength = 8;  // "SaveData"
    if (name.size() <= kFolderLength || (name[kFolderLength] != '\\' && name[kFolderLength] != '/')) return false;
    return SameNoCase(name.substr(0, kFolderLength), "savedata");
}

bool IsBinaryChunk(const char* data, size_t size) { return size > 0 && data[0] == LUA_SIGNATURE[0]; }

int LoadSourceChunk(lua_State* L, const char* data, size_t size, const char* chunkName) {
    if (IsBinaryChunk(data, size)) {
        lua_pushstring(L, kBinaryRefused);
        return LUA_ERRSYNTAX;
    }
    return luaL_loadbuffer(L, data, size, chunkName);
}

int LoadScriptFile(lua_State* L, const std::string& path) {
    std::string allowed = AllowedPath(L, path);
    if (allowed.empty()) {
        lua_pushfstring(L, "cannot open %s: outside the script folders", path.c_str());
        return LUA_ERRFILE;
    }
    std::vector<uint8_t> bytes;
    if (!tal::platform::ReadWholeFile(allowed, bytes)) {
        lua_pushfstring(L, "cannot open %s", path.c_str());
        return LUA_ERRFILE;
    }
    std::string chunkName = "@" + path;
    return LoadSourceChunk(L, reinterpret_cast<const char*>(bytes.data()), bytes.size(), chunkName.c_str());
}

void OpenScriptLibs(lua_State* L, const std::vector<std::string>& folders) {
    // Players download and share these scripts: the io and debug libraries
    // (files, and the registry behind every guard here) are never opened.
    OpenLibraries(L, {{"", luaopen_base},
                      {LUA_LOADLIBNAME, luaopen_package},
                      {LUA_TABLIBNAME, luaopen_table},
                      {LUA_STRLIBNAME, luaopen_string},
                      {LUA_MATHLIBNAME, luaopen_math},
                      {LUA_OSLIBNAME, luaopen_os}});

    lua_newtable(L);
    for (size_t i = 0; i < folders.size(); ++i) {
        lua_pushstring(L, folders[i].c_str());
        lua_rawseti(L, -2, int(i + 1));
    }
    lua_setfield(L, LUA_REGISTRYINDEX, kFoldersKey);

    lua_register(L, "dofile", SafeDofile);
    lua_register(L, "loadfile", SafeLoadfile);
    lua_register(L, "loadstring", SafeLoadstring);
    lua_register(L, "load", SafeLoad);

    lua_getfield(L, LUA_GLOBALSINDEX, "package");
    if (lua_istable(L, -1)) {
        lua_pushnil(L);
        lua_setfield(L, -2, "loadlib");
        lua_pushstring(L, "./?.lua");
        lua_setfield(L, -2, "path");
        lua_pushstring(L, "");
        lua_setfield(L, -2, "cpath");
        lua_getfield(L, -1, "loaders");
        if (lua_istable(L, -1)) {
            lua_newtable(L);
            lua_rawgeti(L, -2, 1);  // the preload searcher
            lua_rawseti(L, -2, 1);
            lua_pushcfunction(L, ModuleLoader);
            lua_rawseti(L, -2, 2);
            lua_setfield(L, -3, "loaders");
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

void OpenDataLibs(lua_State* L) {
    OpenLibraries(L, {{"", luaopen_base},
                      {LUA_TABLIBNAME, luaopen_table},
                      {LUA_STRLIBNAME, luaopen_string},
                      {LUA_MATHLIBNAME, luaopen_math},
                      {LUA_OSLIBNAME, luaopen_os}});
    for (const char* closed : {"dofile", "loadfile", "load", "loadstring"}) {
        lua_pushnil(L);
        lua_setfield(L, LUA_GLOBALSINDEX, closed);
    }
}

}  // namespace tal::lua
