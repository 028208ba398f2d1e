// The result list of the navigation manager: rows for the navigation window,
// the entries read from waypoint files, and what the world map asks of them.
#include "ui/windows/navigation/CNaviMgr.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kResultsCellMax = 500;
// A monster found through its map stands for the whole map at this cell.
constexpr int kResultsWholeMapCell = -1000;
constexpr int kResultsNpcCount = 10000;

// "x/y", both sides present, each read as leading decimal digits, 0..500.
bool ResultsCellArg(const std::string& text, int& x, int& y) {
    const size_t slash = text.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 >= text.size()) return false;
    const auto leading = [](const std::string& part, int& out) {
        // An overflow clamps to the long range, far outside the cells.
        const long value = std::strtol(part.c_str(), nullptr, 10);
        if (value < 0 || value > kResultsCellMax) return false;
        out = static_cast<int>(value);
        return true;
    };
    return leading(text.substr(0, slash), x) && leading(text.substr(slash + 1), y);
}

bool ResultsTextGreater(const NaviTarget& a, const NaviTarget& b) {
    // Unsigned byte order, as memcmp compares.
    return std::lexicographical_compare(b.text.begin(), b.text.end(), a.text.begin(), a.text.end(),
                                        [](char l, char r) {
                                            return static_cast<unsigned char>(l) < static_cast<unsigned char>(r);
                                        });
}

}  // namespace

void CNaviMgr::ClearRows() {
    for (std::vector<int>& row : resultRows_) row.clear();
    resultRows_.clear();
}

int CNaviMgr::BuildResultRows() {
    ClearRows();
    const int k = searchKind_;
    if (k == 0 || k == 1)
        for (int i = 0; i < GetResultCount(); ++i)
            if (results_[static_cast<size_t>(i)].kind == 1) resultRows_.push_back({i});
    for (int i = 0; i < GetResultCount(); ++i) {
        const int kind = results_[static_cast<size_t>(i)].kind;
        if (kind == 1 || (k != 0 && k != kind)) continue;
        const int row = FindRowFor(i);
        if (row < 0)
            resultRows_.push_back({i});
        else
            resultRows_[static_cast<size_t>(row)].push_back(i);
    }
    return GetResultCount();
}

int CNaviMgr::BuildFlatRows() {
    ClearRows();
    for (int i = 0; i < GetResultCount(); ++i) resultRows_.push_back({i});
    return GetResultCount();
}

int CNaviMgr::FindRowFor(int index) const {
    if (index < 0 || index >= GetResultCount()) return -1;
    const NaviTarget& result = results_[static_cast<size_t>(index)];
    if (result.kind == 0 || result.kind == 1) return -1;
    const bool wholeMap = result.kind == 3 && result.x == kResultsWholeMapCell && result.y == kResultsWholeMapCell;
    for (size_t j = 0; j < resultRows_.size(); ++j) {
        const std::vector<int>& row = resultRows_[j];
        if (row.empty() || row.front() < 0 || row.front() >= GetResultCount()) return -1;
        const NaviTarget& head = results_[static_cast<size_t>(row.front())];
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
        if (a->GetName() == b->GetName()) return static_cast<int>(j);
    }
    return -1;
}

void CNaviMgr::SortAndGroupResults() {
    std::stable_sort(results_.begin(), results_.end(), ResultsTextGreater);
    BuildResultRows();
    if (searchText_.empty() || resultRows_.size() < 2) return;
    for (size_t j = 0; j < resultRows_.size(); ++j) {
        const std::vector<int>& row = resultRows_[j];
        if (row.empty() || row.front() < 0 || row.front() >= GetResultCount()) continue;
        if (results_[static_cast<size_t>(row.front())].text == searchText_) {
            std::swap(resultRows_[0], resultRows_[j]);
            break;
        }
    }
}

int CNaviMgr::SelectedResultIndex() const {
    if (selectedRow_ < 0 || selectedRow_ >= static_cast<int>(resultRows_.size())) return -1;
    const std::vector<int>& row = resultRows_[static_cast<size_t>(selectedRow_)];
    if (selectedItem_ < 0 || selectedItem_ >= static_cast<int>(row.size())) return -1;
    const int index = row[static_cast<size_t>(selectedItem_)];
    return index >= 0 && index < GetResultCount() ? index : -1;
}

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
    if (result.kind == 3) count = entry->GetClassHigh();
    if (result.kind == 2) count = kResultsNpcCount;
    const CNavi_Map* map = entry->GetMap();
    return map ? map->GetName() : std::string();
}

bool CNaviMgr::AddWaypoint(const std::vector<std::string>& texts) {
    if (texts.size() < 2) return false;
    CNavi_Map* map = FindMap(texts[0]);
    int x = -1, y = -1;
    if (!map || !ResultsCellArg(texts[1], x, y)) return false;
    NaviTarget result;
    result.kind = 0;
    result.entry = map;
    result.x = x;
    result.y = y;
    for (size_t i = 2; i < texts.size(); ++i) result.text += " " + texts[i];
    results_.push_back(std::move(result));
    return true;
}
