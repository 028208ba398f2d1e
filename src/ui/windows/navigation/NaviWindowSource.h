#pragma once
// What the navigation windows read and ask of the navigation: the manager's
// window state, results, targets, route, texts and preview. The manager is
// reached through this so the windows can be driven by a stand-in in tests;
// the run installs the adapter over CNaviMgr. Main thread only.
#include "ui/framework/UINavigationWnd.h"
#include "ui/windows/navigation/NaviTables.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CActRes;
class CSprRes;
class CTexture;

class NaviWindowSource : public NavigationSource {
public:
    // ---- window state kept by the manager ----------------------------------
    virtual int GetSimpleMode() = 0;
    virtual void SetSimpleMode(int flag) = 0;
    virtual int GetHiddenFlag() = 0;
    virtual void SetHiddenFlag(int flag) = 0;
    virtual int GetGuidanceState() = 0;
    virtual bool SetGuidanceState(int state) = 0;
    virtual int GetWindowView() = 0;
    virtual void SetWindowView(int view) = 0;
    virtual int GetSearchKind() = 0;
    virtual void SetSearchKind(int kind) = 0;
    virtual void SetSearchText(const std::string& text) = 0;
    virtual bool GetWarpService() = 0;
    virtual void SetRouteOptions(bool warpService, bool scroll, bool airship) = 0;
    virtual int GetRoadIcon() = 0;
    virtual void SetRoadIcon(int number) = 0;
    virtual void ReloadGridNames() = 0;

    // ---- search results and their rows --------------------------------------
    virtual bool RunSearch() = 0;
    virtual int BuildResultRows() = 0;
    virtual int BuildFlatRows() = 0;
    virtual int GetRowCount() = 0;
    // The result indices of a row; empty for a row outside the rows.
    virtual std::vector<int> GetRow(int row) = 0;
    virtual int GetSelectedRow() = 0;
    virtual void SetSelectedRow(int row) = 0;
    virtual int GetSelectedItem() = 0;
    virtual void SetSelectedItem(int item) = 0;
    virtual bool SelectResult() = 0;
    virtual NaviTarget GetResultEntry(int index) = 0;
    virtual int GetResultCount() = 0;
    virtual void ClearResults() = 0;
    virtual bool AddWaypoint(const std::vector<std::string>& words) = 0;
    virtual std::vector<uint8_t> SerializeResults() = 0;
    virtual CNavi_Map* FindMap(const std::string& name) = 0;

    // ---- targets, route and guidance ---------------------------------------
    virtual NaviTarget GetSelectedTarget() = 0;
    virtual NaviTarget GetGuidedTarget() = 0;
    virtual int GetSelectedKind() = 0;
    virtual std::string GetSelectedMapName() = 0;
    virtual void ClearSelection() = 0;
    virtual int UseSelectedAsTarget() = 0;
    virtual int Search(int x, int y) = 0;
    virtual void SelectRouteStep(int index) = 0;
    virtual int GetRouteStepIndex() = 0;
    virtual int GetRouteLength() = 0;
    virtual CNavi_Link* GetRouteLink(int index) = 0;
    virtual CNavi_Map* GetGoalMap() = 0;
    virtual std::pair<int, int> GetGoalPos() = 0;
    virtual void ShowResult(int code, int mode) = 0;
    virtual void ClearGuidance() = 0;
    virtual void Reset(bool clearResults) = 0;
    // The game mode's map name as it was started ("x.rsw"); empty outside a map.
    virtual std::string CurrentMapName() = 0;
    virtual bool IsPlayerDead() = 0;
    // Packet 0x0A49; false when nothing was sent.
    virtual bool RequestAirshipMove(const std::string& mapName, int itemId) = 0;

    // ---- texts and preview ---------------------------------------------------
    virtual bool BuildPreview() = 0;
    virtual std::string GetStepMapText() = 0;
    virtual std::string GetStepText() = 0;
    virtual std::string GetDestinationText() = 0;
    virtual std::string GetShortStepText() = 0;
    virtual std::string GetShortDestinationText() = 0;
    virtual CTexture* GetPreviewTexture() = 0;
    virtual int GetPreviewMode() = 0;
    virtual const CSprRes* GetPreviewSprite() = 0;
    virtual const CActRes* GetPreviewAction() = 0;
    // A cell of the map on a size x size picture of it.
    virtual std::pair<int, int> MapCellToSquare(const std::string& mapName, int x, int y, float size) = 0;
};

// The source the navigation windows use; null until the run installs one.
NaviWindowSource* GetNaviWindowSource();
void SetNaviWindowSource(NaviWindowSource* source);
