/*
 * Feeds small hand-written '#' tables to the game state's loaders and checks both the lookup
 * answers and the records kept. A test writes its files with Data(), builds a CGameState, calls
 * the loaders and then queries it; the files must be written first, because the loaders read the
 * disk when called. The cases run from whole files through missing and malformed ones to map names
 * with an instance prefix, and end with start-up and reload.
 */
#include "gamestate/ClientTablesTestSupport.h"
#include "script/CMapInfoMgr.h"

#include <gmock/gmock.h>

#include <cstring>

namespace {

using tal::test::ClientTablesTest;
using ::testing::ElementsAre;
using ::testing::Pair;

std::vector<std::string> Names(const std::vector<MapParamRecord>& table) {
    std::vector<std::string> out;
    for (const MapParamRecord& r : table) out.push_back(r.name);
    return out;
}

TEST_F(ClientTablesTest, TextTablesLoadFromAGeneratedTree) {
    // The C++ literal puts two backslashes in the file, and the lookup below returns both: the
    // loader does no unescaping.
    Data("mp3NameTable.txt", "vdm_fild01.rsw#bgm\\\\05.mp3#\r\nseaholm.rsw#bgm\\\\12.mp3#\r\n");
    Data("indoorRswTable.txt", "vdm_in.rsw#\r\nin_dun.rsw#\r\n");
    Data("ViewPointTable.txt", "vdm_in.rsw#1#2#3#4#5#6#7#8#9#\r\n");
    Data("fogParameterTable.txt", "dun_fild.rsw#0.1#0.5#0xff808080#0.2#\r\n");
    Data("mapNameTable.txt", "vdm_fild01.rsw#West Field#\r\n");
    Data("BuyingStoreItemList.txt", "501#502#\r\n");
    Data("ExceptionMinimapNameTable.txt", "sec_pri.rsw#\r\n");
    CGameState state;
    EXPECT_TRUE(state.LoadMp3NameTable());
    EXPECT_TRUE(state.LoadIndoorRswTable());
    EXPECT_TRUE(state.LoadViewPointTable());
    EXPECT_TRUE(state.LoadFogTable());
    EXPECT_TRUE(state.LoadMapNameTable());
    EXPECT_TRUE(state.LoadBuyingStoreItemList());
    EXPECT_TRUE(state.LoadExceptionMinimapTable());
    EXPECT_TRUE(Boxes().empty());

    EXPECT_STREQ(state.GetMapMusicName("seaholm.rsw"), "bgm\\\\12.mp3");
    EXPECT_STREQ(state.GetMapMusicName("nowhere.rsw"), "bgm\\01.mp3");
    EXPECT_TRUE(state.IsIndoorMap("in_dun.rsw"));
    EXPECT_FALSE(state.IsIndoorMap("in_dun"));
    int found = -1;
    EXPECT_THAT(state.GetViewPoint("vdm_in.rsw", &found), ElementsAre("1", "2", "3", "4", "5", "6", "7", "8", "9"));
    EXPECT_EQ(found, 1);
    EXPECT_THAT(state.GetFogParameters("dun_fild.rsw", &found), ElementsAre("0.1", "0.5", "0xff808080", "0.2"));
    // A miss still returns four strings, all empty, so the result can be indexed without checking
    // found first; view points do the same with nine.
    EXPECT_THAT(state.GetFogParameters("other.rsw", &found), ElementsAre("", "", "", ""));
    EXPECT_EQ(found, 0);
    EXPECT_EQ(state.GetViewPoint("other.rsw", &found).size(), 9u);
    EXPECT_EQ(state.GetMapInfoByName("vdm_fild01.rsw"), "West Field");
    EXPECT_TRUE(state.IsBuyingStoreItem(502));
    EXPECT_FALSE(state.IsBuyingStoreItem(503));
    std::memcpy(state.m_serverClock.currentMap.data(), "sec_pri.rsw", 12);
    EXPECT_FALSE(state.HasMinimap());
}

TEST_F(ClientTablesTest, MissingFilesLeaveEmptyTablesAndTheNotFoundAnswers) {
    CGameState state;
    EXPECT_FALSE(state.LoadMp3NameTable());
    EXPECT_FALSE(state.LoadViewPointTable());
    EXPECT_FALSE(state.LoadMapPosTable());
    EXPECT_FALSE(state.LoadBuyingStoreItemList());
    EXPECT_FALSE(state.LoadExceptionMinimapTable());
    // A missing table is reported by the return value alone, with no error box.
    EXPECT_TRUE(Boxes().empty());
    EXPECT_STREQ(state.GetMapMusicName("vdm.rsw"), "bgm\\01.mp3");
    EXPECT_TRUE(state.HasMinimap());
    EXPECT_FALSE(state.IsBuyingStoreItem(0));
    EXPECT_EQ(state.IsMapObjLightOn("vdm.rsw"), 1);
}

// Rows that do not fit are dropped or run on as the table's grammar says;
// nothing is read outside the file.
TEST_F(ClientTablesTest, BrokenParameterRowsAreSkipped) {
    struct Case {
        const char* bytes;
        std::vector<std::string> names;
    };
    // A row is a name and four values, each closed by '#'. A line end does not end the row, it
    // only discards the field being read. The last case shows the order of the kept records: by
    // byte value, so 'B' (0x42) comes before 'a' (0x61).
    const Case cases[] = {
        {"", {}},
        {"a.rsw#1#2#3#", {}},                           // unfinished at the end
        {"a.rsw#1#2#3#4", {}},                          // last value without '#'
        {"a.rsw#1#2#3\r\nb.rsw#9#8#7#6#", {"a.rsw"}},  // short line runs on: b.rsw becomes a value
        {"part\r\nc.rsw#1#2#3#4#", {"c.rsw"}},          // a name cut by a line end is dropped
        {"##x.rsw#1#2#3#4#", {"x.rsw"}},                // empty fields before the name
        {"\xff\xfe#\x01#\x02#\x80#\x7f#", {"\xff\xfe"}},
        {"b.rsw#1#2#3#4#\nB.rsw#1#2#3#4#\na.rsw#1#2#3#4#", {"B.rsw", "a.rsw", "b.rsw"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        Data("fogParameterTable.txt", c.bytes);
        CGameState state;
        // An empty file is one the file layer does not open.
        EXPECT_EQ(state.LoadFogTable(), *c.bytes != '\0');
        EXPECT_EQ(Names(state.m_clientTables.fogParameterTable), c.names);
        for (const MapParamRecord& r : state.m_clientTables.fogParameterTable) EXPECT_EQ(r.values.size(), 4u);
    }
    Data("fogParameterTable.txt", "a.rsw#1#2#3\r\nb.rsw#9#8#7#6#");
    CGameState state;
    state.LoadFogTable();
    int found = 0;
    // The line end drops the unclosed 3, so the values of a.rsw go on as 1, 2, b.rsw, 9. What is
    // left, 8#7#6#, starts a row named 8 that has only two values and is dropped.
    EXPECT_THAT(state.GetFogParameters("a.rsw", &found), ElementsAre("1", "2", "b.rsw", "9"));
}

// The tables of (map, value) pairs: a field without a partner or without
// its '#' is dropped; nothing is read outside the file.
TEST_F(ClientTablesTest, BrokenPairTablesKeepOnlyWholePairs) {
    struct Case {
        std::string bytes;
        size_t pairs;
    };
    const Case cases[] = {
        {"", 0},
        {"a.rsw#", 0},
        {"a.rsw#x.mp3", 0},               // truncated in the second field
        {"a.rsw#x.mp3#b.rsw#", 1},        // odd field count
        {"a.rsw#\r\nx.mp3#", 1},          // a line end between two whole fields
        {"a.rs\r\nb.rsw#y.mp3#", 1},      // a line end drops the unfinished field
        {"// a.rsw#x.mp3#\r\nb.rsw#y.mp3#", 1},
        {"\xff\xfe#\x80\x81#\x01#\x7f#", 2},
        {std::string(70000, 'm') + "#x.mp3#", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 40));
        Data("mp3NameTable.txt", c.bytes);
        // The same bytes go to both tables because they share the pair grammar.
        Data("mapObjLightTable.txt", c.bytes);
        CGameState state;
        state.LoadMp3NameTable();
        state.LoadMapObjLightTable();
        EXPECT_EQ(state.m_clientTables.mp3NameTable.size(), c.pairs);
        EXPECT_EQ(state.m_clientTables.mapObjLightTable.size(), c.pairs);
    }
}

TEST_F(ClientTablesTest, NumbersThatCannotBeReadBecomeZero) {
    // Only abc becomes 0, and it keeps its place in the list instead of being dropped. The third
    // number is clamped to the largest int, 12x keeps its leading digits, and the commented line
    // adds nothing.
    Data("BuyingStoreItemList.txt", "abc#-7#99999999999#12x#\r\n// 5#6#\r\n");
    CGameState state;
    EXPECT_TRUE(state.LoadBuyingStoreItemList());
    EXPECT_THAT(state.m_clientTables.buyingStoreItemList, ElementsAre(0, -7, 2147483647, 12));
}

TEST_F(ClientTablesTest, MapPositionsGroupAndBoundTheirEntries) {
    Data("mapPosTable.txt",
         "2@\r\n"
         "0#vdm.rsw#10#20#30#40#\r\n"
         "0#trn.rsw#5#25#35#38#\r\n"
         "1#moc.rsw#100#200#300#400#\r\n"
         "1#vdm.rsw#1#2#3#4#\r\n");
    CGameState state;
    ASSERT_TRUE(state.LoadMapPosTable());
    const ClientTables& t = state.m_clientTables;
    EXPECT_EQ(t.worldCount, 2);
    ASSERT_EQ(t.worldMapPosTables.size(), 2u);
    EXPECT_EQ(t.worldMapPosTables[0].at("trn.rsw").left, 5);
    EXPECT_EQ(t.worldMapPosTables[1].at("moc.rsw").bottom, 400);
    // A later entry of the same name replaces the earlier in the name table.
    EXPECT_EQ(t.mapPosTable.at("vdm.rsw").right, 3);
    // Group 0 is bounded by the smallest left and top and the largest right and bottom of its two
    // rows: left min(10, 5) = 5, top min(20, 25) = 20, right max(30, 35) = 35, bottom max(40, 38)
    // = 40.
    const MapPosRecord& group0 = t.worldRects.at(0);
    EXPECT_EQ(std::vector<int>({group0.left, group0.top, group0.right, group0.bottom, group0.valid}),
              std::vector<int>({5, 20, 35, 40, 1}));
    EXPECT_EQ(t.worldRects.at(1).right, 300);

    EXPECT_TRUE(state.ScaleMapPosTable(640, 529));
    // x by 0.5, y by 0.5 and 17 rows down; the name table is not scaled.
    const MapPosRecord& scaled = t.worldMapPosTables[1].at("moc.rsw");
    EXPECT_EQ(std::vector<int>({scaled.left, scaled.top, scaled.right, scaled.bottom}),
              std::vector<int>({50, 117, 150, 217}));
    // The group bounds are scaled too: 5 * 0.5 = 2.5 comes out as 3, so the result is rounded, not
    // cut.
    EXPECT_EQ(t.worldRects.at(0).left, 3);
    EXPECT_EQ(t.mapPosTable.at("moc.rsw").left, 100);
}

TEST_F(ClientTablesTest, BrokenMapPositionFilesAreReadSafely) {
    struct Case {
        const char* bytes;
        size_t groups;
        size_t names;
    };
    // The number of groups follows the count line, not the rows, and is held between 0 and 1024,
    // so an absurd count cannot size the table. The names are the complete rows, which stay
    // findable by name even when their group is out of range.
    const Case cases[] = {
        {"", 0, 0},
        {"0#a.rsw#1#2#3#4#\r\n", 0, 1},                // no count line: known by name only
        {"2000000000@\r\n0#a.rsw#1#2#3#4#\r\n", 1024, 1},  // absurd count
        {"-5@\r\n0#a.rsw#1#2#3#4#\r\n", 0, 1},
        {"1@\r\n7#a.rsw#1#2#3#4#\r\n3#b.rsw#1#2#3#4#\r\n", 1, 2},  // groups beyond the count
        {"1@\r\n0#a.rsw#1#2#", 1, 0},                              // truncated entry
        {"1@2@3@\r\n0#a.rsw#1#2#3#4#", 1, 1},                      // later counts ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        Data("mapPosTable.txt", c.bytes);
        CGameState state;
        // The result says only whether the file was opened; broken content still returns true.
        EXPECT_EQ(state.LoadMapPosTable(), *c.bytes != '\0');
        EXPECT_EQ(state.m_clientTables.worldMapPosTables.size(), c.groups);
        EXPECT_EQ(state.m_clientTables.mapPosTable.size(), c.names);
    }
}

TEST_F(ClientTablesTest, EntriesBeforeTheFirstGroupChangeBelongToGroupZero) {
    // The count 3 makes groups 0 to 2. The first row says group 1 but is filed under 0, because no
    // change of group has been seen yet; the step from 1 to 2 is the first change, so b.rsw lands
    // in 2 and group 1 gets no bounds.
    Data("mapPosTable.txt", "3@\r\n1#a.rsw#1#2#3#4#\r\n2#b.rsw#5#6#7#8#\r\n");
    CGameState state;
    state.LoadMapPosTable();
    EXPECT_EQ(state.m_clientTables.worldMapPosTables[0].count("a.rsw"), 1u);
    EXPECT_EQ(state.m_clientTables.worldMapPosTables[2].count("b.rsw"), 1u);
    EXPECT_EQ(state.m_clientTables.worldRects.count(0), 1u);
    EXPECT_EQ(state.m_clientTables.worldRects.count(1), 0u);
}

TEST_F(ClientTablesTest, ObjectLightsAndIdListsReadTheirOwnGrammars) {
    // Only the exact lower-case word off switches the lights off, so OFF leaves odd.rsw lit.
    Data("mapObjLightTable.txt", "dark.rsw#off#\r\nlit.rsw#on#\r\nodd.rsw#OFF#\r\n");
    // A list is a name, its ids and a closing @. The third list is never closed and is dropped,
    // and the others come back sorted by name, first before second.
    Data("ids.txt", "second#7#8#@\r\nfirst#1#@\r\nunclosed#5#");
    CGameState state;
    EXPECT_TRUE(state.LoadMapObjLightTable());
    EXPECT_EQ(state.IsMapObjLightOn("dark.rsw"), 0);
    EXPECT_EQ(state.IsMapObjLightOn("odd.rsw"), 1);
    EXPECT_EQ(state.IsMapObjLightOn("01234@dark.rsw"), 1);  // no fold here

    std::vector<IdListRecord> lists;
    EXPECT_TRUE(CGameState::LoadIdListFile(lists, "ids.txt"));
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].name, "first");
    EXPECT_THAT(lists[1].ids, ElementsAre(7, 8));
    // A failed load also empties the caller's list, so old records cannot be mistaken for new
    // ones.
    EXPECT_FALSE(CGameState::LoadIdListFile(lists, "none.txt"));
    EXPECT_TRUE(lists.empty());
}

TEST_F(ClientTablesTest, EveryMapLookupAppliesTheInstanceFold) {
    Data("mp3NameTable.txt", "1@tower.rsw#bgm\\\\tower.mp3#\r\n");
    Data("indoorRswTable.txt", "1@tower.rsw#\r\n");
    Data("ViewPointTable.txt", "1@tower.rsw#1#2#3#4#5#6#7#8#9#\r\n");
    Data("fogParameterTable.txt", "1@tower.rsw#1#2#3#4#\r\n");
    Data("ExceptionMinimapNameTable.txt", "1@tower.rsw#\r\n");
    CGameState state;
    state.LoadMp3NameTable();
    state.LoadIndoorRswTable();
    state.LoadViewPointTable();
    state.LoadFogTable();
    state.LoadExceptionMinimapTable();

    struct Case {
        const char* map;
        bool found;
    };
    // A four-digit prefix is cut to its last digit before the lookup: 0001@ and 9991@ both become
    // 1@ and match, while 0002@ becomes 2@. A three-digit prefix or none is left as it is, and so
    // misses.
    const Case cases[] = {
        {"1@tower.rsw", true},  {"0001@tower.rsw", true}, {"9991@tower.rsw", true},
        {"0002@tower.rsw", false}, {"001@tower.rsw", false}, {"tower.rsw", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        EXPECT_EQ(std::string(state.GetMapMusicName(c.map)) == "bgm\\\\tower.mp3", c.found);
        EXPECT_EQ(state.IsIndoorMap(c.map), c.found);
        int found = -1;
        state.GetViewPoint(c.map, &found);
        EXPECT_EQ(found, c.found ? 1 : 0);
        state.GetFogParameters(c.map, &found);
        EXPECT_EQ(found, c.found ? 1 : 0);
        // Zeroing first and copying at most 15 characters keeps the name terminated and free of
        // the previous case's tail.
        state.m_serverClock.currentMap = {};
        std::strncpy(state.m_serverClock.currentMap.data(), c.map, 15);
        EXPECT_EQ(state.HasMinimap(), !c.found);
    }
}

TEST_F(ClientTablesTest, MinimapCheckReadsAtMostFifteenCharacters) {
    // The listed name has exactly 15 characters. Were the sixteenth, p, read as well, the names
    // would differ and the map would keep its minimap.
    Data("ExceptionMinimapNameTable.txt", "abcdefghijklmno#\r\n");
    CGameState state;
    state.LoadExceptionMinimapTable();
    // Sixteen bytes without a terminator.
    std::memcpy(state.m_serverClock.currentMap.data(), "abcdefghijklmnop", 16);
    EXPECT_FALSE(state.HasMinimap());
}

TEST_F(ClientTablesTest, StartUpRunsEveryStepAndAnswersForTheLastTable) {
    Data("mp3NameTable.txt", "vdm.rsw#bgm\\07.mp3#\r\n");
    Data("mapPosTable.txt", "1@\r\n0#vdm.rsw#1#2#3#4#\r\n");
    Data("mapNameTable.txt", "vdm.rsw#Town#\r\n");
    // The script answers -1 or an empty string where it has nothing to give. The factor 0 for job
    // 6 is a real answer and is kept, and a weapon given no name keeps its built-in one, as entry
    // 104 shows.
    dir_.Write("data/LuaFiles514/Lua Files/Common.lua",
               "function ReqshadowFactor(job) if job == 5 then return 1.5 elseif job == 6 then return 0 end return -1 end\n"
               "function ReqWeaponHitWaveName(id) if id == 3 then return '_hit_sword.wav' end return '' end\n");
    struct Case {
        bool minimapFile;
        bool result;
    };
    // The case without the file must come first, since the file stays in the tree once written.
    // Its false result comes from the exception list, the last table, although the tables checked
    // below did load.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        if (c.minimapFile) Data("ExceptionMinimapNameTable.txt", "sec.rsw#\r\n");
        tables.calls.clear();
        CGameState state;
        state.m_clientTables.worldCount = 9;
        EXPECT_EQ(state.LoadClientTables(), c.result);
        EXPECT_STREQ(state.GetMapMusicName("vdm.rsw"), "bgm\\07.mp3");
        EXPECT_EQ(state.GetMapInfoByName("vdm.rsw"), "Town");
        EXPECT_EQ(state.m_clientTables.worldCount, 1);
        EXPECT_THAT(state.m_lookNames.words.shadowFactors, ElementsAre(Pair(5, 1.5f), Pair(6, 0.0f)));
        const auto& weapons = state.m_lookNames.hitSounds.weapon;
        ASSERT_EQ(weapons.size(), 105u);
        EXPECT_EQ(weapons[3], "_hit_sword.wav");
        EXPECT_EQ(weapons[104], "_hit_mace.wav");
        EXPECT_EQ(tables.calls.front(), "manner manner.txt");
    }
}

TEST_F(ClientTablesTest, ReloadingTheMapTablesHandsTheNamesOutAgain) {
    Data("mapNameTable.txt", "vdm.rsw#Town#\r\n");
    CGameState state;
    state.ReloadMapTables();
    // The table holds only the plain name, and an instance prefix is shortened, not removed, so
    // neither form finds Town.
    EXPECT_EQ(state.GetMapInfoByName("0001@vdm.rsw"), "");
    EXPECT_EQ(state.GetMapInfoByName("1@vdm.rsw"), "");
    EXPECT_EQ(state.GetMapInfoByName("vdm.rsw"), "Town");
    // A reload asks the host for just these two steps; the setup search, party booking, navigation
    // and world view belong to the full start-up.
    EXPECT_THAT(tables.calls, ElementsAre("manner manner.txt", "localize PetTalkTable.xml"));
}

}  // namespace
