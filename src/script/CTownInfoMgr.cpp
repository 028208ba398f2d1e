/*
 * Keeps a list of facilities per map, filled by a Lua script and read back by position. Init runs
 * the script, whose AddTownInfo rows are checked and passed to AddFacility on the object answered
 * by Loading(). AddFacility turns the type number into an icon path, and GetTownInfo answers
 * copies in the order the rows came.
 */
#include "script/CTownInfoMgr.h"

#include "script/FeatureTableLoad.h"
#include "script/LuaAccess.h"

namespace {

// The position in this table is the type number the script gives, 0 to 9. New icons belong at the
// end, since one put in between would shift the types after it.
const char* const kIcons[] = {
    "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\Information\\Store.bmp",
    "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\Information\\Weaponshop.bmp",
    "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\Information\\ArmorShops.bmp",
    "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\Information\\Smithy.bmp",
    "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\Information\\Guide.bmp",
    "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\Information\\Inn.bmp",
    "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\Information\\varda.bmp",
    "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\Information\\style.bmp",
    "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\Information\\warp.bmp",
    "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\minimap\\Quest.bmp",
};
// Taken from the table, so the range check in AddFacility follows when an icon is added.
constexpr int32_t kIconCount = static_cast<int32_t>(sizeof(kIcons) / sizeof(kIcons[0]));

}  // namespace

bool CTownInfoMgr::Init() {
    static const luaL_Reg functions[] = {{"AddTownInfo", AddTownInfo}, {nullptr, nullptr}};
    const tal::lua::FeatureTable table{"System/Towninfo.lub", nullptr, "CTownInfoMgr",
                                       tal::lua::FeatureTable::Verdict::ErrorFound, functions};
    return LoadInto([&] { return tal::lua::LoadFeatureTable(table); });
}

bool CTownInfoMgr::AddFacility(const std::string& map, const std::string& name, int32_t x, int32_t y,
                               int32_t type) {
    // Tested before m_towns is touched, so a refused row neither reads outside kIcons nor leaves
    // an empty town behind.
    if (type < 0 || type >= kIconCount) return false;
    lcTownInfo info;
    info.type = type;
    info.name = name;
    info.x = x;
    info.y = y;
    info.icon = kIcons[type];
    m_towns[map].push_back(std::move(info));
    return true;
}

CTownInfoMgr::lcTownInfo CTownInfoMgr::GetTownInfo(const std::string& map, int32_t index) const {
    // "town.gat" is looked up as "town"; a name without a '.' is used whole, because substr
    // accepts npos as its length. AddFacility does not cut its key, so the script has to give
    // names without extension.
    auto it = m_towns.find(map.substr(0, map.find('.')));
    if (it == m_towns.end() || index < 0 || static_cast<size_t>(index) >= it->second.size()) return {};
    return it->second[static_cast<size_t>(index)];
}

int CTownInfoMgr::AddTownInfo(lua_State* L) {
    tal::lua::PadArguments(L, 5);
    // Arguments are checked from the last to the first, so a row with several wrong ones reports
    // the one furthest back. Their order is map, name, x, y, type.
    if (!lua_isnumber(L, -1)) return tal::lua::RowRefused(L, "5th argment is must number");
    if (!lua_isnumber(L, -2)) return tal::lua::RowRefused(L, "4th argment is must number");
    if (!lua_isnumber(L, -3)) return tal::lua::RowRefused(L, "3th argment is must number");
    if (!lua_isstring(L, -4)) return tal::lua::RowRefused(L, "2nd argment is must string");
    if (!lua_isstring(L, -5)) return tal::lua::RowRefused(L, "1st argment is must string");
    size_t mapLength = 0;
    size_t nameLength = 0;
    // The pointers belong to Lua, so the texts are copied into strings while the values are still
    // on the stack. Passing the lengths keeps any zero byte inside a text.
    const char* map = lua_tolstring(L, -5, &mapLength);
    const char* name = lua_tolstring(L, -4, &nameLength);
    // A number outside the icon table is refused with the same text as a type that is no number.
    if (!Loading()->AddFacility(std::string(map, mapLength), std::string(name, nameLength),
                                tal::lua::ToInt(lua_tonumber(L, -3)), tal::lua::ToInt(lua_tonumber(L, -2)),
                                tal::lua::ToInt(lua_tonumber(L, -1))))
        return tal::lua::RowRefused(L, "5th argment is must number");
    return tal::lua::RowGood(L);
}
