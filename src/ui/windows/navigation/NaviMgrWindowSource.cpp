/*
 * Answers the navigation windows' calls by passing them to CNaviMgr, and converts where the two
 * sides differ: int flags to bool, points to pairs, info lines to labels, three route switches to
 * a bit mask. The search text is held here until a search is run, and the looks of the selected
 * target are copied here so that a pointer to them can be returned. The map name and the player's
 * death can come from callbacks set from outside. One instance is created by
 * InstallNaviMgrWindowSource and registered as the windows' source.
 */
#include "ui/windows/navigation/NaviMgrWindowSource.h"

#include "ui/windows/navigation/CNaviMgr.h"
#include "ui/windows/navigation/NaviHost.h"

#include <memory>

namespace {

// Owns the source; the windows get a bare pointer to it, so it must not be reset while that
// pointer is registered. Null until the first install.
std::unique_ptr<NaviMgrWindowSource> g_naviMgrWindowSource;

// The manager's selection and search entry points arrive with the results'
// rows; until then the source composes them from what the manager offers.
template <class M>
bool NaviSourceSelectResult(M& mgr) {
    // The test depends on the template parameter, so for a manager without SelectResult the call
    // is discarded instead of failing to compile, and the answer is false.
    if constexpr (requires { mgr.SelectResult(); }) return mgr.SelectResult();
    else return false;
}

// Prefers the manager's own RunSearch, which takes no text; the text passed in matters just for
// the composed search below.
template <class M>
bool NaviSourceRunSearch(M& mgr, const std::string& text) {
    if constexpr (requires { mgr.RunSearch(); }) {
        return mgr.RunSearch();
    } else {
        // Set before searching, so the view is back at 0 even when the search then returns false.
        mgr.SetWindowView(0);
        // The search writes straight into the manager's own result list; sorting and grouping
        // follow on success, as they work on that list.
        if (!mgr.SearchText(text, mgr.MutableResults())) return false;
        mgr.SortAndGroupResults();
        return true;
    }
}

}  // namespace

const NaviTargetLooks* NaviMgrWindowSource::CurrentTarget() {
    const NaviTarget target = mgr_.GetSelectedTarget();
    // Object() is asked for kind 2 alone; with other kinds, or with no object, the caller gets
    // null.
    const CNavi_Object* npc = target.kind == 2 ? target.Object() : nullptr;
    if (!npc) return nullptr;
    const int* l = npc->looks;
    // The nine values are copied into the member, so the returned pointer does not depend on the
    // manager's data. The next call that finds an object overwrites them.
    looks_ = NaviTargetLooks{l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7], l[8]};
    return &looks_;
}

bool NaviMgrWindowSource::PlayerCell(int& cx, int& cy) { return NaviGetPlayerCell(cx, cy); }

// Places the cell on the current map, with the scale passed as the square's size; MapCellToSquare
// below does the same for a map named by the caller.
void NaviMgrWindowSource::CellToMapPixel(int cx, int cy, int scale, int& px, int& py) {
    const NaviPoint at = mgr_.MapCellToSquare(CurrentMapName(), cx, cy, static_cast<float>(scale));
    px = at.x;
    py = at.y;
}

std::vector<std::pair<int32_t, int32_t>> NaviMgrWindowSource::RoutePoints() {
    std::vector<std::pair<int32_t, int32_t>> points;
    for (const NaviPoint& dot : mgr_.GetRouteDots()) points.emplace_back(dot.x, dot.y);
    return points;
}

// Builds a new list at each call, so the labels do not follow later changes of the manager's info
// lines.
std::vector<NaviLabel> NaviMgrWindowSource::Labels() {
    std::vector<NaviLabel> labels;
    for (const NaviInfoLine& line : mgr_.InfoLines())
        labels.push_back(NaviLabel{line.key, line.x, line.y, line.text, line.shadowColour, line.textColour});
    return labels;
}

int NaviMgrWindowSource::GetSimpleMode() { return mgr_.IsSimpleMode() ? 1 : 0; }
// Any value but 0 switches the mode on, while the getter reports just 0 or 1.
void NaviMgrWindowSource::SetSimpleMode(int flag) { mgr_.SetSimpleMode(flag != 0); }
int NaviMgrWindowSource::GetHiddenFlag() { return mgr_.IsHidden() ? 1 : 0; }
void NaviMgrWindowSource::SetHiddenFlag(int flag) { mgr_.SetHidden(flag != 0); }
int NaviMgrWindowSource::GetGuidanceState() { return mgr_.GetGuidanceState(); }
bool NaviMgrWindowSource::SetGuidanceState(int state) { return mgr_.SetGuidanceState(state); }
int NaviMgrWindowSource::GetWindowView() { return mgr_.GetWindowView(); }
void NaviMgrWindowSource::SetWindowView(int view) { mgr_.SetWindowView(view); }
int NaviMgrWindowSource::GetSearchKind() { return mgr_.GetSearchKind(); }
void NaviMgrWindowSource::SetSearchKind(int kind) { mgr_.SetSearchKind(kind); }
void NaviMgrWindowSource::SetSearchText(const std::string& text) { searchText_ = text; }
// Tests one bit of the route options; the scroll and airship bits have no influence.
bool NaviMgrWindowSource::GetWarpService() { return (mgr_.GetRouteOptions() & CNaviMgr::kRouteFlorin) != 0; }

// Sends a complete mask, so a switch passed as false goes out as a cleared bit. Warp service and
// airship without scroll give kRouteFlorin | kRouteAirship; a caller changing one switch must pass
// the other two as well.
void NaviMgrWindowSource::SetRouteOptions(bool warpService, bool scroll, bool airship) {
    mgr_.SetRouteOptions((warpService ? CNaviMgr::kRouteFlorin : 0) | (scroll ? CNaviMgr::kRouteScroll : 0) |
                         (airship ? CNaviMgr::kRouteAirship : 0));
}

int NaviMgrWindowSource::GetRoadIcon() { return mgr_.GetRoadIcon(); }
void NaviMgrWindowSource::SetRoadIcon(int number) { mgr_.SetRoadIcon(number); }
void NaviMgrWindowSource::ReloadGridNames() { mgr_.ReloadGridNames(); }

// Uses the text of the last SetSearchText, which is empty if none was set.
bool NaviMgrWindowSource::RunSearch() { return NaviSourceRunSearch(mgr_, searchText_); }
int NaviMgrWindowSource::BuildResultRows() { return mgr_.BuildResultRows(); }
int NaviMgrWindowSource::BuildFlatRows() { return mgr_.BuildFlatRows(); }
int NaviMgrWindowSource::GetRowCount() { return static_cast<int>(mgr_.ResultRows().size()); }

// Returns a copy of the row, so it survives a rebuild of the rows; an index below 0 or past the
// end gives an empty row.
std::vector<int> NaviMgrWindowSource::GetRow(int row) {
    const auto& rows = mgr_.ResultRows();
    return row >= 0 && row < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(row)] : std::vector<int>{};
}

int NaviMgrWindowSource::GetSelectedRow() { return mgr_.GetSelectedRow(); }
void NaviMgrWindowSource::SetSelectedRow(int row) { mgr_.SetSelectedRow(row); }
int NaviMgrWindowSource::GetSelectedItem() { return mgr_.GetSelectedItem(); }
void NaviMgrWindowSource::SetSelectedItem(int item) { mgr_.SetSelectedItem(item); }
bool NaviMgrWindowSource::SelectResult() { return NaviSourceSelectResult(mgr_); }
NaviTarget NaviMgrWindowSource::GetResultEntry(int index) { return mgr_.GetResultEntry(index); }
int NaviMgrWindowSource::GetResultCount() { return mgr_.GetResultCount(); }
void NaviMgrWindowSource::ClearResults() { mgr_.ClearResults(); }
bool NaviMgrWindowSource::AddWaypoint(const std::vector<std::string>& words) { return mgr_.AddWaypoint(words); }
std::vector<uint8_t> NaviMgrWindowSource::SerializeResults() { return mgr_.SerializeResults(); }
CNavi_Map* NaviMgrWindowSource::FindMap(const std::string& name) { return mgr_.FindMap(name); }

NaviTarget NaviMgrWindowSource::GetSelectedTarget() { return mgr_.GetSelectedTarget(); }
NaviTarget NaviMgrWindowSource::GetGuidedTarget() { return mgr_.GetGuidedTarget(); }
int NaviMgrWindowSource::GetSelectedKind() { return mgr_.GetSelectedKind(); }
std::string NaviMgrWindowSource::GetSelectedMapName() { return mgr_.GetSelectedMapName(); }
void NaviMgrWindowSource::ClearSelection() { mgr_.ClearSelection(); }
int NaviMgrWindowSource::UseSelectedAsTarget() { return mgr_.UseSelectedAsTarget(); }
int NaviMgrWindowSource::Search(int x, int y) { return mgr_.Search(x, y); }
void NaviMgrWindowSource::SelectRouteStep(int index) { mgr_.SelectRouteStep(index); }
int NaviMgrWindowSource::GetRouteStepIndex() { return mgr_.GetRouteStepIndex(); }
int NaviMgrWindowSource::GetRouteLength() { return mgr_.GetRouteLength(); }
CNavi_Link* NaviMgrWindowSource::GetRouteLink(int index) { return mgr_.GetRouteLink(index); }
CNavi_Map* NaviMgrWindowSource::GetGoalMap() { return mgr_.GetGoalMap(); }
std::pair<int, int> NaviMgrWindowSource::GetGoalPos() { return mgr_.GetGoalPos(); }
void NaviMgrWindowSource::ShowResult(int code, int mode) { mgr_.ShowResult(code, mode); }
void NaviMgrWindowSource::ClearGuidance() { mgr_.ClearGuidance(); }
void NaviMgrWindowSource::Reset(bool clearResults) { mgr_.Reset(clearResults); }

std::string NaviMgrWindowSource::CurrentMapName() {
    // The callback goes first and its answer is final: an empty name from it does not fall back to
    // the host. Without callback and host the name is empty.
    if (modeMapName) return modeMapName();
    NaviHost* host = mgr_.GetHost();
    return host ? host->CurrentMapName() : std::string();
}

// Tested before the call, because calling an empty std::function throws.
bool NaviMgrWindowSource::IsPlayerDead() { return playerDead ? playerDead() : false; }

bool NaviMgrWindowSource::RequestAirshipMove(const std::string& mapName, int itemId) {
    return mgr_.RequestAirshipMove(mapName, itemId);
}

bool NaviMgrWindowSource::BuildPreview() { return mgr_.BuildPreview(); }
std::string NaviMgrWindowSource::GetStepMapText() { return mgr_.GetStepMapText(); }
std::string NaviMgrWindowSource::GetStepText() { return mgr_.GetStepText(); }
std::string NaviMgrWindowSource::GetDestinationText() { return mgr_.GetDestinationText(); }
std::string NaviMgrWindowSource::GetShortStepText() { return mgr_.GetShortStepText(); }
std::string NaviMgrWindowSource::GetShortDestinationText() { return mgr_.GetShortDestinationText(); }
CTexture* NaviMgrWindowSource::GetPreviewTexture() { return mgr_.GetPreviewTexture(); }
int NaviMgrWindowSource::GetPreviewMode() { return mgr_.GetPreviewMode(); }
const CSprRes* NaviMgrWindowSource::GetPreviewSprite() { return mgr_.GetPreviewSprite(); }
const CActRes* NaviMgrWindowSource::GetPreviewAction() { return mgr_.GetPreviewAct(); }

std::pair<int, int> NaviMgrWindowSource::MapCellToSquare(const std::string& mapName, int x, int y, float size) {
    const NaviPoint at = mgr_.MapCellToSquare(mapName, x, y, size);
    return {at.x, at.y};
}

void InstallNaviMgrWindowSource() {
    // A repeated call keeps the existing source, with its callbacks and search text, and just
    // registers it again.
    if (!g_naviMgrWindowSource) g_naviMgrWindowSource = std::make_unique<NaviMgrWindowSource>(CNaviMgr::GetInstance());
    SetNaviWindowSource(g_naviMgrWindowSource.get());
}

NaviMgrWindowSource* GetNaviMgrWindowSource() { return g_naviMgrWindowSource.get(); }
