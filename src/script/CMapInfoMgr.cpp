/*
 * Collects per-map display names, sign texts and sign pictures from a Lua table file and answers
 * lookups on them. Init hands three C functions to the loader; the script's calls land there, are
 * checked, and go through Loading() to a setter. Each setter writes its own fields of one record
 * per map name, so the calls for a map may come in any order. The setters use the key exactly as
 * given, while a lookup folds the name it is asked for first.
 */
#include "script/CMapInfoMgr.h"

#include "foundation/MapNameFold.h"
#include "foundation/MissingNames.h"

#include "script/FeatureTableLoad.h"
#include "script/MsgStr.h"

namespace {

constexpr int kDefaultNameMsg = 187;

// The length comes from Lua, so a text with zero bytes inside is kept whole. Callers must check
// lua_isstring first: for other types lua_tolstring returns null, from which no std::string may be
// built.
std::string StringAt(lua_State* L, int index) {
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return std::string(text, length);
}

}  // namespace

CMapInfoMgr::CMapInfoMgr() = default;
CMapInfoMgr::~CMapInfoMgr() = default;

bool CMapInfoMgr::Init() {
    // Set ahead of the load, so GetDisplayName has its fallback even when the file cannot be read.
    m_defaultName = MsgStr(kDefaultNameMsg);
    static const luaL_Reg functions[] = {{"AddMapDisplayName", AddMapDisplayName},
                                         {"AddMapSignName", AddMapSignName},
                                         {"AddMapBackgroundBmp", AddMapBackgroundBmp},
                                         {nullptr, nullptr}};
    const tal::lua::FeatureTable table{"system\\mapInfo_true.lub", nullptr, "CMapInfoMgr",
                                       tal::lua::FeatureTable::Verdict::NotJudged, functions};
    return LoadInto([&] { return tal::lua::LoadFeatureTable(table); });
}

// The first mention of a map creates its record; a repeated one overwrites these two fields and
// leaves the sign fields alone.
void CMapInfoMgr::SetDisplayName(const std::string& map, const std::string& name, bool showSign) {
    lcMapInfo& info = m_records[map];
    info.displayName = name;
    info.showSign = showSign;
}

void CMapInfoMgr::SetSignName(const std::string& map, const std::string& text1, const std::string& text2) {
    lcMapInfo& info = m_records[map];
    info.signText1 = text1;
    info.signText2 = text2;
}

void CMapInfoMgr::SetBackgroundBmp(const std::string& map, const std::string& image) {
    m_records[map].signImage = image;
}

const CMapInfoMgr::lcMapInfo* CMapInfoMgr::FindMapInfo(const std::string& map) const {
    auto it = m_records.find(InstanceFoldedMapName(map));
    return it == m_records.end() ? nullptr : &it->second;
}

std::string CMapInfoMgr::GetDisplayName(const std::string& map) const {
    const lcMapInfo* info = FindMapInfo(map);
    // An empty name gets the default without a log entry. A map that only ever had a sign set does
    // have a record, so its empty display name is returned, not the default.
    if (!info && !map.empty()) tal::LogMissingName("the map table", map);
    return info ? info->displayName : m_defaultName;
}

int CMapInfoMgr::AddMapDisplayName(lua_State* L) {
    tal::lua::PadArguments(L, 3);
    if (!lua_isstring(L, -3)) return tal::lua::RowRefused(L, "argument 1st is must string");
    if (!lua_isstring(L, -2)) return tal::lua::RowRefused(L, "argument 2nd is must string");
    // Tested by type because lua_toboolean accepts anything: a 0 or a text would count as true.
    // The two lua_isstring tests above also let numbers pass, which StringAt turns into text.
    if (lua_type(L, -1) != LUA_TBOOLEAN) return tal::lua::RowRefused(L, "argument 3th is must boolean");
    Loading()->SetDisplayName(StringAt(L, -3), StringAt(L, -2), lua_toboolean(L, -1) != 0);
    return tal::lua::RowGood(L);
}

int CMapInfoMgr::AddMapSignName(lua_State* L) {
    tal::lua::PadArguments(L, 3);
    if (!lua_isstring(L, -3)) return tal::lua::RowRefused(L, "argument 1st is must string");
    if (!lua_isstring(L, -2)) return tal::lua::RowRefused(L, "argument 2nd is must string");
    if (!lua_isstring(L, -1)) return tal::lua::RowRefused(L, "argument 3st is must string");
    Loading()->SetSignName(StringAt(L, -3), StringAt(L, -2), StringAt(L, -1));
    return tal::lua::RowGood(L);
}

int CMapInfoMgr::AddMapBackgroundBmp(lua_State* L) {
    tal::lua::PadArguments(L, 2);
    if (!lua_isstring(L, -2)) return tal::lua::RowRefused(L, "argument 1nd is must string");
    if (!lua_isstring(L, -1)) return tal::lua::RowRefused(L, "argument 2st is must string");
    Loading()->SetBackgroundBmp(StringAt(L, -2), StringAt(L, -1));
    return tal::lua::RowGood(L);
}
