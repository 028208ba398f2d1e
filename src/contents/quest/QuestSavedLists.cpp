// The player's two quest choices kept across runs: Lua chunks of quest ids
// under "SaveData", written by the client and run again at the next start.
#include "contents/quest/CRenewQuestMgr.h"

#include "foundation/UserNotice.h"
#include "platform/Fs.h"
#include "script/CLuaMgr.h"
#include "script/LuaSandbox.h"

#include <lua.hpp>

#include <cmath>

namespace {

// A saved list is a table constructor; anything that runs longer is not one.
constexpr int kInstructionBudget = 1 << 20;
constexpr size_t kMaxSavedFileBytes = 1 << 20;

bool Save(const char* path, const std::string& bytes) {
    if (tal::platform::WriteFileAtomically(tal::platform::ResolveGamePath(path), bytes)) return true;
    tal::ErrorMsg(path, 0);
    return false;
}

void StopRunaway(lua_State* L, lua_Debug*) { luaL_error(L, "saved list runs too long"); }

}  // namespace

namespace tal::quest {

std::string MakeSavedIdList(const char* name, const std::vector<uint32_t>& ids) {
    std::string text = std::string(name) + " = {}\r\n\r\n" + name + " = \r\n{\r\n";
    for (uint32_t id : ids) text += "\t" + std::to_string(id) + ",\r\n";
    text += "}";
    return text;
}

bool LoadSavedIdList(lua_State* L, const std::string& gamePath, const char* name) {
    std::string path = gamePath + ".lub";
    uint64_t size = 0;
    if (!tal::platform::FileSize(path, size)) {
        path = gamePath + ".lua";
        if (!tal::platform::FileSize(path, size)) return false;
    }
    std::vector<uint8_t> bytes;
    if (size > kMaxSavedFileBytes || !tal::platform::ReadWholeFile(path, bytes)) {
        CLuaMgr::ErrorBox(gamePath, "not a saved list\n");
        return false;
    }
    // No libraries at all: the file can build a table and nothing else.
    lua_State* apart = luaL_newstate();
    if (!apart) return false;
    lua_sethook(apart, StopRunaway, LUA_MASKCOUNT, kInstructionBudget);
    bool ok = tal::lua::LoadSourceChunk(apart, reinterpret_cast<const char*>(bytes.data()), bytes.size(), name) == 0 &&
              lua_pcall(apart, 0, 0, 0) == 0;
    std::string why = "not a saved list";
    if (!ok)
        if (const char* text = lua_tostring(apart, -1)) why = text;
    std::vector<uint32_t> ids;
    if (ok) {
        lua_getglobal(apart, name);
        ok = lua_istable(apart, -1);
        const size_t n = ok ? lua_objlen(apart, -1) : 0;
        for (size_t i = 1; ok && i <= n && ids.size() < CRenewQuestMgr::kMaxQuests; ++i) {
            lua_rawgeti(apart, -1, static_cast<int>(i));
            const double v = lua_type(apart, -1) == LUA_TNUMBER ? lua_tonumber(apart, -1) : -1;
            if (v >= 0 && v <= 4294967295.0 && v == std::floor(v)) ids.push_back(static_cast<uint32_t>(v));
            lua_pop(apart, 1);
        }
    }
    lua_close(apart);
    if (!ok) {
        CLuaMgr::ErrorBox(gamePath, why + "\n");
        return false;
    }
    // Set raw: a data script's guard on the globals must not raise here.
    lua_pushstring(L, name);
    lua_createtable(L, static_cast<int>(ids.size()), 0);
    for (size_t i = 0; i < ids.size(); ++i) {
        lua_pushnumber(L, ids[i]);
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    lua_rawset(L, LUA_GLOBALSINDEX);
    return true;
}

}  // namespace tal::quest

bool CRenewQuestMgr::SaveOngoingViewList() const {
    std::vector<uint32_t> ids;
    for (const auto& [id, quest] : ongoing_)
        if (quest.simpleView == 0) ids.push_back(id);
    return Save(kOngoingViewListFile, tal::quest::MakeSavedIdList("OngoingSimpleViewList", ids));
}

bool CRenewQuestMgr::SaveRecommendedActiveList() const {
    std::vector<uint32_t> ids;
    for (const auto& [id, quest] : recommended_)
        if (quest.state == 0) ids.push_back(id);
    return Save(kRecommendedActiveListFile, tal::quest::MakeSavedIdList("RecommendedActiveList", ids));
}
