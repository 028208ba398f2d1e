// The warp service's destinations of the hovered map and the airship routes
// through it, as points on the world view's first world.
#include "ui/windows/worldmap/WarpServiceRoutes.h"

#include "script/LuaCall.h"
#include "script/MainLuaMgr.h"
#include "script/VardaServiceTables.h"
#include "ui/windows/worldmap/UITaMapWnd.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Map names from the service table and from fixed airship routes are turned into rectangles and
// centres on the first world. CVardaMoveMapServiceInfo::Update runs each frame, rebuilds its
// destinations when the hovered map changes and otherwise only advances Progress.
// CFlyingShipRouteInfo::SetHoverMap builds its points once and keeps them until the mouse leaves
// the route's stops. ReadWarpServiceTables has to fill ServiceMapList before any destination can
// appear.
struct WarpRouteStops {
    // Needed besides the name, because "skyhold.rsw" is a stop of both kinds of route.
    int kind;
    const char* hovered;
    std::vector<std::string> stops;
};

// Each route is a cycle; every list runs once round it from its stop.
const std::vector<WarpRouteStops>& WarpRouteTable() {
    // Built on the first call and kept until the program ends, so the references that
    // AirshipRouteStops returns into it stay valid.
    static const std::vector<WarpRouteStops> table = {
        {1, "ironmere.rsw",
         {"ironmere.rsw", "lumenhall.rsw", "ironmere.rsw", "skyhold.rsw", "hollin.rsw", "skyhold.rsw",
          "ironmere.rsw"}},
        {1, "lumenhall.rsw",
         {"lumenhall.rsw", "ironmere.rsw", "skyhold.rsw", "hollin.rsw", "skyhold.rsw", "ironmere.rsw",
          "lumenhall.rsw"}},
        {1, "hollin.rsw",
         {"hollin.rsw", "skyhold.rsw", "ironmere.rsw", "lumenhall.rsw", "ironmere.rsw", "skyhold.rsw",
          "hollin.rsw"}},
        {1, "skyhold.rsw",
         {"skyhold.rsw", "ironmere.rsw", "lumenhall.rsw", "ironmere.rsw", "skyhold.rsw", "hollin.rsw",
          "skyhold.rsw"}},
        {0, "portwen.rsw", {"portwen.rsw", "skyhold.rsw", "sky_fild12.rsw", "portwen.rsw"}},
        {0, "sky_fild12.rsw", {"sky_fild12.rsw", "portwen.rsw", "skyhold.rsw", "sky_fild12.rsw"}},
        {0, "skyhold.rsw", {"skyhold.rsw", "sky_fild12.rsw", "portwen.rsw", "skyhold.rsw"}},
    };
    return table;
}

// The first world's map of that name, or null.
const CWorldViewMgr::lcMap* WarpFirstWorldMap(const std::string& name) {
    const CWorldViewMgr& view = CWorldViewMgr::GetInstance();
    return view.Worlds.empty() ? nullptr : view.Worlds.front()->HasMap(name);
}

void WarpAppendPoint(std::vector<RoutePoint>& points, const std::string& name) {
    const CWorldViewMgr::lcMap* map = WarpFirstWorldMap(name);
    // A name the first world lacks is left out without notice, so a route can end up with fewer
    // points than stops.
    if (!map) return;
    RoutePoint point;
    MakeRoutePoint(map->Name, {map->Left, map->Top, map->Right, map->Bottom}, point);
    points.push_back(std::move(point));
}

}  // namespace

void MakeRoutePoint(const std::string& name, const std::array<int, 4>& rect, RoutePoint& point) {
    point.Name = name;
    point.Left = rect[0];
    point.Top = rect[1];
    point.Right = rect[2];
    point.Bottom = rect[3];
    point.Width = static_cast<float>(point.Right - point.Left);
    point.Height = static_cast<float>(point.Bottom - point.Top);
    // The rectangle {10, 20, 50, 80} has a width of 40 and a height of 60, so its centre is (30,
    // 50).
    point.CenterX = static_cast<float>(point.Left) + point.Width * 0.5f;
    point.CenterY = static_cast<float>(point.Top) + point.Height * 0.5f;
}

void ReadWarpServiceTables() {
    CLuaMgr* lua = GetMainLuaMgr();
    if (!lua) return;
    // The old tables are set aside because the scripts fill the global ones. The clearing that
    // follows is needed, as a container that was moved from has no guaranteed content.
    auto services = std::move(ServiceMapList);
    auto offsets = std::move(ExceptionMiniMapPosList);
    ServiceMapList.clear();
    ExceptionMiniMapPosList.clear();
    // On failure the old table replaces whatever the script had already entered. The two tables
    // are handled separately, so one can be renewed while the other is kept.
    if (!CallLuaFunction(lua, "ReadVardaMoveMapServiceInfo", "")) ServiceMapList = std::move(services);
    if (!CallLuaFunction(lua, "ReadVardaMiniMapPosInfo", "")) ExceptionMiniMapPosList = std::move(offsets);
}

const std::vector<std::string>& AirshipRouteStops(int routeKind, const std::string& hoveredStop) {
    static const std::vector<std::string> none;
    for (const WarpRouteStops& row : WarpRouteTable())
        if (row.kind == routeKind && hoveredStop == row.hovered) return row.stops;
    return none;
}

void CVardaMoveMapServiceInfo::Update(UITaMapWnd* window, float dt) {
    const CWorldViewMgr::lcMark* hover = window ? window->HoverMap.get() : nullptr;
    if (!hover || ServiceMapList.find(hover->Name) == ServiceMapList.end()) {
        // With the name forgotten, coming back to the same map builds its destinations anew and
        // lets the arrows grow from the start.
        CurrentMap.clear();
        Destinations.clear();
        return;
    }
    float progress = Progress;
    if (CurrentMap != hover->Name) {
        CurrentMap = hover->Name;
        BuildDestinations(CurrentMap);
        MakeRoutePoint(hover->Name, hover->MapRect, Source);
        progress = 0;
    }
    // DrawWorldView passes seconds, so an arrow is full grown after one second: steps of 0.25 take
    // four frames.
    Progress = std::min(progress + dt, 1.0f);
}

void CVardaMoveMapServiceInfo::BuildDestinations(const std::string& name) {
    // The index operator would add an empty entry for an unlisted name, which is why Update looks
    // the name up first.
    const std::vector<std::string> names = ServiceMapList[name];
    Destinations.clear();
    for (const std::string& destination : names) WarpAppendPoint(Destinations, destination);
}

bool CFlyingShipRouteInfo::SetHoverMap(const CWorldViewMgr::lcMark* hover) {
    // No table row has the kind -1, so a missing hover gives the empty list and takes the same
    // path as a map off the route.
    const std::vector<std::string>& stops =
        hover ? AirshipRouteStops(RouteKind, hover->Name) : AirshipRouteStops(-1, std::string());
    if (stops.empty()) {
        // A route built but never flown (fewer than two stops found) is
        // dropped too, so that coming back builds the new stop's order.
        if (Active || Built) {
            Restart = true;
            Leg = 0;
            Travelled = 0;
            Active = false;
            Built = false;
        }
        return false;
    }
    // Moving from one stop to another of the same route keeps the points, so their order still
    // begins at the stop hovered first.
    if (Built) return true;
    BuildPoints(stops);
    return true;
}

void CFlyingShipRouteInfo::BuildPoints(const std::vector<std::string>& stops) {
    Points.clear();
    for (const std::string& stop : stops) WarpAppendPoint(Points, stop);
    // Set even if no stop was found, so that the search is not repeated on each call.
    Built = true;
}
