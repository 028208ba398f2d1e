/*
 * Fills three sets from a Lua script: maps to start from, maps to land on and items that pay for a
 * flight. Map names pass through MapArgument, which adds the extension before they are stored, so
 * a lookup must give the full name. Being sets, they ignore repeated rows and the order of the
 * script's calls.
 */
#include "script/CPrivateAirplaneMgr.h"

#include "script/FeatureTableLoad.h"
#include "script/LuaAccess.h"

#include <iterator>

namespace {

// The map name at the top of the stack with ".gat" appended; false when it
// is no string (a number passes as its text).
bool MapArgument(lua_State* L, std::string& out) {
    // Padding makes index -1 valid even for a call without arguments. An argument "abc" comes out
    // as "abc.gat".
    tal::lua::PadArguments(L, 1);
    if (!lua_isstring(L, -1)) return false;
    size_t length = 0;
    const char* name = lua_tolstring(L, -1, &length);
    out.assign(name, length);
    out += ".gat";
    return true;
}

}  // namespace

bool CPrivateAirplaneMgr::Init() {
    static const luaL_Reg functions[] = {{"InsertStartableMap", InsertStartableMap},
                                         {"InsertEndableMap", InsertEndableMap},
                                         {"InsertNeedItem", InsertNeedItem},
                                         {nullptr, nullptr}};
    const tal::lua::FeatureTable table{"System\\PrivateAirplane_True.lub", nullptr, "CPrivateAirplaneMgr",
                                       tal::lua::FeatureTable::Verdict::ErrorColon, functions};
    return LoadInto([&] { return tal::lua::LoadFeatureTable(table); });
}

int32_t CPrivateAirplaneMgr::GetNeedItem(int32_t position) const {
    // The test also keeps std::next from running past the end. With 700 and 500 stored, position 0
    // gives 500, position 1 gives 700, and 2 or -1 gives 0. Each call walks the set from its
    // start.
    if (position < 0 || position >= GetNeedItemCount()) return 0;
    return *std::next(m_needItems.begin(), position);
}

int CPrivateAirplaneMgr::InsertStartableMap(lua_State* L) {
    std::string name;
    if (!MapArgument(L, name)) return tal::lua::RowRefused(L, "[InsertStartableMap] argument 1st is must string");
    Loading()->AddStartableMap(name);
    return tal::lua::RowGood(L);
}

int CPrivateAirplaneMgr::InsertEndableMap(lua_State* L) {
    std::string name;
    if (!MapArgument(L, name)) return tal::lua::RowRefused(L, "[InsertEndableMap] argument 1st is must string");
    Loading()->AddEndableMap(name);
    return tal::lua::RowGood(L);
}

int CPrivateAirplaneMgr::InsertNeedItem(lua_State* L) {
    // A call without the item id below the text is refused like a wrong text.
    tal::lua::PadArguments(L, 2);
    if (!lua_isstring(L, -1)) return tal::lua::RowRefused(L, "[InsertNeedItem] argument 1st is must string");
    // The id lies below the text, hence -2; the text is only checked and not stored.
    Loading()->AddNeedItem(tal::lua::ToInt(lua_tonumber(L, -2)));
    return tal::lua::RowGood(L);
}
