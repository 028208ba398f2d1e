// The world map window: its controls beside the navigation window, the
// party's places, the map under the mouse and its preview, the dungeon
// lists, the clicks that start navigation searches and the navigation's
// marks that follow it while it is open.
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "support/CanvasPixels.h"
#include "ui/controls/ControlKit.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIComboBoxWnd.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/framework/UITestSupport.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/navigation/CNaviMgr.h"
#include "ui/windows/navigation/NaviHost.h"
#include "ui/windows/navigation/NavigationWindows.h"
#include "ui/windows/navigation/UINavigationV4Wnd.h"
#include "ui/windows/worldmap/CWorldViewMgr.h"
#include "ui/windows/worldmap/UITaMapWnd.h"
#include "ui/windows/worldmap/WorldMapWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tamap_test {

using Rect = std::array<int, 4>;

// One map to build, its rectangle in the order left, top, right, bottom. The strings are owned
// here because the vaults' names are put together at run time.
struct MapSpec {
    std::string name;
    Rect rect;
    std::string label;
};

// A field as the loader leaves it: its rectangle the union of its maps'.
void AddField(CWorldViewMgr::lcWorld& world, int id, const std::string& name, const std::vector<MapSpec>& maps) {
    auto field = std::make_unique<CWorldViewMgr::lcField>();
    field->Id = id;
    field->Name = name;
    // The bounds start inside out so that the first map sets all four. Field 120 ends up as 100,
    // 100, 780, 560, which the hover test checks.
    field->Left = field->Top = 100000;
    field->Right = field->Bottom = -100000;
    for (const MapSpec& spec : maps) {
        auto map = std::make_unique<CWorldViewMgr::lcMap>();
        map->Name = spec.name;
        map->Label = spec.label;
        map->Left = spec.rect[0];
        map->Top = spec.rect[1];
        map->Right = spec.rect[2];
        map->Bottom = spec.rect[3];
        field->Left = std::min(field->Left, map->Left);
        field->Top = std::min(field->Top, map->Top);
        field->Right = std::max(field->Right, map->Right);
        field->Bottom = std::max(field->Bottom, map->Bottom);
        // The move comes last because the bounds above are read through this pointer, which is
        // null afterwards.
        field->Maps.push_back(std::move(map));
    }
    world.Fields.push_back(std::move(field));
}

// Two worlds on an 800 x 600 screen, already in window coordinates.
void BuildWorlds() {
    CWorldViewMgr& view = CWorldViewMgr::GetInstance();
    auto first = std::make_unique<CWorldViewMgr::lcWorld>();
    first->Name = "Orvandel";
    // The placing serves particular tests: valdris and thornmere share the edge at x 200, two
    // names are only four characters long, and sample_vale and sample lie so near the right and
    // bottom of the screen that the preview must change sides.
    AddField(*first, 120, "Valdris Plains",
             {{"valdris.rsw", {100, 100, 200, 180}, "Valdris Fields"},
              {"thornmere.rsw", {200, 100, 300, 180}, "Thornmere"},
              {"abcd", {300, 100, 400, 180}, ""},
              {".rsw", {400, 100, 500, 180}, ""},
              {"sample_vale.rsw", {700, 100, 780, 160}, ""},
              {"sample.rsw", {100, 500, 200, 560}, ""}});
    // This field has id 5 but index 1 in the world's list. The tests tell the two apart: a hover
    // record carries the id, the open dungeon list the index.
    AddField(*first, 5, "Valdris Cellar",
             {{"valdris_in.rsw", {600, 300, 640, 330}, "Cellar Stairs"},
              {"valdris_in2.rsw", {650, 300, 690, 330}, "Cellar Depths"},
              {"valdris_in3.rsw", {700, 300, 740, 330}, "Cellar Well"}});
    std::vector<MapSpec> vaults;
    // Each vault is 40 wide and starts 10 further right than the one before, so they overlap:
    // vault 1 covers 600 to 640, vault 2 610 to 650 and vault 11 700 to 740.
    for (int i = 1; i <= 11; ++i)
        vaults.push_back({"vault" + std::to_string(i) + ".rsw", {600 + 10 * (i - 1), 400, 640 + 10 * (i - 1), 430},
                          "Vault " + std::to_string(i)});
    AddField(*first, 6, "Deep Vaults", vaults);
    view.Worlds.push_back(std::move(first));
    auto second = std::make_unique<CWorldViewMgr::lcWorld>();
    second->Name = "Sundermoor";
    // This map covers the same part of the screen as valdris in the first world, so a hover at one
    // point shows which world is answering.
    AddField(*second, 130, "Lumen Coast", {{"lumenhall.rsw", {100, 100, 200, 200}, "Lumenhall"}});
    view.Worlds.push_back(std::move(second));
}

// Worlds, marks and selection live in a singleton, so they are cleared both before and after each
// test; otherwise one test's marks would show up in the next.
void ResetWorldView() {
    CWorldViewMgr& view = CWorldViewMgr::GetInstance();
    view.Worlds.clear();
    view.RouteMarks.clear();
    view.SearchMarks.clear();
    view.Selection = {};
    view.CurrentWorld = 0;
    view.ScreenClass = 0;
}

// Where the game mode says the player stands.
class StandingHost : public NaviHost {
public:
    // Empty outside InGame, which is how a test runs without the player standing on a map.
    std::string CurrentMapName() override { return map; }
    bool PlayerCell(int&, int&) override { return false; }
    std::string map;
};

// What the party packets reach above the game state: the open windows.
class WindowHost : public tal::GameStateHost {
public:
    // The host registers itself for as long as it lives. Its destructor sets null and does not
    // bring back an earlier host, so two of these must not overlap.
    WindowHost() { tal::SetGameStateHost(this); }
    ~WindowHost() override { tal::SetGameStateHost(nullptr); }
    void SendWindowMsg(int id, int msg) override {
        // The window is looked up anew for each message, so one that is not open is simply passed
        // over.
        if (UIWindow* window = UIWindowMgr::GetInstance().GetWindow(id)) window->SendMsg(nullptr, msg);
    }
};

// The record is marked valid even when the account is 0, so a test can offer an empty record that
// only its account number gives away.
PartyMemberInfo Member(uint32_t account, const std::string& name, const std::string& map, int state = 0) {
    PartyMemberInfo member;
    member.valid = 1;
    member.accountId = account;
    member.name = name;
    member.mapName = map;
    member.state = state;
    return member;
}

// Copies the members in their stored order into a vector, so a comparison checks the order of the
// names as well as the names.
std::vector<std::string> Names(const CWorldViewMgr::lcMark& mark) { return {mark.Members.begin(), mark.Members.end()}; }

class UITaMapWndTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        tal::ui::InstallControlKit();
        RegisterNavigationWindows();
        RegisterWorldMapWindows();
        ResetWorldView();
        // The one-time scaling runs on no worlds: the test's rectangles are
        // already the screen's.
        CWorldViewMgr::GetInstance().InitForScreen();
        BuildWorlds();
        // The navigation manager is shared by all tests, so each one starts from a full-sized,
        // unhidden navigation with no search left over.
        CNaviMgr& navi = CNaviMgr::GetInstance();
        navi.Reset(true);
        navi.SetSimpleMode(false);
        navi.SetHidden(false);
        navi.SetHost(&host);
        GetGameState().ClearParty();
        GetGameState().SetCharName("Mirelda");
    }
    void TearDown() override {
        // Tests leave different windows open, so all three are asked for whether or not they
        // exist. This comes before the host, the worlds and the control kit are taken away from
        // under them.
        mgr().DeleteWindow(UIComboBoxWnd::kWindowId);
        mgr().DeleteWindow(203);
        mgr().DeleteWindow(UITaMapWnd::kWindowId);
        mgr().DeleteRemovedWindows();
        CNaviMgr& navi = CNaviMgr::GetInstance();
        navi.Reset(true);
        // The maps a test added are dropped as well, so the next test cannot find them by name.
        navi.ClearNaviTables();
        // The host is a member of the fixture, and the manager must not keep its address once the
        // fixture is gone.
        navi.SetHost(nullptr);
        GetGameState().ClearParty();
        ResetWorldView();
        tal::ui::UninstallControlKit();
        UITest::TearDown();
    }

    // The game mode's map without its extension, as the host names it.
    void InGame(const std::string& map, const std::function<void()>& body) {
        // The body runs at once, between setting and clearing the name. A failed ASSERT inside it
        // only returns from the body, so the name is still cleared.
        host.map = map;
        body();
        host.map.clear();
    }

    StandingHost host;

    // Gives null when the window is not made or is of another class, so callers assert on it
    // before use.
    static UITaMapWnd* Open() { return dynamic_cast<UITaMapWnd*>(mgr().MakeWindow(UITaMapWnd::kWindowId)); }
    // Looks the list up on each call, since opening a second dungeon's list replaces the window an
    // earlier pointer referred to.
    static UIComboBoxWnd* DungeonList() {
        return dynamic_cast<UIComboBoxWnd*>(mgr().GetWindow(UIComboBoxWnd::kWindowId));
    }
    static std::pair<int, int> At(const UIWindow* control) { return {control->x, control->y}; }
};

TEST(WorldMapWindows, RegistersTheWorldMap) {
    // This test has no fixture, so it registers the classes itself and does not rely on another
    // test having run first.
    RegisterWorldMapWindows();
    EXPECT_TRUE(UIWindowMgr::HasWindowClass(140));
}

TEST_F(UITaMapWndTest, FillsTheScreenWithTheWorldsInItsSelector) {
    UITaMapWnd* map = Open();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(std::make_pair(map->x, map->y), std::make_pair(0, 0));
    EXPECT_EQ(std::make_pair(map->width, map->height), std::make_pair(800, 600));
    ASSERT_NE(map->WorldCombo, nullptr);
    ASSERT_NE(map->WorldCombo->list, nullptr);
    // The rows follow the order of the worlds, which lets a chosen row number serve directly as
    // the index of the world to show.
    EXPECT_EQ(map->WorldCombo->list->rows, (std::vector<std::string>{"Orvandel", "Sundermoor"}));
    EXPECT_EQ(At(map->MonsterCheck), std::make_pair(700, 3));
    EXPECT_FALSE(map->ShowMonsters);
}

TEST_F(UITaMapWndTest, SearchControlsShowOnlyBesideAClosedOrSmallNavigationWindow) {
    UITaMapWnd* map = Open();
    ASSERT_NE(map, nullptr);
    CNaviMgr& navi = CNaviMgr::GetInstance();
    const std::vector<std::pair<int, int>> shown{{335, 0}, {375, 3}, {131, 0}};
    // Controls that do not apply are parked off the screen at -100, -100 and not destroyed, so
    // their pointers stay good and their positions tell whether they are in use.
    const std::vector<std::pair<int, int>> hidden(3, {-100, -100});
    const auto places = [&] { return std::vector{At(map->SearchButton), At(map->UndockButton), At(map->SearchEdit)}; };

    EXPECT_EQ(places(), shown);
    EXPECT_TRUE(navi.IsHidden()) << "the navigation window hides itself at its next layout";

    // The undock button brings the navigation window in its full form.
    map->SendMsg(map->UndockButton, 6, UITaMapWnd::kUndockId);
    UIWindow* navigation = mgr().GetWindow(203);
    ASSERT_NE(navigation, nullptr);
    EXPECT_FALSE(navi.IsSimpleMode());
    EXPECT_FALSE(navi.IsHidden());
    EXPECT_EQ(places(), hidden);

    // Its small form gives the search back to the world map.
    navigation->SendMsg(nullptr, 6, 187);
    EXPECT_TRUE(navi.IsSimpleMode());
    EXPECT_EQ(places(), shown);

    // Restored again (the navigation key's path), the controls leave.
    map->SendMsg(nullptr, 6, UITaMapWnd::kUndockId);
    EXPECT_EQ(places(), hidden);
}

// The map hides a small navigation window while its own search stands in;
// closed, it gives the window back.
TEST_F(UITaMapWndTest, ClosingTheMapShowsTheNavigationWindowItHid) {
    CNaviMgr& navi = CNaviMgr::GetInstance();
    ASSERT_NE(Open(), nullptr);
    auto* navigation = dynamic_cast<UINavigationV4Wnd*>(mgr().MakeWindow(203));
    ASSERT_NE(navigation, nullptr);
    // The message raises the hidden flag at once, but the window itself disappears only at its
    // next layout. That is why UpdateLayout is called before shown is checked.
    navigation->SendMsg(nullptr, 6, 187);
    ASSERT_TRUE(navi.IsHidden());
    navigation->UpdateLayout();
    ASSERT_EQ(navigation->shown, 0);
    EXPECT_TRUE(mgr().DeleteWindow(UITaMapWnd::kWindowId));
    EXPECT_FALSE(navi.IsHidden());
    // No layout is run after the close: deleting the map has to put the window back on the screen
    // by itself.
    EXPECT_EQ(navigation->shown, 1);
    EXPECT_TRUE(navi.IsSimpleMode()) << "in the form it had";

    // Without a navigation window the close leaves the flag alone.
    mgr().DeleteWindow(203);
    // The flag is raised by hand with no navigation window open, so a close that lowered it
    // regardless would be caught here.
    navi.SetHidden(true);
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(mgr().DeleteWindow(UITaMapWnd::kWindowId));
    EXPECT_TRUE(navi.IsHidden());
}

TEST_F(UITaMapWndTest, WithoutAPartyThePlayersOwnMapIsFramed) {
    InGame("thornmere", [&] {
        UITaMapWnd* map = Open();
        ASSERT_NE(map, nullptr);
        ASSERT_EQ(map->PartyMarks.size(), 1u);
        const CWorldViewMgr::lcMark& mark = map->PartyMarks.front();
        // The host said "thornmere"; the mark carries the world's name for the map, with its
        // extension. With no party, the only name comes from the character name set in SetUp.
        EXPECT_EQ(mark.Name, "thornmere.rsw");
        EXPECT_EQ(mark.MapRect, (Rect{200, 100, 300, 180}));
        EXPECT_EQ(Names(mark), std::vector<std::string>{"Mirelda"});
        map->DoDraw(false);
        // The point is the middle of the map's top edge, 200 to 300 at y 100, so it reads the
        // frame and not the inside. The window must be drawn first for the pixel to be there.
        EXPECT_EQ(tal::test::GdiColor(*map, 250, 100), UITaMapWnd::kOwnMapFrame);
    });
}

TEST_F(UITaMapWndTest, MembersOnOneMapShareAMarkAndOnlyThePlayersMapIsFramedAsOwn) {
    // Of six records three are kept, on two maps. Marks stand in the order their maps first
    // appear, and names in the order the members were added, so Toren comes before Brisa.
    CGameState& state = GetGameState();
    state.AddPartyMember(Member(11, "Mirelda", "valdris.rsw"));
    state.AddPartyMember(Member(12, "Toren", "thornmere.rsw"));
    state.AddPartyMember(Member(13, "Odo", "thornmere.rsw", 1));   // away: left out
    state.AddPartyMember(Member(0, "Nobody", "thornmere.rsw"));    // an empty record
    state.AddPartyMember(Member(14, "Brisa", "thornmere.rsw"));
    state.AddPartyMember(Member(15, "Cale", "farshore.rsw"));      // a map no world holds
    InGame("valdris", [&] {
        UITaMapWnd* map = Open();
        ASSERT_NE(map, nullptr);
        ASSERT_EQ(map->PartyMarks.size(), 2u);
        const CWorldViewMgr::lcMark& own = map->PartyMarks.front();
        const CWorldViewMgr::lcMark& other = map->PartyMarks.back();
        EXPECT_EQ(own.Name, "valdris.rsw");
        EXPECT_EQ(Names(own), std::vector<std::string>{"Mirelda"});
        EXPECT_EQ(other.Name, "thornmere.rsw");
        EXPECT_EQ(Names(other), (std::vector<std::string>{"Toren", "Brisa"}));
        map->DoDraw(false);
        // Both samples are taken at the middle of a top edge, well away from x 200, where the two
        // maps' frames meet.
        EXPECT_EQ(tal::test::GdiColor(*map, 150, 100), UITaMapWnd::kOwnMapFrame);
        EXPECT_EQ(tal::test::GdiColor(*map, 250, 100), UITaMapWnd::kOtherMapFrame);
    });
}

TEST_F(UITaMapWndTest, APartyListRefreshRebuildsThePartyMarks) {
    // This local host covers the fixture's member of the same name, yet InGame still sets the map
    // on the member. It must be alive when the refresh is sent, since it passes the message on to
    // the open window.
    WindowHost host;
    InGame("valdris", [&] {
        UITaMapWnd* map = Open();
        ASSERT_NE(map, nullptr);
        // A hover is set up first because the refresh replaces the marks; a hover record kept
        // across it would refer to a mark that no longer exists.
        map->OnMouseMove(150, 140);
        ASSERT_NE(map->HoverPartyMark, nullptr);
        CGameState& state = GetGameState();
        state.AddPartyMember(Member(11, "Mirelda", "valdris.rsw"));
        state.AddPartyMember(Member(12, "Toren", "lumenhall.rsw"));
        state.RefreshMessengerGroupWnd();
        EXPECT_EQ(map->HoverPartyMark, nullptr) << "the old marks are gone";
        EXPECT_EQ(map->HoverMap, nullptr);
        ASSERT_EQ(map->PartyMarks.size(), 2u);
        EXPECT_EQ(map->PartyMarks.back().Name, "lumenhall.rsw");
        // Marks are made for every world, not just the one shown: lumenhall is in world 1 while
        // world 0 is on the screen.
        EXPECT_EQ(map->PartyMarks.back().World, 1);
    });
}

// A point hits a map only when it is strictly inside all four edges. With valdris at 100 to 200, x
// 101 hits and x 100 does not, and x 200 belongs neither to valdris nor to thornmere beside it.
TEST_F(UITaMapWndTest, PointsOnAnEdgeHitNothing) {
    InGame("valdris", [&] {
        UITaMapWnd* map = Open();
        ASSERT_NE(map, nullptr);
        struct Case {
            int x, y;
            std::string hover;  // empty: nothing under the mouse
            std::string searched;
        };
        const Case cases[] = {
            {150, 140, "valdris.rsw", "valdris"}, {100, 140, "", ""}, {101, 140, "valdris.rsw", "valdris"},
            {150, 100, "", ""}, {150, 179, "valdris.rsw", "valdris"}, {150, 180, "", ""}, {200, 140, "", ""},
            {201, 140, "thornmere.rsw", "thornmere"},
        };
        // The search text is cleared in every round, since a miss expects an empty text and would
        // otherwise find the one left by the last hit.
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
            map->OnMouseMove(c.x, c.y);
            EXPECT_EQ(map->HoverMap ? map->HoverMap->Name : std::string(), c.hover);
            // The player stands on valdris and there is no party, so only that map has a party
            // mark to hover.
            EXPECT_EQ(map->HoverPartyMark != nullptr, c.hover == "valdris.rsw");
            // A release there searches only what the hover found.
            CNaviMgr::GetInstance().ResetResults(true);
            map->OnLBtnUp(c.x, c.y);
            EXPECT_EQ(CNaviMgr::GetInstance().GetSearchText(), c.searched);
        }
    });
}

// The record's address shows whether it was rebuilt: moving to the same point must leave the very
// same object in place.
TEST_F(UITaMapWndTest, AnUnchangedMousePositionKeepsTheHoverRecord) {
    UITaMapWnd* map = Open();
    ASSERT_NE(map, nullptr);
    map->OnMouseMove(150, 140);
    const CWorldViewMgr::lcMark* first = map->HoverMap.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Field, 120) << "the field's id, not its index";
    EXPECT_EQ(first->FieldRect, (Rect{100, 100, 780, 560}));
    map->OnMouseMove(150, 140);
    EXPECT_EQ(map->HoverMap.get(), first);
    map->OnMouseMove(151, 140);
    // After a real move only the content is checked, since a newly made record may happen to get
    // the old address.
    ASSERT_NE(map->HoverMap, nullptr);
    EXPECT_EQ(map->HoverMap->Name, "valdris.rsw");
}

TEST_F(UITaMapWndTest, ThePreviewStaysOnTheScreen) {
    UITaMapWnd* map = Open();
    ASSERT_NE(map, nullptr);
    struct Case {
        int x, y;
        Rect box;
    };
    // The box is 130 square and stands 10 from the map. For valdris that is 200 + 10 = 210 and 100
    // + 10 = 110. For sample_vale 780 + 140 = 920 is too far, so it starts at 700 - 140 = 560. For
    // sample 500 + 140 = 640 is too low, so it starts at 600 - 130 = 470.
    const Case cases[] = {
        {150, 140, {210, 110, 340, 240}},  // room to the right and below
        {740, 130, {560, 110, 690, 240}},  // right + 140 past 800: left of the map
        {150, 530, {210, 470, 340, 600}},  // top + 140 past 600: up from the bottom
    };
    for (const Case& c : cases) {
        map->OnMouseMove(c.x, c.y);
        // The preview box is worked out while drawing, so each move needs a draw before it can be
        // checked.
        map->DoDraw(false);
        ASSERT_NE(map->PreviewBox, nullptr);
        EXPECT_EQ(*map->PreviewBox, c.box) << c.x << "," << c.y;
        EXPECT_NE(map->PreviewTexture, nullptr);
    }
}

TEST_F(UITaMapWndTest, TheNamesBoxStandsBesideThisFramesPreview) {
    GetGameState().AddPartyMember(Member(11, "Mirelda", "sample_vale.rsw"));
    GetGameState().AddPartyMember(Member(12, "Toren", "sample_vale.rsw"));
    UITaMapWnd* map = Open();
    ASSERT_NE(map, nullptr);
    map->OnMouseMove(740, 130);
    ASSERT_NE(map->HoverPartyMark, nullptr);
    map->DoDraw(false);
    ASSERT_NE(map->NamesBox, nullptr);
    ASSERT_NE(map->PreviewBox, nullptr);
    // This box holds left, top and width, unlike the map rectangles, so its right edge is the sum
    // of entries 0 and 2. With the preview at 560 it has to end at 550.
    const std::array<int, 4>& box = *map->NamesBox;
    // The preview is left of the map, so the box is left of the preview.
    EXPECT_EQ(box[0] + box[2], (*map->PreviewBox)[0] - 10);
    EXPECT_EQ(box[1], (*map->PreviewBox)[1]);
    // The point is within field 120's rectangle but on none of its maps, so the hover ends and the
    // next draw has to drop the names box.
    map->OnMouseMove(300, 300);
    map->DoDraw(false);
    EXPECT_EQ(map->NamesBox, nullptr);
}

TEST_F(UITaMapWndTest, ElevenDungeonMapsMakeA160PixelListThatASecondDungeonReplaces) {
    UITaMapWnd* map = Open();
    ASSERT_NE(map, nullptr);
    // No mouse move comes first: for a dungeon the release point alone decides. It lies in vault 1
    // and, as they overlap, in vault 2 as well, but either opens the same field's list.
    map->OnLBtnUp(620, 415);  // the vaults' first map
    UIComboBoxWnd* list = DungeonList();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->list, nullptr);
    EXPECT_EQ(list->list->GetRowCount(), 11);
    // Three rows make 48 pixels further down, so a row is 16 high. Eleven rows would need 176, and
    // the list stops at 160, which is ten rows.
    EXPECT_EQ(list->height, 160);
    EXPECT_EQ(map->DungeonField, 2);
    EXPECT_EQ(map->DungeonLabels.front(), "Vault 1");
    EXPECT_EQ(list->x + list->width <= map->width, true);

    map->OnLBtnUp(620, 315);  // the cellar's first map
    // Both lists use the same window id, so the replaced one is cleared out before the new one is
    // looked up.
    mgr().DeleteRemovedWindows();
    UIComboBoxWnd* second = DungeonList();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->list->GetRowCount(), 3);
    EXPECT_EQ(second->height, 48);
    // The list opens just off the release point, 2 to the right of 620 and 1 below 315.
    EXPECT_EQ(std::make_pair(second->x, second->y), std::make_pair(622, 316));
    EXPECT_EQ(map->DungeonField, 1);

    // A right release anywhere closes the list and sets the field back to 0.
    map->OnRBtnUp(10, 10);
    EXPECT_EQ(DungeonList(), nullptr);
    EXPECT_EQ(map->DungeonField, 0);
}

TEST_F(UITaMapWndTest, AMapChosenFromTheDungeonListIsSearched) {
    UITaMapWnd* map = Open();
    ASSERT_NE(map, nullptr);
    map->OnLBtnUp(620, 315);
    ASSERT_NE(DungeonList(), nullptr);
    CNaviMgr& navi = CNaviMgr::GetInstance();
    // The cellar has three maps, so its rows run from 0 to 2; these are the nearest values outside
    // on either side, and neither may start a search.
    for (int refused : {-1, 3}) {
        map->SendMsg(nullptr, 39, refused);
        EXPECT_EQ(navi.GetSearchText(), "") << refused;
    }
    // Small form is set beforehand so that the check below proves the search itself switches the
    // navigation window to its full form.
    navi.SetSimpleMode(true);
    map->SendMsg(nullptr, 39, 1);
    EXPECT_EQ(navi.GetSearchText(), "valdris_in2");
    EXPECT_FALSE(navi.IsSimpleMode());
    EXPECT_NE(mgr().GetWindow(203), nullptr);
}

TEST_F(UITaMapWndTest, AClickOnAMapSearchesItsNavigationName) {
    UITaMapWnd* map = Open();
    ASSERT_NE(map, nullptr);
    CNaviMgr& navi = CNaviMgr::GetInstance();
    // The last four characters are cut off only when the name is longer than that: "valdris.rsw"
    // becomes "valdris", while ".rsw" stays whole, as cutting it would leave nothing to search
    // for.
    const std::pair<std::pair<int, int>, std::string> cases[] = {
        {{150, 140}, "valdris"},
        {{350, 140}, "abcd"},  // four characters: searched whole
        {{450, 140}, ".rsw"},
    };
    for (const auto& [point, searched] : cases) {
        navi.SetSimpleMode(true);
        // For these maps the release searches what the last move found, so the move has to come
        // first.
        map->OnMouseMove(point.first, point.second);
        map->OnLBtnUp(point.first, point.second);
        EXPECT_EQ(navi.GetSearchText(), searched);
        EXPECT_FALSE(navi.IsSimpleMode());
        EXPECT_FALSE(navi.IsHidden()) << "the search shows the navigation window";
        EXPECT_NE(mgr().GetWindow(203), nullptr);
        EXPECT_EQ(DungeonList(), nullptr);
    }
}

TEST_F(UITaMapWndTest, TheWorldSelectorPicksTheWorldShown) {
    UITaMapWnd* map = Open();
    ASSERT_NE(map, nullptr);
    CWorldViewMgr& view = CWorldViewMgr::GetInstance();
    // Message 39 carries a chosen row. Here the sender is the selector, so the row picks a world;
    // in the dungeon list test it comes with no sender and picks a map.
    map->SendMsg(map->WorldCombo, 39, 1);
    EXPECT_EQ(view.CurrentWorld, 1);
    map->SendMsg(map->WorldCombo, 39, 7);
    EXPECT_EQ(view.CurrentWorld, 1) << "a row past the worlds changes nothing";
    // The other world's maps now answer the mouse.
    map->OnMouseMove(150, 150);
    ASSERT_NE(map->HoverMap, nullptr);
    EXPECT_EQ(map->HoverMap->Name, "lumenhall.rsw");
    EXPECT_EQ(map->HoverMap->World, 1);
}

TEST_F(UITaMapWndTest, TheMonsterOptionFollowsTheCheckBoxAndTheTabKey) {
    UITaMapWnd* map = Open();
    ASSERT_NE(map, nullptr);
    // The message flips the option and does not set a value, so sending it twice returns to off.
    // The check box has to follow both times, including when the command does not come from it.
    map->SendMsg(map->MonsterCheck, 6, UITaMapWnd::kMonsterCheckId);
    EXPECT_TRUE(map->ShowMonsters);
    EXPECT_EQ(map->MonsterCheck->state, 1);
    map->SendMsg(nullptr, 6, UITaMapWnd::kMonsterCheckId);  // as the Tab key sends it
    EXPECT_FALSE(map->ShowMonsters);
    EXPECT_EQ(map->MonsterCheck->state, 0);
}

TEST_F(UITaMapWndTest, TheNavigationsTargetResultsAndRouteBecomeMarksWhileTheMapIsOpen) {
    CNaviMgr& navi = CNaviMgr::GetInstance();
    // The navigation knows the maps by name without extension, and marks are matched to the
    // worlds' ".rsw" names. The test hands these objects over and never deletes them.
    for (auto [index, name] : {std::pair{0, "valdris"}, {1, "thornmere"}, {2, "lumenhall"}})
        ASSERT_TRUE(navi.AddMap(new CNavi_Map(index, name, name, 100, 100, 0)));
    CWorldViewMgr& view = CWorldViewMgr::GetInstance();

    // Closed: nothing is copied.
    ASSERT_TRUE(navi.SetMapTarget("thornmere", 1000, 0));
    EXPECT_TRUE(view.Selection.Name.empty());

    UITaMapWnd* map = Open();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(view.Selection.Name, "thornmere.rsw") << "the target is taken at creation";
    ASSERT_TRUE(navi.SetMapTarget("lumenhall", 1000, 0));
    EXPECT_EQ(view.Selection.Name, "lumenhall.rsw");
    EXPECT_EQ(view.Selection.World, 1);

    // The search button searches hidden and marks the result maps.
    map->SearchEdit->SetText("ldr");
    map->SendMsg(map->SearchButton, 6, UITaMapWnd::kSearchId);
    EXPECT_EQ(navi.GetSearchText(), "ldr");
    ASSERT_EQ(view.SearchMarks.size(), 1u);
    EXPECT_EQ(view.SearchMarks.front().Name, "valdris.rsw");

    // The route's maps while guiding, the goal last.
    CNavi_Map* valdris = navi.FindMap("valdris");
    CNavi_Map* thornmere = navi.FindMap("thornmere");
    // A single link leads from valdris to thornmere. With the goal on thornmere the route covers
    // two maps, so two marks are expected from one link.
    auto* link = new CNavi_Link(200, 0, "east gate", "", 10, 10, valdris, thornmere, 5, 5);
    ASSERT_TRUE(valdris->AddLink(link));
    navi.SetRouteLinks({link});
    navi.SetGoal(thornmere, 5, 5);
    navi.SetGuidanceState(1);
    // The marks are refreshed by hand after each change of state, so the same route is seen giving
    // none in state 1 and two in state 2.
    map->RefreshRouteMarks();
    EXPECT_TRUE(view.RouteMarks.empty()) << "no route marks unless guiding";
    navi.SetGuidanceState(2);
    map->RefreshRouteMarks();
    ASSERT_EQ(view.RouteMarks.size(), 2u);
    EXPECT_EQ(view.RouteMarks[0].Name, "valdris.rsw");
    EXPECT_EQ(view.RouteMarks[1].Name, "thornmere.rsw");

    // A search shown in the open navigation window marks its results too.
    ASSERT_NE(mgr().GetWindow(203), nullptr);
    // The search is set directly on the manager, without the map's button, and its result replaces
    // the earlier valdris mark instead of joining it.
    navi.SetSearch("thorn", 0, 0);
    ASSERT_EQ(view.SearchMarks.size(), 1u);
    EXPECT_EQ(view.SearchMarks.front().Name, "thornmere.rsw");

    // Closing the navigation window (not guiding) takes every mark away.
    navi.SetGuidanceState(1);
    mgr().GetWindow(203)->SendMsg(nullptr, 6, 186);
    EXPECT_TRUE(view.RouteMarks.empty());
    EXPECT_TRUE(view.SearchMarks.empty());
    EXPECT_TRUE(view.Selection.Name.empty());
    // The route is emptied before TearDown clears the navigation tables, so it does not go on
    // holding a link between maps that are being dropped.
    navi.SetRouteLinks({});
}

}  // namespace tamap_test
