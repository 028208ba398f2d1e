// The search text: words, the "$$" commands and how names are matched.
#include "app/CMode.h"
#include "ui/windows/navigation/CNaviMgr.h"
#include "ui/windows/navigation/NaviTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace navi_search_test {

// Four maps, one an interior and one the interior that plain words may find.
class NaviSearchWorld {
public:
    // Clears the shared manager first, since maps left by another test would show up in the
    // results. The order of the calls matters: the expected strings follow the order in which maps
    // are added, and within a map "$$all" lists NPCs before monsters even where the monster was
    // added first, as with Gate Rat and Ferryman Doyle.
    NaviSearchWorld() {
        CNaviMgr& mgr = CNaviMgr::GetInstance();
        mgr.ClearNaviTables();
        CNavi_Map* town = Map("valdris", "Valdris Town", 5001);
        Monster(town, "Gate Rat", "GATE_RAT", 5, 0x00150003, 300);
        Npc(town, "Ferryman Doyle", 98, 96);
        // "ru_in01" contains "_in", so "$$all" leaves the map out, yet the plain word "echoes"
        // finds it.
        CNavi_Map* hall = Map("ru_in01", "Hall of Echoes", 5003);
        // Level 200 lies just above the 199 that an open range ends at, so "$$lv20~" misses this
        // monster and "$$lv200" finds it.
        Monster(hall, "Echo Wisp", "ECHO_WISP", 200, 0x00180004, 300);
        CNavi_Map* guild = Map("valdris_in", "Valdris Guildhall", 5003);
        Npc(guild, "Guildmaster Ysolde", 20, 20);
        // Shares the database name MOSSBACK with the monster in Thornmere, so "$$DB MOSSBACK" must
        // return both. It also shows that monsters of an interior are found although the interior
        // map is not.
        Monster(guild, "Elder Mossback", "MOSSBACK", 199, 0x00150102, 300);
        CNavi_Map* fields = Map("thornmere", "Thornmere Fields", 5002);
        Monster(fields, "Bramblehop", "BRAMBLEHOP", 10, 0x00160003, 300);
        // The name repeats the word "thornmere", so that search lists this monster twice: once as
        // a monster of the matching map and once for its own name.
        Monster(fields, "Thornmere Warden", "THORN_WARDEN", 20, 0x002B0206, 301);
        Monster(fields, "Mossback", "MOSSBACK", 21, 0x00150102, 300);
        Npc(fields, "Fen Guide", 60, 58);
    }
    // The manager outlives the test, so the tables are emptied again for whatever runs next.
    ~NaviSearchWorld() { CNaviMgr::GetInstance().ClearNaviTables(); }

    // Uses the current map count as the new map's index, which numbers the maps 0, 1, 2 and so on
    // in the order added. The map is handed to the manager and not deleted here.
    static CNavi_Map* Map(const char* name, const char* display, int type) {
        CNaviMgr& mgr = CNaviMgr::GetInstance();
        auto* map = new CNavi_Map(mgr.GetMapCount(), name, display, 100, 100, type);
        mgr.AddMap(map);
        return map;
    }
    // Level and attributes take the two constructor places where an NPC has its x and y. That is
    // why a monster found by name reads like a cell: Gate Rat gives "@5,1376259", level 5 and
    // 0x00150003 in decimal.
    static void Monster(CNavi_Map* map, const char* name, const char* db, int level, int attributes, int kind) {
        map->AddMonster(new CNavi_Object(kind, 1301, name, db, level, attributes, map));
    }
    static void Npc(CNavi_Map* map, const char* name, int x, int y) {
        map->AddNpc(new CNavi_Object(50, 112, name, nullptr, x, y, map));
    }
};

// "kind:text@x,y" per record, in list order.
std::string Describe(const std::vector<NaviTarget>& results) {
    std::string out;
    for (const NaviTarget& r : results) {
        if (!out.empty()) out += " | ";
        out += std::to_string(r.kind) + ":" + r.text + "@" + std::to_string(r.x) + "," + std::to_string(r.y);
    }
    return out;
}

// Runs each text through SearchText and compares the whole list, order included. All words must
// occur in one name, in any order: "town valdris" finds the town, "town fields" finds nothing.
// Words ignore case, while commands and database names do not.
TEST(NaviSearchTextTest, TextsAndTheirResults) {
    NaviSearchWorld world;
    struct Row {
        const char* text;
        const char* expected;
    };
    // A monster listed because its map matched carries -1000,-1000, while one found by its own
    // name, level or database name carries its level and attributes. "valdris" also occurs in
    // Valdris Guildhall, but that map is an interior and stays out.
    const Row rows[] = {
        // Plain words: the map with every monster of it, then matching
        // monsters and NPCs; interiors are left out, "ru_in01" excepted.
        {"valdris", "1:valdris@-1,-1 | 3:Gate Rat@-1000,-1000"},
        {"VALDRIS", "1:valdris@-1,-1 | 3:Gate Rat@-1000,-1000"},
        {"town valdris", "1:valdris@-1,-1 | 3:Gate Rat@-1000,-1000"},
        {"echoes", "1:ru_in01@-1,-1 | 3:Echo Wisp@-1000,-1000"},
        {"guildhall", ""},
        {"town fields", ""},
        {"moss", "3:Elder Mossback@199,1376514 | 3:Mossback@21,1376514"},
        {"  ferryman   DOYLE ", "2:Ferryman Doyle@98,96"},
        {"thornmere",
         "1:thornmere@-1,-1 | 3:Bramblehop@-1000,-1000 | 3:Thornmere Warden@-1000,-1000 | "
         "3:Mossback@-1000,-1000 | 3:Thornmere Warden@20,2818566"},
        // Listing everything: maps without "_in" (the hall too), every NPC
        // and monster.
        {"$$all",
         "1:valdris@-1,-1 | 2:Ferryman Doyle@98,96 | 3:Gate Rat@5,1376259 | 3:Echo Wisp@200,1572868 | "
         "2:Guildmaster Ysolde@20,20 | 3:Elder Mossback@199,1376514 | 1:thornmere@-1,-1 | 2:Fen Guide@60,58 | "
         "3:Bramblehop@10,1441795 | 3:Thornmere Warden@20,2818566 | 3:Mossback@21,1376514"},
        {"$$allmaps", "1:valdris@-1,-1 | 2:Ferryman Doyle@98,96 | 3:Gate Rat@5,1376259 | 3:Echo Wisp@200,1572868 | "
                      "2:Guildmaster Ysolde@20,20 | 3:Elder Mossback@199,1376514 | 1:thornmere@-1,-1 | "
                      "2:Fen Guide@60,58 | 3:Bramblehop@10,1441795 | 3:Thornmere Warden@20,2818566 | "
                      "3:Mossback@21,1376514"},
        {"$$ALL", ""},
        // Levels.
        {"$$lv10~20", "3:Bramblehop@10,1441795 | 3:Thornmere Warden@20,2818566"},
        {"$$lv21", "3:Mossback@21,1376514"},
        {"$$lv20~", "3:Elder Mossback@199,1376514 | 3:Thornmere Warden@20,2818566 | 3:Mossback@21,1376514"},
        {"$$lv200", "3:Echo Wisp@200,1572868"},
        {"$$lv20~10", ""},
        {"$$lv0~10", ""},
        {"$$lv201", ""},
        {"$$lv", ""},
        {"$$LV10", ""},
        // Database names, exact.
        {"$$DB MOSSBACK", "3:Elder Mossback@199,1376514 | 3:Mossback@21,1376514"},
        {"$$DB mossback", ""},
        {"$$DB", ""},
        {"$$DB MOSSBACK GATE_RAT", ""},
        // An unknown command is a plain word and finds nothing here.
        {"$$where", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        std::vector<NaviTarget> results(2);  // stale records are replaced
        // True means that the text held a word, not that something was found: "guildhall" returns
        // true with an empty list.
        EXPECT_TRUE(CNaviMgr::GetInstance().SearchText(row.text, results));
        EXPECT_EQ(Describe(results), row.expected);
    }
}

TEST(NaviSearchTextTest, TextsWithoutWordsLeaveTheResults) {
    NaviSearchWorld world;
    for (const char* text : {"", " ", "    "}) {
        std::vector<NaviTarget> results(1);
        results[0].text = "kept";
        EXPECT_FALSE(CNaviMgr::GetInstance().SearchText(text, results)) << '"' << text << '"';
        // Stops the test here if the list was emptied, because the next line reads its first
        // element.
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].text, "kept");
    }
    // Only the blank separates: a tab is part of a word.
    EXPECT_EQ(CNaviMgr::SplitSearchWords(" a\tb  c "), (std::vector<std::string>{"a\tb", "c"}));
}

// ParseSearchText returns the mode and rewrites the words in place. A level command becomes its
// two bounds as text: "$$lv30" gives 30 and 30, "$$lv20~" gives 20 and 199, and further words are
// dropped. A command it refuses, such as the reversed "$$lv30~20", leaves the words as they were.
TEST(NaviSearchTextTest, ParseSearchTextModesAndBounds) {
    struct Row {
        std::vector<std::string> words;
        int mode;
        std::vector<std::string> after;
    };
    const Row rows[] = {
        {{"moss", "back"}, CNaviMgr::kSearchWords, {"moss", "back"}},
        {{"$$lv10~20", "x"}, CNaviMgr::kSearchMonsterLevel, {"10", "20"}},
        {{"$$lv20~"}, CNaviMgr::kSearchMonsterLevel, {"20", "199"}},
        {{"$$lv30"}, CNaviMgr::kSearchMonsterLevel, {"30", "30"}},
        {{"$$lv5~200"}, CNaviMgr::kSearchMonsterLevel, {"5", "200"}},
        {{"$$lv5x~9y"}, CNaviMgr::kSearchMonsterLevel, {"5x", "9y"}},
        {{"$$lv30~20"}, CNaviMgr::kSearchUnknownCommand, {"$$lv30~20"}},
        {{"$$lv~20"}, CNaviMgr::kSearchUnknownCommand, {"$$lv~20"}},
        {{"$$lv99999999999"}, CNaviMgr::kSearchUnknownCommand, {"$$lv99999999999"}},
        {{"$$lv"}, CNaviMgr::kSearchUnknownCommand, {"$$lv"}},
        {{"$$all"}, CNaviMgr::kSearchListAll, {"$$all"}},
        {{"$$DB", "X"}, CNaviMgr::kSearchMonsterDbName, {"$$DB", "X"}},
        {{"$$db", "X"}, CNaviMgr::kSearchUnknownCommand, {"$$db", "X"}},
        {{"$", "all"}, CNaviMgr::kSearchWords, {"$", "all"}},
    };
    for (const Row& row : rows) {
        // The parser changes its argument, so it works on a copy and the row keeps the input for
        // the failure message.
        std::vector<std::string> words = row.words;
        EXPECT_EQ(CNaviMgr::ParseSearchText(words), row.mode) << row.words[0];
        EXPECT_EQ(words, row.after) << row.words[0];
    }
}

// Names are read in the service's code page, whole, whatever their length.
TEST(NaviSearchTextTest, NamesMatchInTheServiceCodePage) {
    NaviSearchWorld world;
    // The code page is global to the process, so it is saved here and put back after the loop. The
    // loop uses only EXPECT checks, which do not return early and skip that step.
    const int saved = ServiceCodePage();
    CNavi_Map* map = CNaviMgr::GetInstance().FindMap("thornmere");
    // "Élan Keeper" in code page 1252; "Ёлка Warden" in 1251 (in 1252 the
    // same bytes hold no letters that pair by case); "가나 Sage" in 949.
    NaviSearchWorld::Npc(map, "\xc9lan Keeper", 1, 1);
    NaviSearchWorld::Npc(map, "\xa8\xeb\xea\xe0 Warden", 4, 4);
    NaviSearchWorld::Npc(map, "\xb0\xa1\xb3\xaa Sage", 2, 2);
    // The 150 filler characters push the searched word to the end of a 160-character name, so a
    // comparison that cut names short would miss it.
    NaviSearchWorld::Npc(map, (std::string(150, 'x') + " Zephyrine").c_str(), 3, 3);
    struct Row {
        int codePage;
        const char* text;
        std::string expected;
    };
    const Row rows[] = {
        {1252, "\xe9lan", "2:\xc9lan Keeper@1,1"},
        {1251, "\xb8\xcb\xca\xc0", "2:\xa8\xeb\xea\xe0 Warden@4,4"},
        {1252, "\xb8\xcb\xca\xc0", ""},
        {949, "\xb0\xa1\xb3\xaa", "2:\xb0\xa1\xb3\xaa Sage@2,2"},
        // The trail byte of one character and the lead of the next are no
        // character of their own.
        {949, "\xa1\xb3", ""},
        {949, "ZEPHYRINE", "2:" + std::string(150, 'x') + " Zephyrine@3,3"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.codePage) + " " + row.text);
        // The names were added before this call, so the page in force during the search decides
        // how their bytes are read. The same four bytes find the Warden under 1251 and nothing
        // under 1252.
        SetServiceCodePage(row.codePage);
        std::vector<NaviTarget> results;
        EXPECT_TRUE(CNaviMgr::GetInstance().SearchText(row.text, results));
        EXPECT_EQ(Describe(results), row.expected);
    }
    SetServiceCodePage(saved);
}

}  // namespace navi_search_test
