#include "ui/windows/worldmap/WarpServiceRoutes.h"

// Placeholders until the warp-service data lands.
void MakeRoutePoint(const std::string&, const std::array<int, 4>&, RoutePoint&) {}
void CVardaMoveMapServiceInfo::Update(UITaMapWnd*, float) {}
void CVardaMoveMapServiceInfo::BuildDestinations(const std::string&) {}
bool CFlyingShipRouteInfo::SetHoverMap(const CWorldViewMgr::lcMark*) { return false; }
void CFlyingShipRouteInfo::BuildPoints(const std::vector<std::string>&) {}
