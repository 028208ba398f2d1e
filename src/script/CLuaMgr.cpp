/*
 * Owns one Lua state, runs script files in it and reads their globals for C++ callers. Init has to
 * come before anything useful; without a state the readers return 0, false or empty. Some readers
 * leave a table on the Lua stack so that PushSubTable can descend from it, and ClearStack ends
 * such a walk. The generation number changes whenever the state is closed, rebuilt or about to
 * load a file.
 */
#include "script/CLuaMgr.h"

#include "foundation/MessageFormat.h"
#include "foundation/UserNotice.h"
#include "resource/CFile.h"
#include "resource/CFileMgr.h"
#include "script/LuaCFunctions.h"
#include "script/LuaGamePaths.h"
#include "script/LuaAccess.h"
#include "script/LuaChunkLayout.h"
#include "script/LuaSandbox.h"

#include <lua.hpp>

namespace {

// MessageBoxA's text buffer held 500 bytes with its terminator.
constexpr size_t kErrorBoxText = 499;

bool Exists(const std::string& path, bool inDataFolder, bool diskOnly) {
    return inDataFolder ? FileExists(path, diskOnly) : CFileMgr::GetInstance().Exists(path, diskOnly);
}

// Pushes nothing for any other kind, and lua_rawget would then take the table itself as the key.
// Callers therefore reject such kinds first.
void PushKey(lua_State* L, int keyKind, int intKey, const char* textKey) {
    if (keyKind == 0)
        lua_pushinteger(L, intKey);
    else if (keyKind == 1)
        lua_pushstring(L, textKey);
}

}  // namespace

CLuaMgr::~CLuaMgr() { Close(); }

uint64_t CLuaMgr::NextGeneration() {
    // One counter serves all managers, so a new manager doesn't repeat a number an earlier one
    // had.
    static uint64_t last = 0;
    return ++last;
}

void CLuaMgr::Close() {
    generation_ = NextGeneration();
    if (state_) lua_close(state_);
    // Cleared so that a second Close, such as the destructor's, doesn't close the state twice.
    // Threads from NewThread end with the state.
    state_ = nullptr;
    reported_.clear();
}

void CLuaMgr::Init() {
    Close();
    generation_ = NextGeneration();
    state_ = luaL_newstate();
    if (!state_) return;
    luaL_openlibs(state_);
    tal::lua::RegisterMainStateFunctions(state_);
    tal::lua::UseGamePathsForFiles(state_);
}

void CLuaMgr::ErrorBox(const std::string& caption, const std::string& text) {
    std::string shown = text;
    tal::CutText(shown, kErrorBoxText);
    tal::NoticeBox(caption, shown, 0);
}

void CLuaMgr::ErrorBoxOnce(const std::string& caption, const std::string& text) {
    // Only the caption counts: a different text under a caption already shown stays silent until
    // Close empties the set.
    if (reported_.insert(caption).second) ErrorBox(caption, text);
}

bool CLuaMgr::LoadFile(const std::string& name, bool inDataFolder, bool noPrefix) {
    return LoadFile(name, inDataFolder, noPrefix, nullptr);
}

bool CLuaMgr::LoadFile(const std::string& name, bool inDataFolder, bool noPrefix, std::string* error) {
    if (error) error->clear();
    if (!state_) return false;
    // Changed before the outcome is known, because a chunk that fails midway has already run its
    // earlier statements and may have changed globals.
    generation_ = NextGeneration();
    // The name "abc" is tried as "LuaFiles514\abc.lub", then as "LuaFiles514\abc.lua". When
    // neither exists the result is false, with no box and the error text left empty.
    const std::string base = noPrefix ? name : "LuaFiles514\\" + name;
    std::string path = base + ".lub";
    if (!Exists(path, inDataFolder, noPrefix)) {
        path = base + ".lua";
        if (!Exists(path, inDataFolder, noPrefix)) return false;
    }
    CFile file;
    if (!file.Open(path, 0, inDataFolder, noPrefix)) return false;
    const char* data = reinterpret_cast<const char*>(file.Data());
    const size_t size = file.Size();

    // The files the client writes itself are read back as text only: a
    // precompiled chunk there did not come from the client.
    int status = tal::lua::IsClientWrittenFile(name) ? tal::lua::LoadSourceChunk(state_, data, size, "buf")
                                                     : tal::lua::LoadChunk(state_, data, size, "buf");
    if (status == 0) status = lua_pcall(state_, 0, 0, 0);
    if (status == 0) return true;
    // The text belongs to the Lua value on the stack, so it is copied or shown before the pop. It
    // is null when the script raised something other than a string or number.
    const char* text = lua_tostring(state_, -1);
    if (error)
        error->assign(text ? text : "(error object is not a string)");
    else
        ErrorBox(name, std::string(text ? text : "") + "\n");
    lua_pop(state_, 1);
    return false;
}

int CLuaMgr::GetGlobalNumber(const std::string& name) {
    if (!state_ || !lua_checkstack(state_, 1)) return 0;
    tal::lua::RawGetGlobal(state_, name.c_str());
    // Numeric text counts as a number. A global that really holds -1 looks the same as one that is
    // no number.
    if (!lua_isnumber(state_, -1)) return -1;
    int value = tal::lua::ToInt(lua_tonumber(state_, -1));
    lua_pop(state_, 1);
    return value;
}

std::string CLuaMgr::GetGlobalString(const std::string& name) {
    if (!state_ || !lua_checkstack(state_, 1)) return {};
    tal::lua::RawGetGlobal(state_, name.c_str());
    if (!lua_isstring(state_, -1)) return {};
    size_t length = 0;
    const char* text = lua_tolstring(state_, -1, &length);
    // Copied before the pop, after which Lua may free the text.
    std::string value(text, length);
    lua_pop(state_, 1);
    return value;
}

bool CLuaMgr::IsTable(const std::string& name) {
    if (!state_ || !lua_checkstack(state_, 1)) return false;
    tal::lua::RawGetGlobal(state_, name.c_str());
    // The global stays on the stack whatever its type, ready for PushSubTable; IsFunction pops its
    // value instead.
    return lua_istable(state_, -1);
}

bool CLuaMgr::IsFunction(const std::string& name) {
    if (!state_ || !lua_checkstack(state_, 1)) return false;
    tal::lua::RawGetGlobal(state_, name.c_str());
    const bool function = lua_isfunction(state_, -1);
    lua_pop(state_, 1);
    return function;
}

int CLuaMgr::GetTableNumber(const std::string& table, int keyKind, int intKey, const char* textKey) {
    if (!state_ || !lua_checkstack(state_, 2)) return 0;
    if (keyKind == 1 && !textKey) return -1;
    tal::lua::RawGetGlobal(state_, table.c_str());
    if (!lua_istable(state_, -1) || keyKind < 0 || keyKind > 1) return -1;
    PushKey(state_, keyKind, intKey, textKey);
    // A raw lookup runs no metamethod, so it can't raise an error from script code. Only the value
    // is popped below; the table stays on the stack.
    lua_rawget(state_, -2);
    int value = lua_isnumber(state_, -1) ? tal::lua::ToInt(lua_tonumber(state_, -1)) : -1;
    lua_pop(state_, 1);
    return value;
}

std::string CLuaMgr::GetTableString(const std::string& table, int keyKind, int intKey, const char* textKey) {
    if (!state_ || !lua_checkstack(state_, 2)) return {};
    if (keyKind == 1 && !textKey) return {};
    tal::lua::RawGetGlobal(state_, table.c_str());
    if (!lua_istable(state_, -1) || keyKind < 0 || keyKind > 1) return {};
    PushKey(state_, keyKind, intKey, textKey);
    lua_rawget(state_, -2);
    std::string value;
    if (lua_isstring(state_, -1)) {
        size_t length = 0;
        const char* text = lua_tolstring(state_, -1, &length);
        value.assign(text, length);
    }
    lua_pop(state_, 1);
    return value;
}

bool CLuaMgr::PushSubTable(int keyKind, int intKey, const char* textKey) {
    if (!state_ || !lua_checkstack(state_, 2)) return false;
    // Looking a key up in a value that is no table would raise outside any
    // protected call.
    if (!lua_istable(state_, -1) || keyKind < 0 || keyKind > 1 || (keyKind == 1 && !textKey)) {
        // The nil keeps the stack one value higher, as a failed lookup does, so a caller's count
        // of levels holds. After IsTable("A"), the call (0, 2, nullptr) leaves A[2] on top of A.
        lua_pushnil(state_);
        return false;
    }
    PushKey(state_, keyKind, intKey, textKey);
    lua_rawget(state_, -2);
    return lua_istable(state_, -1);
}

lua_State* CLuaMgr::NewThread(int& ref) {
    ref = LUA_NOREF;
    if (!state_ || !lua_checkstack(state_, 1)) return nullptr;
    lua_State* thread = lua_newthread(state_);
    // luaL_ref pops the thread and anchors it in the registry, which keeps it from being
    // collected. The caller owns the reference and gives it back with luaL_unref.
    ref = luaL_ref(state_, LUA_REGISTRYINDEX);
    return thread;
}

void CLuaMgr::ClearStack() {
    if (state_) lua_settop(state_, 0);
}
