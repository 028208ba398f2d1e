// The callback through which the navigation keeps the world map's marks.
#include "ui/windows/navigation/CNaviMgr.h"

#include <utility>

namespace {

CNaviMgr::WorldMapRefresh& NaviWorldMapRefresh() {
    static CNaviMgr::WorldMapRefresh refresh;
    return refresh;
}

}  // namespace

void CNaviMgr::SetWorldMapRefresh(WorldMapRefresh refresh) { NaviWorldMapRefresh() = std::move(refresh); }

void CNaviMgr::RefreshWorldMap(unsigned parts) {
    if (const WorldMapRefresh& refresh = NaviWorldMapRefresh()) refresh(parts);
}
