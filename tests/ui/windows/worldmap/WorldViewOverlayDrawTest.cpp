// The world map drawn headless at 1024 x 768 over the sample world: the
// continent, a route of three maps ending in its flag, search marks, the
// party's faces, the dungeon icon, and the mouse on the harbour with its
// preview, the warp-service arrows, NPC and labels and the airship flying
// its first leg.
#include "3dlib/CTexMgr.h"
#include "SampleMap.h"
#include "SampleWorldMapAssets.h"
#include "SampleWorldViewScripts.h"
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
#include "script/VardaServiceTables.h"
#include "support/ChromeFixtures.h"
#include "support/GoldenImage.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/navigation/CNaviMgr.h"
#include "ui/windows/navigation/NaviHost.h"
#include "ui/windows/navigation/NaviTables.h"
#include "ui/windows/navigation/NavigationWindows.h"
#include "ui/windows/worldmap/CWorldViewMgr.h"
#include "ui/windows/worldmap/UITaMapWnd.h"
#include "ui/windows/worldmap/WorldMapWindows.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace overlay_draw_test {

// Answers for the player's side of navigation: the player is on valdris, named without an
// extension, and has no cell, so both out-parameters stay as the caller left them.
class OverlayStandingHost : public NaviHost {
public:
    std::string CurrentMapName() override { return "valdris"; }
    bool PlayerCell(int&, int&) override { return false; }
};

// Encodes a flat picture with a one-pixel dark frame; at 11 x 11 the frame is rows and columns 0
// and 10, which leaves 9 x 9 pixels of the given colour.
std::vector<uint8_t> OverlayButton(int w, int h, uint32_t rgb) {
    return tal::tools::EncodeBmp24(w, h, [=](int x, int y) -> uint32_t {
        return x == 0 || y == 0 || x == w - 1 || y == h - 1 ? 0x202020 : rgb;
    });
}

// The harbour as its preview shows it: a quay in a bay.
std::vector<uint8_t> OverlayHarbourPicture() {
    return tal::tools::EncodeBmp24(128, 128, [](int x, int y) -> uint32_t {
        // The shore is a parabola: at x 64 water starts below y 70, at x 0 only below 70 + 4096 /
        // 80 = 121. This test comes before the quay's, so the quay stops at the water and covers y
        // 61 to 70.
        if (y > 70 + (x - 64) * (x - 64) / 80) return 0x3A6AC8;  // the bay
        if (x > 56 && x < 72 && y > 60) return 0x8A7A6A;          // the quay
        return (x / 16 + y / 16) % 2 ? 0x6AAA58 : 0x62A452;
    });
}

// The sample world as the loader leaves it, scaled to the screen by the
// window's set-up.
void BuildSampleWorld() {
    CWorldViewMgr& view = CWorldViewMgr::GetInstance();
    // The manager is a singleton that outlives a test, so worlds from an earlier one have to go
    // before index 0 can mean this world.
    view.Worlds.clear();
    auto world = std::make_unique<CWorldViewMgr::lcWorld>();
    world->Name = "Ellowen Reach";
    world->Bitmap = tal::tools::kSampleWorldViewBitmap;
    for (const tal::tools::SampleWorldViewMap& spec : tal::tools::kSampleWorldViewMaps) {
        auto map = std::make_unique<CWorldViewMgr::lcMap>();
        map->Name = spec.name;
        map->Label = spec.display;
        map->Left = spec.left;
        map->Top = spec.top;
        map->Right = spec.right;
        map->Bottom = spec.bottom;
        world->AddMap(spec.field, std::move(map));
    }
    view.Worlds.push_back(std::move(world));
    view.CurrentWorld = 0;
    // Colours are ARGB with the opacity in the top byte: 0x6E lets the continent show through the
    // route's boxes.
    view.RouteColor = 0x6EFF7828;
    view.SelectBoxColor = 0x5AFFFF78;
    view.DungeonLineColor = 0xDCFFD278;
    view.DungeonIconColor = 0xDCFFFFFF;
    // This one carries no opacity of its own; a hovered dungeon is drawn with the top byte forced
    // to 0xFF.
    view.DungeonSelectColor = 0xFFC83C;
    view.SearchColor[2] = 0x78B4E65A;
    view.SearchColor[13] = 0x8C5AA0FF;
}

// Sets up files, window classes, the world, navigation, the party and the warp table, in that
// order, before a test makes the window. Much of this lives in singletons and globals, so whatever
// SetUp adds there must also be undone in TearDown.
class WorldViewOverlayDrawTest : public tal::test::UIHarnessTest {
protected:
    WorldViewOverlayDrawTest() : UIHarnessTest(1024, 768) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // A fatal assertion in the base set-up returns from that function alone; without this
        // check the rest would run on a half-built harness.
        if (HasFatalFailure()) return;
        tal::test::WriteChromeFixtures(dir);
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleWorldMapAssets(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        const std::string ui = std::string("data/texture/") + tal::test::kUiDiskFolder;
        dir.Write(ui + "worldview_interface/wv_ellowen.bmp", tal::tools::DrawSampleWorldViewPicture());
        dir.Write(ui + "map/portwen.bmp", OverlayHarbourPicture());
        dir.Write(ui + "checkbox_1.bmp", OverlayButton(11, 11, 0xE0E0E0));
        dir.Write(ui + "checkbox_0.bmp", OverlayButton(11, 11, 0x808080));
        dir.Write(ui + "basic_interface/world_close_off.bmp", OverlayButton(16, 16, 0xA04040));
        dir.Write(ui + "basic_interface/world_close_on.bmp", OverlayButton(16, 16, 0xE06060));
        // Pictures cached by an earlier test could hide the ones just written, so both caches are
        // emptied after the writing and before a window asks for a bitmap.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        tal::ui::InstallControlKit();
        RegisterNavigationWindows();
        RegisterWorldMapWindows();
        BuildSampleWorld();
        CNaviMgr& navi = CNaviMgr::GetInstance();
        navi.Reset(true);
        navi.SetHost(&host);
        navi.SetSimpleMode(false);
        // The map is registered without the .rsw that the world's maps carry; the test looks it up
        // by this short name to set the goal.
        navi.AddMap(new CNavi_Map(0, "sample_vale", "Practice Vale", 120, 120, 5001));
        CGameState& state = GetGameState();
        state.ClearParty();
        state.SetCharName("Mirelda");
        // The first member bears the player's own name and map, the second is elsewhere, so the
        // party's marks fall on two maps. Party map names carry the extension, unlike the host's.
        for (auto [account, name, map] : {std::tuple{11u, "Mirelda", "valdris.rsw"}, {12u, "Toren", "skyhold.rsw"}}) {
            PartyMemberInfo member;
            member.valid = 1;
            member.accountId = account;
            member.name = name;
            member.mapName = map;
            state.AddPartyMember(member);
        }
        ServiceMapList.clear();
        // The key is the harbour the test hovers; its four entries are what the test expects to
        // find in WarpService.Destinations.
        for (const char* destination : {"valdris.rsw", "thornmere.rsw", "sky_fild12.rsw", "hollin.rsw"})
            ServiceMapList["portwen.rsw"].push_back(destination);
    }
    void TearDown() override {
        // The window goes first, while the worlds, tables and bitmaps it draws from still exist.
        UIWindowMgr::GetInstance().DeleteWindow(UITaMapWnd::kWindowId);
        ServiceMapList.clear();
        GetGameState().ClearParty();
        CNaviMgr& navi = CNaviMgr::GetInstance();
        navi.Reset(true);
        navi.ClearNaviTables();
        // The host is a member of this fixture and dies with it, so the navigation singleton must
        // let go of its address here.
        navi.SetHost(nullptr);
        CWorldViewMgr::GetInstance().Worlds.clear();
        tal::ui::UninstallControlKit();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        UIHarnessTest::TearDown();
    }

    tal::test::TempDir dir{true};
    OverlayStandingHost host;
};

TEST_F(WorldViewOverlayDrawTest, RouteHoverWarpArrowsAndAirshipMatchTheGolden) {
    auto* map = dynamic_cast<UITaMapWnd*>(UIWindowMgr::GetInstance().MakeWindow(UITaMapWnd::kWindowId));
    ASSERT_NE(map, nullptr);
    CWorldViewMgr& view = CWorldViewMgr::GetInstance();
    for (const char* stop : {"valdris.rsw", "thornmere.rsw", "sample_vale.rsw"}) EXPECT_TRUE(view.AddRouteMark(stop));
    EXPECT_TRUE(view.AddSearchMark("sample.rsw", 7));
    EXPECT_TRUE(view.AddSearchMark("ironmere.rsw", 10025));
    CNaviMgr& navi = CNaviMgr::GetInstance();
    // The goal is on the last of the three route marks; the end flag is drawn just when these two
    // agree.
    navi.SetGoal(navi.FindMap("sample_vale"), 60, 60);
    // The harbour's centre on the screen.
    const CWorldViewMgr::lcMap* harbour = view.Worlds[0]->HasMap("portwen.rsw");
    ASSERT_NE(harbour, nullptr);
    // The rectangle is read after the window was made, because making it scales the world to the
    // screen; coordinates taken earlier would miss the harbour.
    Script({tal::test::FrameInput::At((harbour->Left + harbour->Right) / 2, (harbour->Top + harbour->Bottom) / 2)});
    // These frames let the hover and the animations run before the frame that is compared. The
    // warp arrows must then be past half way but not finished, so a changed count has to keep
    // Progress between 0.5 and 1.
    Frames(38);
    Frame(true);
    ASSERT_NE(map->HoverMap, nullptr);
    EXPECT_EQ(map->HoverMap->Name, "portwen.rsw");
    EXPECT_EQ(map->WarpService.Destinations.size(), 4u);
    EXPECT_GT(map->WarpService.Progress, 0.5f);
    EXPECT_LT(map->WarpService.Progress, 1.0f);
    EXPECT_EQ(map->AirshipRoute0.Points.size(), 4u);
    // An all-zero rectangle means that no NPC was drawn, so this also shows that its sprite was
    // found. The state checks precede the picture so that a failure names its cause and not just
    // differing pixels.
    EXPECT_NE(map->OverlayRect, (std::array<int, 4>{0, 0, 0, 0})) << "the NPC stands on the harbour";
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "worldmap_overlay", 2, 60));
}

}  // namespace overlay_draw_test
