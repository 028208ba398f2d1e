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
#include <functional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class CLuaMgr;
class CTexture;
class CSprRes;
class CActRes;
class NaviHost;
namespace tal::navi {
struct NaviSnapshotState;
}

// A navigation request. Kinds: 0 a map cell, 1 a map, 2 an NPC (at x, y),
// 3 a monster (by class id). Option bits: 0 paid transfer services, 1 scroll
// items, 2 airships. A hidden request does not open the navigation window.
struct NaviRequest {
    std::string mapName;
    int kind = 0;
    uint8_t options = 0;
    uint8_t hidden = 0;
    int x = 0;
    int y = 0;
    int classId = 0;
};

// One line of the preview's information; colours are 0x00BBGGRR words.
struct NaviInfoLine {
    int key = 0;  // 1 a map or map cell, 2 an NPC or monster
    int x = 0;
    int y = 0;
    std::string text;
    uint32_t shadowColour = 0xDCDCDC;
    uint32_t textColour = 0xCB6B54;
};

// The chat commands' arguments: "x/y" with both in 0..500, else (-1, -1);
// "a/b/c" with each 0 or 1.
std::pair<int, int> ParseNaviCellArg(const std::string& text);
bool ParseNaviOptionArg(const std::string& text, bool& a, bool& b, bool& c);
// The player's cell through the host; false outside the game.
bool NaviGetPlayerCell(int& x, int& y);
// The two replay records of requests (window-data record 0x08AE, sub-ids 910
// and 912); Decode* refuse a record of the wrong size or sub-id.
std::vector<uint8_t> EncodeNaviStartRecord(const NaviRequest& request);
bool DecodeNaviStartRecord(const uint8_t* data, size_t size, NaviRequest& request);
std::vector<uint8_t> EncodeNaviMapTargetRecord(const std::string& mapName, int x, int y);
bool DecodeNaviMapTargetRecord(const uint8_t* data, size_t size, std::string& mapName, int& x, int& y);
// Packet 0x0A49; empty when the name does not fit its 15 bytes.
std::vector<uint8_t> BuildAirshipMovePacket(const std::string& mapName, int itemId);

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

    // ---- the world map's copy of the navigation's state --------------------
    // The world map lies above this library: it installs the callback, and
    // the navigation names what changed. Nothing happens without a callback.
    enum WorldMapPart : unsigned {
        kWorldMapSelection = 1,      // the selected map
        kWorldMapResults = 2,        // the result maps
        kWorldMapRoute = 4,          // the route's maps
        kWorldMapPlaceControls = 8,  // the map's search controls, by the window's form
        kWorldMapClearRoute = 16,    // the route marks emptied
        kWorldMapClearMarks = 32,    // route, result and selected-map marks emptied
    };
    using WorldMapRefresh = std::function<void(unsigned parts)>;
    static void SetWorldMapRefresh(WorldMapRefresh refresh);
    static void RefreshWorldMap(unsigned parts);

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
    // The side of the little maps' square the route dots are drawn on.
    static constexpr float kRouteDotsSize = 126.0f;
    // Option bits of a request: paid transfer services, scroll items, airships.
    static constexpr int kRouteFlorin = 1;
    static constexpr int kRouteScroll = 2;
    static constexpr int kRouteAirship = 4;

    // True when the player stands within one cell of a map-cell or NPC
    // target on its map: the search ends with 11 there.
    bool IsAtTarget(const NaviTarget& target, int x, int y);
    // The in-map attempt for a target: 9 with a walking path to it (the goal
    // is set), 3 / 2 for a map / monster target on this map, -93, -95, -97,
    // or -99 when the target is not reachable on this map.
    int TryInMapRoute(const NaviTarget& target, int x, int y);
    // The cross-map part of the search: 0 when a route was stored, else -96,
    // -97 or -98.
    int SearchAcrossMaps(const NaviTarget& target, int x, int y);
    // Goal map, goal cell and the links into the goal map with their walking
    // distance to the goal cell.
    bool PrepareGoal(const NaviTarget& target, int x, int y);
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
    bool StartNavi(const NaviRequest& request);
    // The search for the guided target: 11 at it, else the in-map attempt or
    // the cross-map route, then the player is placed on the path or route.
    int Search(int x, int y);
    // x = 1000 selects the whole map.
    bool SetMapTarget(const std::string& mapName, int x, int y);
    int UpdateGuidance();
    bool FindRouteStep(CNavi_Map* map, int px, int py);
    void SelectRouteStep(int index);
    void Arrive();
    void OnPlayerMoveTo(int x, int y);
    void ResumeAfterMapChange();
    void Reset(bool clearResults);
    void OnRestart();
    void ClearGuidance();
    void ClearSelection();
    int UseSelectedAsTarget();
    bool SetGuidanceState(int state);
    int GetGuidanceState() const { return guidanceState_; }
    // Mode 0: chat line and message box; 1: chat line; 2: message box.
    void ShowResult(int code, int mode);
    // False (with a chat line) when the name does not fit the packet.
    bool RequestAirshipMove(const std::string& mapName, int itemId);
    NaviTarget GetGuidedTarget() const { return guidedTarget_; }
    NaviTarget GetSelectedTarget() const { return selectedTarget_; }
    int GetSelectedKind() const { return selectedTarget_.kind; }
    std::string GetSelectedMapName() const;
    int GetRouteStepIndex() const { return routeStepIndex_; }
    int GetRouteLength() const { return static_cast<int>(routeLinks_.size()); }
    // Null for an index outside the route.
    CNavi_Link* GetRouteLink(int index) const;
    int GetWindowView() const { return windowView_; }
    void SetWindowView(int view) { windowView_ = view; }
    bool IsHidden() const { return hiddenFlag_ != 0; }
    void SetHidden(bool hidden) { hiddenFlag_ = hidden ? 1 : 0; }
    bool IsSimpleMode() const { return simpleMode_ != 0; }
    void SetSimpleMode(bool simple) { simpleMode_ = simple ? 1 : 0; }
    bool IsArrowOn() const { return arrowFlag_ != 0; }
    bool IsFinalApproach() const { return finalApproach_ != 0; }
    bool IsLocationMarkerOn() const { return locationMarker_ != 0; }

    // ---- texts, preview and ground markers ---------------------------------
    std::string GetStepMapText();
    std::string GetStepText();
    std::string GetShortStepText();
    std::string GetDestinationText();
    std::string GetShortDestinationText();
    bool BuildPreview();
    bool BuildInfoLines();
    int AddTitleLines(int key, int x, int y, const std::string& text);
    void ClearInfoLines() { infoLines_.clear(); }
    const std::vector<NaviInfoLine>& InfoLines() const { return infoLines_; }
    void ReloadGridNames();
    const std::string& GetGridName(int direction) const;
    int GetRoadIcon() const { return roadIcon_; }
    void SetRoadIcon(int number);
    // Per frame from the scene drawing; the context goes back to the host.
    void DrawGroundMarkers(void* renderContext);
    int GetPreviewMode() const { return previewMode_; }
    const std::string& GetPreviewPicture() const { return previewPicture_; }
    std::pair<int, int> GetPreviewMarker() const { return previewMarker_; }
    const std::string& GetPreviewSpriteName() const { return previewSprite_; }
    CTexture* GetPreviewTexture() const { return previewTexture_; }
    CSprRes* GetPreviewSprite() const { return previewSprRes_; }
    CActRes* GetPreviewAct() const { return previewActRes_; }

    // ---- results, waypoints and saved state --------------------------------
    // kind above 4: false. Searches and, unless hidden, shows the window.
    bool SetSearch(const std::string& text, int kind, uint8_t hidden);
    bool RunSearch();
    // The result at the selected row and item becomes the selected target.
    bool SelectResult();
    // The results' part of Reset: search kind and text always, the list,
    // its rows and the selection with clearResults.
    void ResetResults(bool clearResults);
    // Rows group the results for the navigation window: each row holds
    // indices into the result list, its first index is the row's head.
    int BuildResultRows();
    int BuildFlatRows();
    int FindRowFor(int index) const;
    void ClearRows();
    // Sorts the results by text, greatest bytes first, builds the rows and
    // puts the row headed by the search text itself first.
    void SortAndGroupResults();
    NaviTarget GetResultEntry(int index) const;
    // count: a monster's population there, 10000 for an NPC, else 0.
    std::string GetResultMapName(int index, int& count) const;
    int GetResultCount() const { return static_cast<int>(results_.size()); }
    void ClearResults() { results_.clear(); }
    const std::vector<NaviTarget>& Results() const { return results_; }
    std::vector<NaviTarget>& MutableResults() { return results_; }
    const std::vector<std::vector<int>>& ResultRows() const { return resultRows_; }
    // The result at the selected row and item, or -1.
    int SelectedResultIndex() const;
    int GetSelectedRow() const { return selectedRow_; }
    int GetSelectedItem() const { return selectedItem_; }
    void SetSelectedRow(int row) { selectedRow_ = row; }
    void SetSelectedItem(int item) { selectedItem_ = item; }
    const std::string& GetSearchText() const { return searchText_; }
    int GetSearchKind() const { return searchKind_; }
    void SetSearchKind(int kind) { searchKind_ = kind; }
    // texts: map name, cell "x/y", then the words of the description.
    bool AddWaypoint(const std::vector<std::string>& texts);
    // Replaces the results by the entries of a waypoint file; false when it
    // cannot be read (the results then stay).
    bool LoadWaypointFile(const std::string& gamePath);

    // The result list as the bytes of the window record 911, and back. A
    // blob that does not read whole restores nothing.
    std::vector<uint8_t> SerializeResults() const;
    bool RestoreResults(std::span<const uint8_t> blob);
    // The blob for the record, or empty (logged once) when it is too long
    // for the record's 16-bit length.
    std::vector<uint8_t> ResultsRecordBlob() const;

    // The navigation snapshot (replay chunk 23).
    std::vector<uint8_t> SaveState() const;
    // The offset after the end record, or -1 when nothing was restored.
    int RestoreState(std::span<const uint8_t> bytes);
    std::vector<uint8_t> EncodeTarget(const NaviTarget& target) const;
    std::vector<uint8_t> EncodeEntry(const CNavi_Object* entry) const;
    std::vector<uint8_t> EncodeLink(const CNavi_Link* link) const;
    NaviTarget DecodeTarget(std::span<const uint8_t> record) const;
    CNavi_Object* DecodeEntry(std::span<const uint8_t> record) const;
    CNavi_Link* DecodeLink(std::span<const uint8_t> record) const;
    int GetWindowStateA() const { return windowStateA_; }
    int GetWindowStateB() const { return windowStateB_; }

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
    void RecordStartNavi(const NaviRequest& request) const;
    void RecordMapTarget(const std::string& mapName, int x, int y) const;
    void RefreshNaviWindow(bool make);
    NaviTarget guidedTarget_;
    NaviTarget selectedTarget_;
    int guidanceState_ = 0;  // 0 idle, 1 a target selected, 2 guiding
    int windowView_ = 0;
    uint8_t hiddenFlag_ = 0;
    uint8_t simpleMode_ = 0;
    int routeStepIndex_ = -1;  // -1: the player is on no step
    uint8_t arrowFlag_ = 0;
    uint8_t finalApproach_ = 0;
    uint8_t locationMarker_ = 0;

    // ---- texts, preview and ground markers ---------------------------------
    // The goal's name and cell for the texts; false without a goal map.
    bool StepLink(CNavi_Link*& link) const;
    mutable std::string gridNames_[8];  // built on first use
    int roadIcon_ = 1;
    // The preview: mode 0 none, 1 a map picture, 2 an NPC or monster look.
    // The picture is a texture name: the window loads it through its cache.
    int previewMode_ = 0;
    std::string previewPicture_;
    CTexture* previewTexture_ = nullptr;  // the texture cache's
    CSprRes* previewSprRes_ = nullptr;    // the resource cache's
    CActRes* previewActRes_ = nullptr;
    std::pair<int, int> previewMarker_{-1, -1};
    std::string previewSprite_;  // "npc\x.spr" or the monster folder's; empty for none
    std::string previewAct_;
    std::vector<NaviInfoLine> infoLines_;
    std::string stepMapTextCache_, stepTextCache_, destinationTextCache_, shortStepTextCache_,
        shortDestinationTextCache_;

    // ---- results, waypoints and saved state --------------------------------
    std::vector<NaviTarget> results_;
    std::vector<std::vector<int>> resultRows_;
    int selectedRow_ = -1;
    int selectedItem_ = -1;
    std::string searchText_;
    int searchKind_ = 0;  // 0 all, 1 maps, 2 NPCs, 3 monsters
    // Kept for the snapshot only.
    int windowStateA_ = -1;
    int windowStateB_ = -1;
    // The snapshot's values that guidance, route and preview own.
    void SaveGuidanceState(tal::navi::NaviSnapshotState& s) const;
    void RestoreGuidanceState(const tal::navi::NaviSnapshotState& s);
    void ResetForRestore();
};
