/*
 * Checks how CNaviMgr finds ways inside one map and across maps, and how it turns cells into
 * points on a square. GridHost plays the game's part: it reports the player's map and cell and
 * answers path queries from small text grids. The fixtures build maps, links and exit edges by
 * hand. The host's paths give the walking distances at both ends of a route, and the exit edges
 * give those between links. Goal and start must both be prepared before the links are searched,
 * and the return code tells which part failed.
 */
#include "ui/windows/navigation/CNaviMgr.h"

#include "resource/CResMgr.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace route_test {

// A grid per map: '#' cells are blocked; maps without rows are open
// 12 x 12 squares. Paths are breadth-first over the eight neighbours, so on
// open ground a path holds max(|dx|, |dy|) + 1 cells.
class GridHost : public NaviHost {
public:
    std::string current;
    bool hasPlayer = true;
    int px = 0, py = 0;
    bool hasWorld = true;
    // Rows are indexed by y, then x. Open() takes the width from the first row, so all rows of a
    // map must be equally long.
    std::map<std::string, std::vector<std::string>> grids;
    std::vector<std::string> missing;  // maps whose grid cannot be loaded
    // The map whose grid Open() reads, set by the last successful UseWorldGrid or UseMapGrid. A
    // query made without choosing a grid first runs on whichever map was chosen before.
    std::string inUse;
    int searches = 0;

    std::string CurrentMapName() override { return current; }
    bool PlayerCell(int& x, int& y) override {
        x = px;
        y = py;
        return hasPlayer;
    }
    bool UseWorldGrid() override {
        if (!hasWorld) return false;
        inUse = current;
        return true;
    }
    bool UseMapGrid(const std::string& mapName) override {
        if (std::find(missing.begin(), missing.end(), mapName) != missing.end()) return false;
        inUse = mapName;
        return true;
    }
    bool Open(int x, int y) const {
        auto it = grids.find(inUse);
        if (it == grids.end()) return x >= 0 && y >= 0 && x < 12 && y < 12;
        const std::vector<std::string>& rows = it->second;
        // The bounds of y are tested first, so rows[0] is not touched when a grid has no rows.
        if (y < 0 || y >= static_cast<int>(rows.size()) || x < 0 || x >= static_cast<int>(rows[0].size()))
            return false;
        return rows[static_cast<size_t>(y)][static_cast<size_t>(x)] != '#';
    }
    bool IsCellPassable(int x, int y) override { return Open(x, y); }
    bool FindGridPath(int, int sx, int sy, int dx, int dy, int, std::vector<NaviPathCell>& cells) override {
        ++searches;
        // A path from a cell to itself is refused like one that begins or ends on a blocked cell,
        // and cells is left as it was.
        if ((sx == dx && sy == dy) || !Open(sx, sy) || !Open(dx, dy)) return false;
        std::map<std::pair<int, int>, std::pair<int, int>> from;
        std::deque<std::pair<int, int>> open{{sx, sy}};
        // This map is both the visited set and the way back. The start is its own predecessor, so
        // the search does not enter it again.
        from[{sx, sy}] = {sx, sy};
        while (!open.empty()) {
            const auto at = open.front();
            open.pop_front();
            if (at == std::make_pair(dx, dy)) break;
            for (int oy = -1; oy <= 1; ++oy)
                for (int ox = -1; ox <= 1; ++ox) {
                    // Offset (0, 0) yields the cell itself, which is already in the map and is
                    // skipped. A diagonal step is allowed even between two blocked cells.
                    const std::pair<int, int> n{at.first + ox, at.second + oy};
                    if (!Open(n.first, n.second) || from.count(n)) continue;
                    from[n] = at;
                    open.push_back(n);
                }
        }
        if (!from.count({dx, dy})) return false;
        cells.clear();
        // Walks back from the goal and inserts at the front, so the cells run from start to goal
        // with both ends included. From (5, 5) to (8, 8) that is 4 cells; the distances expected
        // below count cells, not steps.
        for (std::pair<int, int> at{dx, dy};; at = from[at]) {
            cells.insert(cells.begin(), NaviPathCell{at.first, at.second, 0});
            if (at == std::make_pair(sx, sy)) break;
        }
        return true;
    }
};

// Small tables built in the test: maps, links and their exit edges.
class RouteTest : public ::testing::Test {
protected:
    CNaviMgr mgr;
    GridHost host;

    void SetUp() override { mgr.SetHost(&host); }

    CNavi_Map* Map(const std::string& name, int type = 5001, int w = 12, int h = 12) {
        // Maps are numbered from 0 in the order of creation. The size given here does not reach
        // GridHost: a 300 x 150 map without rows is still 12 x 12 to walk on.
        auto* map = new CNavi_Map(mgr.GetMapCount(), name, name, w, h, type);
        mgr.AddMap(map);
        return map;
    }
    CNavi_Link* Link(CNavi_Map* from, int x, int y, CNavi_Map* to, int dx, int dy, int kind = kNaviKindWarp) {
        auto* link = new CNavi_Link(kind, 0, "way", nullptr, x, y, from, to, dx, dy);
        // Ids start at 1 in each map, because the count is read before the link is added. The
        // FindLink calls below depend on this order of creation.
        link->SetId(from->GetLinkCount() + 1);
        from->AddLink(link);
        return link;
    }
    CNavi_Link* Scroll(CNavi_Map* to, int dx, int dy) {
        // A scroll starts on no map, so its start map is null and the manager holds it instead of
        // a map.
        auto* link = new CNavi_Link(kNaviKindScroll, 0, "leaf", nullptr, 0, 0, nullptr, to, dx, dy);
        mgr.AddScrollLink(link);
        return link;
    }
    static NaviTarget CellTarget(CNavi_Map* map, int x, int y) { return {0, map, x, y, {}}; }
    static NaviTarget MapTarget(CNavi_Map* map) { return {1, map, -1, -1, {}}; }
    std::vector<std::string> RouteNames() const {
        std::vector<std::string> names;
        for (const CNavi_Link* link : mgr.RouteLinks())
            names.push_back(link->GetMap() ? link->GetMap()->GetName() + ">" + link->GetDestMapName()
                                           : "scroll>" + link->GetDestMapName());
        return names;
    }
};

// The player stands on "alder" (5, 5). One-link ways into "dunmoor" by a paid
// transfer, an airship and a scroll; a two-link way by warps through
// "elmsfold"; a three-link way through "brisk" and "cinderfell".
// "dunmoor" is no type-5001 map, so several links may enter it.
class RouteWorld : public RouteTest {
protected:
    CNavi_Map *alder, *brisk, *cinder, *dunmoor, *elms;
    void SetUp() override {
        RouteTest::SetUp();
        alder = Map("alder");
        brisk = Map("brisk");
        cinder = Map("cinderfell");
        dunmoor = Map("dunmoor", 5002);
        elms = Map("elmsfold");
        // The exit edges' distances are set by hand, not measured. Walking elmsfold from (1, 1) to
        // (9, 9) would take 9 cells, but its edge says 3, so a route's cost shows that the edge
        // was used.
        CNavi_Link* toBrisk = Link(alder, 1, 1, brisk, 2, 2);
        Link(alder, 8, 8, dunmoor, 5, 5, kNaviKindFlorinTransfer);
        Link(alder, 1, 8, dunmoor, 0, 9, kNaviKindAirship);
        CNavi_Link* toElms = Link(alder, 5, 6, elms, 1, 1);
        CNavi_Link* toCinder = Link(brisk, 8, 8, cinder, 1, 1);
        CNavi_Link* cinderOut = Link(cinder, 8, 8, dunmoor, 1, 1);
        CNavi_Link* elmsOut = Link(elms, 9, 9, dunmoor, 5, 4);
        toBrisk->AddExitEdge({toCinder, 6});
        toCinder->AddExitEdge({cinderOut, 7});
        toElms->AddExitEdge({elmsOut, 3});
        Scroll(dunmoor, 9, 9);
        host.current = "alder";
        host.px = 5;
        host.py = 5;
    }
};

TEST_F(RouteWorld, RoutesByOptionSetFewestLinksFirstThenTheLowestCost) {
    struct Case {
        int options;
        int px, py;
        std::vector<std::string> route;
        int cost;
    };
    const std::string paid = "alder>dunmoor";
    // The cost is the walk to the first link, the edges between links and the walk from the last
    // landing to the goal. When several one-link ways are open the cost decides: the transfer at 5
    // or the scroll at 6 beats the airship at 11. From (5, 6) the warp to brisk is 6 cells away,
    // which makes 24 in the last case.
    const Case cases[] = {
        // Warps only: two links (2 + 3 + 2) rather than three.
        {0, 5, 5, {"alder>elmsfold", "elmsfold>dunmoor"}, 7},
        // The transfer lands on the goal cell: 4 cells to it, then 1.
        {CNaviMgr::kRouteFlorin, 5, 5, {paid}, 5},
        // One airship link at 5 + 6 beats the two warps at 7.
        {CNaviMgr::kRouteAirship, 5, 5, {paid}, 11},
        // A scroll costs 1 wherever the player is, then 5 cells.
        {CNaviMgr::kRouteScroll, 5, 5, {"scroll>dunmoor"}, 6},
        {CNaviMgr::kRouteFlorin | CNaviMgr::kRouteAirship, 5, 5, {paid}, 5},
        {CNaviMgr::kRouteScroll | CNaviMgr::kRouteAirship, 5, 5, {"scroll>dunmoor"}, 6},
        {7, 5, 5, {paid}, 5},
        // Standing on the warp to "elmsfold": it is no start link.
        {0, 5, 6, {"alder>brisk", "brisk>cinderfell", "cinderfell>dunmoor"}, 6 + 6 + 7 + 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "options " << c.options << " at " << c.px << "," << c.py);
        host.px = c.px;
        host.py = c.py;
        mgr.SetRouteOptions(c.options);
        // A failed search keeps the route before it, so the old one is dropped to keep it out of
        // the checks.
        mgr.ClearRoute();
        EXPECT_EQ(mgr.SearchAcrossMaps(CellTarget(dunmoor, 5, 5), 5, 5), 0);
        EXPECT_EQ(RouteNames(), c.route);
        EXPECT_EQ(mgr.GetRouteCost(), c.cost);
        EXPECT_EQ(mgr.GetGoalMap(), dunmoor);
        EXPECT_EQ(mgr.GetGoalPos(), std::make_pair(5, 5));
        // The work areas are left as between searches.
        EXPECT_EQ(mgr.GetBestDistance(), 50000);
        for (const CNavi_Map* map : mgr.Maps())
            for (const CNavi_Link* link : map->Links()) EXPECT_EQ(link->GetMark(), 0);
    }
}

TEST_F(RouteWorld, AWholeMapGoalCountsNoWalkAfterTheLastLink) {
    // The walk to the warp is 2 and the edge 3. The landing in dunmoor adds nothing, which gives 5
    // where the cell (5, 5) costs 7.
    ASSERT_EQ(mgr.SearchAcrossMaps(MapTarget(dunmoor), 0, 0), 0);
    EXPECT_EQ(RouteNames(), (std::vector<std::string>{"alder>elmsfold", "elmsfold>dunmoor"}));
    EXPECT_EQ(mgr.GetRouteCost(), 5);
    EXPECT_EQ(mgr.GetGoalPos(), std::make_pair(-1, -1));
}

TEST_F(RouteWorld, GoalAndStartLinksCarryTheirWalkingDistances) {
    // The goal list takes the transfer, the airship and the scroll although no option is set;
    // options matter only once the links are searched. The transfer lands on the goal cell itself,
    // for which the host finds no path, yet it counts as 1.
    ASSERT_TRUE(mgr.PrepareGoal(CellTarget(dunmoor, 5, 5), 5, 5));
    std::vector<int> goal;
    for (const NaviEdge& e : mgr.GetGoalLinks()) goal.push_back(e.distance);
    // Paid transfer (lands on the cell), airship, the warp from "cinderfell",
    // the warp from "elmsfold", then the scroll.
    EXPECT_EQ(goal, (std::vector<int>{1, 6, 5, 2, 5}));
    // The start list follows the order of alder's links. The scroll is not in it, as it belongs to
    // no map.
    ASSERT_TRUE(mgr.PrepareStart());
    std::vector<int> start;
    for (const NaviEdge& e : mgr.GetStartLinks()) start.push_back(e.distance);
    EXPECT_EQ(start, (std::vector<int>{5, 4, 5, 2}));
}

TEST_F(RouteWorld, FailuresGiveTheirCodesAndKeepThePreviousRoute) {
    mgr.SetRouteOptions(CNaviMgr::kRouteFlorin);
    ASSERT_EQ(mgr.SearchAcrossMaps(CellTarget(dunmoor, 5, 5), 5, 5), 0);
    const std::vector<std::string> kept = RouteNames();

    struct Case {
        const char* what;
        std::function<NaviTarget()> prepare;
        int code;
    };
    CNavi_Map* lonely = Map("fernhollow");
    // Links do lead into dunmoor, but an NPC as goal depends on edges of its own, and this one has
    // none.
    auto* npcNoEdges = new CNavi_Object(50, 0, "keeper", nullptr, 3, 3, dunmoor);
    dunmoor->AddNpc(npcNoEdges);
    // -97 stands for a goal that cannot be prepared, -98 for a start that cannot, and -96 for a
    // search that finds no chain between the two.
    const Case cases[] = {
        {"negative cell", [&] { return CellTarget(dunmoor, -1, 5); }, -97},
        {"blocked goal cell",
         [&] {
             host.grids["dunmoor"] = std::vector<std::string>(12, "############");
             return CellTarget(dunmoor, 5, 5);
         },
         -97},
        {"no grid for the goal map",
         [&] {
             host.missing = {"dunmoor"};
             return CellTarget(dunmoor, 5, 5);
         },
         -97},
        {"an NPC without edges", [&] { return NaviTarget{2, npcNoEdges, 3, 3, {}}; }, -97},
        {"no link into the map", [&] { return MapTarget(lonely); }, -97},
        {"the player walled in",
         [&] {
             // Only the player's own cell (5, 5) is open, so none of alder's links can be walked
             // to.
             host.grids["alder"] = {"############", "############", "############", "############",
                                    "############", "#####.######", "############"};
             return CellTarget(dunmoor, 5, 5);
         },
         -98},
        {"no player",
         [&] {
             host.hasPlayer = false;
             return CellTarget(dunmoor, 5, 5);
         },
         -98},
        {"a current map without a record",
         [&] {
             host.current = "nowhere";
             return CellTarget(dunmoor, 5, 5);
         },
         -98},
        {"only paid ways while the option is off",
         [&] {
             // Options 0 closes the transfer, the airship and the scroll. Links 1 and 4 are the
             // warps to brisk and elmsfold, which lead no further without their exit edges. The
             // edges are not put back, so this case has to stay last.
             mgr.SetRouteOptions(0);
             alder->FindLink(1, true)->ClearExitEdges();
             alder->FindLink(4, true)->ClearExitEdges();
             return CellTarget(dunmoor, 5, 5);
         },
         -96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.grids.clear();
        host.missing.clear();
        host.hasPlayer = true;
        host.current = "alder";
        mgr.SetRouteOptions(CNaviMgr::kRouteFlorin);
        // prepare() may change the host, the options or the links, so it must run after the reset
        // above and before the search.
        const NaviTarget target = c.prepare();
        EXPECT_EQ(mgr.SearchAcrossMaps(target, target.x, target.y), c.code);
        EXPECT_EQ(RouteNames(), kept);
    }
}

TEST_F(RouteTest, LinkKindsAreTakenOnlyUnderTheirOptionsAndPassValue) {
    struct Case {
        int kind;
        int options;
        int pass;
        bool taken;
    };
    // The first three kinds need no option. Each pass transfer needs its own pass value, 2 for the
    // first and 1 for the second, and the first is refused even with 2 when the options are 0. An
    // unknown kind such as 150 is refused too.
    const Case cases[] = {
        {kNaviKindWarp, 0, 0, true},
        {kNaviKindNpcTransfer, 0, 0, true},
        {kNaviKindOtherWay, 0, 0, true},
        {kNaviKindPassTransfer1, 7, 0, false},
        {kNaviKindPassTransfer1, 7, 2, true},
        {kNaviKindPassTransfer1, 0, 2, false},
        {kNaviKindPassTransfer1, 7, 1, false},
        {kNaviKindPassTransfer2, 7, 1, true},
        {kNaviKindPassTransfer2, 7, 2, false},
        {kNaviKindFlorinTransfer, 0, 0, false},
        {kNaviKindFlorinTransfer, CNaviMgr::kRouteFlorin, 0, true},
        {kNaviKindAirship, CNaviMgr::kRouteFlorin | CNaviMgr::kRouteScroll, 0, false},
        {kNaviKindAirship, CNaviMgr::kRouteAirship, 0, true},
        {150, 7, 2, false},
    };
    CNavi_Map* from = Map("gorse");
    CNavi_Map* to = Map("hathmere");
    // This is the only link between the two maps, so the outcome hangs on its kind. The loop
    // assigns over the object in place, which keeps the pointer held by gorse valid.
    CNavi_Link* link = Link(from, 2, 2, to, 3, 3);
    host.current = "gorse";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " options " << c.options << " pass " << c.pass);
        // The data's kind is kept as given.
        *link = CNavi_Link(c.kind, 0, "way", nullptr, 2, 2, from, to, 3, 3);
        mgr.SetRouteOptions(c.options);
        mgr.SetPassValue(c.pass);
        // Without this a refused kind would still show the link of an earlier case.
        mgr.ClearRoute();
        EXPECT_EQ(mgr.SearchAcrossMaps(MapTarget(to), 0, 0), c.taken ? 0 : -96);
        EXPECT_EQ(mgr.RouteLinks().size(), c.taken ? 1u : 0u);
    }
}

TEST_F(RouteTest, OnlyType5001MapsAreClosedAfterTheFirstEntry) {
    // "ivy" is entered first by a dead-end warp, then by the way that goes on.
    for (int type : {5001, 5005}) {
        SCOPED_TRACE(type);
        mgr.ClearNaviTables();
        CNavi_Map* start = Map("juniper");
        CNavi_Map* ivy = Map("ivy", type);
        CNavi_Map* kestrel = Map("kestrel");
        CNavi_Map* goal = Map("larchmoor");
        // This warp reaches ivy one level before the one from kestrel, but has no exit edge. With
        // type 5001 its entry closes ivy, the warp that does lead on is turned away, and the
        // search ends with -96. With type 5005 ivy can be entered again.
        Link(start, 1, 1, ivy, 1, 1);
        CNavi_Link* viaKestrel = Link(start, 3, 3, kestrel, 1, 1);
        CNavi_Link* kestrelToIvy = Link(kestrel, 4, 4, ivy, 9, 9);
        CNavi_Link* ivyOut = Link(ivy, 10, 10, goal, 2, 2);
        viaKestrel->AddExitEdge({kestrelToIvy, 2});
        kestrelToIvy->AddExitEdge({ivyOut, 2});
        host.current = "juniper";
        host.px = 6;
        host.py = 6;
        mgr.ClearRoute();
        const int code = mgr.SearchAcrossMaps(MapTarget(goal), 0, 0);
        if (type == 5001) {
            EXPECT_EQ(code, -96);
        } else {
            EXPECT_EQ(code, 0);
            EXPECT_EQ(RouteNames(), (std::vector<std::string>{"juniper>kestrel", "kestrel>ivy", "ivy>larchmoor"}));
        }
    }
}

TEST_F(RouteTest, TheLinkSearchExaminesAtMost99Levels) {
    // A chain of maps, one warp each, every warp's exit edge the next warp.
    std::vector<CNavi_Map*> chain;
    // 102 maps are joined by 101 warps, so mire99 is 99 links away and mire100 is 100.
    for (int i = 0; i <= 101; ++i) chain.push_back(Map("mire" + std::to_string(i)));
    CNavi_Link* previous = nullptr;
    for (int i = 0; i < 101; ++i) {
        CNavi_Link* link = Link(chain[static_cast<size_t>(i)], 4, 4, chain[static_cast<size_t>(i) + 1], 1, 1);
        if (previous) previous->AddExitEdge({link, 1});
        previous = link;
    }
    host.current = "mire0";
    // The player stands at the default cell (0, 0), 5 cells from the warp at (4, 4). The 99 links
    // are joined by 98 edges of distance 1, hence 103.
    ASSERT_EQ(mgr.SearchAcrossMaps(MapTarget(chain[99]), 0, 0), 0);
    EXPECT_EQ(mgr.RouteLinks().size(), 99u);
    EXPECT_EQ(mgr.GetRouteCost(), 5 + 98);
    EXPECT_EQ(mgr.SearchAcrossMaps(MapTarget(chain[100]), 0, 0), -96);
    EXPECT_EQ(mgr.RouteLinks().size(), 99u) << "a failed search keeps the route";
}

TEST_F(RouteTest, EqualCostsGoToTheNodeCreatedFirst) {
    CNavi_Map* start = Map("nettle");
    // Type 5005 lets both warps enter the goal. A 5001 map would be closed after the first, and
    // there would be no tie to settle.
    CNavi_Map* goal = Map("oakhurst", 5005);
    Link(start, 2, 5, goal, 1, 1);  // 4 cells from (5, 5)
    Link(start, 8, 5, goal, 7, 7);  // 4 cells too
    host.current = "nettle";
    host.px = 5;
    host.py = 5;
    ASSERT_EQ(mgr.SearchAcrossMaps(MapTarget(goal), 0, 0), 0);
    ASSERT_EQ(mgr.RouteLinks().size(), 1u);
    EXPECT_EQ(mgr.RouteLinks()[0]->GetPos(), std::make_pair(2, 5));
}

TEST_F(RouteTest, AGoalReachedOnlyAtHugeCostsGivesAnEmptyRouteAt50000) {
    CNavi_Map* start = Map("pinefold");
    CNavi_Map* mid = Map("quarry");
    CNavi_Map* goal = Map("rushden");
    CNavi_Link* first = Link(start, 2, 2, mid, 1, 1);
    CNavi_Link* second = Link(mid, 3, 3, goal, 1, 1);
    // The walk of 4 cells and this edge make 60004, above the 50000 from which the best distance
    // starts, so reaching the goal never counts as an improvement.
    first->AddExitEdge({second, 60000});
    host.current = "pinefold";
    host.px = 5;
    host.py = 5;
    ASSERT_TRUE(mgr.PrepareGoal(MapTarget(goal), 0, 0));
    ASSERT_TRUE(mgr.PrepareStart());
    // SearchLinkRoute is called directly, so the goal and start lists had to be filled above. The
    // route goes in with a link to show that it is emptied.
    std::vector<CNavi_Link*> route{first};
    EXPECT_EQ(mgr.SearchLinkRoute(route, true, false, false, false, 0), 50000);
    EXPECT_TRUE(route.empty());
}

TEST_F(RouteTest, InMapAttemptCodes) {
    CNavi_Map* here = Map("sedgewick", 5001, 300, 150);
    CNavi_Map* there = Map("tamarind");
    auto* npc = new CNavi_Object(50, 0, "warden", nullptr, 9, 2, here);
    here->AddNpc(npc);
    auto* far = new CNavi_Object(50, 0, "ferrier", nullptr, 1, 1, there);
    there->AddNpc(far);
    auto* beast = new CNavi_Object(300, 7, "bramblecat", nullptr, 12, 0, here);
    here->AddMonster(beast);
    struct Case {
        const char* what;
        NaviTarget target;
        int x, y;
        int code;
    };
    // A cell or an NPC on the current map gives 9, the whole map 3 and a monster 2. The NPC case
    // passes 0, 0, and the goal comes from the entry's own cell instead. Cell (200, 100) fits the
    // map's size but lies outside the host's open 12 x 12 square.
    const Case cases[] = {
        {"a cell of this map", CellTarget(here, 9, 9), 9, 9, 9},
        {"an NPC of this map", {2, npc, 9, 2, {}}, 0, 0, 9},
        {"this whole map", MapTarget(here), 0, 0, 3},
        {"a monster of this map", {3, beast, 0, 0, {}}, 0, 0, 2},
        {"a negative cell", CellTarget(here, -1, 9), -1, 9, -97},
        {"a cell of another map", CellTarget(there, 2, 2), 2, 2, -99},
        {"another map", MapTarget(there), 0, 0, -99},
        {"an NPC elsewhere", {2, far, 1, 1, {}}, 0, 0, -99},
        {"an unknown kind", {6, npc, 0, 0, {}}, 0, 0, -99},
        {"no path to the cell", CellTarget(here, 200, 100), 200, 100, -99},
    };
    host.current = "sedgewick";
    host.px = 4;
    host.py = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mgr.TryInMapRoute(c.target, c.x, c.y), c.code);
    }
    EXPECT_EQ(mgr.GetGoalMap(), here);
    EXPECT_EQ(mgr.GetGoalPos(), std::make_pair(9, 2)) << "the NPC's cell is the goal";

    host.hasPlayer = false;
    EXPECT_EQ(mgr.TryInMapRoute(CellTarget(here, 9, 9), 9, 9), -95);
    // There is still no player, so -93 here shows that an unknown map is reported ahead of a
    // missing player. Having no host gives the same code.
    host.current = "unmapped";
    EXPECT_EQ(mgr.TryInMapRoute(CellTarget(here, 9, 9), 9, 9), -93);
    mgr.SetHost(nullptr);
    EXPECT_EQ(mgr.TryInMapRoute(CellTarget(here, 9, 9), 9, 9), -93);
}

TEST_F(RouteTest, AtTheTargetWithinOneCellOnItsMap) {
    CNavi_Map* here = Map("umber");
    CNavi_Map* there = Map("vetch");
    auto* npc = new CNavi_Object(50, 0, "sage", nullptr, 6, 6, here);
    here->AddNpc(npc);
    host.current = "umber";
    struct Case {
        NaviTarget target;
        int px, py;
        bool at;
    };
    // Within one cell means at most one step on each axis, diagonals included. The NPC is measured
    // from its own cell (6, 6), not from the 0, 0 in the target. A whole map does not count as
    // reached even when the player is on it.
    const Case cases[] = {
        {CellTarget(here, 5, 5), 5, 5, true},   {CellTarget(here, 5, 5), 6, 4, true},
        {CellTarget(here, 5, 5), 7, 5, false},  {CellTarget(there, 5, 5), 5, 5, false},
        {{2, npc, 0, 0, {}}, 5, 7, true},       {{2, npc, 0, 0, {}}, 6, 8, false},
        {MapTarget(here), 5, 5, false},          {{-1, nullptr, 5, 5, {}}, 5, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.target.kind << " player " << c.px << "," << c.py);
        host.px = c.px;
        host.py = c.py;
        EXPECT_EQ(mgr.IsAtTarget(c.target, c.target.x, c.target.y), c.at);
    }
}

TEST(RouteDotsTest, MapsFitTheSquareCentredOnTheShorterSide) {
    struct Case {
        int w, h;
        float scale;
        int offX, offY;
    };
    // The longer side sets the scale: 126 / 300 = 0.42. The shorter side then takes 150 * 0.42 =
    // 63, and half of the remaining 63 is 31.5, cut to 31. A map of size 0 gives scale 0.
    const Case cases[] = {
        {300, 150, 0.42f, 0, 31}, {150, 300, 0.42f, 31, 0}, {126, 126, 1.0f, 0, 0}, {0, 0, 0.0f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        int offX = -5, offY = -5;
        EXPECT_FLOAT_EQ(FitMapToSquare(offX, offY, c.w, c.h, 126.0f), c.scale);
        EXPECT_EQ(offX, c.offX);
        EXPECT_EQ(offY, c.offY);
    }
}

TEST_F(RouteTest, MapCellsOnTheSquareAndTheRouteDots) {
    Map("wealdon", 5001, 300, 150);
    Map("yarrow", 5001, 1, 1);
    struct Case {
        const char* map;
        int x, y;
        NaviPoint point;
    };
    // The square's y runs against the map's: cell (0, 0) of wealdon lies at 126 - 31 = 95, and 10
    // cells up it is 95 - 4.2 = 90.8, cut to 90. For yarrow the scale is 126 and the product
    // leaves the range of int; 2147483520 is the largest float below 2^31.
    const Case cases[] = {
        {"wealdon", 0, 0, {0, 95}},
        {"wealdon", 10, 10, {4, 90}},
        // Far outside a tiny map: held within int.
        {"yarrow", 2147483647, -2147483647 - 1, {2147483520, 2147483520}},
        {"nowhere", 1, 1, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        EXPECT_EQ(mgr.MapCellToSquare(c.map, c.x, c.y, 126.0f), c.point);
    }
    EXPECT_EQ(mgr.MapCellToSquare(static_cast<const CNavi_Map*>(nullptr), 1, 1, 126.0f), (NaviPoint{-1, -1}));

    // Cells that fall on one dot give it once, in walking order.
    host.current = "wealdon";
    // At 0.42 a cell the four cells fall on x 0, 0.42, 0.84 and 1.26, so three of them share dot 0
    // and the last gives dot 1.
    ASSERT_TRUE(mgr.FindPathInMap(0, 0, 3, 0, true));
    EXPECT_EQ(mgr.GetInMapPath().size(), 4u);
    EXPECT_EQ(mgr.GetRouteDots(), (std::vector<NaviPoint>{{0, 95}, {1, 95}}));
    // No path: no cells and no dots; without dots asked the dots stay.
    ASSERT_TRUE(mgr.FindPathInMap(0, 0, 3, 0, true));
    // The host refuses a path from a cell to itself, and column 500 further down lies outside its
    // open square.
    EXPECT_FALSE(mgr.FindPathInMap(3, 0, 3, 0, false));
    EXPECT_TRUE(mgr.GetInMapPath().empty());
    EXPECT_EQ(mgr.GetRouteDots().size(), 2u);
    EXPECT_FALSE(mgr.FindPathInMap(0, 0, 500, 0, true));
    EXPECT_TRUE(mgr.GetRouteDots().empty());
}

TEST_F(RouteTest, TheCurrentMapAndSquarePointsAreFoundUnderTheMapsAlias) {
    CNavi_Map* renamed = Map("windrush", 5001, 300, 150);
    {
        tal::test::TempDir dir{true};
        // The host reports the map by the left name, while the navigation tables hold it under the
        // right one.
        dir.Write("data/ResNameTable.txt", "oldwind.gat#windrush.gat#\n");
        CResMgr::GetInstance().LoadNameTable();
        host.current = "oldwind";
        EXPECT_EQ(mgr.LookUpCurrentMap(), renamed);
        EXPECT_EQ(mgr.MapCellToSquare("oldwind", 0, 0, 126.0f), (NaviPoint{0, 95}));
        host.current = "stillwater";
        EXPECT_EQ(mgr.LookUpCurrentMap(), nullptr);
    }
    // CResMgr is shared by the whole test program, so the names are read again once the directory
    // object is gone; the alias would otherwise stay for later tests.
    CResMgr::GetInstance().LoadNameTable();
}

}  // namespace route_test
