// The navigation loader over the sample world's scripts and over tables the
// tests write: what is kept, what is dropped, and that no data can hang it.
#include "NaviLuaWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace navi_load_test {

using navi_test::NaviLuaWorld;

std::string EdgeText(const std::vector<NaviEdge>& edges) {
    std::string out;
    for (const NaviEdge& edge : edges) {
        const CNavi_Map* map = edge.target->GetMap();
        out += (out.empty() ? "" : " ") + (map ? map->GetName() : std::string("?")) + "#" +
               std::to_string(edge.target->GetId()) + "=" + std::to_string(edge.distance);
    }
    return out;
}

TEST(NaviLoadTest, SampleWorldKeepsItsRecordsAndDropsTheBadOnes) {
    NaviLuaWorld world;
    world.RunSampleTables();
    CNaviMgr& mgr = world.Load();
    EXPECT_TRUE(world.boxes.empty()) << world.boxes.front();

    // The nameless map ends the maps: the record after it is never read.
    struct MapCounts {
        const char* name;
        int index, type, npcs, monsters, links;
    };
    const MapCounts expected[] = {
        {"valdris", 0, 5001, 1, 0, 4},   {"sample", 1, 5001, 1, 2, 2},    {"sample_vale", 2, 5005, 0, 2, 2},
        {"valdris_in", 3, 5003, 1, 0, 1}, {"thornmere", 4, 5002, 0, 2, 2},
    };
    ASSERT_EQ(mgr.GetMapCount(), 5);
    for (const MapCounts& row : expected) {
        SCOPED_TRACE(row.name);
        const CNavi_Map* map = mgr.FindMap(row.name);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->GetIndex(), row.index);
        EXPECT_EQ(map->GetType(), row.type);
        EXPECT_EQ(static_cast<int>(map->Npcs().size()), row.npcs);
        EXPECT_EQ(static_cast<int>(map->Monsters().size()), row.monsters);
        EXPECT_EQ(map->GetLinkCount(), row.links);
        EXPECT_FALSE(map->IsVisited());
    }
    EXPECT_EQ(mgr.FindMap("morrowfen"), nullptr);
    EXPECT_EQ(mgr.GetCurrentMap(), mgr.FindMap("valdris"));

    const CNavi_Map* sample = mgr.FindMap("sample");
    EXPECT_EQ(sample->GetDisplayName(), "Practice Meadow");
    EXPECT_EQ(sample->GetWidth(), 80);
    // The link to the unknown map is gone; the gate leads to the vale.
    EXPECT_EQ(sample->FindLink(9, true), nullptr);
    CNavi_Link* gate = sample->FindLink(1, true);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->GetKind(), kNaviKindWarp);
    EXPECT_EQ(gate->GetPos(), std::make_pair(60, 60));
    EXPECT_EQ(gate->GetDestMapName(), "sample_vale");
    EXPECT_EQ(gate->GetDestPos(), std::make_pair(20, 20));
    EXPECT_EQ(gate->GetMark(), 0);
    // Side P stays on the map, side E lands on the destination; block 2
    // (a P edge of distance 1) is never read.
    EXPECT_EQ(EdgeText(gate->Edges()), "sample#2=30");
    EXPECT_EQ(EdgeText(gate->ExitEdges()), "sample_vale#2=28 sample_vale#1=3");
    // The unknown side "X" adds nothing.
    EXPECT_EQ(EdgeText(mgr.FindMap("sample_vale")->FindLink(2, true)->ExitEdges()),
              "thornmere#1=55 thornmere#2=2");

    // Monsters: class id and population, level and attributes in x and y.
    const CNavi_Object* bramble = sample->FindMonsterByName("Bramblehop");
    ASSERT_NE(bramble, nullptr);
    EXPECT_EQ(bramble->GetClassId(), 1301);
    EXPECT_EQ(bramble->GetClassHigh(), 6);
    EXPECT_EQ(bramble->GetSecondName(), "BRAMBLEHOP");
    EXPECT_EQ(bramble->GetPos(), std::make_pair(8, 22 * 65536 + 3));
    EXPECT_EQ(mgr.FindMap("thornmere")->FindMonsterByClass(1303)->GetKind(), kNaviKindBoss);

    // NPCs: looks by cell (the look at an empty cell changes nothing), and
    // the links they are walked to from, on the known maps only.
    const CNavi_Object* keeper = sample->FindNpcAt(42, 46);
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->GetName(), "Quillon the Keeper");
    EXPECT_EQ(std::vector<int>(keeper->looks, keeper->looks + 9), (std::vector<int>{1, 1, 2, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(EdgeText(keeper->Edges()), "sample_vale#1=20 valdris#1=3");
    const CNavi_Object* ferryman = mgr.FindMap("valdris")->FindNpc(1, true);
    EXPECT_EQ(ferryman->looks[0], 2);
    EXPECT_EQ(EdgeText(ferryman->Edges()), "sample#2=5 thornmere#1=98");

    // The scroll to the unknown map is skipped; the one left has no map of
    // its own and its exit edges on Valdris.
    ASSERT_EQ(mgr.ScrollLinks().size(), 1u);
    CNavi_Link* scroll = mgr.ScrollLinks().front();
    EXPECT_EQ(scroll->GetKind(), kNaviKindScroll);
    EXPECT_EQ(scroll->GetName(), "Valdris Homeward Scroll");
    EXPECT_EQ(scroll->GetClassId(), 7601);
    EXPECT_EQ(scroll->GetDestMap(), mgr.FindMap("valdris"));
    EXPECT_EQ(EdgeText(scroll->ExitEdges()), "valdris#1=90 valdris#2=10 valdris#3=50 valdris#4=5");
}

// Tables a test writes over the sample's; each row replaces some and checks
// the outcome.
struct LoadCase {
    const char* what;
    const char* lua;
    int maps, scrolls;
    const char* check;  // see Summary
    std::vector<std::string> boxes;
};

// "map:npcs/monsters/links" for each map, then the scroll names.
std::string Summary(CNaviMgr& mgr) {
    std::string out;
    for (const CNavi_Map* map : mgr.Maps())
        out += map->GetName() + ":" + std::to_string(map->Npcs().size()) + "/" +
               std::to_string(map->Monsters().size()) + "/" + std::to_string(map->GetLinkCount()) + " ";
    for (const CNavi_Link* scroll : mgr.ScrollLinks()) out += "[" + scroll->GetName() + "]";
    return out;
}

TEST(NaviLoadTest, EdgeCasesOfTheData) {
    const std::string hall = "Navi_Map = { { 'hall', 'Hall', 5001, 30, 30 }, { 'yard', 'Yard', 5001, 30, 30 } }\n";
    const LoadCase cases[] = {
        {"no map for index 1: every other record dropped, no current map", "Navi_Map = {}", 0, 0, "", {}},
        {"a link to a map without record is dropped though its own map exists",
         "Navi_Link = { { 'hall', 1, 200, 0, 'Gate', '', 1, 1, 'nowhere', 2, 2 },"
         " { 'hall', 2, 200, 0, 'Gate', '', 1, 1, 'yard', 2, 2 } } Navi_Scroll = {}",
         2, 0, "hall:0/0/1 yard:0/0/0 ", {}},
        {"a scroll named NULL with a real map is kept; NULL in both ends the scrolls",
         "Navi_Scroll = { { 'NULL', 4, 7601, 'yard', 3, 3 }, { 'NULL', 5, 7601, 'NULL', 0, 0 },"
         " { 'Late Scroll', 6, 7601, 'yard', 3, 3 } }",
         2, 1, "hall:0/0/0 yard:0/0/0 [NULL]", {}},
        {"NPCs and monsters of unknown maps are dropped, a nameless NPC is kept without a name",
         "Navi_Npc = { { 'nowhere', 1, 50, 1, 'Lost', '', 1, 1 }, { 'yard', 2, 50, 1, nil, nil, 4, 4 } }"
         " Navi_Mob = { { 'nowhere', 1, 300, 1, 'Lost', '', 1, 1 }, { 'hall', 1, 300, 1, 'Rat', 'RAT', 3, 0 } }",
         2, 0, "hall:0/1/0 yard:1/0/0 ", {}},
        {"a failing main query shows its box and ends only its phase",
         "Navi_Npc = { { 'hall', 1, 50, 1, 'A', '', 1, 1 }, { 'hall', 2, 50, 1, 'B', '', 2, 2 } }"
         " local npc = queryNavi_NpcInfo"
         " function queryNavi_NpcInfo(i) if i == 2 then error('broken npc') end return npc(i) end"
         " Navi_Mob = { { 'hall', 1, 300, 1, 'Rat', 'RAT', 3, 0 } }",
         2, 0, "hall:1/1/0 yard:0/0/0 ",
         {"Error: Npc \xb7\xe7\xbe\xc6 \xc0\xd0\xb1\xe2 \xbd\xc7\xc6\xd0 2"}},
        {"a missing look query has a caption of its own",
         "queryNavi_PickNpc = nil", 2, 0, "hall:0/0/0 yard:0/0/0 ",
         {"Error queryNavi_PickNpc : Failed to read Link lua 1"}},
        {"a missing scroll query ends the scrolls with its box",
         "queryNavi_Scroll = nil", 2, 0, "hall:0/0/0 yard:0/0/0 ",
         {"Error: Scroll \xc1\xa4\xba\xb8 \xc0\xd0\xb1\xe2 \xbd\xc7\xc6\xd0 1"}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        NaviLuaWorld world;
        world.Run("Navi_Npc = {} Navi_Mob = {} Navi_Link = {} Navi_PickNpc = {} Navi_Distance = {}"
                  " Navi_NpcDistance = {} Navi_Scroll = {}");
        world.Run(hall);
        world.Run(c.lua);
        CNaviMgr& mgr = world.Load();
        EXPECT_EQ(mgr.GetMapCount(), c.maps);
        EXPECT_EQ(static_cast<int>(mgr.ScrollLinks().size()), c.scrolls);
        EXPECT_EQ(Summary(mgr), c.check);
        // The loader's own boxes (the script layer's carry the function's name).
        std::vector<std::string> ours;
        for (const std::string& box : world.boxes)
            if (box.rfind("Error", 0) == 0) ours.push_back(box);
        EXPECT_EQ(ours, c.boxes);
        if (c.maps == 0) EXPECT_EQ(mgr.GetCurrentMap(), nullptr);
    }
}

TEST(NaviLoadTest, TwoNpcsOnOneCellGiveTheLookToTheFirst) {
    NaviLuaWorld world;
    world.Run("Navi_Map = { { 'hall', 'Hall', 5001, 30, 30 } }"
              " Navi_Npc = { { 'hall', 1, 50, 1, 'First', '', 5, 5 }, { 'hall', 2, 50, 1, 'Second', '', 5, 5 } }"
              " Navi_PickNpc = { { 'hall', 5, 5, 9, 1, 2, 3, 4, 5, 6, 7, 8 }, { 'hall', 6, 6, 4, 4, 4, 4, 4, 4, 4, 4, 4 } }");
    CNaviMgr& mgr = world.Load();
    const CNavi_Map* hall = mgr.FindMap("hall");
    EXPECT_EQ(std::vector<int>(hall->FindNpc(0, false)->looks, hall->FindNpc(0, false)->looks + 9),
              (std::vector<int>{9, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(hall->FindNpc(1, false)->looks[0], 0);
}

// Data that never ends a list, or claims an absurd one, still lets the
// loader finish, and the phases after it still run.
TEST(NaviLoadTest, HostileListsCannotHangTheLoader) {
    NaviLuaWorld world;
    world.Run("Navi_Map = { { 'hall', 'Hall', 5001, 30, 30 }, { 'yard', 'Yard', 5001, 30, 30 } }"
              " Navi_Link = { { 'hall', 1, 200, 0, 'Gate', '', 1, 1, 'yard', 2, 2 },"
              " { 'yard', 1, 200, 0, 'Gate', '', 2, 2, 'hall', 1, 1 } }"
              " Navi_Npc = { { 'hall', 1, 50, 1, 'Warden', '', 5, 5 } } Navi_Mob = {} Navi_PickNpc = {}"
              " Navi_Scroll = { { 'Hall Scroll', 1, 7601, 'hall', 1, 1 } }"
              // Never "NULL": the same P edge for ever.
              " function queryNavi_Distance_Map(b) if b == 1 then return 'hall', 1 end"
              "   if b == 4 then return 'yard', 2147483647 end return nil, 0 end"
              " function queryNavi_Distance_Link(b, c) if b == 4 then error('no such link') end return 1 end"
              " function queryNavi_Distance_Pass(b, c, p) return 'P', 1, p end"
              // Never (0, 0) either.
              " function queryNavi_NpcDistance_Map(b) if b == 1 then return 'hall', 1 end return nil, 0 end"
              " function queryNavi_NpcDistance_Link(b, c) return 1 end"
              " function queryNavi_NpcDistance_Pass(b, c, p) return 'yard', 1, 7 end"
              " function queryNavi_Scroll_Pass(s, p) return 1, 3 end");
    CNaviMgr& mgr = world.Load();
    const CNavi_Map* hall = mgr.FindMap("hall");
    const CNavi_Link* gate = hall->FindLink(1, true);
    EXPECT_GT(gate->GetEdgeCount(), 0);
    EXPECT_LT(gate->GetEdgeCount(), 10000);
    EXPECT_GT(hall->FindNpc(1, true)->GetEdgeCount(), 0);
    EXPECT_LT(hall->FindNpc(1, true)->GetEdgeCount(), 10000);
    ASSERT_EQ(mgr.ScrollLinks().size(), 1u);
    EXPECT_GT(mgr.ScrollLinks().front()->ExitEdges().size(), 0u);
    EXPECT_LT(mgr.ScrollLinks().front()->ExitEdges().size(), 10000u);
    // The failing link query is reported once, not once per claimed link.
    EXPECT_EQ(world.boxes.size(), 1u);
}

// Two loads in a row: the second replaces the first, nothing doubles.
TEST(NaviLoadTest, LoadingAgainReplacesTheTables) {
    NaviLuaWorld world;
    world.RunSampleTables();
    world.Load();
    CNaviMgr& mgr = world.Load();
    EXPECT_EQ(mgr.GetMapCount(), 5);
    EXPECT_EQ(mgr.ScrollLinks().size(), 1u);
    EXPECT_EQ(mgr.FindMap("valdris")->GetLinkCount(), 4);
}

}  // namespace navi_load_test
