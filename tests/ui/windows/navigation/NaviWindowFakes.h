/*
 * Answers every question the windows ask from plain public fields, with no route search behind
 * them. A test fills fields such as results, searchRows and route, drives a window, then reads the
 * counters and recorded calls. A choice travels from searchRows to rows in RunSearch, through the
 * selected row and item to selected in SelectResult, and on to guided in UseSelectedAsTarget.
 * Targets point into maps and entries owned by the fake, so it must outlive whoever holds them.
 */
#pragma once
// A stand-in for the navigation manager behind the navigation windows: a
// small table of invented maps, NPCs and monsters made here, results and
// rows the test sets, and a record of what the windows asked for.
#include "ui/windows/navigation/NaviTables.h"
#include "ui/windows/navigation/NaviWindowSource.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace navi_window_fakes {

// No window is notified of a change: a field set by the test takes effect when the window next
// asks.
class FakeNaviSource : public NaviWindowSource {
public:
    FakeNaviSource() {
        maps.push_back(std::make_unique<CNavi_Map>(0, "mirefen01", "Mirefen Field", 300, 200, 0));
        maps.push_back(std::make_unique<CNavi_Map>(1, "ostvale", "Ostvale Town", 250, 250, 0));
        maps.push_back(std::make_unique<CNavi_Map>(2, "ostvale_in", "Ostvale Inn", 100, 100, 0));
        // Needs the maps above to exist already. Its map pointer stays good if more maps are
        // added, since the vector holds pointers and the maps themselves do not move. The NPC is
        // not entered in the map's own list, so a lookup through the map will not find it.
        npc = std::make_unique<CNavi_Object>(kNaviKindObject, 0, "Brannoc the Smith", "", 5, 7, maps[1].get());
        // The class is the low half, 1201, and 100 sits in the high half.
        monster = std::make_unique<CNavi_Object>(kNaviKindMonster, (100 << 16) | 1201, "Dusk Moth", "", 0, 0,
                                                 maps[0].get());
    }
    // The index must be within maps, 0 to 2 as constructed; the cast would turn a negative one
    // into a huge position.
    CNavi_Map* Map(int i) { return maps[static_cast<size_t>(i)].get(); }
    NaviTarget Cell(int map, int x, int y, std::string text = {}) {
        return NaviTarget{0, Map(map), x, y, std::move(text)};
    }
    // The coordinates 1000 here and -1000 for the monster are not places on the map; the kind
    // tells a window how to treat the target.
    NaviTarget WholeMap(int map) { return NaviTarget{1, Map(map), 1000, 1000, {}}; }
    NaviTarget Npc() { return NaviTarget{2, npc.get(), 5, 7, {}}; }
    NaviTarget Monster() { return NaviTarget{3, monster.get(), -1000, -1000, {}}; }

    // NavigationSource
    const NaviTargetLooks* CurrentTarget() override { return nullptr; }
    // The cell is written even when the answer is false, so callers have to go by the return
    // value.
    bool PlayerCell(int& cx, int& cy) override {
        cx = playerX, cy = playerY;
        return hasPlayer;
    }
    // Cells and pixels are the same numbers here whatever size is passed, so a test can give
    // expected positions directly.
    void CellToMapPixel(int cx, int cy, int, int& px, int& py) override { px = cx, py = cy; }
    std::vector<std::pair<int32_t, int32_t>> RoutePoints() override { return dots; }
    std::vector<NaviLabel> Labels() override { return labels; }

    // window state
    int GetSimpleMode() override { return simpleMode; }
    void SetSimpleMode(int f) override { simpleMode = f; }
    int GetHiddenFlag() override { return hidden; }
    void SetHiddenFlag(int f) override { hidden = f; }
    int GetGuidanceState() override { return guidance; }
    // Accepts any state without conditions, so a refusal cannot be provoked through this call.
    bool SetGuidanceState(int s) override {
        guidance = s;
        return true;
    }
    int GetWindowView() override { return view; }
    void SetWindowView(int v) override { view = v; }
    int GetSearchKind() override { return kind; }
    void SetSearchKind(int k) override { kind = k; }
    void SetSearchText(const std::string& t) override { searchText = t; }
    bool GetWarpService() override { return warp; }
    void SetRouteOptions(bool w, bool s, bool a) override { warp = w, scroll = s, airship = a; }
    int GetRoadIcon() override { return roadIcon; }
    void SetRoadIcon(int n) override { roadIcon = n; }
    void ReloadGridNames() override { ++gridReloads; }

    // results
    bool RunSearch() override {
        ++searches;
        // Puts the prepared rows in place whatever the search text and kind are. A test must fill
        // searchRows first, or the search succeeds with no rows.
        rows = searchRows;
        return true;
    }
    // Counts the call and reports the rows as they stand; unlike BuildFlatRows it does not rebuild
    // them.
    int BuildResultRows() override {
        ++rowBuilds;
        return static_cast<int>(rows.size());
    }
    int BuildFlatRows() override {
        rows.clear();
        // One row for each result, holding just its index: three results give {0}, {1}, {2}.
        for (int i = 0; i < static_cast<int>(results.size()); ++i) rows.push_back({i});
        return static_cast<int>(rows.size());
    }
    int GetRowCount() override { return static_cast<int>(rows.size()); }
    std::vector<int> GetRow(int row) override {
        // A row outside the list, including the -1 of no selection, comes back empty, and
        // SelectResult relies on this to fail cleanly.
        return row >= 0 && row < GetRowCount() ? rows[static_cast<size_t>(row)] : std::vector<int>{};
    }
    int GetSelectedRow() override { return selectedRow; }
    void SetSelectedRow(int row) override { selectedRow = row; }
    int GetSelectedItem() override { return selectedItem; }
    void SetSelectedItem(int item) override { selectedItem = item; }
    bool SelectResult() override {
        // Recorded before any check, so refused attempts are in the list too.
        selectCalls.push_back(selectedItem);
        const std::vector<int> row = GetRow(selectedRow);
        // An empty row fails here for any item. The default failingItem of -1 refuses nothing, as
        // negative items have already been turned away.
        if (selectedItem < 0 || selectedItem >= static_cast<int>(row.size()) ||
            failingItem == selectedItem)
            return false;
        // The row holds indexes into results, not targets. An index outside results selects an
        // empty target of kind -1 and still counts as success.
        selected = GetResultEntry(row[static_cast<size_t>(selectedItem)]);
        return true;
    }
    NaviTarget GetResultEntry(int index) override {
        return index >= 0 && index < static_cast<int>(results.size()) ? results[static_cast<size_t>(index)]
                                                                      : NaviTarget{};
    }
    int GetResultCount() override { return static_cast<int>(results.size()); }
    // The rows go as well because they index into results. The selected row, item and target stay
    // as they were.
    void ClearResults() override {
        results.clear();
        rows.clear();
    }
    bool AddWaypoint(const std::vector<std::string>& words) override {
        // Kept even if the line is then refused for having fewer than two words or an unknown map.
        waypointLines.push_back(words);
        if (words.size() < 2) return false;
        CNavi_Map* map = FindMap(words[0]);
        if (!map) return false;
        std::string text;
        // The words from the third on are joined, each with a space before it: "old" and "mill"
        // become " old mill". The second word must be there but is not used, and the cell is fixed
        // at (1, 1). The new result has no row until BuildFlatRows runs.
        for (size_t i = 2; i < words.size(); ++i) text += " " + words[i];
        results.push_back(NaviTarget{0, map, 1, 1, text});
        return true;
    }
    std::vector<uint8_t> SerializeResults() override { return {1, 2, 3}; }
    // The whole name must match, so "ostvale" does not find "ostvale_in".
    CNavi_Map* FindMap(const std::string& name) override {
        for (auto& map : maps)
            if (map->GetName() == name) return map.get();
        return nullptr;
    }

    // targets and guidance
    NaviTarget GetSelectedTarget() override { return selected; }
    NaviTarget GetGuidedTarget() override { return guided; }
    int GetSelectedKind() override { return selected.kind; }
    // A target that is a map names itself, and an NPC or monster gives the map it stands on. With
    // neither, the name is empty.
    std::string GetSelectedMapName() override {
        if (selected.Map()) return selected.Map()->GetName();
        if (selected.Object() && selected.Object()->GetMap()) return selected.Object()->GetMap()->GetName();
        return {};
    }
    void ClearSelection() override {
        ++clearSelections;
        // Only the selection is emptied; a target already being guided to stays.
        selected.Clear();
    }
    int UseSelectedAsTarget() override {
        // Kinds 0 to 3 can be guided to and give 0. Kind 6 gives -92 and anything else -97,
        // including the -1 of an empty selection; guided is unchanged in both cases.
        if (selected.kind >= 0 && selected.kind <= 3) {
            guided = selected;
            return 0;
        }
        return selected.kind == 6 ? -92 : -97;
    }
    int Search(int x, int y) override {
        searchedCell = {x, y};
        // A code of 0 or more starts guidance. A negative one leaves the state alone, though the
        // cell asked for is still recorded.
        if (searchCode >= 0) guidance = 2;
        return searchCode;
    }
    // Only records the request; stepIndex does not follow, so a test that needs it moved must set
    // it.
    void SelectRouteStep(int index) override { steps.push_back(index); }
    int GetRouteStepIndex() override { return stepIndex; }
    int GetRouteLength() override { return static_cast<int>(route.size()); }
    CNavi_Link* GetRouteLink(int index) override {
        // The fake keeps ownership of the link, and an index off the route gives null.
        return index >= 0 && index < GetRouteLength() ? route[static_cast<size_t>(index)].get() : nullptr;
    }
    CNavi_Map* GetGoalMap() override { return goalMap; }
    std::pair<int, int> GetGoalPos() override { return goalPos; }
    void ShowResult(int code, int mode) override { shown.push_back({code, mode}); }
    void ClearGuidance() override {
        ++clearGuidances;
        // Only the state changes; the guided target and the route stay as the test set them.
        guidance = 1;
    }
    void Reset(bool clear) override { resets.push_back(clear); }
    std::string CurrentMapName() override { return currentMap; }
    bool IsPlayerDead() override { return dead; }
    bool RequestAirshipMove(const std::string& mapName, int itemId) override {
        airshipRequests.push_back({mapName, itemId});
        return true;
    }

    // texts and preview
    bool BuildPreview() override {
        ++previews;
        return true;
    }
    std::string GetStepMapText() override { return stepMapText; }
    std::string GetStepText() override { return stepText; }
    std::string GetDestinationText() override { return destinationText; }
    std::string GetShortStepText() override { return shortStepText; }
    std::string GetShortDestinationText() override { return shortDestinationText; }
    CTexture* GetPreviewTexture() override { return previewTexture; }
    int GetPreviewMode() override { return previewMode; }
    const CSprRes* GetPreviewSprite() override { return nullptr; }
    const CActRes* GetPreviewAction() override { return nullptr; }
    std::pair<int, int> MapCellToSquare(const std::string&, int x, int y, float size) override {
        // Scales as if each map were 300 cells in both directions and drops the fraction: at size
        // 150, cell (100, 50) becomes (50, 25).
        return {static_cast<int>(x * size / 300.0f), static_cast<int>(y * size / 300.0f)};
    }

    std::vector<std::unique_ptr<CNavi_Map>> maps;
    // Declared after maps so that they are destroyed first, while the map each one points to still
    // exists.
    std::unique_ptr<CNavi_Object> npc, monster;
    std::vector<std::unique_ptr<CNavi_Link>> route;
    std::vector<NaviTarget> results;
    std::vector<std::vector<int>> rows, searchRows;
    NaviTarget selected, guided;
    int simpleMode = 0, hidden = 0, guidance = 0, view = 0, kind = 0, roadIcon = 1, gridReloads = 0;
    bool warp = true, scroll = true, airship = true;
    std::string searchText;
    int searches = 0, rowBuilds = 0, selectedRow = -1, selectedItem = 0, failingItem = -1;
    std::vector<int> selectCalls, steps;
    int clearSelections = 0, clearGuidances = 0, previews = 0, stepIndex = 0, searchCode = 0;
    std::pair<int, int> searchedCell{-1, -1};
    std::vector<std::pair<int, int>> shown;
    std::vector<bool> resets;
    std::vector<std::vector<std::string>> waypointLines;
    std::vector<std::pair<std::string, int>> airshipRequests;
    CNavi_Map* goalMap = nullptr;
    std::pair<int, int> goalPos{0, 0};
    // Has the .rsw ending that the table names lack, so FindMap finds it only after the ending is
    // cut off.
    std::string currentMap = "mirefen01.rsw";
    bool dead = false, hasPlayer = false;
    int playerX = 0, playerY = 0;
    std::string stepMapText, stepText, destinationText, shortStepText, shortDestinationText;
    CTexture* previewTexture = nullptr;
    int previewMode = 0;
    std::vector<std::pair<int32_t, int32_t>> dots;
    std::vector<NaviLabel> labels;
};

}  // namespace navi_window_fakes
