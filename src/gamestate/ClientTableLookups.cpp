// Lookups of the client tables by map name and item id.
#include "gamestate/CGameState.h"

#include "foundation/MapNameFold.h"
#include "script/CMapInfoMgr.h"

#include <algorithm>
#include <cstring>

namespace {

// Binary search of a table sorted by name; only an exact match counts.
template <typename T, typename Key>
const T* FindByName(const std::vector<T>& table, const std::string& name, Key key) {
    // Relies on the table being sorted by the same key and string order; in an unsorted table
    // existing names could be missed.
    auto it = std::lower_bound(table.begin(), table.end(), name,
                               [&](const T& row, const std::string& n) { return key(row) < n; });
    return it != table.end() && key(*it) == name ? &*it : nullptr;
}

// The key function for a table whose rows are the names themselves.
const std::string& Itself(const std::string& s) { return s; }

}  // namespace

const char* CGameState::GetMapMusicName(const std::string& map) const {
    const auto* row = FindByName(m_clientTables.mp3NameTable, InstanceFoldedMapName(map),
                                 [](const auto& r) -> const std::string& { return r.first; });
    // Maps without a row get this default track. Otherwise the pointer leads into the table's own
    // string and is good only while that row stays unchanged.
    return row ? row->second.c_str() : "bgm\\01.mp3";
}

bool CGameState::IsIndoorMap(const std::string& map) const {
    return FindByName(m_clientTables.indoorRswTable, InstanceFoldedMapName(map), Itself) != nullptr;
}

const std::vector<std::string>& CGameState::GetFogParameters(const std::string& map, int* found) const {
    // Four empty strings, static so that the returned reference outlives the call. Only `found`
    // tells a missing map from a row of empty values.
    static const std::vector<std::string> kNone(4);
    const MapParamRecord* row = FindByName(m_clientTables.fogParameterTable, InstanceFoldedMapName(map),
                                           [](const MapParamRecord& r) -> const std::string& { return r.name; });
    if (found) *found = row ? 1 : 0;
    return row ? row->values : kNone;
}

const std::vector<std::string>& CGameState::GetViewPoint(const std::string& map, int* found) const {
    // The same fallback as for fog, with nine empty values.
    static const std::vector<std::string> kNone(9);
    const MapParamRecord* row = FindByName(m_clientTables.viewPointTable, InstanceFoldedMapName(map),
                                           [](const MapParamRecord& r) -> const std::string& { return r.name; });
    if (found) *found = row ? 1 : 0;
    return row ? row->values : kNone;
}

bool CGameState::HasMinimap() const {
    const auto& current = m_serverClock.currentMap;
    // The name sits in a fixed-size array; the bounded length stops at its end if no terminator is
    // there.
    std::string name(current.data(), strnlen(current.data(), current.size()));
    name = FoldInstanceMapName(name);
    const auto& names = m_clientTables.exceptionMinimapNames;
    // The table lists the maps without a minimap, so not finding the name means true. This linear
    // search needs no sorted order.
    return std::find(names.begin(), names.end(), name) == names.end();
}

bool CGameState::IsBuyingStoreItem(int32_t itemId) const {
    const auto& list = m_clientTables.buyingStoreItemList;
    return std::find(list.begin(), list.end(), itemId) != list.end();
}

uint8_t CGameState::IsMapObjLightOn(const std::string& map) const {
    // Looks the name up as given, without the instance folding used for music, fog and view
    // points. A map without a row counts as lit.
    const auto* row =
        FindByName(m_clientTables.mapObjLightTable, map, [](const auto& r) -> const std::string& { return r.first; });
    return row ? row->second : 1;
}

std::string CGameState::GetMapInfoByName(const std::string& map) const {
    const CMapInfoMgr* mapInfo = CMapInfoMgr::GetInstance();
    // Gives an empty name while there is no map info manager.
    return mapInfo ? mapInfo->GetDisplayName(map) : std::string();
}
