// The world view's data: what the five scripts load (and what bad scripts
// leave), the screen set-up, the hit tests, the selection and the marks.
#include "3dlib/FakeDisplay.h"
#include "gamestate/CGameState.h"
#include "SampleWorldViewScripts.h"
#include "script/CLuaMgr.h"
#include "script/CMapInfoMgr.h"
#include "script/MsgStr.h"
#include "support/ChromeFixtures.h"
#include "support/ImageWriters.h"
#include "support/TempDir.h"
#include "ui/windows/worldmap/CWorldViewMgr.h"
#include "world/WorldHost.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace world_view_test {

using Mgr = CWorldViewMgr;

// Prefix for both writers below. WriteFiles adds the worldviewdata folder itself, while the sample
// scripts' names already hold their folder.
const std::string kLuaFolder = "data/LuaFiles514/Lua Files/";

// A small world of the tests' own: "crag.rsw" and "fen.rsw" in area field
// 120, "cellar.rsw" alone in dungeon field 7, "moor.rsw" in area field 130.
std::map<std::string, std::string> SmallWorldFiles() {
    // A world line gives its name, the names of its map table and field table, and its picture.
    // The query functions find those tables by name in _G and end a list with nil for worlds and 0
    // for maps and fields. The style function's 1, 2, 3, 4 is the mark by which tests see that it
    // ran.
    return {
        {"worldviewdata_Language", "Labels = { ['crag.rsw'] = 'Crag' }\n"},
        {"worldviewdata_list", "Worlds = { { 'Brindle Coast', 'maps', 'fields', 'wv_brindle.bmp' } }\n"},
        {"worldviewdata_table",
         "maps = {\n"
         "  { 120, 'crag.rsw', 10, 10, 50, 40, 'Crag', 'Lv 3' },\n"
         "  { 120, 'fen.rsw', 40, 30, 90, 80, 'Fen', 'Lv 5' },\n"
         "  { 7, 'cellar.rsw', 100, 100, 120, 116, 'Cellar', 'Lv 30' },\n"
         "  { 130, 'moor.rsw', 200, 10, 260, 60, 'Moor', 'Lv 9' },\n"
         "}\n"
         "fields = {\n"
         "  { 130, 190, 5, 300, 90, 'Moorland', 'Lv 9-12' },\n"
         "  { 140, 1, 2, 3, 4, 'Nobody', 'unused' },\n"
         "  { 7, 95, 95, 125, 120, 'Old Cellar', 'Lv 30' },\n"
         "}\n"},
        {"worldviewdata_f",
         "function queryWorld_List(i)\n"
         "  local w = Worlds[i]\n"
         "  if not w then return nil end\n"
         "  return w[1], w[2], w[3], w[4]\n"
         "end\n"
         "function querymaptable_load(t, i)\n"
         "  local m = _G[t][i]\n"
         "  if not m then return 0 end\n"
         "  return m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]\n"
         "end\n"
         "function queryfieldtable_load(t, i)\n"
         "  local f = _G[t][i]\n"
         "  if not f then return 0 end\n"
         "  return f[1], f[2], f[3], f[4], f[5], f[6], f[7]\n"
         "end\n"},
        {"worldviewdata_Info", "function Get_Worldview_info_Run() return 1, 2, 3, 4 end\n"},
    };
}

// Each test loads scripts from a temporary folder into a view of its own, not the shared instance.
// The small world is for rules that need odd data, the sample world for the data as it is
// delivered.
class WorldViewTest : public FakeRendererTest {
protected:
    void SetUp() override {
        FakeRendererTest::SetUp();
        // The game state makes its managers once; the map names are the
        // tests' own.
        GetGameState();
        // Without a map name table the loader takes every map, which the small world relies on. A
        // test that wants maps filtered creates the table itself.
        CMapInfoMgr::DestroyInstance();
        // The handler holds this fixture's address, so TearDown has to remove it before the
        // fixture goes away. Notices are collected so that a test can check that none came.
        tal::SetNoticeBoxHandler([this](const std::string& caption, const std::string& text, int) {
            notices.push_back(caption + ": " + text);
            return 1;
        });
        lua.Init();
    }
    void TearDown() override {
        tal::SetNoticeBoxHandler(nullptr);
        CMapInfoMgr::DestroyInstance();
        FakeRendererTest::TearDown();
    }

    // The stems come without folder or extension. Writing the full set again puts back files that
    // an earlier set had changed.
    void WriteFiles(const std::map<std::string, std::string>& files) {
        for (const auto& [stem, text] : files) dir.Write(kLuaFolder + "worldviewdata/" + stem + ".lua", text);
    }
    // The sample world's scripts, with its maps known by name.
    void WriteSampleWorld() {
        for (const auto& [name, text] : tal::tools::BuildSampleWorldViewScripts()) dir.Write(kLuaFolder + name, text);
        // Once this table exists, maps it does not know are left out, so each sample map has to be
        // registered before the load.
        CMapInfoMgr::CreateInstance();
        CMapInfoMgr::GetInstance()->m_defaultName = MsgStr(187);
        for (const tal::tools::SampleWorldViewMap& map : tal::tools::kSampleWorldViewMaps)
            CMapInfoMgr::GetInstance()->SetDisplayName(map.name, map.display, false);
    }
    // The picture of a world, w x h, under the interface folder.
    void WritePicture(const std::string& name, int w, int h) {
        // The fill colour is of no account; the scaling tests depend on the size only. The factors
        // are widened before they are multiplied, so the count is formed in size_t.
        dir.Write("data/texture/" + std::string(tal::test::kUiDiskFolder) + name,
                  tal::test::WriteBmp24(w, h, std::vector<uint32_t>(size_t(w) * size_t(h), 0xFF406080)));
    }
    // Rectangles compare as text, "left,top,right,bottom", so a failure prints all four sides at
    // once. The overloads bring maps and fields to the same form.
    static std::string Rect(const std::array<int, 4>& r) {
        return std::to_string(r[0]) + "," + std::to_string(r[1]) + "," + std::to_string(r[2]) + "," +
               std::to_string(r[3]);
    }
    static std::string Rect(const Mgr::lcMap& m) { return Rect(std::array<int, 4>{m.Left, m.Top, m.Right, m.Bottom}); }
    static std::string Rect(const Mgr::lcField& f) {
        return Rect(std::array<int, 4>{f.Left, f.Top, f.Right, f.Bottom});
    }

    tal::test::TempDir dir{true};
    CLuaMgr lua;
    // Starts without worlds in each test, so indexes into Worlds depend only on the scripts that
    // test wrote.
    Mgr view;
    std::vector<std::string> notices;
};

TEST_F(WorldViewTest, SampleWorldLoadsItsFieldsMapsAndStyleOnceHoweverOftenLoaded) {
    WriteSampleWorld();
    view.LoadFromLua(lua);
    // Set between the two loads, so that the second one has something stale to drop.
    view.AddRouteMark("sample.rsw");
    // A second load starts again: no world twice, no stale mark.
    view.LoadFromLua(lua);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(notices.empty()) << notices.front();
    EXPECT_EQ(view.GetRouteMarkCount(), 0);

    ASSERT_EQ(view.Worlds.size(), 1u);
    const Mgr::lcWorld& world = *view.Worlds[0];
    EXPECT_EQ(world.Name, "Ellowen Reach");
    EXPECT_EQ(world.Bitmap, tal::tools::kSampleWorldViewBitmap);
    ASSERT_EQ(world.Fields.size(), 3u);
    struct FieldRow {
        int id;
        const char* name;
        const char* text;
        const char* rect;
        size_t maps;
    };
    const FieldRow fields[] = {
        {101, "Valdris Plains", "Lv 1-20", "190,170,350,310", 4},
        {1, "Valdris Guildhall", "Lv 15-25", "215,146,245,172", 1},
        {102, "The Sky Route", "Airship stops", "100,60,570,450", 6},
    };
    // The index is part of the check: hit tests and marks report a field by its place in this
    // list.
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(fields[i].name);
        const Mgr::lcField& field = *world.Fields[i];
        EXPECT_EQ(field.Id, fields[i].id);
        EXPECT_EQ(field.Name, fields[i].name);
        EXPECT_EQ(field.Text, fields[i].text);
        EXPECT_EQ(Rect(field), fields[i].rect);
        EXPECT_EQ(field.Maps.size(), fields[i].maps);
    }
    const Mgr::lcMap& town = *world.Fields[0]->Maps[0];
    EXPECT_EQ(town.Name, "valdris.rsw");
    EXPECT_EQ(town.Label, "Valdris");
    EXPECT_EQ(town.LevelLabel, "Town");
    EXPECT_EQ(Rect(town), "200,180,270,240");

    // Components keep their low 8 bits; ARGB, COLORREF and pixel RGB forms.
    EXPECT_EQ(view.DungeonLineColor, 0xDCFFD278u);
    EXPECT_EQ(view.DungeonIconColor, 0xDCFFFFFFu);
    EXPECT_EQ(view.DungeonTextColor, 0x00C8F0FFu);
    EXPECT_EQ(view.DungeonShadowColor, 0x000A141Eu);
    EXPECT_EQ(view.DungeonFontSize, (std::array<int, 4>{10, 11, 12, 13}));
    EXPECT_EQ(view.DungeonSelectColor, 0x00FFC83Cu);
    // The bytes of this value are those of the select colour above in reverse, because a COLORREF
    // holds red in its lowest byte: FF, C8, 3C becomes 0x003CC8FF.
    EXPECT_EQ(view.DungeonSelectTextColor, 0x003CC8FFu);
    EXPECT_EQ(view.MobLvTextColor, 0x00FFE6C8u);
    EXPECT_EQ(view.BoxLineColor, 0x00282828u);
    EXPECT_EQ(view.RouteColor, 0x6EFF7828u);
    EXPECT_EQ(view.SelectBoxColor, 0x5AFFFF78u);
    // Search colours: alpha of entries 0-5 and 10, RGB added, 11-15 copy 1-5;
    // the unused 6-9 keep their start value.
    EXPECT_EQ(view.SearchColor[0], 0x5AFFFFFFu);
    EXPECT_EQ(view.SearchColor[1], 0x6E78DC78u);
    EXPECT_EQ(view.SearchColor[5], 0x96F0503Cu);
    EXPECT_EQ(view.SearchColor[10], 0x785AA0FFu);
    EXPECT_EQ(view.SearchColor[7], 0xEEFFFFFFu);
    // Entry i takes the colour of entry i - 10, so 11 equals 1 and 15 equals 5. Entry 10 has a
    // colour of its own and is left out of the loop.
    for (int i = 11; i <= 15; ++i) EXPECT_EQ(view.SearchColor[size_t(i)], view.SearchColor[size_t(i - 10)]) << i;
    EXPECT_EQ(view.SearchBitmap[12],
              std::string(tal::test::kUiGameFolder) + "worldview_interface\\wv_SreachNpc_Mob2.bmp");
    EXPECT_EQ(view.SearchBitmap[0], std::string(tal::test::kUiGameFolder) + "worldview_interface\\wv_SreachMap.bmp");
}

TEST_F(WorldViewTest, FieldRectanglesJoinTheirMapsUnlessTheFieldTableSetsThem) {
    WriteFiles(SmallWorldFiles());
    view.LoadFromLua(lua);
    ASSERT_EQ(view.Worlds.size(), 1u);
    const Mgr::lcWorld& world = *view.Worlds[0];
    // Field 140 has no map: its line makes no field.
    ASSERT_EQ(world.Fields.size(), 3u);
    // Fields stand in the order in which the map table first names them, 120, 7, 130, although the
    // field table lists 130, 140, 7.
    EXPECT_EQ(world.Fields[0]->Id, 120);
    // The union of the two maps: left min(10, 40), top min(10, 30), right max(50, 90), bottom
    // max(40, 80).
    EXPECT_EQ(Rect(*world.Fields[0]), "10,10,90,80");
    EXPECT_EQ(world.Fields[0]->Name, "crag.rsw");  // no field line: named after its first map
    // The field line replaces the joined rectangle; cellar.rsw alone would have given
    // 100,100,120,116.
    EXPECT_EQ(Rect(*world.Fields[1]), "95,95,125,120");
    EXPECT_EQ(world.Fields[1]->Name, "Old Cellar");
    EXPECT_EQ(Rect(*world.Fields[2]), "190,5,300,90");
    EXPECT_EQ(world.Fields[2]->Text, "Lv 9-12");
    // The style function returned 1, 2, 3, 4. The fourth value goes into the alpha byte on top and
    // the first three follow as red, green and blue.
    EXPECT_EQ(view.RouteColor, 0x04010203u);
    EXPECT_EQ(view.MobTextColor, 0xFFFFFFFFu);  // no style function: the default stays
}

TEST_F(WorldViewTest, MapsTheMapTableDoesNotKnowAreLeftOut) {
    WriteFiles(SmallWorldFiles());
    CMapInfoMgr::CreateInstance();
    CMapInfoMgr& names = *CMapInfoMgr::GetInstance();
    names.m_defaultName = MsgStr(187);
    // fen.rsw is in the map script but is not named here, which makes it the one unknown map.
    for (const char* known : {"crag.rsw", "cellar.rsw", "moor.rsw"}) names.SetDisplayName(known, known, false);
    view.LoadFromLua(lua);
    ASSERT_EQ(view.Worlds.size(), 1u);
    EXPECT_EQ(view.Worlds[0]->HasMap("fen.rsw"), nullptr);
    ASSERT_NE(view.Worlds[0]->HasMap("crag.rsw"), nullptr);
    // A map left out does not widen its field either: the rectangle is crag.rsw's own, not the
    // 10,10,90,80 of both maps.
    EXPECT_EQ(Rect(*view.Worlds[0]->Fields[0]), "10,10,50,40");
}

// "... Line %d 읽기 실패" in the service's code page.
const std::string kReadFailed = " \xc0\xd0\xb1\xe2 \xbd\xc7\xc6\xd0";

TEST_F(WorldViewTest, BadScriptsEndTheirListWithTheirBoxAndNeverHang) {
    struct Case {
        const char* name;
        // Each entry replaces a whole file, not a part of it. The Info script runs after the query
        // functions are defined, so it can override them, but it must then bring its own style
        // function or the style would not be set.
        std::map<std::string, std::string> changes;
        size_t worlds;
        std::vector<std::string> boxes;
        uint32_t routeColor;  // the style ran (0x04010203) or not (0)
    };
    // Fails at the third map line, which is cellar.rsw; crag.rsw and fen.rsw come before it.
    const std::string failingMaps =
        "function querymaptable_load(t, i)\n  if i == 3 then error('torn') end\n"
        "  local m = _G[t][i]\n  return m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]\nend\n";
    const std::vector<Case> cases = {
        {"nil first world line", {{"worldviewdata_list", "Worlds = {}\n"}}, 0, {}, 0x04010203},
        {"world list fails on line 2",
         {{"worldviewdata_Info",
           "function queryWorld_List(i)\n  if i == 2 then error('torn') end\n"
           "  return 'Brindle Coast', 'maps', '', 'wv.bmp'\nend\n"
           "function Get_Worldview_info_Run() return 1, 2, 3, 4 end\n"}},
         1,
         {"queryWorld_List // Line 2" + kReadFailed},
         0x04010203},
        {"map table fails on line 3", {{"worldviewdata_Info", failingMaps + "function Get_Worldview_info_Run() return 1, 2, 3, 4 end\n"}},
         1, {"querymaptable_load // maps Line 1" + kReadFailed}, 0x04010203},
        {"field table is missing",
         {{"worldviewdata_Info", "queryfieldtable_load = nil\nfunction Get_Worldview_info_Run() return 1, 2, 3, 4 end\n"}},
         1,
         {"queryfieldtable_load // fields Line 1" + kReadFailed},
         0x04010203},
        {"a world list that never ends",
         {{"worldviewdata_Info",
           "function queryWorld_List(i) return 'Endless', '', '', 'wv.bmp' end\n"
           "function Get_Worldview_info_Run() return 1, 2, 3, 4 end\n"}},
         399,
         {},
         0x04010203},
        {"a data file that cannot run", {{"worldviewdata_table", "maps = {"}}, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from the full set each time and writes every file, so the changes of the case
        // before are overwritten.
        std::map<std::string, std::string> files = SmallWorldFiles();
        for (const auto& [stem, text] : c.changes) files[stem] = text;
        // A fresh state for each case, so no function of the last one stays.
        CLuaMgr state;
        state.Init();
        WriteFiles(files);
        // The view and the box list are shared by the cases, so boxes are emptied by hand; the
        // load itself resets the view. The last case shows this, as its route colour is 0 although
        // earlier cases left 0x04010203.
        boxes.clear();
        view.LoadFromLua(state);
        EXPECT_EQ(view.Worlds.size(), c.worlds);
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(view.RouteColor, c.routeColor);
    }
    // The map table's failure kept the two maps before it.
    std::map<std::string, std::string> files = SmallWorldFiles();
    files["worldviewdata_Info"] = failingMaps;
    WriteFiles(files);
    CLuaMgr state;
    state.Init();
    view.LoadFromLua(state);
    ASSERT_EQ(view.Worlds.size(), 1u);
    EXPECT_NE(view.Worlds[0]->HasMap("fen.rsw"), nullptr);
    EXPECT_EQ(view.Worlds[0]->HasMap("cellar.rsw"), nullptr);
}

TEST_F(WorldViewTest, ScreenClassFollowsTheWidthEachTimeAndScalingHappensOnce) {
    WriteFiles(SmallWorldFiles());
    // The scale is the screen's size divided by the picture's, so these dimensions decide the
    // numbers expected below.
    WritePicture("wv_brindle.bmp", 320, 256);
    view.LoadFromLua(lua);
    ASSERT_EQ(view.Worlds.size(), 1u);

    struct Case {
        int width, height, screenClass;
    };
    // 500 and 640 keep the class before them.
    const Case cases[] = {{640, 480, 0}, {1025, 768, 3}, {800, 600, 1}, {500, 400, 1}, {1024, 768, 2}, {640, 480, 2}};
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // The size has to be set first, because InitForScreen works from the renderer's current
        // size.
        renderer->SetSize(c.width, c.height);
        view.InitForScreen();
        EXPECT_EQ(view.ScreenClass, c.screenClass);
        ASSERT_NE(view.Worlds[0]->Texture, nullptr);
        if (first) {
            // 640 / 320 = 2 across, (480 - 17) / 256 down, below the top strip.
            const Mgr::lcField& field = *view.Worlds[0]->Fields[0];
            // Across, 10 * 2 = 20 and 90 * 2 = 180. Down, the factor is 463 / 256, about 1.809: 10
            // gives 18.09 + 17 = 35.09, so 35, and 80 gives 144.69 + 17 = 161.69, so 162. Results
            // go to the nearest whole pixel.
            EXPECT_EQ(Rect(field), "20,35,180,162");
            EXPECT_EQ(Rect(*field.Maps[1]), "80,71,180,162");
            first = false;
        }
    }
    // Still scaled for the first screen only.
    EXPECT_EQ(Rect(*view.Worlds[0]->Fields[0]->Maps[1]), "80,71,180,162");
}

TEST_F(WorldViewTest, AWorldWithoutItsPictureIsNotScaledByTheStandIn) {
    WriteFiles(SmallWorldFiles());
    view.LoadFromLua(lua);
    renderer->SetSize(1024, 768);
    // No picture was written for this test. The world still gets a texture to draw, but its size
    // says nothing about the map coordinates, so they stay as the scripts gave them.
    view.InitForScreen();
    EXPECT_EQ(Rect(*view.Worlds[0]->Fields[0]->Maps[0]), "10,10,50,40");
}

TEST_F(WorldViewTest, NoWorldLeavesNothingToDrawAndTheCurrentWorldIsClamped) {
    EXPECT_EQ(view.GetCurrentWorld(), nullptr);
    view.CurrentWorld = 4;
    // With no world there is no index to clamp to; the call must return without touching the empty
    // list. The strip of 17 and the height of 583 make up a screen 600 high.
    view.DrawWorldBackground(0, 0, 17, 800, 583);
    EXPECT_EQ(view.GetCurrentWorld(), nullptr);

    WriteFiles(SmallWorldFiles());
    view.LoadFromLua(lua);
    view.CurrentWorld = 4;
    // Asking for the world does not repair the index: out of range gives null and leaves it alone.
    // Drawing is what brings CurrentWorld back into range.
    EXPECT_EQ(view.GetCurrentWorld(), nullptr);
    view.DrawWorldBackground(0, 0, 17, 800, 583);
    EXPECT_EQ(view.CurrentWorld, 0);
    // Both ends land on 0, since the single world is the lowest and the highest index at once.
    view.CurrentWorld = -2;
    view.DrawWorldBackground(0, 0, 17, 800, 583);
    EXPECT_EQ(view.CurrentWorld, 0);
    EXPECT_EQ(view.GetCurrentWorld(), view.Worlds[0].get());
}

// The game mode as the world view sees it: only its map name.
class MapNameHost : public tal::WorldHost {
public:
    // Registers itself as the world host on construction and clears the host on destruction, so a
    // game mode exists just as long as this object. Two at once would not work: the first to go
    // would unregister the other.
    explicit MapNameHost(std::string map) : map_(std::move(map)) { tal::SetWorldHost(this); }
    ~MapNameHost() override { tal::SetWorldHost(nullptr); }
    // The one answer that matters here. The other overrides return nothing or refuse, and are
    // there because the class must be complete to be created.
    std::string GetMapName() override { return map_; }
    CWorld* GetWorld() override { return nullptr; }
    float GetCameraRotation() const override { return 0; }
    int64_t SendMsg(int64_t, int64_t, int64_t, int64_t, int64_t) override { return 0; }
    void SetGroundExtents(int32_t, int32_t, int32_t, int32_t) override {}
    bool CellToWorld(int, int, float&, float&) override { return false; }
    bool WorldToCellSub(float, float, int&, int&, int&, int&) override { return false; }
    bool CellSubToWorld(int, int, int, int, float&, float&) override { return false; }
    void ResetFollowTimers(int, int) override {}
    void ClearHeldActorId() override {}
    std::string GetActorName(uint32_t) override { return {}; }
    tal::ActorNameCard GetActorNameCard(uint32_t) override { return {}; }
    void MakeEmblemWnd(CGameActor*, int32_t, int32_t) override {}
    void UnregisterEmblemWnd(CGameActor*) override {}
    void AddWorldObject(CGameObject*) override {}
    CGameObject* MakePlayer() override { return nullptr; }
    CGameObject* MakeEffectMaker() override { return nullptr; }
    CGameObject* MakeSoundMaker() override { return nullptr; }
    CGameObject* AddCorpse(float, float, float, const std::string&, const std::string&, int, int, float) override {
        return nullptr;
    }
    void LaunchArrowEffect(const float[3], uint32_t, float, int) override {}
    void LaunchMandraAttackEffect(uint32_t, int, float) override {}
    void PlayWave(const std::string&, float, float, float, float, float, float) override {}
    void ShowLoadProgress(int) override {}

private:
    std::string map_;
};

TEST_F(WorldViewTest, TheCurrentWorldIsTheFirstHoldingTheGameModesMap) {
    std::map<std::string, std::string> files = SmallWorldFiles();
    // This script also defines the table marsh. The query looks tables up by name among the
    // globals, so it need not be in the same file as maps. moor.rsw is put into both worlds on
    // purpose, as field 130 in the first and 151 in the second.
    files["worldviewdata_list"] =
        "Worlds = { { 'Brindle Coast', 'maps', '', 'a.bmp' }, { 'Saltmarsh', 'marsh', '', 'b.bmp' } }\n"
        "marsh = { { 150, 'brine.rsw', 0, 0, 10, 10, 'Brine', '' }, { 151, 'moor.rsw', 0, 0, 5, 5, 'Moor', '' } }\n";
    WriteFiles(files);
    view.LoadFromLua(lua);
    ASSERT_EQ(view.Worlds.size(), 2u);
    EXPECT_EQ(view.Worlds[1]->Name, "Saltmarsh");

    view.CurrentWorld = 1;
    // Without a host there is no map name to look for, and the index goes back to 0 instead of
    // staying at 1.
    EXPECT_EQ(view.FindCurrentWorld(), 0);  // no game mode
    const std::pair<const char*, int> cases[] = {{"brine.rsw", 1}, {"moor.rsw", 0}, {"nowhere.rsw", 0}};
    for (const auto& [map, world] : cases) {
        // Lives for one pass of the loop, so each case has its own map name.
        MapNameHost host(map);
        // Starts from the wrong world, 0 when 1 is expected and the other way round, so a call
        // that changed nothing would fail.
        view.CurrentWorld = 1 - world;
        EXPECT_EQ(view.FindCurrentWorld(), world) << map;
        EXPECT_EQ(view.CurrentWorld, world) << map;
    }
}

TEST_F(WorldViewTest, HitTestsAreStrictAndDungeonsUseTheirFirstMap) {
    WriteSampleWorld();
    view.LoadFromLua(lua);
    const Mgr::lcWorld& world = *view.Worlds[0];
    struct Case {
        int x, y;
        const char* map;   // HitTestMap's map, "" for none
        int field;         // the index written, -1 untouched
        int dungeonField;  // HitTestDungeon's index, -1 for none
    };
    // A point on an edge is outside. Where fields overlap, the lower index wins: 235,210 lies in
    // the plains and in the sky route, and field 0 is reported. 215,160 sits on the dungeon's left
    // edge and above the plains, whose top is 170, so field 2 is left to take it.
    const Case cases[] = {
        {235, 210, "valdris.rsw", 0, -1},
        {200, 210, "", 0, -1},             // valdris' left edge, inside the plains
        {270, 210, "", 0, -1},             // between valdris and the meadow
        {300, 270, "sample_vale.rsw", 0, -1},
        {230, 160, "valdris_in.rsw", 1, 1},  // the dungeon's map, above the plains
        {215, 160, "", 2, -1},             // the dungeon's edge: the sky route's field takes it
        {230, 146, "", 2, -1},
        {410, 140, "ironmere.rsw", 2, -1},
        {600, 20, "", -1, -1},
        {100, 200, "", -1, -1},            // the sky route's left edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // HitTestMap writes the index only when some field holds the point, so -1 remains for a
        // miss. The field can be written while the map is null, as at 200,210, where the point is
        // in a field but in none of its maps.
        int field = -1;
        const Mgr::lcMap* map = world.HitTestMap(c.x, c.y, field);
        EXPECT_EQ(map ? map->Name : std::string(), c.map);
        EXPECT_EQ(field, c.field);
        int dungeon = -1;
        // Only a dungeon field answers here. Points in area fields, such as 410,140, give null and
        // leave the index at -1.
        const Mgr::lcField* hit = world.HitTestDungeon(c.x, c.y, dungeon);
        EXPECT_EQ(dungeon, c.dungeonField);
        EXPECT_EQ(hit != nullptr, c.dungeonField >= 0);
    }
}

TEST_F(WorldViewTest, SelectionAndRouteMarksTakeAreaMapsOnly) {
    WriteSampleWorld();
    view.LoadFromLua(lua);

    EXPECT_TRUE(view.SelectMap("sample.rsw"));
    EXPECT_EQ(view.Selection.Name, "sample.rsw");
    EXPECT_EQ(view.Selection.Field, 0);
    EXPECT_EQ(Rect(view.Selection.MapRect), "270,180,340,240");
    // A map that lies only in a dungeon field cannot be selected; the
    // selection is cleared either way.
    for (const char* name : {"valdris_in.rsw", "nowhere.rsw", static_cast<const char*>(nullptr)}) {
        // The first pass is the telling one, as sample.rsw is still selected when valdris_in.rsw
        // is refused. The later passes show that an unknown name and a null pointer are refused
        // without harm.
        EXPECT_FALSE(view.SelectMap(name));
        EXPECT_EQ(view.Selection.Name, "");
        EXPECT_EQ(Rect(view.Selection.MapRect), "0,0,0,0");
    }

    EXPECT_TRUE(view.AddRouteMark("sample.rsw"));
    EXPECT_TRUE(view.AddRouteMark("skyhold.rsw"));
    // Marking a map a second time succeeds but adds nothing, so three calls that return true leave
    // two marks.
    EXPECT_TRUE(view.AddRouteMark("sample.rsw"));
    EXPECT_FALSE(view.AddRouteMark("valdris_in.rsw"));
    EXPECT_FALSE(view.AddRouteMark(nullptr));
    ASSERT_EQ(view.GetRouteMarkCount(), 2);
    EXPECT_EQ(view.GetRouteMark(1, true)->Name, "skyhold.rsw");
    // Marks keep the order in which they were added and remember the index of their field; 2 is
    // the sky route.
    EXPECT_EQ(view.GetRouteMark(1, true)->Field, 2);
    EXPECT_EQ(Rect(*view.GetRouteMarkRect(1, false)), "420,220,480,270");
    // Valid indexes run from 0 to the count less one, so 2 is already outside with two marks.
    EXPECT_EQ(view.GetRouteMark(2, false), nullptr);
    EXPECT_EQ(view.GetRouteMark(-1, false), nullptr);
    // The marks belong to world 0. With true, a mark is given only if its world is the current
    // one; with false, the current world plays no part.
    view.CurrentWorld = 1;
    EXPECT_EQ(view.GetRouteMark(0, true), nullptr);
    EXPECT_NE(view.GetRouteMark(0, false), nullptr);
    view.ClearRouteMarks();
    EXPECT_EQ(view.GetRouteMarkCount(), 0);
}

TEST_F(WorldViewTest, SearchMarksMergeCountsAndPickTheirIcon) {
    WriteSampleWorld();
    view.LoadFromLua(lua);
    struct Step {
        const char* map;
        int count;
        int stored;  // the mark's count afterwards
        int icon;
    };
    // Adding keeps the larger count, and 10000 is held apart as a flag: 7, then 10000, gives
    // 10007; 3 changes nothing; a second 10000 is not added again; 120 replaces the 7 and gives
    // 10120. The icon follows the part below 10000, here 0 for 0, 1 for 4, 2 for 7 and 19, 3 for
    // 20, 4 for 50 and 99, 5 for 120, and the flag adds 10, so 10007 gives 12.
    const Step steps[] = {
        {"thornmere.rsw", 7, 7, 2},      {"thornmere.rsw", 10000, 10007, 12}, {"thornmere.rsw", 3, 10007, 12},
        {"thornmere.rsw", 0, 10007, 12}, {"thornmere.rsw", 10000, 10007, 12}, {"thornmere.rsw", 120, 10120, 15},
        {"sample_vale.rsw", 0, 0, 0},    {"sample_vale.rsw", 4, 4, 1},        {"sample_vale.rsw", 2, 4, 1},
        {"sample_vale.rsw", 50, 50, 4},  {"sample.rsw", 10000, 10000, 10},    {"sample.rsw", 20, 10020, 13},
        {"valdris.rsw", 99, 99, 4},      {"skyhold.rsw", 19, 19, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.map) + " + " + std::to_string(s.count));
        ASSERT_TRUE(view.AddSearchMark(s.map, s.count));
        // The mark is looked up by name because several steps share one. The search is sure to
        // end, since the ASSERT above has confirmed that the map is marked.
        int index = 0;
        while (view.SearchMarks[size_t(index)].Name != s.map) ++index;
        EXPECT_EQ(view.SearchMarks[size_t(index)].Count, s.stored);
        int icon = 0;
        // The icon is written through the first argument while the rectangle is returned, so the
        // pointer is checked before the icon is trusted.
        ASSERT_NE(view.GetSearchMarkRect(icon, index, true), nullptr);
        EXPECT_EQ(icon, s.icon);
    }
    // Fourteen steps, but five different maps: repeated names were merged into their mark.
    EXPECT_EQ(view.GetSearchMarkCount(), 5);
    EXPECT_FALSE(view.AddSearchMark("valdris_in.rsw", 3));
    EXPECT_FALSE(view.AddSearchMark(nullptr, 3));
    int icon = 0;
    // Five marks have the indexes 0 to 4, so 5 is the first one outside.
    EXPECT_EQ(view.GetSearchMarkRect(icon, 5, false), nullptr);
    view.CurrentWorld = 1;
    // Index 0 exists, but its mark is in world 0 while world 1 is current, and true asks for the
    // current world only.
    EXPECT_EQ(view.GetSearchMarkRect(icon, 0, true), nullptr);
    view.ClearSearchMarks();
    EXPECT_EQ(view.GetSearchMarkCount(), 0);
}

}  // namespace world_view_test
