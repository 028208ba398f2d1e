// The result list of the navigation manager: rows for the navigation window,
// the entries read from waypoint files, and what the world map asks of them.
#include "ui/windows/navigation/CNaviMgr.h"

#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>

namespace {

// A monster found through its map stands for the whole map at this cell.
constexpr int kResultsWholeMapCell = -1000;
// A fixed count reported for every NPC result in place of a real number.
constexpr int kResultsNpcCount = 10000;
constexpr int kResultsNavigationWindow = 203;
constexpr int kResultsWorldMapWindow = 140;
constexpr int kResultsMsgButton = 6;
constexpr int kResultsRestoreButton = 185;

}  // namespace

void CNaviMgr::ClearRows() {
    for (std::vector<int>& row : resultRows_) row.clear();
    resultRows_.clear();
}

// Rows hold indexes into results_, not copies. Kind 1 results get their rows first, so that
// whole-map monsters can find the row of their map in the second pass. The return value is the
// number of results, not of rows.
int CNaviMgr::BuildResultRows() {
    ClearRows();
    const int k = searchKind_;
    if (k == 0 || k == 1)
        for (int i = 0; i < GetResultCount(); ++i)
            if (results_[static_cast<size_t>(i)].kind == 1) resultRows_.push_back({i});
    for (int i = 0; i < GetResultCount(); ++i) {
        const int kind = results_[static_cast<size_t>(i)].kind;
        // Search kind 0 lets every kind through. With results monster A, a map, monster A again,
        // the rows become {1} and {0, 2}.
        if (kind == 1 || (k != 0 && k != kind)) continue;
        const int row = FindRowFor(i);
        if (row < 0)
            resultRows_.push_back({i});
        else
            resultRows_[static_cast<size_t>(row)].push_back(i);
    }
    return GetResultCount();
}

// Gives each result its own row in list order, without grouping or filtering by kind.
int CNaviMgr::BuildFlatRows() {
    ClearRows();
    for (int i = 0; i < GetResultCount(); ++i) resultRows_.push_back({i});
    return GetResultCount();
}

// Returns the row a result should join, or -1 when it needs a new one. Only a row's first entry is
// compared, so that entry stands for the whole row.
int CNaviMgr::FindRowFor(int index) const {
    if (index < 0 || index >= GetResultCount()) return -1;
    const NaviTarget& result = results_[static_cast<size_t>(index)];
    // Results of kind 0 and 1 are never grouped.
    if (result.kind == 0 || result.kind == 1) return -1;
    const bool wholeMap = result.kind == 3 && result.x == kResultsWholeMapCell && result.y == kResultsWholeMapCell;
    for (size_t j = 0; j < resultRows_.size(); ++j) {
        const std::vector<int>& row = resultRows_[j];
        if (row.empty() || row.front() < 0 || row.front() >= GetResultCount()) return -1;
        const NaviTarget& head = results_[static_cast<size_t>(row.front())];
        // A monster found through its map joins that map's row, matched by map name. It skips rows
        // headed by other kinds, so it is not grouped with ordinary results of the same monster.
        if (wholeMap) {
            if (head.kind != 1) continue;
            const CNavi_Object* monster = result.Object();
            const CNavi_Map* map = head.Map();
            if (monster && map && monster->GetMap() && monster->GetMap()->GetName() == map->GetName())
                return static_cast<int>(j);
        }
        if (head.kind != result.kind) continue;
        const CNavi_Object* a = head.Object();
        const CNavi_Object* b = result.Object();
        if (!a || !b) return -1;
        // Grouping goes by name and kind alone, so entries of the same name on different maps
        // share a row.
        if (a->GetName() == b->GetName()) return static_cast<int>(j);
    }
    return -1;
}

void CNaviMgr::SortAndGroupResults() {
    // Sorting must come before the rows are built, because they store positions in results_ and
    // any later reordering would make them point at other entries.
    std::stable_sort(results_.begin(), results_.end(), NaviTarget::TextGreater);
    BuildResultRows();
    if (searchText_.empty() || resultRows_.size() < 2) return;
    for (size_t j = 0; j < resultRows_.size(); ++j) {
        const std::vector<int>& row = resultRows_[j];
        if (row.empty() || row.front() < 0 || row.front() >= GetResultCount()) continue;
        if (results_[static_cast<size_t>(row.front())].text == searchText_) {
            // Puts the first row whose leading text equals the search text on top. It is a swap,
            // not a shift: rows A, B, C with C matching become C, B, A.
            std::swap(resultRows_[0], resultRows_[j]);
            break;
        }
    }
}

// Turns the selected row and the item within it into an index of results_, or -1 if any of the
// three steps is out of range.
int CNaviMgr::SelectedResultIndex() const {
    if (selectedRow_ < 0 || selectedRow_ >= static_cast<int>(resultRows_.size())) return -1;
    const std::vector<int>& row = resultRows_[static_cast<size_t>(selectedRow_)];
    if (selectedItem_ < 0 || selectedItem_ >= static_cast<int>(row.size())) return -1;
    const int index = row[static_cast<size_t>(selectedItem_)];
    return index >= 0 && index < GetResultCount() ? index : -1;
}

// Returns a copy, or a default target for a bad index, so the caller holds nothing that points
// into the list.
NaviTarget CNaviMgr::GetResultEntry(int index) const {
    if (index < 0 || index >= GetResultCount()) return NaviTarget{};
    return results_[static_cast<size_t>(index)];
}

std::string CNaviMgr::GetResultMapName(int index, int& count) const {
    count = 0;
    if (index < 0 || index >= GetResultCount()) return {};
    const NaviTarget& result = results_[static_cast<size_t>(index)];
    if (!result.entry) return {};
    if (result.kind == 0 || result.kind == 1) return result.Map()->GetName();
    if (result.kind != 2 && result.kind != 3 && result.kind != 6) return {};
    const CNavi_Object* entry = result.Object();
    // The count is the high part of the class word for monsters, the fixed number for NPCs, and 0
    // for everything else.
    if (result.kind == 3) count = entry->GetClassHigh();
    if (result.kind == 2) count = kResultsNpcCount;
    const CNavi_Map* map = entry->GetMap();
    return map ? map->GetName() : std::string();
}

// Expects the map name, then the cell, then any number of label words. The rows are not touched
// here, so they must be rebuilt before the new entry appears in them.
bool CNaviMgr::AddWaypoint(const std::vector<std::string>& texts) {
    if (texts.size() < 2) return false;
    CNavi_Map* map = FindMap(texts[0]);
    const auto [x, y] = ParseNaviCellArg(texts[1]);
    if (!map || x < 0) return false;
    NaviTarget result;
    result.kind = 0;
    result.entry = map;
    result.x = x;
    result.y = y;
    // Each word gets a space in front, so "old" and "gate" give a text that begins with a space: "
    // old gate".
    for (size_t i = 2; i < texts.size(); ++i) result.text += " " + texts[i];
    results_.push_back(std::move(result));
    return true;
}

bool CNaviMgr::SetSearch(const std::string& text, int kind, uint8_t hidden) {
    // Refused before anything is stored, so the previous search stays as it was.
    if (kind > 4) return false;
    searchText_ = text;
    hiddenFlag_ = hidden ? 1 : 0;
    searchKind_ = kind;
    RunSearch();
    // A hidden search fills the results and rows but opens or refreshes no window.
    if (hidden) return true;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (UIWindow* window = windows.GetWindow(kResultsNavigationWindow)) {
        window->SendMsg(nullptr, kResultsMsgButton, kResultsRestoreButton);
        if (UIWindow* worldMap = windows.GetWindow(kResultsWorldMapWindow)) worldMap->Invalidate();
        RefreshWorldMap(kWorldMapResults);
    } else {
        windows.MakeWindow(kResultsNavigationWindow);
    }
    // Looked up again because the window may have been created only just now.
    if (UIWindow* window = windows.GetWindow(kResultsNavigationWindow)) windows.BringToTop(window);
    return true;
}

// The window view goes back to 0 even if the search fails; sorting and grouping follow only a
// successful one.
bool CNaviMgr::RunSearch() {
    windowView_ = 0;
    if (!SearchText(searchText_, results_)) return false;
    SortAndGroupResults();
    return true;
}

bool CNaviMgr::SelectResult() {
    const int index = SelectedResultIndex();
    if (index >= 0) {
        const NaviTarget& result = results_[static_cast<size_t>(index)];
        // A result without an entry leaves the earlier selected target in place.
        if (!result.entry) return false;
        // The target is stored as a copy, so it does not depend on its place in results_ when the
        // list is sorted or cleared later.
        selectedTarget_ = result;
        return BuildPreview();
    }
    // With no valid selection the target is cleared first, and the preview is then rebuilt from
    // that empty state.
    selectedTarget_.Clear();
    BuildPreview();
    ClearInfoLines();
    return false;
}

// With false, only the search kind and text are reset, while results, rows and selection stay.
void CNaviMgr::ResetResults(bool clearResults) {
    if (clearResults) {
        // Rows and selection are positions that lead into results_, so they are dropped together
        // with it.
        ClearRows();
        selectedRow_ = -1;
        selectedItem_ = -1;
        results_.clear();
    }
    searchKind_ = 0;
    searchText_.clear();
}
