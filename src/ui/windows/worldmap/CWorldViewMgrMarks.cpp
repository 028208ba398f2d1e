// The selection and the marks that the navigation places on the world view.
#include "ui/windows/worldmap/CWorldViewMgr.h"

#include <string>

namespace {

// Keeps one selected map and two lists of marked maps, the route's and the search's, each found by
// name in Worlds. Every lookup goes through FindAreaMap, which copies the map's rectangle into the
// mark, so the getters need no second search. A map already in a list gets no second entry; a
// search mark merges the new count instead. The getters hand out pointers into the vectors, which
// hold only until the next add or clear.
constexpr int kWorldViewMarkAreaIds = 100;  // field ids from here on are areas
constexpr int kWorldViewMarkNpc = 10000;    // added to a search count for an NPC

std::array<int, 4> WorldViewMarkRect(const CWorldViewMgr::lcMap& map) {
    return {map.Left, map.Top, map.Right, map.Bottom};
}

}  // namespace

// Writes the mark only on success, and never its Count. The name must not be null, since a
// std::string is built from it; the callers test that first.
bool CWorldViewMgr::FindAreaMap(const char* name, lcMark& mark) const {
    const std::string wanted = name;
    for (size_t w = 0; w < Worlds.size(); ++w) {
        int field = 0;
        const lcMap* map = Worlds[w]->FindMapByName(wanted, field);
        // A world whose first map of the name is a dungeon's is passed over.
        if (!map || Worlds[w]->Fields[size_t(field)]->Id < kWorldViewMarkAreaIds) continue;
        mark.World = static_cast<int>(w);
        mark.Field = field;
        mark.Name = map->Name;
        mark.MapRect = WorldViewMarkRect(*map);
        return true;
    }
    return false;
}

void CWorldViewMgr::ClearSelection() {
    Selection.World = 0;
    Selection.Field = 0;
    Selection.Name.clear();
    Selection.MapRect = {};
}

bool CWorldViewMgr::SelectMap(const char* name) {
    // Cleared first, so a null or unknown name leaves an empty selection and not the last one.
    ClearSelection();
    if (!name) return false;
    return FindAreaMap(name, Selection);
}

bool CWorldViewMgr::AddRouteMark(const char* name) {
    if (!name) return false;
    for (const lcMark& mark : RouteMarks)
        if (mark.Name == name) return true;
    lcMark mark;
    if (!FindAreaMap(name, mark)) return false;
    RouteMarks.push_back(std::move(mark));
    return true;
}

void CWorldViewMgr::ClearRouteMarks() { RouteMarks.clear(); }

int CWorldViewMgr::GetRouteMarkCount() const { return static_cast<int>(RouteMarks.size()); }

// Null also comes back for a mark in another world, so a loop over the indices must not stop at
// the first null.
const CWorldViewMgr::lcMark* CWorldViewMgr::GetRouteMark(int index, bool currentWorldOnly) const {
    if (index < 0 || index >= GetRouteMarkCount()) return nullptr;
    const lcMark& mark = RouteMarks[size_t(index)];
    if (currentWorldOnly && mark.World != CurrentWorld) return nullptr;
    return &mark;
}

const std::array<int, 4>* CWorldViewMgr::GetRouteMarkRect(int index, bool currentWorldOnly) const {
    const lcMark* mark = GetRouteMark(index, currentWorldOnly);
    return mark ? &mark->MapRect : nullptr;
}

bool CWorldViewMgr::AddSearchMark(const char* name, int count) {
    if (!name) return false;
    for (lcMark& mark : SearchMarks) {
        if (mark.Name != name) continue;
        if (count == 0) return true;
        // Count holds two facts: 10000 for an NPC plus the largest other count given. A count of
        // 30, then the NPC, then 45 gives 30, 10030 and 10045; a second NPC call changes nothing.
        if (count == kWorldViewMarkNpc) {
            if (mark.Count < kWorldViewMarkNpc) mark.Count += kWorldViewMarkNpc;
        } else if (mark.Count >= kWorldViewMarkNpc) {
            if (count > mark.Count - kWorldViewMarkNpc) mark.Count = count + kWorldViewMarkNpc;
        } else if (count > mark.Count) {
            mark.Count = count;
        }
        return true;
    }
    lcMark mark;
    if (!FindAreaMap(name, mark)) return false;
    mark.Count = count;
    SearchMarks.push_back(std::move(mark));
    return true;
}

void CWorldViewMgr::ClearSearchMarks() { SearchMarks.clear(); }

int CWorldViewMgr::GetSearchMarkCount() const { return static_cast<int>(SearchMarks.size()); }

const std::array<int, 4>* CWorldViewMgr::GetSearchMarkRect(int& icon, int index, bool currentWorldOnly) const {
    if (index < 0 || index >= GetSearchMarkCount()) return nullptr;
    const lcMark& mark = SearchMarks[size_t(index)];
    if (currentWorldOnly && mark.World != CurrentWorld) return nullptr;
    // icon comes in as the base for a mark without an NPC and goes out as the icon number; it is
    // left alone when null is returned. With an NPC the base is 10: a Count of 10045 leaves n at
    // 45, level 3, icon 13.
    const int base = mark.Count >= kWorldViewMarkNpc ? 10 : icon;
    const int n = mark.Count % kWorldViewMarkNpc;
    int level = 0;
    if (n >= 100)
        level = 5;
    else if (n >= 50)
        level = 4;
    else if (n >= 20)
        level = 3;
    else if (n >= 5)
        level = 2;
    else if (n >= 1)
        level = 1;
    icon = base + level;
    return &mark.MapRect;
}
