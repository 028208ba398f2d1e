/*
 * Writes small Lua scripts into a temporary data tree, runs LoadLuaDataFiles on a new game state
 * and looks at what arrived in the Lua globals, the members and the message boxes. The service and
 * server type are set before the load, because they choose the settings and navigation files. The
 * fake host lists the later steps in the order they ran, which shows where the load went on or
 * left a step out. ExternalSettingsFile, which picks the settings file, is also tested by itself
 * without a game state.
 */
#include "gamestate/ClientTablesTestSupport.h"
#include "gamestate/ExternalSettingsFile.h"
#include "platform/Fs.h"
#include "script/CLuaMgr.h"

#include <gmock/gmock.h>
#include <lua.hpp>

namespace {

using tal::test::ClientTablesTest;
using tal::test::TempDir;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A missing table or key is answered with -1, not with an error, so an unset value can be told
// from a failed call. The second function answers true for exactly true, so a number or a string
// in its place counts as false.
const char* const kSettingsReader =
    "function GetTableIntValueForC(t, k) local v = _G[t] and _G[t][k] if v == nil then return -1 end return v end\n"
    "function GetTableBoolValueForC(t, k) return _G[t] ~= nil and _G[t][k] == true end\n";

// Rows are asked by an index that starts at 1. Past the last row the answer is four zeros, and the
// zero id ends the reading. The third row repeats id 7 with other values to show which of the two
// is kept.
const char* const kTransparentItems =
    "local rows = { {7, 50, 250, 1000}, {9, 0, 255, 600}, {7, 1, 1, 1} }\n"
    "function querytransparentiteminfo(i) local r = rows[i] if r == nil then return 0, 0, 0, 0 end\n"
    "  return r[1], r[2], r[3], r[4] end\n";

// MaxLevelTable sets all the limits that are checked, so a load with this text reports nothing.
// The aura tables are left partly filled on purpose: the keys that are not there must come back as
// -1.
const char* const kKoreanSettings =
    "MaxLevelTable = { BaseLevel = 200, BaseLevel3rd = 200, BaseLevelExtend2 = 160, BaseLevelUpperJob = 99,\n"
    "  BaseLevelHomun = 250, JobLevelNovice = 10, JobLevelSuperNovice = 70, JobLevelBase = 50, JobLevel2nd = 50,\n"
    "  JobLevel3rd = 70, JobLevelExtend2 = 70, JobLevelUpperJob = 70, BaseLevelFelyn = 200, JobLevelFelyn = 60 }\n"
    "MakeableRace = { Felyn = true }\n"
    "Level99AuraTable = { Default99LvAura = 1, Boss99LvAura_sub = 9 }\n"
    "MaxLevelAuraTable = { Default185LvAura_sub = 185 }\n";

// Answers true when the chunk both compiled and ran, as luaL_dostring gives 0 for success. It
// follows the manager pointer without a check, so call it after LoadLuaDataFiles.
bool RunLua(CGameState& state, const char* chunk) {
    return luaL_dostring(state.GetLuaMgr()->GetState(), chunk) == 0;
}

class LuaDataFilesTest : public ClientTablesTest {
protected:
    // The files the rules and the later steps need, and a few plain ones.
    void WriteTree() {
        Lua("Lua Files/Common", kSettingsReader);
        Lua("Lua Files/HotKey_v2", "function ResetTheHotKey() end");
        Lua("Lua Files/DataInfo/jobName", "JobName = { [1] = 'first' }");
        Lua("Lua Files/ChatWndInfo/ChatWndInfo_F", "CanDragWnd = 1");
        // Each of the five layer files adds one to the same global, so the 5 expected after the
        // load means that none was left out or run twice.
        for (const char* layer : {"_New_2DLayerDir_F", "_New_BigLayerDir_male", "_New_BigLayerDir_female",
                                  "_New_SmallLayerDir_male", "_New_SmallLayerDir_female"})
            Lua(std::string("Lua Files/SprEditInfo/") + layer, "NewLayerFiles = (NewLayerFiles or 0) + 1");
        // Navi_f is the gate of the navigation step: without it the map file on the next line
        // would not be run.
        Lua("Lua Files/Navigation/Navi_f_krpri", "NaviFunctions = true");
        Lua("Lua Files/Navigation/Navi_Map_krpri", "NaviMap = {}");
        Lua("Lua Files/transparentItem/transparentItem_f", kTransparentItems);
        Lua("Lua Files/service_korea/ExternalSettings_kr", kKoreanSettings);
    }
    CLuaMgr& LuaMgr(CGameState& state) { return *state.GetLuaMgr(); }
};

TEST_F(LuaDataFilesTest, DataFilesLoadFromAGeneratedTreeWithoutError) {
    WriteTree();
    tables.serviceType = 0;
    CGameState state;
    state.LoadLuaDataFiles();
    EXPECT_THAT(Boxes(), IsEmpty());
    EXPECT_THAT(otherBoxes, IsEmpty());
    EXPECT_THAT(tables.calls, ElementsAre("party booking", "navigation", "world view"));
    EXPECT_EQ(LuaMgr(state).GetTableString("JobName", 0, 1), "first");
    EXPECT_EQ(LuaMgr(state).GetGlobalNumber("NewLayerFiles"), 5);
    EXPECT_EQ(state.m_looks.own.newLayerOrder, 1);
    EXPECT_EQ(state.m_clientTables.canDragWnd, 1);
    EXPECT_TRUE(tal::platform::IsDirectory("data"));

    // A repeated id keeps its first values.
    ASSERT_EQ(state.m_transparentItems.items.size(), 2u);
    // Of the rows 7, 9 and 7 two entries remain. Had the third row replaced the first, alpha2 of
    // item 7 would be 1 here.
    EXPECT_EQ(state.m_transparentItems.items.at(7).alpha2, 250);
    EXPECT_EQ(state.m_transparentItems.items.at(9).period, 600);

    const ExternalSettings& s = state.m_clientTables.external;
    EXPECT_EQ(s.baseLevel, 200);
    EXPECT_EQ(s.jobLevelFelyn, 60);
    EXPECT_EQ(s.makeableFelyn, 1);
    EXPECT_EQ(s.boss99LvAuraSub, 9);
    EXPECT_EQ(s.default185LvAuraSub, 185);
    // The settings text has no key for this aura, so the reader's -1 is stored.
    EXPECT_EQ(s.baby99LvAura, -1);
}

TEST_F(LuaDataFilesTest, SavedChatWindowsReplaceTheDefaultsOnlyWhenTheyDefineTheirTable) {
    struct Case {
        const char* saved;  // null: no saved file
        const char* canDrag;
        bool defaultLoaded;
        uint8_t canDragWnd;
    };
    // The saved file counts when it leaves ChatSubWnd_1 as a table. A number in that global, a
    // file that does not compile and a missing file all lead to the default file. The final file
    // runs in all four cases, and canDragWnd comes from it.
    const Case cases[] = {
        {nullptr, "1", true, 1},
        {"ChatSubWnd_1 = { 1 }", "1", false, 1},
        {"ChatSubWnd_1 = 5", "2", true, 0},   // only exactly 1 lets windows be dragged
        {"ChatSubWnd_1 = = broken", "1", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved ? c.saved : "no saved file");
        // The cases share one folder, so the saved file of the case before has to go first, or the
        // next case would find it.
        tal::platform::RemoveFile("SaveData/ChatWndInfo_U.lua");
        if (c.saved) dir_.Write("SaveData/ChatWndInfo_U.lua", c.saved);
        Lua("Lua Files/ChatWndInfo/ChatWndInfo", "DefaultChat = 1");
        Lua("Lua Files/ChatWndInfo/ChatWndInfo_F", std::string("CanDragWnd = ") + c.canDrag + " FinalChat = 1");
        CGameState state;
        state.LoadLuaDataFiles();
        EXPECT_EQ(LuaMgr(state).GetGlobalNumber("DefaultChat") == 1, c.defaultLoaded);
        EXPECT_EQ(LuaMgr(state).GetGlobalNumber("FinalChat"), 1);
        LuaMgr(state).ClearStack();
        EXPECT_EQ(state.m_clientTables.canDragWnd, c.canDragWnd);
    }
}

TEST_F(LuaDataFilesTest, WithoutTheNewerLayerTableTheOthersAreSkippedWithANotice) {
    // The big layer file is there but the 2D layer file that should come before it is not. The big
    // one must then stay unread, although it exists.
    Lua("Lua Files/SprEditInfo/_New_BigLayerDir_male", "NewLayerFiles = 1");
    Lua("Lua Files/DataInfo/NpcLocationRadius", "AfterLayers = 1");
    CGameState state;
    state.LoadLuaDataFiles();
    // Contains is used because this nearly empty tree may lead to further notices.
    EXPECT_THAT(otherBoxes, Contains("\xBE\xCB\xB8\xB2: NO!! 2D_LAYER_NEW_TABLE"));
    // -1 is the answer for a global that was never set, which shows that the layer file did not
    // run. The file read after the layers still did.
    EXPECT_EQ(LuaMgr(state).GetGlobalNumber("NewLayerFiles"), -1);
    LuaMgr(state).ClearStack();
    EXPECT_EQ(LuaMgr(state).GetGlobalNumber("AfterLayers"), 1);
    EXPECT_EQ(state.m_looks.own.newLayerOrder, 0);
}

TEST_F(LuaDataFilesTest, TransparentItemAnswersFillTheTableUntilTheFirstZero) {
    struct Case {
        const char* script;  // null: the function is missing
        size_t entries;
        std::vector<std::string> boxes;
    };
    // Indices run from 1 to 999 until an id of 0 or a failed call. In the second case 1, 2 and 3
    // are stored and index 4 ends the loop. In the fourth the error at index 3 keeps the two
    // entries already read and gives one box that names the 3. A missing function fails in the
    // same way at index 1.
    const Case cases[] = {
        {"function querytransparentiteminfo(i) return 0, 1, 2, 3 end", 0, {}},
        {"function querytransparentiteminfo(i) if i < 4 then return i, 0, 255, 100 end return 0 end", 3, {}},
        {"function querytransparentiteminfo(i) return 5, i, 0, 100 end", 1, {}},  // all 999 asked
        {"function querytransparentiteminfo(i) if i == 3 then error('bad') end return i, 1, 2, 3 end", 2,
         {"Error: querytransparentiteminfo // 3 \xC0\xD0\xB1\xE2 \xBD\xC7\xC6\xD0"}},
        {"querytransparentiteminfo = nil", 0,
         {"Error: querytransparentiteminfo // 1 \xC0\xD0\xB1\xE2 \xBD\xC7\xC6\xD0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        CGameState state;
        // The full load comes first because it sets up the Lua state that the script is run in. It
        // also leaves items and messages behind, so both are cleared before the step is run alone.
        state.LoadLuaDataFiles();
        ASSERT_TRUE(RunLua(state, c.script));
        state.m_transparentItems.items.clear();
        events.clear();
        state.LoadTransparentItemInfo();
        EXPECT_EQ(state.m_transparentItems.items.size(), c.entries);
        EXPECT_EQ(Boxes(), c.boxes);
    }
}

TEST_F(LuaDataFilesTest, NavigationFilesFollowTheServerType) {
    struct Case {
        int serverType;
        const char* suffix;
        const char* npcDistance;
    };
    // Types 2 and 3 share a suffix. Their distance file is also spelled with a small n, which
    // matters on file systems that tell upper from lower case.
    const Case cases[] = {{0, "_krpri", "Navi_NpcDistance"}, {1, "_krQen", "Navi_NpcDistance"},
                          {2, "_krLoc", "Navi_npcDistance"}, {3, "_krLoc", "Navi_npcDistance"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serverType);
        // A new tree for each case keeps files with another suffix from being found by mistake.
        TempDir tree(true);
        const std::string folder = "data/LuaFiles514/Lua Files/Navigation/";
        tree.Write(folder + "Navi_f" + c.suffix + ".lua", "Loaded = 1");
        // Adding to Loaded works only once Navi_f has set it, since arithmetic on nil is an error
        // in Lua. The 3 expected below thus proves the order as well as the number of files.
        tree.Write(folder + c.npcDistance + c.suffix + ".lua", "Loaded = Loaded + 1");
        tree.Write(folder + "navi_picknpc" + c.suffix + ".lua", "Loaded = Loaded + 1");
        tables.serverType = c.serverType;
        tables.calls.clear();
        CGameState state;
        state.LoadLuaDataFiles();
        EXPECT_EQ(LuaMgr(state).GetGlobalNumber("Loaded"), 3);
        EXPECT_THAT(tables.calls, ElementsAre("party booking", "navigation", "world view"));
    }
}

// The navigation step is left out and its map file stays unread, but the world view step after it
// still runs.
TEST_F(LuaDataFilesTest, WithoutTheNavigationFunctionsNothingMoreIsLoaded) {
    Lua("Lua Files/Navigation/Navi_Map_krpri", "NaviMap = 1");
    CGameState state;
    state.LoadLuaDataFiles();
    EXPECT_THAT(tables.calls, ElementsAre("party booking", "world view"));
    EXPECT_EQ(LuaMgr(state).GetGlobalNumber("NaviMap"), -1);
}

TEST(ExternalSettingsFile, FollowsServiceServerAndServerKind) {
    struct Case {
        int service, server;
        const char* kind;
        const char* file;  // null: none
    };
    // The service picks the folder and the stem, the server adds an ending such as _qen or
    // _indoor, and for service 0 the kind may add _qm. The kind is searched for a part, as xDevx
    // shows. Dev counts on server 0 but not on 1 or 3. Service 7 has no indoor file, so server 2
    // gets the plain one. Unlisted services give null.
    const Case cases[] = {
        {0, 0, "", "Lua Files\\service_korea\\ExternalSettings_kr"},
        {0, 0, "xDevx", "Lua Files\\service_korea\\ExternalSettings_kr_qm"},
        {0, 3, "Dev", "Lua Files\\service_korea\\ExternalSettings_kr"},
        {0, 1, "QmQuarin", "Lua Files\\service_korea\\ExternalSettings_kr_qen_qm"},
        {0, 1, "Dev", "Lua Files\\service_korea\\ExternalSettings_kr_qen"},
        {0, 2, "", "Lua Files\\service_korea\\ExternalSettings_kr_indoor"},
        {1, 1, "", "Lua Files\\service_usa\\ExternalSettings_usa_qen"},
        {1, 0, "", "Lua Files\\service_usa\\ExternalSettings_usa"},
        {7, 2, "", "Lua Files\\service_philippine\\ExternalSettings_ph"},
        {18, 1, "", "Lua Files\\service_france\\ExternalSettings_fr_qen"},
        {8, 0, "", nullptr},
        {-1, 0, "", nullptr},
    };
    for (const Case& c : cases) {
        const char* file = ExternalSettingsFile(c.service, c.server, c.kind);
        EXPECT_STREQ(file ? file : "(none)", c.file ? c.file : "(none)") << c.service << "/" << c.server;
    }
}

TEST_F(LuaDataFilesTest, UnsetLevelLimitsAreReportedAndFailedReadsKeepTheValues) {
    struct Case {
        int service;
        const char* settings;
        std::vector<std::string> boxes;
    };
    // The twelve unset limits share one box, and the Felyn job level gives the second. In the last
    // case the Korean file is on disk but is not read for service 8, so the same two boxes appear.
    const Case cases[] = {
        {0, kKoreanSettings, {}},
        // Rows 1 to 12 unset, then the Felyn job level unset.
        {0, "MaxLevelTable = { BaseLevelFelyn = 1 }", {"Error: Error ExternSettings Value", "Error: Error ExternSettings Value"}},
        // No settings file for the service: the values are still asked.
        {8, kKoreanSettings, {"Error: Error ExternSettings Value", "Error: Error ExternSettings Value"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.service);
        Lua("Lua Files/Common", kSettingsReader);
        Lua("Lua Files/transparentItem/transparentItem_f", kTransparentItems);
        Lua("Lua Files/service_korea/ExternalSettings_kr", c.settings);
        tables.serviceType = c.service;
        CGameState state;
        state.LoadLuaDataFiles();
        EXPECT_EQ(Boxes(), c.boxes);
        events.clear();
    }

    // Without the reader every call fails and the members keep their values.
    tal::platform::RemoveFile("data/LuaFiles514/Lua Files/Common.lua");
    tal::platform::RemoveFile("data/LuaFiles514/Lua Files/transparentItem/transparentItem_f.lua");
    tables.serviceType = 0;
    CGameState state;
    // Set before the load, 42 must survive it. A call that fails leaves the member alone, whereas
    // a reader that finds nothing would have stored -1. The failed calls give no settings box
    // either, so the transparent item message is the single one.
    state.m_clientTables.external.baseLevel = 42;
    state.LoadLuaDataFiles();
    EXPECT_EQ(state.m_clientTables.external.baseLevel, 42);
    EXPECT_THAT(Boxes(), ElementsAre("Error: querytransparentiteminfo // 1 \xC0\xD0\xB1\xE2 \xBD\xC7\xC6\xD0"));
}

}  // namespace
