// The world map window's own canvas drawn headless at 1024 x 768: the title
// strip with the world selector and the monster option, the dungeons' names,
// the area maps' monster labels, the party's places and the hovered map's
// frames with its names and the party's names beside the preview.
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
#include "support/ChromeFixtures.h"
#include "support/GoldenImage.h"
#include "support/ImageWriters.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/navigation/CNaviMgr.h"
#include "ui/windows/navigation/NaviHost.h"
#include "ui/windows/navigation/NavigationWindows.h"
#include "ui/windows/worldmap/CWorldViewMgr.h"
#include "ui/windows/worldmap/UITaMapWnd.h"
#include "ui/windows/worldmap/WorldMapWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <tuple>
#include <memory>
#include <string>
#include <vector>

namespace tamap_draw_test {

// Fills the whole picture with one opaque colour, then paints row 0 dark grey, so a flat texture
// still has one edge that shows how it was placed.
std::vector<uint8_t> DrawFlat(int w, int h, uint32_t rgb) {
    std::vector<uint32_t> pixels(static_cast<size_t>(w * h), 0xFF000000u | rgb);
    for (int x = 0; x < w; ++x) pixels[static_cast<size_t>(x)] = 0xFF202020;
    return tal::test::WriteBmp24(w, h, pixels);
}

struct DrawMap {
    const char* name;
    std::array<int, 4> rect;
    const char* label;
    const char* level;
};

// Moves one finished field into the world, with its rectangle grown to the union of its maps'
// rectangles. For field 120 below, the four maps give 180, 200, 480, 440.
void AddDrawField(CWorldViewMgr::lcWorld& world, int id, const char* name, const char* text,
                  const std::vector<DrawMap>& maps) {
    auto field = std::make_unique<CWorldViewMgr::lcField>();
    field->Id = id;
    field->Name = name;
    field->Text = text;
    // The bounds start inside out, so the first map replaces all four through min and max. A field
    // with no maps would keep these values.
    field->Left = field->Top = 100000;
    field->Right = field->Bottom = -100000;
    for (const DrawMap& spec : maps) {
        auto map = std::make_unique<CWorldViewMgr::lcMap>();
        map->Name = spec.name;
        map->Label = spec.label;
        map->LevelLabel = spec.level;
        map->Left = spec.rect[0];
        map->Top = spec.rect[1];
        map->Right = spec.rect[2];
        map->Bottom = spec.rect[3];
        field->Left = std::min(field->Left, map->Left);
        field->Top = std::min(field->Top, map->Top);
        field->Right = std::max(field->Right, map->Right);
        field->Bottom = std::max(field->Bottom, map->Bottom);
        field->Maps.push_back(std::move(map));
    }
    world.Fields.push_back(std::move(field));
}

// Replaces whatever worlds the shared manager holds with a single one, whose rectangles are
// already pixels on the 1024 x 768 screen.
void BuildDrawWorld() {
    CWorldViewMgr& view = CWorldViewMgr::GetInstance();
    view.Worlds.clear();
    auto world = std::make_unique<CWorldViewMgr::lcWorld>();
    world->Name = "Orvandel";
    // Four 150 x 120 maps stand two by two, meeting at x 330 and y 320. Between them they cover a
    // label with a level, a label alone and neither.
    AddDrawField(*world, 120, "", "",
                 {{"valdris.rsw", {180, 200, 330, 320}, "Ashwing Hare", "Lv 3-9"},
                  {"thornmere.rsw", {330, 200, 480, 320}, "Marsh Lurker", "Lv 12-18"},
                  {"sample.rsw", {180, 320, 330, 440}, "Reed Sprite", ""},
                  {"sample_vale.rsw", {330, 320, 480, 440}, "", ""}});
    AddDrawField(*world, 7, "Valdris Cellar", "Lv 20-30", {{"valdris_in.rsw", {700, 460, 760, 500}, "Stairs", ""}});
    view.Worlds.push_back(std::move(world));
    view.CurrentWorld = 0;
    view.DungeonTextColor = 0x0080E0FF;
    view.DungeonShadowColor = 0x00000000;
    view.DungeonSelectTextColor = 0x0040FFFF;
    view.MobTextColor = 0x00FFFFFF;
    view.MobShadowColor = 0x00303030;
    view.MobLvTextColor = 0x0060FF60;
    view.MobLvShadowColor = 0x00000000;
    view.BoxLineColor = 0x00A0A0A0;
    // Every entry of a size table gets the same value, so the text does not depend on which entry
    // the window picks.
    view.DungeonFontSize.fill(13);
    view.MobFontSize.fill(12);
    view.MobLvFontSize.fill(11);
}

// The game mode's word on where the player stands.
class DrawStandingHost : public NaviHost {
public:
    // The name has no extension, while the party records below carry ".rsw"; both forms have to
    // lead to the same map.
    std::string CurrentMapName() override { return "sample_vale"; }
    bool PlayerCell(int&, int&) override { return false; }
};

class UITaMapWndDrawTest : public tal::test::UIHarnessTest {
protected:
    // The scripted mouse position, the map rectangles and the golden picture all depend on this
    // screen size.
    UITaMapWndDrawTest() : UIHarnessTest(1024, 768) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so it has to be checked
        // here before going on.
        if (HasFatalFailure()) return;
        tal::test::WriteChromeFixtures(dir);
        const std::string ui = std::string("data/texture/") + tal::test::kUiDiskFolder;
        dir.Write(ui + "checkbox_1.bmp", DrawFlat(11, 11, 0xE0E0E0));
        dir.Write(ui + "checkbox_0.bmp", DrawFlat(11, 11, 0x808080));
        dir.Write(ui + "basic_interface/world_close_off.bmp", DrawFlat(16, 16, 0xA04040));
        dir.Write(ui + "basic_interface/world_close_on.bmp", DrawFlat(16, 16, 0xE06060));
        for (const char* face : {"a", "b", "c"})
            dir.Write(ui + "basic_interface/txtbox_btn_" + face + ".bmp", DrawFlat(16, 18, 0x6080C0));
        for (const char* face : {"A", "B", "C"})
            dir.Write(ui + "navigation_interface/NaviSearch_" + face + ".bmp", DrawFlat(36, 18, 0x4A8A4A));
        dir.Write(ui + "scroll0down.bmp", DrawFlat(13, 13, 0x9090C0));
        // The caches are emptied after the files are written, so pictures kept from an earlier
        // test cannot stand in for these.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        tal::ui::InstallControlKit();
        RegisterNavigationWindows();
        RegisterWorldMapWindows();
        CWorldViewMgr::GetInstance().InitForScreen();  // the one-time scaling, on no worlds
        BuildDrawWorld();
        CNaviMgr::GetInstance().Reset(true);
        CNaviMgr::GetInstance().SetHost(&host);
        CNaviMgr::GetInstance().SetSimpleMode(false);
        CGameState& state = GetGameState();
        state.ClearParty();
        state.SetCharName("Mirelda");
        // The player is alone on one map and the other two share thornmere, so a single hover
        // there can list two names.
        for (auto [account, name, map] : {std::tuple{11u, "Mirelda", "sample_vale.rsw"}, {12u, "Toren", "thornmere.rsw"},
                                           {13u, "Brisa", "thornmere.rsw"}}) {
            PartyMemberInfo member;
            member.valid = 1;
            member.accountId = account;
            member.name = name;
            member.mapName = map;
            state.AddPartyMember(member);
        }
    }
    // The window goes first, while the managers, controls and bitmaps it draws with are still in
    // place.
    void TearDown() override {
        UIWindowMgr::GetInstance().DeleteWindow(UITaMapWnd::kWindowId);
        GetGameState().ClearParty();
        // The manager holds a plain pointer to the fixture's own host, so it is taken back before
        // the fixture is destroyed.
        CNaviMgr::GetInstance().SetHost(nullptr);
        CWorldViewMgr::GetInstance().Worlds.clear();
        tal::ui::UninstallControlKit();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        UIHarnessTest::TearDown();
    }

    tal::test::TempDir dir{true};
    DrawStandingHost host;
};

TEST_F(UITaMapWndDrawTest, LabelsFramesAndNamesMatchTheGolden) {
    auto* map = dynamic_cast<UITaMapWnd*>(UIWindowMgr::GetInstance().MakeWindow(UITaMapWnd::kWindowId));
    ASSERT_NE(map, nullptr);
    // The option starts off, and this message flips it on, which brings the monster labels into
    // the picture.
    map->SendMsg(nullptr, 6, UITaMapWnd::kMonsterCheckId);
    // The point lies inside thornmere, 330 to 480 by 200 to 320, where Toren and Brisa stand, so
    // the preview and the names box both appear.
    Script({tal::test::FrameInput::At(400, 260)});
    Frame();
    Frame(true);
    // Checked apart from the picture, so a missing names box is reported as such and not just as
    // differing pixels.
    EXPECT_TRUE(map->NamesBox != nullptr);
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "worldmap_window", 2, 60));
}

}  // namespace tamap_draw_test
