#pragma once
// The navigation manager: one object for the run. It holds the navigation
// tables, searches them by text, finds routes across maps, guides the player
// along the chosen route and keeps the results the navigation window shows.
// The world is reached only through the host the game mode installs.
// Main thread only.
#include "ui/windows/navigation/NaviHost.h"
#include "ui/windows/navigation/NaviRouteDots.h"
#include "ui/windows/navigation/NaviTables.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CLuaMgr;
class NaviHost;

// The route the server starts (0x08E2), as the packet gives it.
struct NaviRoute {
    std::string mapName;
    int type = 0;
    int flags = 0;  // bit 0, 1, 2: the hundreds, tens and ones digit of the code was set
    int value = 0;
    int x = 0;
    int y = 0;
    int id = 0;
};

class CNaviMgr {
public:
    static CNaviMgr& GetInstance();
    CNaviMgr();
    ~CNaviMgr();
    CNaviMgr(const CNaviMgr&) = delete;
    CNaviMgr& operator=(const CNaviMgr&) = delete;

    // The game mode's host; null outside the game.
    void SetHost(NaviHost* host) { host_ = host; }
    NaviHost* GetHost() const { return host_; }

    // ---- tables and lookups ------------------------------------------------
    // Clears the tables and fills them from the navigation query functions.
    bool LoadNaviTables(CLuaMgr* lua);
    void ClearNaviTables();
    void ResetGoal();
    bool AddMap(CNavi_Map* map);
    bool AddScrollLink(CNavi_Link* link);
    CNavi_Map* FindMap(const std::string& name) const;
    int GetMapCount() const { return static_cast<int>(maps_.size()); }
    const std::vector<CNavi_Map*>& Maps() const { return maps_; }
    const std::vector<CNavi_Link*>& ScrollLinks() const { return scrollLinks_; }
    bool SetGoal(CNavi_Map* map, int x, int y);
    CNavi_Map* GetGoalMap() const { return goalMap_; }
    std::pair<int, int> GetGoalPos() const { return {goalX_, goalY_}; }
    // The record of the map the player is on (null when none has its name).
    CNavi_Map* GetCurrentMap();

    // ---- search text -------------------------------------------------------

    // ---- route search ------------------------------------------------------
    // The side of the little maps' square the route dots are drawn on.
    static constexpr float kRouteDotsSize = 126.0f;
    // Option bits of a request: paid transfer services, scroll items, airships.
    static constexpr int kRouteFlorin = 1;
    static constexpr int kRouteScroll = 2;
    static constexpr int kRouteAirship = 4;
    using PathCell = NaviPathCell;

    // True when the player stands within one cell of a map-cell or NPC
    // target on its map: the search ends with 11 there.
    bool IsAtTarget(const NaviTarget& target, int x, int y);
    // The in-map attempt for a target: 9 with a walking path to it (the goal
    // is set), 3 / 2 for a map / monster target on this map, -93, -95, -97,
    // or -99 when the target is not reachable on this map.
    int TryInMapRouteFor(const NaviTarget& target, int x, int y);
    // The cross-map part of the search: 0 when a route was stored, else -96,
    // -97 or -98.
    int SearchAcrossMaps(const NaviTarget& target, int x, int y);
    // Goal map, goal cell and the links into the goal map with their walking
    // distance to the goal cell.
    bool PrepareGoalFor(const NaviTarget& target, int x, int y);
    // The links of the current map the player can walk to.
    bool PrepareStart();
    // Level by level from the start links (and scrolls): the fewest links
    // first, the lowest walking cost among those. 0 when no route; the route
    // keeps its contents then.
    int SearchLinkRoute(std::vector<CNavi_Link*>& route, bool wholeMapGoal, bool florin, bool scroll, bool airship,
                        int pass);
    // Every link that ends in the map: the maps' links in order, then scrolls.
    void CollectLinksInto(const CNavi_Map* map, std::vector<CNavi_Link*>& links) const;
    // A walking path on the current map into the in-map path (and the dots).
    bool FindPathInMap(int sx, int sy, int dx, int dy, bool withDots);
    // Later searches on this map use the loaded world's grid.
    bool BindCurrentGround();
    // A cell on a size x size picture of the map; (-1, -1) for no map.
    NaviPoint MapCellToSquare(const std::string& mapName, int x, int y, float size);
    NaviPoint MapCellToSquare(const CNavi_Map* map, int x, int y, float size) const;
    // The current map's record, also under the map's alias.
    CNavi_Map* LookUpCurrentMap();

    void SetRouteOptions(int bits);
    int GetRouteOptions() const;
    void SetPassValue(int pass) { passValue_ = pass; }
    int GetPassValue() const { return passValue_; }
    const std::vector<CNavi_Link*>& RouteLinks() const { return routeLinks_; }
    void SetRouteLinks(std::vector<CNavi_Link*> links) { routeLinks_ = std::move(links); }
    int GetRouteCost() const { return routeCost_; }
    void SetRouteCost(int cost) { routeCost_ = cost; }
    // Route emptied, cost 0.
    void ClearRoute();
    const std::vector<NaviPathCell>& GetInMapPath() const { return inMapPath_; }
    void ClearInMapPath() { inMapPath_.clear(); }
    const std::vector<NaviPoint>& GetRouteDots() const { return routeDots_; }
    void ClearRouteDots() { routeDots_.clear(); }
    const std::vector<NaviEdge>& GetStartLinks() const { return startLinks_; }
    const std::vector<NaviEdge>& GetGoalLinks() const { return goalLinks_; }
    int GetBestDistance() const { return bestDistance_; }

    // ---- requests and guidance ---------------------------------------------
    // Least seam until guidance lands: the route the server started is kept.
    void StartNavi(const std::string& mapName, int type, int flags, int value, int x, int y, int id);
    bool HasRoute() const { return hasRoute_; }
    const NaviRoute& GetRoute() const { return route_; }
    void Clear();

    // ---- texts, preview and ground markers ---------------------------------

    // ---- results, waypoints and saved state --------------------------------

private:
    NaviHost* host_ = nullptr;  // not owned

    // ---- tables and lookups ------------------------------------------------
    std::vector<CNavi_Map*> maps_;           // owned, in load order
    std::vector<CNavi_Link*> scrollLinks_;   // owned, all of kind 400
    CNavi_Map* goalMap_ = nullptr;
    int goalX_ = 0;
    int goalY_ = 0;
    int bestDistance_ = 50000;
    std::vector<NaviSearchNode> searchNodes_;
    std::vector<NaviEdge> startLinks_;
    std::vector<NaviEdge> goalLinks_;
    CNavi_Map* currentMap_ = nullptr;  // the cache of GetCurrentMap

    // ---- search text -------------------------------------------------------

    // ---- route search ------------------------------------------------------
    bool LinkAdmitted(const CNavi_Link* link, bool florin, bool scroll, bool airship, int pass) const;
    uint8_t routeFlorin_ = 0;
    uint8_t routeScroll_ = 0;
    uint8_t routeAirship_ = 0;
    int passValue_ = 0;  // admits kinds 202 / 203; only restored state sets it
    std::vector<CNavi_Link*> routeLinks_;  // root first
    int routeCost_ = 0;
    std::vector<NaviPathCell> inMapPath_;
    std::vector<NaviPoint> routeDots_;

    // ---- requests and guidance ---------------------------------------------
    NaviRoute route_;
    bool hasRoute_ = false;

    // ---- texts, preview and ground markers ---------------------------------

    // ---- results, waypoints and saved state --------------------------------
};
