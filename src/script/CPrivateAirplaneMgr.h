#pragma once
// Where the private airplane may start and land (map names with ".gat") and
// which items buy a flight. Read from "System\\PrivateAirplane_True.lub"
// while the game state is constructed.
#include "script/TableMgrFrame.h"

#include <cstdint>
#include <set>
#include <string>

class CPrivateAirplaneMgr : public tal::TableMgrFrame<CPrivateAirplaneMgr> {
public:
    // Loads; no instance remains when the load fails.
    static bool CreateInstance() { return MakeInstance(&CPrivateAirplaneMgr::Init); }

    CPrivateAirplaneMgr() = default;

    // Also the reload (Reload): a second run keeps what the sets hold.
    bool Init();

    // Names are stored as given here (no ".gat" is appended).
    void AddStartableMap(const std::string& name) { m_startMaps.insert(name); }
    void AddEndableMap(const std::string& name) { m_endMaps.insert(name); }
    void AddNeedItem(int32_t itemId) { m_needItems.insert(itemId); }

    bool IsStartableMap(const std::string& name) const { return m_startMaps.count(name) != 0; }
    bool IsEndableMap(const std::string& name) const { return m_endMaps.count(name) != 0; }
    bool HasNeedItem(int32_t itemId) const { return m_needItems.count(itemId) != 0; }
    int32_t GetNeedItemCount() const { return static_cast<int32_t>(m_needItems.size()); }
    // The id at that position in ascending order; 0 past the end.
    int32_t GetNeedItem(int32_t position) const;

    std::set<std::string> m_startMaps;
    std::set<std::string> m_endMaps;
    std::set<int32_t> m_needItems;

private:
    static int InsertStartableMap(lua_State* L);
    static int InsertEndableMap(lua_State* L);
    static int InsertNeedItem(lua_State* L);
};
