#pragma once
// The navigation manager: one object for the run. It holds the navigation
// tables, searches them by text, finds routes across maps, guides the player
// along the chosen route and keeps the results the navigation window shows.
// The world is reached only through the host the game mode installs.
// Main thread only.
#include "ui/windows/navigation/NaviTables.h"

#include <cstdint>
#include <string>
#include <unordered_map>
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
    // Search modes of ParseSearchText.
    enum SearchMode : int {
        kSearchUnknownCommand = 0,
        kSearchWords = 1,
        kSearchListAll = 2,
        kSearchMonsterLevel = 3,
        kSearchMonsterDbName = 4,
    };
    // False (results untouched) for a text without words; otherwise the
    // results are rebuilt from every map record, in map-list order.
    bool SearchText(const std::string& text, std::vector<NaviTarget>& results) const;
    // For the level mode the words become the two bounds.
    static int ParseSearchText(std::vector<std::string>& words);
    // Cut at blanks (0x20 only); empty pieces are no words.
    static std::vector<std::string> SplitSearchWords(const std::string& text);

    // ---- route search ------------------------------------------------------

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
    // The first map record of each name: every entry of the data looks its
    // map up by name while loading.
    std::unordered_map<std::string, CNavi_Map*> mapsByName_;

    // ---- search text -------------------------------------------------------

    // ---- route search ------------------------------------------------------

    // ---- requests and guidance ---------------------------------------------
    NaviRoute route_;
    bool hasRoute_ = false;

    // ---- texts, preview and ground markers ---------------------------------

    // ---- results, waypoints and saved state --------------------------------
};
