/*
 * Keeps the navigation tables and the goal of a route search. Maps and scroll links come in as
 * heap pointers and are owned from then on; lookups hand out the same pointers, which hold until
 * ClearNaviTables deletes the records.
 */
#include "ui/windows/navigation/CNaviMgr.h"

#include "ui/windows/navigation/NaviHost.h"

CNaviMgr& CNaviMgr::GetInstance() {
    static CNaviMgr instance;
    return instance;
}

CNaviMgr::CNaviMgr() = default;

CNaviMgr::~CNaviMgr() { ClearNaviTables(); }

void CNaviMgr::ClearNaviTables() {
    // Drops goalMap_ before the map it points to is deleted.
    ResetGoal();
    for (CNavi_Link* link : scrollLinks_) delete link;
    for (CNavi_Map* map : maps_) delete map;
    scrollLinks_.clear();
    maps_.clear();
    currentMap_ = nullptr;
}

void CNaviMgr::ResetGoal() {
    goalMap_ = nullptr;
    goalX_ = 0;
    goalY_ = 0;
    bestDistance_ = 50000;
    startLinks_.clear();
    goalLinks_.clear();
    searchNodes_.clear();
}

bool CNaviMgr::AddMap(CNavi_Map* map) {
    if (!map) return false;
    maps_.push_back(map);
    return true;
}

bool CNaviMgr::AddScrollLink(CNavi_Link* link) {
    if (!link) return false;
    scrollLinks_.push_back(link);
    return true;
}

CNavi_Map* CNaviMgr::FindMap(const std::string& name) const {
    for (CNavi_Map* map : maps_)
        if (map->HasName(name)) return map;
    return nullptr;
}

bool CNaviMgr::SetGoal(CNavi_Map* map, int x, int y) {
    if (!map) return false;
    goalMap_ = map;
    goalX_ = x;
    goalY_ = y;
    return true;
}

CNavi_Map* CNaviMgr::GetCurrentMap() {
    if (!host_) return currentMap_;
    const std::string name = host_->CurrentMapName();
    // The cached record serves while its name matches, so FindMap's linear scan runs only after a
    // map change or a miss.
    if (!currentMap_ || !currentMap_->HasName(name)) currentMap_ = FindMap(name);
    return currentMap_;
}
