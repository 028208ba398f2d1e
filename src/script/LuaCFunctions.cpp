/*
 * Gives Lua scripts a set of global C functions through which they show messages, set chat tabs,
 * commands and skills, and move data folders, mostly by way of GetLuaHost().
 * RegisterMainStateFunctions puts them into a state through Register, which records each one as
 * the stub of its name and then installs a replacement instead if there is one.
 * SetMainStateFunction changes the replacements and the live main state together. The two maps
 * behind this belong to the process and not to a state, so they outlive any single Lua state.
 */
#include "script/LuaCFunctions.h"

#include "foundation/FolderUtils.h"
#include "foundation/UserNotice.h"
#include "platform/Fs.h"
#include "script/CLuaMgr.h"
#include "script/LuaAccess.h"
#include "script/LuaHost.h"
#include "script/MainLuaMgr.h"
#include "script/MsgStr.h"
#include "script/VardaServiceTables.h"

#include <lua.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

// Lua raises argument errors with longjmp, which skips C++ destructors: every
// function below fetches its arguments before it makes a C++ object.
namespace tal::lua {
namespace {

// Raises a Lua error when the argument is neither a number nor text that reads as one. 3.9 gives
// 3, and 1e12 gives INT_MAX.
int CheckInt(lua_State* L, int index) { return ToInt(luaL_checknumber(L, index)); }

// "Reports one value" without a value of its own: hands back the last argument.
int HandBackLast(lua_State* L) {
    // Index 0 is no valid stack position, so a call without arguments gets nil as its one result.
    if (lua_gettop(L) == 0)
        lua_pushnil(L);
    else
        lua_pushvalue(L, lua_gettop(L));
    return 1;
}

// Checks the arguments by a pattern of 'n' (number) and 's' (text).
void CheckArgs(lua_State* L, const char* pattern) {
    // Lua counts arguments from 1, so pattern[0] checks argument 1: "nss" asks for a number and
    // two texts. Arguments beyond the pattern are not looked at. By Lua's usual conversions a
    // number passes as text, and text such as "12" passes as a number.
    for (int i = 0; pattern[i]; ++i) {
        if (pattern[i] == 'n')
            luaL_checknumber(L, i + 1);
        else
            luaL_checkstring(L, i + 1);
    }
}

int TraceValue(lua_State* L) {
    const char* text = luaL_checkstring(L, 1);
    // The script goes on once the box returns, with its last argument as the result; with a single
    // argument that is the text itself.
    tal::NoticeBox("Lua error", text, 0);
    return HandBackLast(L);
}

int c_GetMsgString(lua_State* L) {
    int number = CheckInt(L, 1);
    // A negative number gives an empty text and never reaches MsgStr.
    if (number < 0) {
        lua_pushstring(L, "");
        return 1;
    }
    {
        std::string text = MsgStr(number);
        // Lua copies the bytes, so the string may end with this block. Passing the length keeps
        // zero bytes inside the text.
        lua_pushlstring(L, text.data(), text.size());
    }
    return 1;
}

int SetSubChatWndList(lua_State* L) {
    const char* state = luaL_checkstring(L, 1);
    const char* name = luaL_checkstring(L, 2);
    int x = CheckInt(L, 3), y = CheckInt(L, 4), width = CheckInt(L, 5), height = CheckInt(L, 6);
    // Only the exact text "On" switches the tab on; "on" or any other text counts as off.
    int key = tal::GetLuaHost().AddChatTab(std::strcmp(state, "On") == 0, name, x, y, width, height);
    // A negative key is not passed on. The script then gets its last argument back, which is the
    // height when it passed six.
    if (key < 0) return HandBackLast(L);
    lua_pushinteger(L, key);
    return 1;
}

int SetSubChatWndOption(lua_State* L) {
    const char* state = luaL_checkstring(L, 1);
    int key = CheckInt(L, 2), option = CheckInt(L, 3), value = CheckInt(L, 4);
    // Options outside 1 to 22 are dropped without an error, and the script gets the same kind of
    // result either way.
    if (option >= 1 && option <= 22)
        tal::GetLuaHost().SetChatTabOption(std::strcmp(state, "On") == 0, key, option, value != 0);
    return HandBackLast(L);
}

int c_ReqEmotion(lua_State* L) {
    int number = CheckInt(L, 1);
    if (number >= 0) {
        // Two numbers stand for a random choice from a run: 58 becomes 58 to 63, and 81 becomes 81
        // to 87.
        if (number == 58)
            number += std::rand() % 6;
        else if (number == 81)
            number += std::rand() % 7;
        tal::GetLuaHost().SendModeMsg(31, number);
    }
    // Returns the number after the random choice, so the script learns which one was sent. A
    // negative number is returned as it came and nothing is sent.
    lua_pushinteger(L, number);
    return 1;
}

int c_SetCmdOnOffList(lua_State* L) {
    const char* command = luaL_checkstring(L, 1);
    int value = CheckInt(L, 2);
    tal::GetLuaHost().SetCmdOnOff(command, value);
    return 0;
}

int c_GetCmdOnOffValue(lua_State* L) {
    const char* command = luaL_checkstring(L, 1);
    lua_pushinteger(L, tal::GetLuaHost().GetCmdOnOffValue(command));
    return 1;
}

int c_AddSkillList(lua_State* L) {
    int tab = CheckInt(L, 1), id = CheckInt(L, 2);
    const char* name = luaL_checkstring(L, 3);
    int v1 = CheckInt(L, 4), v2 = CheckInt(L, 5), v3 = CheckInt(L, 6);
    // An empty name, or -1 in v1 or v2, marks an entry to skip. v3 is passed on even when it is
    // -1.
    if (*name && v1 != -1 && v2 != -1) tal::GetLuaHost().AddSkill(tab, id, name, v1, v2, v3);
    return HandBackLast(L);
}

int c_AddNeedSkillList(lua_State* L) {
    int id = CheckInt(L, 1), needed = CheckInt(L, 2), level = CheckInt(L, 3);
    if (id != -1 && needed != -1 && level != -1) tal::GetLuaHost().AddNeedSkill(id, needed, level);
    return HandBackLast(L);
}

int RGB(lua_State* L) {
    // Going through unsigned keeps the low byte of negative values well defined: -1 gives 255 and
    // 256 gives 0.
    unsigned r = unsigned(CheckInt(L, 1)) & 0xFF, g = unsigned(CheckInt(L, 2)) & 0xFF,
             b = unsigned(CheckInt(L, 3)) & 0xFF;
    // Red sits in the lowest byte: RGB(255, 128, 0) gives 255 + 128 * 256 = 33023. The largest
    // result, 16777215, is exact in a double.
    lua_pushnumber(L, double(r + g * 256 + b * 65536));
    return 1;
}

int c_ChangeDirectoryOfDatas(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    const char* oldFolder = luaL_checkstring(L, 2);
    const char* newFolder = luaL_checkstring(L, 3);
    // Data scripts may move the client's own data folders only.
    using tal::platform::StaysInsideFolder;
    if (!StaysInsideFolder(name) || !StaysInsideFolder(oldFolder) || !StaysInsideFolder(newFolder)) return 0;
    std::string oldPath = std::string(oldFolder) + "\\" + name;
    std::string newPath = std::string(newFolder) + "\\" + name;
    // An existing target is never replaced and a missing source is no error, so a script may
    // repeat the call: once x\a has become y\a, the next run stops here.
    if (tal::platform::PathExists(newPath) || !tal::platform::PathExists(oldPath)) return 0;
    // The parent folder has to exist before the rename, which does not create folders.
    if (!MakeFolderPath(newFolder)) return 0;
    std::rename(tal::platform::ResolveGamePath(oldPath).c_str(), tal::platform::ResolveGamePath(newPath).c_str());
    return 0;
}

// Effect-tool setters: the effect objects put their own in place
// (SetMainStateFunction); without them no effect is alive to set.
int SetEmitterInfo(lua_State* L) { CheckArgs(L, "nn"); return 0; }
int SetMagicFloorInfo(lua_State* L) { CheckArgs(L, "nn"); return 0; }
int SetEvilsPawInfo(lua_State* L) { CheckArgs(L, "nn"); return 0; }
int SetOtherEffectInfo(lua_State* L) { CheckArgs(L, "nnn"); return 0; }
int SetAnimatedEmitterInfo(lua_State* L) { CheckArgs(L, "nn"); return 0; }
int SetEZ2STRInfo(lua_State* L) { CheckArgs(L, "nn"); return 0; }

// The entry-queue manager puts its own in place (SetMainStateFunction);
// without it a queue is only checked.
int AddEntryQueue(lua_State* L) { CheckArgs(L, "nssnnnnnnnnnsssss"); return 0; }

// These fill windows that are not open (no window exists yet).
int add_ingredient(lua_State* L) { CheckArgs(L, "nn"); return 0; }
int add_ingredient_lepore_upgrade_box(lua_State* L) { CheckArgs(L, "n"); return 0; }
int add_cashshop_banner(lua_State* L) { CheckArgs(L, "ss"); return 0; }
int add_checkAttendance_banner(lua_State* L) { CheckArgs(L, "ssnn"); return 0; }

// The functions that replace stubs, by name.
std::map<std::string, lua_CFunction>& MainStateReplacements() {
    // Built on first use, so a call made while other static objects are still being set up finds a
    // finished map.
    static std::map<std::string, lua_CFunction> replacements;
    return replacements;
}

// The stubs registered, so that a replacement taken back finds its stub.
std::map<std::string, lua_CFunction>& MainStateStubs() {
    static std::map<std::string, lua_CFunction> stubs;
    return stubs;
}

void Register(lua_State* L, const char* name, lua_CFunction function) {
    // emplace keeps an entry that is already there, so registering the same name on a second state
    // does not disturb the stub.
    MainStateStubs().emplace(name, function);
    auto replacement = MainStateReplacements().find(name);
    lua_pushcclosure(L, replacement != MainStateReplacements().end() ? replacement->second : function, 0);
    lua_setfield(L, LUA_GLOBALSINDEX, name);
}

}  // namespace

// Records the change before it looks for the main state. A call made before that state exists is
// therefore not lost, because Register finds the replacement later. States other than the main one
// keep the function they were registered with.
void SetMainStateFunction(const char* name, MainStateFunction function) {
    if (!name) return;
    if (function)
        MainStateReplacements()[name] = function;
    else
        MainStateReplacements().erase(name);
    CLuaMgr* main = GetMainLuaMgr();
    lua_State* L = main ? main->CallState() : nullptr;
    if (!L) return;
    auto stub = MainStateStubs().find(name);
    // Picks the new function, else the recorded stub. A name that was never registered has no
    // stub, so taking its replacement back sets the global to nil, which removes it.
    lua_CFunction now = function ? function : (stub != MainStateStubs().end() ? stub->second : nullptr);
    if (now)
        lua_pushcclosure(L, now, 0);
    else
        lua_pushnil(L);
    lua_setfield(L, LUA_GLOBALSINDEX, name);
}

// Can be called alone for a state that needs just these two. They still go through Register, so a
// replacement under either name applies there too.
void RegisterVardaLuaFunctions(lua_State* L) {
    Register(L, "AddItmeTovardaServiceMapList", AddItmeTovardaServiceMapList);
    Register(L, "AddItmeToExceptionMiniMapPosList", AddItmeToExceptionMiniMapPosList);
}

// Has to run for each new main state, since the globals live in the state. Replacements set
// earlier are picked up here.
void RegisterMainStateFunctions(lua_State* L) {
    Register(L, "TraceValue", TraceValue);
    Register(L, "c_GetMsgString", c_GetMsgString);
    Register(L, "SetSubChatWndList", SetSubChatWndList);
    Register(L, "SetSubChatWndOption", SetSubChatWndOption);
    Register(L, "c_ReqEmotion", c_ReqEmotion);
    Register(L, "c_SetCmdOnOffList", c_SetCmdOnOffList);
    Register(L, "c_GetCmdOnOffValue", c_GetCmdOnOffValue);
    Register(L, "c_AddSkillList", c_AddSkillList);
    Register(L, "c_AddNeedSkillList", c_AddNeedSkillList);
    Register(L, "RGB", RGB);
    Register(L, "c_ChangeDirectoryOfDatas", c_ChangeDirectoryOfDatas);
    Register(L, "SetEmitterInfo", SetEmitterInfo);
    Register(L, "SetMagicFloorInfo", SetMagicFloorInfo);
    Register(L, "SetEvilsPawInfo", SetEvilsPawInfo);
    Register(L, "SetOtherEffectInfo", SetOtherEffectInfo);
    Register(L, "SetAnimatedEmitterInfo", SetAnimatedEmitterInfo);
    Register(L, "SetEZ2STRInfo", SetEZ2STRInfo);
    RegisterVardaLuaFunctions(L);
    Register(L, "AddEntryQueue", AddEntryQueue);
    Register(L, "add_ingredient", add_ingredient);
    Register(L, "add_ingredient_lepore_upgrade_box", add_ingredient_lepore_upgrade_box);
    Register(L, "add_cashshop_banner", add_cashshop_banner);
    Register(L, "add_checkAttendance_banner", add_checkAttendance_banner);
}

}  // namespace tal::lua
