// The navigation records and the manager's table operations.
#include "NaviLuaWorld.h"
#include "ui/windows/navigation/CNaviMgr.h"
#include "ui/windows/navigation/NaviTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace navi_tables_test {

// Checks the navigation records on their own first, then the tables that hold them. Tests that
// need lookups build a small world of two maps, which are handed to the CNaviMgr singleton while
// the hall takes the links, the NPC and the monsters. From then on a test works through raw
// pointers and deletes nothing itself. The singleton outlives each test, so the world empties its
// tables both before filling them and when it is destroyed.
TEST(NaviTablesTest, DefaultRecordsAreCleared) {
    const CNavi_Object entry;
    EXPECT_EQ(entry.GetId(), -1);
    EXPECT_EQ(entry.GetKind(), kNaviKindObject);
    EXPECT_EQ(entry.GetClassWord(), 0);
    EXPECT_EQ(entry.GetName(), "");
    EXPECT_EQ(entry.GetMap(), nullptr);
    EXPECT_EQ(entry.GetPos(), std::make_pair(0, 0));
    EXPECT_EQ(entry.GetEdgeCount(), 0);
    // Counts zeros over the nine looks, so a single uncleared one brings the result below 9.
    EXPECT_EQ(std::count(entry.looks, entry.looks + 9, 0), 9);

    const NaviTarget target;
    // An empty target has kind -1 because 0 is a real kind. Its cell is (-1, -1), unlike a default
    // entry, whose position is (0, 0).
    EXPECT_EQ(target.kind, -1);
    EXPECT_EQ(target.entry, nullptr);
    EXPECT_EQ(std::make_pair(target.x, target.y), std::make_pair(-1, -1));
    const NaviSearchNode node;
    EXPECT_EQ(node.parent, -1);
    EXPECT_EQ(node.link, nullptr);
    EXPECT_EQ(node.distance, 0);
}

TEST(NaviTablesTest, IdsAreGivenOnce) {
    // The null second name must be stored as an empty string; the last check of this test reads it
    // back.
    CNavi_Object entry(50, 1, "Keeper", nullptr, 1, 2, nullptr);
    EXPECT_TRUE(entry.SetId(3));
    // An id can be set only while it is still unset. The refused call returns false and must leave
    // the 3 in place.
    EXPECT_FALSE(entry.SetId(7));
    EXPECT_EQ(entry.GetId(), 3);
    EXPECT_EQ(entry.GetSecondName(), "");
}

TEST(NaviTablesTest, KindsAndClassWords) {
    struct Row {
        const char* what;
        bool link;
        int kind, classWord;
        int classId, classHigh;
        // Passed to SetKind once the getters have been checked; kindAfter is what GetKind must say
        // then.
        int setKind, kindAfter;
    };
    // For monsters and bosses the class word is two unsigned halves: 0x00060515 gives class 0x0515
    // and high word 6. The boss row has the top bit set in both halves, so sign extension would
    // show as negative numbers instead of 0x8001 and 0xFFFF. NPCs and links return the whole word
    // as the class id. SetKind turns each plain object here into kNaviKindObject whatever it is
    // given, while a link takes 205 but falls back to a warp for 199 and 207.
    const Row rows[] = {
        {"NPC: the whole word", false, 50, 0x00070112, 0x00070112, 7, 300, kNaviKindObject},
        {"monster: low 16 bits, population high", false, 300, 0x00060515, 0x0515, 6, 50, kNaviKindObject},
        {"boss: unsigned halves", false, 301, static_cast<int>(0xFFFF8001u), 0x8001, 0xFFFF, 301, kNaviKindObject},
        {"link: always the whole word", true, 204, 0x00030070, 0x00030070, 3, 205, 205},
        {"link kind out of range falls back to a warp", true, 201, 5, 5, 0, 207, kNaviKindWarp},
        {"link kind below the range", true, 200, 5, 5, 0, 199, kNaviKindWarp},
    };
    // A local map that is not given to the manager. The entries only point to it, and each of them
    // is gone before it is.
    CNavi_Map map(0, "hall", "Hall", 10, 10, 5001);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Both types are held through the base pointer, so the link rows also show that the link
        // rules apply when the caller knows only a CNavi_Object.
        std::unique_ptr<CNavi_Object> entry(
            row.link ? new CNavi_Link(row.kind, row.classWord, "n", "s", 1, 1, &map, &map, 2, 2)
                     : new CNavi_Object(row.kind, row.classWord, "n", "s", 1, 1, &map));
        EXPECT_EQ(entry->GetKind(), row.kind);
        EXPECT_EQ(entry->GetClassId(), row.classId);
        EXPECT_EQ(entry->GetClassHigh(), row.classHigh);
        // Has to follow the getter checks, because it replaces the kind they were made against.
        entry->SetKind(row.setKind);
        EXPECT_EQ(entry->GetKind(), row.kindAfter);
    }
}

// A hall with a yard beyond its gate; the map owns every entry.
struct NaviTablesWorld {
    // The maps are made before the manager is cleared but added after it, so the clearing removes
    // only what an earlier test left behind.
    NaviTablesWorld() {
        hall = new CNavi_Map(0, "hall", "Hall", 30, 30, 5001);
        yard = new CNavi_Map(1, "yard", "Yard", 30, 30, 5005);
        for (int i = 0; i < 3; ++i) {
            auto* link = new CNavi_Link(200, 0, "Gate", nullptr, 10 + i, 10, hall, yard, 5, 5 + i);
            // The ids come out as 1, 2, 1 for the links at x 10, 11 and 12, leading to destination
            // y 5, 6 and 7. Each x is unique, so tests can tell from it which link was found.
            link->SetId(i == 2 ? 1 : i + 1);  // two links share the id 1
            hall->AddLink(link);
        }
        auto* npc = new CNavi_Object(50, 1, "Keeper", nullptr, 4, 4, hall);
        // The same number as a link's id; links and NPCs are looked up separately, so they do not
        // clash.
        npc->SetId(1);
        hall->AddNpc(npc);
        // The two monsters share the name "Rat" but differ in class, 0x0101 and 0x0102 in the low
        // halves, and in second name. Searches by name and by class can therefore give different
        // results.
        hall->AddMonster(new CNavi_Object(300, 0x00020101, "Rat", "RAT", 3, 0, hall));
        hall->AddMonster(new CNavi_Object(300, 0x00010102, "Rat", "RAT_KING", 9, 0, hall));
        CNaviMgr& mgr = CNaviMgr::GetInstance();
        mgr.ClearNaviTables();
        mgr.AddMap(hall);
        mgr.AddMap(yard);
    }
    ~NaviTablesWorld() {
        // A test's host is a local declared after the world, so it has already been destroyed when
        // this runs. The manager must let go of the pointer before anything else is asked of it.
        CNaviMgr::GetInstance().SetHost(nullptr);
        CNaviMgr::GetInstance().ClearNaviTables();
    }
    // Plain views of maps handed to the manager; they must not be used once ClearNaviTables has
    // run.
    CNavi_Map* hall;
    CNavi_Map* yard;
};

TEST(NaviTablesTest, LookupsByIdPositionCellAndName) {
    NaviTablesWorld w;
    struct Row {
        int key;
        bool byId;
        int expectedX;  // -1: none
    };
    // Id 1 belongs to two links and gives the first one added, at x 10. Positions count from 0, so
    // 2 is the last link and 3 is past the end. The key -1 finds nothing either way.
    const Row rows[] = {{1, true, 10}, {2, true, 11}, {3, true, -1}, {-1, false, -1}, {0, false, 10},
                        {2, false, 12}, {3, false, -1}, {-1, true, -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.key) + (row.byId ? " by id" : " by position"));
        const CNavi_Link* link = w.hall->FindLink(row.key, row.byId);
        EXPECT_EQ(link ? link->GetPos().first : -1, row.expectedX);
    }
    EXPECT_EQ(w.hall->FindNpc(0, false)->GetName(), "Keeper");
    // The hall has one NPC, so position 1 is already just past the end.
    EXPECT_EQ(w.hall->FindNpc(1, false), nullptr);
    EXPECT_EQ(w.hall->FindNpc(5, false), nullptr);
    EXPECT_EQ(w.hall->FindNpcAt(4, 4), w.hall->FindNpc(1, true));
    EXPECT_EQ(w.hall->FindNpcAt(4, 5), nullptr);
    // Both monsters match this name; the one added first is returned.
    EXPECT_EQ(w.hall->FindMonsterByName("Rat")->GetSecondName(), "RAT");
    EXPECT_EQ(w.hall->FindMonsterByName(nullptr), nullptr);
    // The search compares the 16-bit class, so 0x0102 finds the monster stored as 0x00010102,
    // while that whole word finds nothing.
    EXPECT_EQ(w.hall->FindMonsterByClass(0x0102)->GetSecondName(), "RAT_KING");
    EXPECT_EQ(w.hall->FindMonsterByClass(0x00010102), nullptr);

    CNaviMgr& mgr = CNaviMgr::GetInstance();
    EXPECT_EQ(mgr.FindMap("yard"), w.yard);
    // Maps are found by their first name, with case and full length counting: neither the display
    // name "Yard" nor the beginning "yar" will do.
    EXPECT_EQ(mgr.FindMap("Yard"), nullptr);
    EXPECT_EQ(mgr.FindMap("yar"), nullptr);
    EXPECT_EQ(mgr.GetMapCount(), 2);
    // Null is refused with false by each of these add calls, so callers can test the result
    // instead of checking first.
    EXPECT_FALSE(mgr.AddMap(nullptr));
    EXPECT_FALSE(mgr.AddScrollLink(nullptr));
    EXPECT_FALSE(w.hall->AddNpc(nullptr));
    EXPECT_FALSE(w.hall->AddLink(nullptr));
}

TEST(NaviTablesTest, VisitedFlagOnlyOnTownMaps) {
    NaviTablesWorld w;
    w.hall->SetVisited(true);
    // The yard is made with 5005 where the hall has 5001, and the same call leaves its flag unset
    // without reporting anything.
    w.yard->SetVisited(true);
    EXPECT_TRUE(w.hall->IsVisited());
    EXPECT_FALSE(w.yard->IsVisited());
    w.hall->SetVisited(false);
    EXPECT_FALSE(w.hall->IsVisited());
}

TEST(NaviTablesTest, FindSameLinkMatchesCellsAndMapNames) {
    NaviTablesWorld w;
    // Twins of the tables' maps: only the names count.
    CNavi_Map hallTwin(7, "hall", "", 1, 1, 0);
    CNavi_Map yardTwin(8, "yard", "", 1, 1, 0);
    CNavi_Map other(9, "cellar", "", 1, 1, 0);
    struct Row {
        const char* what;
        CNavi_Map* map;
        CNavi_Map* dest;
        int x, destY;
        int expectedX;  // -1: none
    };
    // The first row repeats the hall's second link, (11, 10) to (5, 6). The next two combine
    // halves of two existing links: destination y 7 belongs to the link at x 12, so both cells
    // must match on the same link.
    const Row rows[] = {
        {"rebuilt from saved state", &hallTwin, &yardTwin, 11, 6, 11},
        {"other destination cell", &hallTwin, &yardTwin, 11, 7, -1},
        {"other cell", &hallTwin, &yardTwin, 12, 6, -1},
        {"other destination map", &hallTwin, &other, 11, 6, -1},
        {"no map", nullptr, &yardTwin, 11, 6, -1},
        {"no destination", &hallTwin, nullptr, 11, 6, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The probe is only compared, not added, so it can live on the stack and point to the twin
        // maps.
        const CNavi_Link probe(200, 0, "", "", row.x, 10, row.map, row.dest, 5, row.destY);
        const CNavi_Link* found = w.hall->FindSameLink(probe);
        EXPECT_EQ(found ? found->GetPos().first : -1, row.expectedX);
        // The result is the table's own link, whose map is the real hall and not the probe's twin.
        if (found) EXPECT_EQ(found->GetMap(), w.hall);
    }
    // Links of the list without maps are passed over.
    w.hall->AddLink(new CNavi_Link(200, 0, "", "", 20, 20, nullptr, nullptr, 1, 1));
    // The probe equals the link just added in its cells and in its null maps, yet two null maps do
    // not count as the same map.
    EXPECT_EQ(w.hall->FindSameLink(CNavi_Link(200, 0, "", "", 20, 20, nullptr, nullptr, 1, 1)), nullptr);
}

TEST(NaviTablesTest, EdgesAddEraseAndFind) {
    NaviTablesWorld w;
    CNavi_Object* npc = w.hall->FindNpc(1, true);
    // The distances are 10, 20 and 30, so each edge can be recognised after the list changes. The
    // edges only refer to links that the hall owns.
    for (int i = 0; i < 3; ++i) npc->AddEdge({w.hall->FindLink(i, false), 10 * (i + 1)});
    EXPECT_EQ(npc->GetEdgeCount(), 3);
    EXPECT_EQ(npc->FindEdgeByPos(11, 10), w.hall->FindLink(1, false));
    EXPECT_EQ(npc->FindEdgeByPos(11, 11), nullptr);
    // Searches by the cell a link leads to, not the one it stands on; only the third link goes to
    // (5, 7).
    EXPECT_EQ(npc->FindEdgeByDestPos(5, 7), w.hall->FindLink(2, false));
    EXPECT_EQ(npc->FindEdgeByDestPos(5, 8), nullptr);

    auto it = npc->EdgesBegin() + 1;
    // Erases the edge of distance 20. Afterwards the iterator stands on the edge that followed,
    // distance 30, so a loop that erases must not step forward as well.
    npc->EraseEdge(it);
    ASSERT_NE(it, npc->EdgesEnd());
    EXPECT_EQ(it->distance, 30);
    // A copy by value: clearing the NPC's edges below leaves its two entries alone.
    const std::vector<NaviEdge> copy = npc->CopyEdges();
    ASSERT_EQ(copy.size(), 2u);
    EXPECT_EQ(copy[0].distance, 10);
    npc->ClearEdges();
    EXPECT_EQ(npc->GetEdgeCount(), 0);
    EXPECT_EQ(copy.size(), 2u);
}

TEST(NaviTablesTest, ScrollLinksBelongToTheMapThePlayerIsOn) {
    NaviTablesWorld w;
    // Made without a map of its own, since a scroll can be used anywhere. GetMap has to work the
    // map out from where the player stands.
    auto* scroll = new CNavi_Link(kNaviKindScroll, 7601, "Scroll", nullptr, 0, 0, nullptr, w.yard, 5, 5);
    CNaviMgr& mgr = CNaviMgr::GetInstance();
    mgr.AddScrollLink(scroll);
    navi_test::NaviFixedHost host;
    mgr.SetHost(&host);
    // The last two names are not in the tables, so FindMap returns null for them and the scroll
    // link must have no map either.
    const char* const stands[] = {"yard", "hall", "cellar", ""};
    for (const char* name : stands) {
        SCOPED_TRACE(name);
        // Only the host's answer changes; neither the link nor the manager is told, so both must
        // ask again on each call.
        host.map = name;
        EXPECT_EQ(scroll->GetMap(), mgr.FindMap(name));
        EXPECT_EQ(mgr.GetCurrentMap(), mgr.FindMap(name));
    }
    // A warp keeps its own map wherever the player is.
    host.map = "yard";
    EXPECT_EQ(w.hall->FindLink(0, false)->GetMap(), w.hall);
}

TEST(NaviTablesTest, GoalAndClearing) {
    NaviTablesWorld w;
    CNaviMgr& mgr = CNaviMgr::GetInstance();
    EXPECT_FALSE(mgr.SetGoal(nullptr, 3, 4));
    EXPECT_EQ(mgr.GetGoalMap(), nullptr);
    EXPECT_TRUE(mgr.SetGoal(w.yard, 3, 4));
    EXPECT_EQ(mgr.GetGoalMap(), w.yard);
    EXPECT_EQ(mgr.GetGoalPos(), std::make_pair(3, 4));
    // Forgets the goal's map and cell but keeps the tables, as the unchanged map count shows.
    mgr.ResetGoal();
    EXPECT_EQ(mgr.GetGoalMap(), nullptr);
    EXPECT_EQ(mgr.GetGoalPos(), std::make_pair(0, 0));
    EXPECT_EQ(mgr.GetMapCount(), 2);
    mgr.SetGoal(w.yard, 1, 1);
    // A goal is set again first, because it points to a map that leaves with the tables and so
    // must be dropped with them. After this line the world's own map pointers are dead too.
    mgr.ClearNaviTables();
    EXPECT_EQ(mgr.GetMapCount(), 0);
    EXPECT_EQ(mgr.GetGoalMap(), nullptr);
    EXPECT_TRUE(mgr.ScrollLinks().empty());
}

TEST(NaviTablesTest, ResultsSortInDescendingByteOrder) {
    auto make = [](const char* text) {
        NaviTarget t;
        t.text = text;
        return t;
    };
    struct Row {
        const char* a;
        const char* b;
        bool greater;
    };
    // The byte 0xB0 is 176 and ranks above 'z', 122; read as a signed char it would be -80 and
    // rank below. A longer text beats its own beginning, and capitals come below small letters.
    // Equal texts give false both ways, which std::sort requires of its comparison.
    const Row rows[] = {
        {"b", "a", true},   {"a", "b", false},  {"ab", "a", true}, {"a", "ab", false},
        {"a", "a", false},  {"\xb0\xa1", "z", true},  // bytes compare unsigned
        {"Z", "a", false},  {"", "a", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(NaviTarget::TextGreater(make(row.a), make(row.b)), row.greater) << row.a << " / " << row.b;
    std::vector<NaviTarget> list = {make("mid"), make("\xb0\xa1"), make("alpha"), make("zeta")};
    std::sort(list.begin(), list.end(), NaviTarget::TextGreater);
    EXPECT_EQ(list[0].text, "\xb0\xa1");
    EXPECT_EQ(list[1].text, "zeta");
    EXPECT_EQ(list[3].text, "alpha");
}

}  // namespace navi_tables_test
