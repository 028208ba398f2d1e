/*
 * Adapts a CNaviMgr to the NaviWindowSource interface through which the navigation windows work.
 * Calls go to the manager by reference, while the adapter itself holds the search text, a copy of
 * the target's looks and two optional callbacks. The install function has to run before
 * GetNaviMgrWindowSource gives an object on which those callbacks can be set.
 */
#pragma once
// The navigation manager as the navigation windows' source; the run installs
// one (InstallNaviMgrWindowSource) when the windows are registered.
#include "ui/windows/navigation/NaviWindowSource.h"

#include <functional>

// A forward declaration is enough, as the class holds no more than a reference; code that calls
// the manager needs its full header.
class CNaviMgr;

// Holds a reference member, so an object cannot be assigned to another or moved over to a second
// manager; each one serves the manager it was built with.
class NaviMgrWindowSource : public NaviWindowSource {
public:
    explicit NaviMgrWindowSource(CNaviMgr& mgr) : mgr_(mgr) {}

    // Null unless the selected target is an object of kind 2. The pointer leads to looks_, so it
    // is valid as long as this source, but its values change with later calls.
    const NaviTargetLooks* CurrentTarget() override;
    bool PlayerCell(int& cx, int& cy) override;
    void CellToMapPixel(int cx, int cy, int scale, int& px, int& py) override;
    std::vector<std::pair<int32_t, int32_t>> RoutePoints() override;
    std::vector<NaviLabel> Labels() override;

    int GetSimpleMode() override;
    void SetSimpleMode(int flag) override;
    int GetHiddenFlag() override;
    void SetHiddenFlag(int flag) override;
    int GetGuidanceState() override;
    bool SetGuidanceState(int state) override;
    int GetWindowView() override;
    void SetWindowView(int view) override;
    int GetSearchKind() override;
    void SetSearchKind(int kind) override;
    // Stores the text without searching; it stays in place for each later RunSearch until it is
    // replaced.
    void SetSearchText(const std::string& text) override;
    bool GetWarpService() override;
    void SetRouteOptions(bool warpService, bool scroll, bool airship) override;
    int GetRoadIcon() override;
    void SetRoadIcon(int number) override;
    void ReloadGridNames() override;

    bool RunSearch() override;
    int BuildResultRows() override;
    int BuildFlatRows() override;
    int GetRowCount() override;
    // An empty vector stands for a row that does not exist, so callers must check it before
    // reading its numbers.
    std::vector<int> GetRow(int row) override;
    int GetSelectedRow() override;
    void SetSelectedRow(int row) override;
    int GetSelectedItem() override;
    void SetSelectedItem(int item) override;
    bool SelectResult() override;
    NaviTarget GetResultEntry(int index) override;
    int GetResultCount() override;
    void ClearResults() override;
    bool AddWaypoint(const std::vector<std::string>& words) override;
    std::vector<uint8_t> SerializeResults() override;
    CNavi_Map* FindMap(const std::string& name) override;

    NaviTarget GetSelectedTarget() override;
    NaviTarget GetGuidedTarget() override;
    int GetSelectedKind() override;
    std::string GetSelectedMapName() override;
    void ClearSelection() override;
    int UseSelectedAsTarget() override;
    int Search(int x, int y) override;
    void SelectRouteStep(int index) override;
    int GetRouteStepIndex() override;
    int GetRouteLength() override;
    CNavi_Link* GetRouteLink(int index) override;
    CNavi_Map* GetGoalMap() override;
    std::pair<int, int> GetGoalPos() override;
    void ShowResult(int code, int mode) override;
    void ClearGuidance() override;
    void Reset(bool clearResults) override;
    std::string CurrentMapName() override;
    // Asks the callback at each call and keeps no answer, so the result follows the game mode's
    // state.
    bool IsPlayerDead() override;
    bool RequestAirshipMove(const std::string& mapName, int itemId) override;

    bool BuildPreview() override;
    std::string GetStepMapText() override;
    std::string GetStepText() override;
    std::string GetDestinationText() override;
    std::string GetShortStepText() override;
    std::string GetShortDestinationText() override;
    CTexture* GetPreviewTexture() override;
    int GetPreviewMode() override;
    const CSprRes* GetPreviewSprite() override;
    const CActRes* GetPreviewAction() override;
    std::pair<int, int> MapCellToSquare(const std::string& mapName, int x, int y, float size) override;

    // The game mode answers whether the player is dead; none: alive.
    std::function<bool()> playerDead;
    // The game mode's map name with its ".rsw"; none: the host's map name.
    std::function<std::string()> modeMapName;

private:
    // Not owned: the manager must outlive this source.
    CNaviMgr& mgr_;
    std::string searchText_;
    // Backs the pointer that CurrentTarget returns, which is why it is a member and not a local
    // value.
    NaviTargetLooks looks_;
};

// Makes the manager's source the windows' source for the run.
void InstallNaviMgrWindowSource();
// Null until the install function has run. The source stays owned by the module, so callers must
// not delete it.
NaviMgrWindowSource* GetNaviMgrWindowSource();
