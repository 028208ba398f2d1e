#pragma once
// What the world map shows when the mouse rests on a map: the warp
// service's destinations as growing arrows, and the airship route through
// the map with a plane flying along it.
#include "ui/framework/UIBitmapCache.h"
#include "ui/windows/worldmap/CWorldViewMgr.h"

#include <string>
#include <vector>

class UITaMapWnd;

struct RoutePoint {
    std::string Name;
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    float CenterX = 0, CenterY = 0, Width = 0, Height = 0;
};

// ---- data and updating ----
void MakeRoutePoint(const std::string& name, const std::array<int, 4>& rect, RoutePoint& point);

// Runs the data scripts' "ReadVardaMoveMapServiceInfo" and
// "ReadVardaMiniMapPosInfo", which fill the warp-service and mini-map offset
// tables (script/VardaServiceTables.h). Each run rebuilds the tables, so a
// world map made again adds nothing twice; a reading function that fails
// leaves its table as it was.
void ReadWarpServiceTables();

// The stops of an airship route of that kind in flight order from the
// hovered stop back to it; empty when the map is no stop of it.
const std::vector<std::string>& AirshipRouteStops(int routeKind, const std::string& hoveredStop);

class CVardaMoveMapServiceInfo {
public:
    virtual ~CVardaMoveMapServiceInfo() = default;

    void Update(UITaMapWnd* window, float dt);
    void BuildDestinations(const std::string& name);
    // Drawn by the overlay.
    void Draw(UITaMapWnd* window);

    std::vector<RoutePoint> Destinations;
    RoutePoint Source;
    std::string CurrentMap;
    float Progress = 0;
};

class CFlyingShipRouteInfo {
public:
    explicit CFlyingShipRouteInfo(int routeKind = 0) : RouteKind(routeKind) {}
    virtual ~CFlyingShipRouteInfo() = default;

    bool SetHoverMap(const CWorldViewMgr::lcMark* hover);
    void BuildPoints(const std::vector<std::string>& stops);
    // Drawn by the overlay.
    void Draw(UITaMapWnd* window);

    std::vector<RoutePoint> Points;
    int Leg = 0;
    float LegProgress = 0;
    float LegLength = 0;
    float Travelled = 0;
    bool Restart = true;
    int RouteKind = 0;
    uint32_t LineColor = 0xAAFFFFFF;
    bool Active = false;
    bool Built = false;
    std::string LineBitmap = TAL_UI_FOLDER "worldview_interface\\wv_Airf3.bmp";
};
