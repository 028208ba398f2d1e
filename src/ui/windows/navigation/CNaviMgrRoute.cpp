// Route search: a walking path on the player's map, else the chain of links
// (portals, transfer services, airships, scrolls) with the fewest links and,
// among those, the shortest walk. Walking distances come from the host's
// path searches on a map's grid or from the tables' distance lists.
#include "ui/windows/navigation/CNaviMgr.h"

#include "resource/CResMgr.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Finds how to walk from the player to a chosen target. TryInMapRoute answers for targets on the
// player's own map with a grid path or a status code. SearchAcrossMaps fills goalLinks_, then
// startLinks_, and SearchLinkRoute joins the two lists through the links' exit edges, level by
// level. The host's path search names no map and works on the grid selected beforehand, so the
// order of the preparing steps matters. Marks on links and visited flags on maps are shared state
// that a search changes as it goes.
constexpr int kRouteNoCost = 50000;
// Levels of links examined at most by one cross-map search.
constexpr int kRouteMaxLevels = 99;
constexpr int kRouteNavigationWnd = 203;
constexpr int kRouteNotSupportedMsg = 2293;
constexpr const char* kRouteBoxCaption = kMessageBoxCaption;

// Gives null for an entry that is not a link, so callers test the result or pass it to
// LinkAdmitted, which refuses null.
CNavi_Link* RouteAsLink(CNavi_Object* entry) { return dynamic_cast<CNavi_Link*>(entry); }

std::string RouteResolvedName(const std::string& name) { return CResMgr::GetInstance().ResolveMapName(name); }

}  // namespace

void CNaviMgr::SetRouteOptions(int bits) {
    routeFlorin_ = (bits & kRouteFlorin) ? 1 : 0;
    routeScroll_ = (bits & kRouteScroll) ? 1 : 0;
    routeAirship_ = (bits & kRouteAirship) ? 1 : 0;
}

int CNaviMgr::GetRouteOptions() const {
    return (routeFlorin_ ? kRouteFlorin : 0) | (routeScroll_ ? kRouteScroll : 0) | (routeAirship_ ? kRouteAirship : 0);
}

void CNaviMgr::ClearRoute() {
    routeLinks_.clear();
    routeCost_ = 0;
}

// The resolved name is tried only when it differs from the host's name, as the same name would
// find nothing new. The result can be null, and callers must check it.
CNavi_Map* CNaviMgr::LookUpCurrentMap() {
    if (CNavi_Map* map = GetCurrentMap()) return map;
    if (!host_) return nullptr;
    const std::string name = host_->CurrentMapName();
    const std::string resolved = RouteResolvedName(name);
    return resolved == name ? nullptr : FindMap(resolved);
}

bool CNaviMgr::BindCurrentGround() { return host_ && host_->UseWorldGrid(); }

// Only a cell target (kind 0) or an NPC (kind 2) can be arrived at; for other kinds the answer is
// false. An NPC brings its own position, so x and y count for kind 0 alone.
bool CNaviMgr::IsAtTarget(const NaviTarget& target, int x, int y) {
    if (!target.entry || (target.kind != 0 && target.kind != 2)) return false;
    const CNavi_Map* map = nullptr;
    int tx = x, ty = y;
    if (target.kind == 0) {
        map = target.Map();
    } else {
        const CNavi_Object* npc = target.Object();
        map = npc->GetMap();
        std::tie(tx, ty) = npc->GetPos();
    }
    if (!map || !host_) return false;
    const std::string current = host_->CurrentMapName();
    if (!map->HasName(current) && !map->HasName(RouteResolvedName(current))) return false;
    int px = 0, py = 0;
    if (!host_->PlayerCell(px, py)) return false;
    // Arrival covers the target cell and its eight neighbours: for a target at 100, 50 the player
    // may stand at 101, 49 but not at 102, 50. The subtraction is done in long long so that
    // extreme coordinates cannot overflow.
    return std::abs(static_cast<long long>(px) - tx) <= 1 && std::abs(static_cast<long long>(py) - ty) <= 1;
}

// Positive results mean the target is on the player's map: 9 with a path found and the goal set, 3
// for the map itself, 2 for a monster living on it. Negative ones tell what failed: -93 no known
// current map, -97 a negative cell, -95 no player cell, -99 not reachable here or not a routable
// kind. The goal is changed only for result 9.
int CNaviMgr::TryInMapRoute(const NaviTarget& target, int x, int y) {
    CNavi_Map* current = LookUpCurrentMap();
    if (!current) return -93;
    CNavi_Map* goalMap = nullptr;
    int gx = x, gy = y;
    switch (target.kind) {
        case 0:
            if (x < 0 || y < 0) return -97;
            goalMap = target.Map();
            break;
        case 1:
            return target.Map() && target.Map() == current ? 3 : -99;
        case 2: {
            const CNavi_Object* npc = target.Object();
            if (!npc) return -99;
            goalMap = npc->GetMap();
            std::tie(gx, gy) = npc->GetPos();
            break;
        }
        case 3: {
            const CNavi_Object* monster = target.Object();
            return monster && monster->GetMap() == current ? 2 : -99;
        }
        default:
            return -99;
    }
    if (!goalMap || goalMap != current) return -99;
    int px = 0, py = 0;
    if (!host_ || !host_->PlayerCell(px, py)) return -95;
    // The path search below takes no map, so the player's ground has to be selected first; an
    // earlier goal search may have left another map's grid in use.
    BindCurrentGround();
    if (!FindPathInMap(px, py, gx, gy, false)) return -99;
    SetGoal(goalMap, gx, gy);
    return 9;
}

// The goal is prepared before the start because PrepareGoal may switch the host to the goal map's
// grid and PrepareStart switches it back. Returns 0 on success, -97 without a usable goal, -98
// without a usable start and -96 when no chain joins them.
int CNaviMgr::SearchAcrossMaps(const NaviTarget& target, int x, int y) {
    if (!PrepareGoal(target, x, y)) return -97;
    if (!PrepareStart()) return -98;
    // A map or a monster has no exact goal cell, so arriving anywhere on its map ends the search
    // and the goal distances are not added.
    const bool wholeMapGoal = target.kind == 1 || target.kind == 3;
    routeCost_ = SearchLinkRoute(routeLinks_, wholeMapGoal, routeFlorin_ != 0, routeScroll_ != 0,
                                 routeAirship_ != 0, passValue_);
    return routeCost_ == 0 ? -96 : 0;
}

// Links are stored with the map they leave from, so finding those that lead into a map means
// walking through every map's list. Scroll links are held in a list of their own and are added
// last.
void CNaviMgr::CollectLinksInto(const CNavi_Map* map, std::vector<CNavi_Link*>& links) const {
    links.clear();
    if (!map) return;
    for (const CNavi_Map* m : maps_)
        for (CNavi_Link* link : m->Links())
            if (link->GetDestMap() == map) links.push_back(link);
    for (CNavi_Link* link : scrollLinks_)
        if (link->GetDestMap() == map) links.push_back(link);
}

bool CNaviMgr::PrepareGoal(const NaviTarget& target, int x, int y) {
    if (!target.entry) return false;
    goalLinks_.clear();
    CNavi_Map* goalMap = nullptr;
    int gx = -1, gy = -1;
    if (target.kind == 2) {
        const CNavi_Object* npc = target.Object();
        // An NPC's walking distances come ready from its own edges, so no grid is needed; an NPC
        // without edges cannot be a cross-map goal.
        if (!npc || npc->GetEdgeCount() < 1) return false;
        goalMap = npc->GetMap();
        std::tie(gx, gy) = npc->GetPos();
        goalLinks_ = npc->CopyEdges();
    } else if (target.kind == 0 || target.kind == 1 || target.kind == 3) {
        if (target.kind == 3) {
            if (const CNavi_Object* monster = target.Object()) goalMap = monster->GetMap();
        } else {
            goalMap = target.Map();
        }
        if (!goalMap) return false;
        if (target.kind == 0) {
            gx = x;
            gy = y;
            // For a cell goal the grid of the goal map must be in use before the cell is tested
            // and the distances are measured.
            if (!host_ || !host_->UseMapGrid(RouteResolvedName(goalMap->GetName()))) return false;
            if (!host_->IsCellPassable(gx, gy)) return false;
        }
        std::vector<CNavi_Link*> into;
        CollectLinksInto(goalMap, into);
        if (into.empty()) return false;
        std::vector<NaviPathCell> cells;
        for (CNavi_Link* link : into) {
            int distance = 0;
            if (target.kind == 0) {
                const auto [dx, dy] = link->GetDestPos();
                // Landing exactly on the goal counts as one cell and skips the path search.
                // Otherwise the distance is the number of cells in the path, and a link with no
                // path to the goal is left out of goalLinks_.
                if (dx == gx && dy == gy) {
                    distance = 1;
                } else if (host_->FindGridPath(1, dx, dy, gx, gy, 10, cells)) {
                    distance = static_cast<int>(cells.size());
                } else {
                    continue;
                }
            }
            // For kinds 1 and 3 the distance stays 0, since no cell was given to measure to.
            goalLinks_.push_back({link, distance});
        }
    } else {
        return false;
    }
    if (goalLinks_.empty()) return false;
    return SetGoal(goalMap, gx, gy);
}

bool CNaviMgr::PrepareStart() {
    CNavi_Map* current = LookUpCurrentMap();
    if (!current) {
        UIWindowMgr::GetInstance().MessageBox(MsgStr(kRouteNotSupportedMsg), 0, 0, 0, 0, kRouteBoxCaption, 280, 120);
        return false;
    }
    int px = 0, py = 0;
    // A start needs at least one link on the current map that can be walked to, even when scrolls
    // are allowed.
    if (current->GetLinkCount() == 0 || !host_ || !host_->PlayerCell(px, py)) return false;
    // PrepareGoal may have selected the goal map's grid; without this step the distances from the
    // player would be measured on the wrong map.
    BindCurrentGround();
    startLinks_.clear();
    std::vector<NaviPathCell> cells;
    for (CNavi_Link* link : current->Links()) {
        const auto [lx, ly] = link->GetPos();
        if (host_->FindGridPath(1, px, py, lx, ly, 10, cells))
            startLinks_.push_back({link, static_cast<int>(cells.size())});
    }
    return !startLinks_.empty();
}

// Decides whether the search may take a link under the chosen options. Ordinary links, Florin
// transfers and airships must lead to a map not yet visited, which keeps the search from going
// round in circles. Pass transfers and scrolls ignore the visited flag, so for them only the
// link's mark prevents a second use.
bool CNaviMgr::LinkAdmitted(const CNavi_Link* link, bool florin, bool scroll, bool airship, int pass) const {
    if (!link) return false;
    const CNavi_Map* dest = link->GetDestMap();
    const bool fresh = dest && !dest->IsVisited();
    switch (link->GetKind()) {
        case kNaviKindWarp:
        case kNaviKindNpcTransfer:
        case kNaviKindOtherWay:
            return fresh;
        case kNaviKindPassTransfer1:
            // The pass value and the kind are crossed: pass 2 opens the first kind of pass
            // transfer and pass 1 the second. With another value neither is offered.
            return florin && pass == 2;
        case kNaviKindPassTransfer2:
            return florin && pass == 1;
        case kNaviKindFlorinTransfer:
            return florin && fresh;
        case kNaviKindAirship:
            return airship && fresh;
        case kNaviKindScroll:
            return scroll;
        default:
            return false;
    }
}

// A breadth-first search over links. searchNodes_ only grows while it runs, and each node holds
// its parent's index, its link and the distance walked so far; the range from levelBegin to
// levelEnd is the level being examined. Returns the cost of the chosen route, or 0 with route
// untouched when the goal is not reached.
int CNaviMgr::SearchLinkRoute(std::vector<CNavi_Link*>& route, bool wholeMapGoal, bool florin, bool scroll,
                              bool airship, int pass) {
    searchNodes_.clear();
    for (CNavi_Map* map : maps_) map->SetVisited(false);
    // All start links belong to the player's map, so the first one is enough to mark that map as
    // visited and keep ordinary links from leading back to it.
    if (!startLinks_.empty())
        if (CNavi_Link* first = RouteAsLink(startLinks_.front().target))
            if (CNavi_Map* from = first->GetMap()) from->SetVisited(true);

    if (scroll)
        for (CNavi_Link* link : scrollLinks_) {
            link->SetMark(1);
            // A scroll can be used on the spot, so it starts with a cost of 1 instead of a walking
            // distance. Its destination is not marked as visited here.
            searchNodes_.push_back({-1, link, 1});
        }
    for (const NaviEdge& edge : startLinks_) {
        CNavi_Link* link = RouteAsLink(edge.target);
        if (!LinkAdmitted(link, florin, scroll, airship, pass)) continue;
        // Marking the destination at once means that a later ordinary link to the same map is
        // refused, so the order of the list decides which one is kept.
        if (CNavi_Map* dest = link->GetDestMap()) dest->SetVisited(true);
        link->SetMark(1);
        searchNodes_.push_back({-1, link, edge.distance});
    }

    bool reached = false;
    int bestNode = -1;
    size_t levelBegin = 0;
    size_t levelEnd = searchNodes_.size();
    for (int level = 1;;) {
        for (size_t i = levelBegin; i < levelEnd; ++i) {
            // Copied: new nodes may move the list.
            const NaviSearchNode node = searchNodes_[i];
            bool atGoal = false;
            int cost = 0;
            if (node.link->GetDestMap() == goalMap_) {
                if (wholeMapGoal) {
                    atGoal = true;
                    cost = node.distance;
                } else {
                    // With an exact goal, being on the right map is not enough: the link must be
                    // in goalLinks_, which adds the last walk. A start link 12 cells away, an exit
                    // edge of 30 and a goal distance of 5 give 12 + 30 + 5 = 47.
                    for (const NaviEdge& goal : goalLinks_)
                        if (goal.target == node.link) {
                            atGoal = true;
                            cost = node.distance + goal.distance;
                            break;
                        }
                }
            }
            if (atGoal) {
                reached = true;
                if (cost < bestDistance_) {
                    bestDistance_ = cost;
                    bestNode = static_cast<int>(i);
                }
                continue;
            }
            // Once a node has reached the goal, the rest of its level is still compared by cost
            // but no longer expanded, because a deeper node would use more links.
            if (reached) continue;
            for (const NaviEdge& edge : node.link->ExitEdges()) {
                CNavi_Link* next = RouteAsLink(edge.target);
                if (!next || next->GetMark() != 0 || !LinkAdmitted(next, florin, scroll, airship, pass)) continue;
                if (CNavi_Map* dest = next->GetDestMap()) dest->SetVisited(true);
                // The mark is the level the link was found on. Being nonzero, it also stops the
                // link from being added again.
                next->SetMark(level + 1);
                searchNodes_.push_back({static_cast<int>(i), next, node.distance + edge.distance});
            }
        }
        if (reached || searchNodes_.size() == levelEnd || ++level > kRouteMaxLevels) break;
        levelBegin = levelEnd;
        levelEnd = searchNodes_.size();
    }

    int result = 0;
    if (reached) {
        route.clear();
        // Following the parents gives the route from the goal back to the start, where the parent
        // is -1; hence the reversal afterwards.
        for (int at = bestNode; at >= 0; at = searchNodes_[static_cast<size_t>(at)].parent)
            route.push_back(searchNodes_[static_cast<size_t>(at)].link);
        std::reverse(route.begin(), route.end());
        result = bestDistance_;
    }
    // The next search compares its costs with this value and does not set it itself, so it must be
    // put back on leaving.
    bestDistance_ = kRouteNoCost;
    searchNodes_.clear();
    for (CNavi_Map* map : maps_)
        for (CNavi_Link* link : map->Links()) link->SetMark(0);
    return result;
}

// On failure the path is left empty, not partly filled. The dots are rebuilt only on request, so a
// call without them leaves earlier dots as they were.
bool CNaviMgr::FindPathInMap(int sx, int sy, int dx, int dy, bool withDots) {
    inMapPath_.clear();
    const bool found = host_ && host_->FindGridPath(0, sx, sy, dx, dy, 1, inMapPath_);
    if (!found) inMapPath_.clear();
    if (!withDots) return found;
    routeDots_.clear();
    if (found)
        if (const CNavi_Map* map = LookUpCurrentMap()) {
            int offX = 0, offY = 0;
            const float scale = FitMapToSquare(offX, offY, map->GetWidth(), map->GetHeight(), kRouteDotsSize);
            for (const NaviPathCell& cell : inMapPath_) {
                const NaviPoint dot = NaviCellToSquare(cell.x, cell.y, scale, offX, offY, kRouteDotsSize);
                // Neighbouring cells can fall on the same point once a large map is scaled down,
                // so each point is kept once.
                if (std::find(routeDots_.begin(), routeDots_.end(), dot) == routeDots_.end()) routeDots_.push_back(dot);
            }
        }
    // This also runs when no path was found, since the earlier dots have been cleared by then.
    if (UIWindow* wnd = UIWindowMgr::GetInstance().GetWindow(kRouteNavigationWnd)) wnd->Invalidate();
    return found;
}

NaviPoint CNaviMgr::MapCellToSquare(const std::string& mapName, int x, int y, float size) {
    const CNavi_Map* map = FindMap(mapName);
    if (!map) map = FindMap(RouteResolvedName(mapName));
    return MapCellToSquare(map, x, y, size);
}

NaviPoint CNaviMgr::MapCellToSquare(const CNavi_Map* map, int x, int y, float size) const {
    // A point of -1, -1 stands for an unknown map.
    if (!map) return {-1, -1};
    int offX = 0, offY = 0;
    const float scale = FitMapToSquare(offX, offY, map->GetWidth(), map->GetHeight(), size);
    return NaviCellToSquare(x, y, scale, offX, offY, size);
}
