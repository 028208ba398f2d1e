// The mini map: where cells land in its area, the marks the game mode's
// messages place, the facility and quest buttons that start navigations, the
// check boxes and their saved flags, and the memo marks (memo mode, the edit
// window's save, a deletion).
#include "gamestate/CGameState.h"
#include "platform/Fs.h"
#include "script/CLuaMgr.h"
#include "script/CTownInfoMgr.h"
#include "support/TempDir.h"
#include "ui/controls/ControlKit.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UISpriteButton.h"
#include "ui/framework/UITestSupport.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/navigation/CNaviMgr.h"
#include "ui/windows/navigation/MiniMapHost.h"
#include "ui/windows/navigation/MiniMapMemos.h"
#include "ui/windows/navigation/NaviHost.h"
#include "ui/windows/navigation/NavigationWindows.h"
#include "ui/windows/navigation/UIEditctrlWnd.h"
#include "ui/windows/navigation/UIMiniMapWnd.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace minimap_test {

// Supplies the map name and the player's cell. Tests change map, px and py between steps, and the
// next read sees the new values.
class FakeNaviHost : public NaviHost {
public:
    std::string CurrentMapName() override { return map; }
    bool PlayerCell(int& x, int& y) override {
        x = px;
        y = py;
        return true;
    }
    std::string map = "mossgate";
    int px = 12, py = 34;
};

// Supplies the world's size in cells and answers the window's request for quest marks. The default
// of 256 by 256 gives a scale of 2, which most pixel sums below rely on.
class FakeMiniMapHost : public tal::minimap::MiniMapHost {
public:
    // A width of 0 makes this return false, which is how a test says that no world is loaded.
    bool MapCells(int& w, int& h) override {
        w = width;
        h = height;
        return width > 0;
    }
    // The mark is sent back from inside the call, so a freshly opened mini map already holds one
    // quest mark, at cell (50, 60) and under id 2001.
    void SendQuestMarks(UIWindow* miniMap) override {
        ++questAsks;
        miniMap->SendMsg(nullptr, UIMiniMapWnd::kMsgAddQuest, 1, 2, 50, 60);
    }
    int width = 256, height = 256;
    int questAsks = 0;
};

class UIMiniMapWndTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        tal::ui::InstallControlKit();
        RegisterNavigationWindows();
        // As the saved layout leaves it at start-up.
        mgr().GetWndInfo("MINIMAPWNDINFO").SetDefault("MINIMAPWNDINFO", 800, 600);
        // Both hosts have to be set before a test opens the window, because its set-up reads the
        // map and asks for the quest marks. The town manager is made anew so that facilities added
        // by one test do not show up in the next.
        CNaviMgr::GetInstance().SetHost(&navi);
        tal::minimap::SetMiniMapHost(&host);
        CTownInfoMgr::DestroyInstance();
        CTownInfoMgr::CreateInstance();
    }
    // The windows are deleted while the hosts are still set. The navigation manager outlives the
    // fixture, so its pointer to the fake host is cleared before that member dies, and its target,
    // tables and hidden flag are put back for the next test.
    void TearDown() override {
        mgr().DeleteWindow(UIEditctrlWnd::kWindowId);
        mgr().DeleteWindow(UIMiniMapWnd::kWindowId);
        CTownInfoMgr::DestroyInstance();
        tal::minimap::SetMiniMapHost(nullptr);
        CNaviMgr& navigation = CNaviMgr::GetInstance();
        navigation.SetHost(nullptr);
        navigation.Reset(true);
        navigation.OnRestart();
        navigation.ClearNaviTables();
        navigation.SetHidden(false);
        tal::ui::UninstallControlKit();
        UITest::TearDown();
    }
    // Gives null when no window was made or it has another type, so callers assert on the result
    // before using it.
    UIMiniMapWnd* Open() { return dynamic_cast<UIMiniMapWnd*>(mgr().MakeWindow(UIMiniMapWnd::kWindowId)); }
    // Looks at direct children only and returns the first with this id, or null when there is
    // none.
    static UIWindow* Child(UIWindow* window, int id) {
        for (UIWindow* child : window->GetChildren())
            if (child->windowId == id) return child;
        return nullptr;
    }
    static std::pair<int, int> At(const UIWindow* w) { return {w->x, w->y}; }

    // The memo code uses the relative path Memo/..., and the tests read and write the same files
    // through this directory.
    tal::test::TempDir dir{true};
    FakeNaviHost navi;
    FakeMiniMapHost host;
};

TEST_F(UIMiniMapWndTest, CellsAreScaledToFillTheAreaAlongTheLongerSide) {
    struct Case {
        int w, h;
        float scale, offX, offY;
        std::pair<int, int> origin6;  // cell (0, 0) with offset 6
    };
    // The area is 512 pixels wide and high, so the scale is 512 / longer side: 512 / 400 = 1.28.
    // The shorter side is centred: 200 * 1.28 = 256 leaves 256 pixels, half of them on each side,
    // so OffsetX becomes 2 + 128 = 130 or OffsetY 531 - 128 = 403. OffsetY is the bottom edge,
    // since cell rows count upwards: y = OffsetY - (cell * scale + offset).
    const Case cases[] = {
        {400, 200, 1.28f, 2.0f, 403.0f, {-4, 397}},
        {200, 400, 1.28f, 130.0f, 531.0f, {124, 525}},
        {256, 256, 2.0f, 2.0f, 531.0f, {-4, 525}},
        {0, 0, 1.0f, 2.0f, 531.0f, {-4, 525}},  // no world: an empty 512-cell grid
    };
    for (const Case& c : cases) {
        host.width = c.w;
        host.height = c.h;
        UIMiniMapWnd* map = Open();
        ASSERT_NE(map, nullptr);
        EXPECT_FLOAT_EQ(map->Scale, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(map->OffsetX, c.offX) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(map->OffsetY, c.offY) << c.w << "x" << c.h;
        EXPECT_EQ(map->CellToPixel(0, 0, 6), c.origin6) << c.w << "x" << c.h;
        // The size is read when the window opens, so each case needs a new window.
        mgr().DeleteWindow(UIMiniMapWnd::kWindowId);
    }
}

TEST_F(UIMiniMapWndTest, MessagesPlaceTheMarks) {
    UIMiniMapWnd* map = Open();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->PlayerButton, nullptr);
    ASSERT_NE(map->BossButton, nullptr);
    // Message 466 places the player and 467 the boss. At scale 2 the cell (100, 50) lands at x = 2
    // + 200 - 13 = 189 and y = 531 - 113 = 418. The boss mark uses offset 12 in place of 13.
    map->SendMsg(nullptr, 466, 100, 50);
    EXPECT_EQ(At(map->PlayerButton), std::make_pair(2 + 200 - 13, 531 - (100 + 13)));
    map->SendMsg(nullptr, 467, 10, 20);
    EXPECT_EQ(At(map->BossButton), std::make_pair(2 + 20 - 12, 531 - (40 + 12)));

    using Points = std::vector<std::pair<int, int>>;
    // Message 469 sets how many marks a kind has. New marks wait at (-100, -100), outside the
    // window, until message 468 gives them a cell.
    map->SendMsg(nullptr, 469, 0, 2);
    EXPECT_EQ(map->MarkPoints[0], (Points{{-100, -100}, {-100, -100}}));
    struct Case {
        const char* what;
        int kind, index;
        Points party;
    };
    // The cases share one window and run in order. The first moves member 1 to (6, 515); the other
    // three must leave that result as it is, so they expect the same points.
    const Case cases[] = {
        {"a party member", 0, 1, {{-100, -100}, {2 + 10 - 6, 531 - (10 + 6)}}},
        {"an index past the members", 0, 2, {{-100, -100}, {2 + 10 - 6, 531 - (10 + 6)}}},
        {"a negative index", 0, -1, {{-100, -100}, {2 + 10 - 6, 531 - (10 + 6)}}},
        {"another kind", 3, 0, {{-100, -100}, {2 + 10 - 6, 531 - (10 + 6)}}},
    };
    for (const Case& c : cases) {
        map->SendMsg(nullptr, 468, c.kind, c.index, 5, 5);
        EXPECT_EQ(map->MarkPoints[0], c.party) << c.what;
    }
    // A negative count must not be taken as zero, which would empty the list, nor reach a resize,
    // where it would turn into a huge unsigned size.
    map->SendMsg(nullptr, 469, 0, -1);
    map->SendMsg(nullptr, 469, 7, 3);
    EXPECT_EQ(map->MarkPoints[0].size(), 2u) << "a negative count and another kind change nothing";
    // Twice INT32_MAX does not fit an int, and converting such a float is undefined in C++, so the
    // position has to be limited first. The row is hugely negative, but y is subtracted from the
    // bottom edge, so both coordinates end at the positive limit.
    map->SendMsg(nullptr, 466, INT32_MAX, INT32_MIN);
    EXPECT_EQ(At(map->PlayerButton), std::make_pair(1000000, 1000000)) << "absurd cells stay in range";
    // A list of 1 << 30 points at 8 bytes each would take 8 GiB, so the count is refused before
    // anything is allocated.
    map->SendMsg(nullptr, 469, 1, 1 << 30);
    EXPECT_TRUE(map->MarkPoints[1].empty()) << "an absurd member count is refused";
    // Kind 2 holds the portals. Cell (5, 5) gives x = 2 + 10 - 8 = 4 and y = 531 - 18 = 513.
    map->SendMsg(nullptr, 469, 2, 1);
    map->SendMsg(nullptr, 468, 2, 0, 5, 5);
    EXPECT_EQ(map->MarkPoints[2].back(), std::make_pair(2 + 10 - 8, 531 - (10 + 8))) << "portals take offset 8";
}

// Scale, offsets and facility buttons are set up when the window opens. A map change therefore
// closes it, and opening it again must carry nothing over from the last map.
TEST_F(UIMiniMapWndTest, AMapChangeClosesTheMiniMapAndTheNextOneShowsTheNewMap) {
    CTownInfoMgr& towns = *CTownInfoMgr::GetInstance();
    ASSERT_TRUE(towns.AddFacility("mossgate", "Quill's Tools", 40, 50, 0));
    ASSERT_TRUE(towns.AddFacility("fernreach", "Tarn Smithy", 20, 300, 1));
    ASSERT_TRUE(towns.AddFacility("fernreach", "Reed Inn", 150, 10, 5));
    host.width = 400;
    host.height = 200;
    UIMiniMapWnd* map = Open();
    ASSERT_NE(map, nullptr);
    // Gives the old window a member mark, so that the empty list checked after the change proves
    // something.
    map->SendMsg(nullptr, 469, 0, 1);
    ASSERT_EQ(map->FacilityButtons.size(), 1u);

    // What the game mode's map entry does before the next map is shown.
    mgr().RemoveWindowsKeepChat();
    EXPECT_EQ(mgr().GetWindow(UIMiniMapWnd::kWindowId), nullptr);
    // The name and size change while no mini map is open, as the next one reads them during its
    // set-up. The longer side is now the height, so the map is centred across.
    navi.map = "fernreach";
    host.width = 200;
    host.height = 400;
    map = Open();
    ASSERT_NE(map, nullptr);
    EXPECT_FLOAT_EQ(map->Scale, 1.28f);
    EXPECT_FLOAT_EQ(map->OffsetX, 130.0f);
    EXPECT_FLOAT_EQ(map->OffsetY, 531.0f);
    EXPECT_TRUE(map->MarkPoints[0].empty()) << "no member of the last map";
    ASSERT_EQ(map->FacilityButtons.size(), 2u) << "the new town's buttons only";
    ASSERT_NE(Child(map, 1001), nullptr);
    // 150 and 10 cells of 1.28 pixels from (130, 531), less the mark's offset 6.
    EXPECT_EQ(At(Child(map, 1001)), std::make_pair(316, 512));
}

TEST_F(UIMiniMapWndTest, QuestMarksAreAddedAndRemovedAsButtons) {
    UIMiniMapWnd* map = Open();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(host.questAsks, 1) << "the set-up asks for the quest marks";
    ASSERT_EQ(map->QuestButtons.size(), 1u);
    // Turning the box off hides the marks that exist at that moment, here 2001. It is not
    // consulted for marks that arrive later, so 2002 starts out shown.
    map->QuestCheck->SetCheck(0);
    map->SendMsg(nullptr, 470, 3, 4, 70, 80);
    ASSERT_EQ(map->QuestButtons.size(), 2u);
    // Quest ids count up from 2001 in order of arrival, whatever the first two values of the
    // message are.
    UIBitmapButton* added = map->QuestButtons.at(2002);
    EXPECT_EQ(added->shown, 1) << "a mark added while the box is off is still shown";
    EXPECT_EQ(At(added), std::make_pair(2 + 140 - 6, 531 - (160 + 6)));
    // The position kept beside the button is the cell, not the pixel, because a click starts a
    // navigation to that cell.
    EXPECT_EQ(map->QuestPositions.at(2002), std::make_pair(70, 80));
    EXPECT_EQ(map->QuestButtons.at(2001)->shown, 0);
    // Message 471 has to clear the buttons, the positions and the child windows together; a child
    // left behind would clash with the next mark, which gets id 2001 again.
    map->SendMsg(nullptr, 471);
    EXPECT_TRUE(map->QuestButtons.empty());
    EXPECT_TRUE(map->QuestPositions.empty());
    EXPECT_EQ(Child(map, 2001), nullptr);
    map->SendMsg(nullptr, 470, 1, 1, 5, 5);
    EXPECT_NE(Child(map, 2001), nullptr) << "numbering starts again";
}

TEST_F(UIMiniMapWndTest, FacilitiesAndQuestMarksStartANavigation) {
    CTownInfoMgr& towns = *CTownInfoMgr::GetInstance();
    // Facility ids are 1000 plus the index in the town's list. The gate of type 8 becomes a portal
    // point without a button but still uses up index 1, so the inn keeps id 1002.
    ASSERT_TRUE(towns.AddFacility("mossgate", "Quill's Tools", 40, 50, 0));
    ASSERT_TRUE(towns.AddFacility("mossgate", "North Gate", 90, 95, 8));
    ASSERT_TRUE(towns.AddFacility("mossgate", "Brindle Inn", 120, 30, 5));
    UIMiniMapWnd* map = Open();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->FacilityButtons.size(), 2u) << "a portal is a point, not a button";
    ASSERT_EQ(map->MarkPoints[2].size(), 1u);
    // A portal from the town list takes offset 6, while one placed by message 468 takes offset 8.
    EXPECT_EQ(map->MarkPoints[2][0], std::make_pair(2 + 180 - 6, 531 - (190 + 6)));
    ASSERT_NE(Child(map, 1002), nullptr);
    EXPECT_EQ(At(Child(map, 1002)), std::make_pair(2 + 240 - 6, 531 - (60 + 6)));

    // The request reaches the manager whole: the player standing on the
    // requested cell is told he is there (code 11) and the guidance view opens;
    // five cells away there is no path on the bare test grid.
    CNaviMgr& navigation = CNaviMgr::GetInstance();
    // The name equals navi.map, so a request for the current map finds an entry in the manager.
    navigation.AddMap(new CNavi_Map(0, "mossgate", "Mossgate", 256, 256, 5001));
    struct Case {
        int control;
        std::pair<int, int> cell;
    };
    // The first and third facility and the quest mark sent by the fake host, each with the cell it
    // was added with.
    const Case cases[] = {{1000, {40, 50}}, {1002, {120, 30}}, {2001, {50, 60}}};
    for (const Case& c : cases) {
        // The far player comes first and must leave the view at 0; the player on the cell must
        // then switch it to 1. The reset and the view set back to 0 keep one pass from passing on
        // what an earlier one left behind.
        for (int off : {5, 0}) {
            navigation.Reset(true);
            navigation.SetWindowView(0);
            navi.px = c.cell.first + off;
            navi.py = c.cell.second;
            // Message 6 with a control id is what a click on that button sends to the window.
            map->SendMsg(nullptr, 6, c.control);
            const NaviTarget target = navigation.GetGuidedTarget();
            ASSERT_NE(target.Map(), nullptr) << c.control;
            EXPECT_EQ(target.Map()->GetName(), "mossgate");
            EXPECT_EQ(target.kind, 0);
            EXPECT_EQ(navigation.GetRouteOptions(), 5) << "warp service and airships";
            EXPECT_TRUE(navigation.IsHidden());
            EXPECT_EQ(navigation.GetWindowView(), off ? 0 : 1) << c.control << " player " << off << " cell off";
        }
    }
    // The reset drops the target left by the loop, so a null target afterwards shows that neither
    // click started anything. Index 5 lies past the three facilities, and no quest mark has id
    // 2050.
    navigation.Reset(true);
    map->SendMsg(nullptr, 6, 1005);
    map->SendMsg(nullptr, 6, 2050);
    EXPECT_EQ(navigation.GetGuidedTarget().Map(), nullptr)
        << "an index past the town and an unknown quest start nothing";

    // The box acts at once on every facility button, in both directions.
    map->FacilityCheck->SetCheck(0);
    for (const auto& [id, button] : map->FacilityButtons) EXPECT_EQ(button->shown, 0) << id;
    map->FacilityCheck->SetCheck(1);
    for (const auto& [id, button] : map->FacilityButtons) EXPECT_EQ(button->shown, 1) << id;
}

TEST_F(UIMiniMapWndTest, TheSavedFlagsAndPlaceAreRestoredAndStored) {
    UIWndInfo& info = mgr().GetWndInfo("MINIMAPWNDINFO");
    EXPECT_EQ((std::vector<int>{info.x, info.y, info.width, info.height, info.extra[0], info.extra[1], info.extra[2]}),
              (std::vector<int>{800 - 536, 190, 516, 559, 1, 1, 1}));
    // These differ from the defaults, so the window can only have them from the saved record. The
    // flags are in the order quest, facility, member.
    info.x = 40;
    info.y = 30;
    info.extra[0] = 0;
    info.extra[1] = 1;
    info.extra[2] = 0;
    CTownInfoMgr::GetInstance()->AddFacility("mossgate", "Quill's Tools", 40, 50, 0);
    UIMiniMapWnd* map = Open();
    ASSERT_NE(map, nullptr);
    // The window keeps a pointer to the manager's record, so StoreInfo writes to the same place
    // the next opening reads from.
    EXPECT_EQ(map->SavedInfo, &info);
    EXPECT_EQ(At(map), std::make_pair(40, 30));
    EXPECT_EQ((std::vector<int>{map->QuestCheck->state, map->FacilityCheck->state, map->MemberCheck->state}),
              (std::vector<int>{0, 1, 0}));
    // Marks added while the box is off are shown, so the saved flag has to be applied after the
    // host has sent its marks; in the other order this button would be visible.
    EXPECT_EQ(map->QuestButtons.at(2001)->shown, 0) << "the restored box hid the quest marks";
    // The place and two of the three flags now differ from what was loaded, so values that were
    // merely left alone would fail the check.
    map->QuestCheck->SetCheck(1);
    map->FacilityCheck->SetCheck(0);
    map->Move(60, 70);
    map->StoreInfo();
    EXPECT_EQ((std::vector<int>{info.x, info.y, info.extra[0], info.extra[1], info.extra[2]}),
              (std::vector<int>{60, 70, 1, 0, 0}));
}

TEST_F(UIMiniMapWndTest, MemoModeClickOpensTheEditorAndSavingShowsTheNote) {
    UIMiniMapWnd* map = Open();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->ReadMemos(), 0) << "no memo file yet";
    map->OnLBtnDown(100, 100);
    EXPECT_EQ(mgr().GetWindow(UIEditctrlWnd::kWindowId), nullptr) << "not in memo mode";
    map->SendMsg(nullptr, 6, UIMiniMapWnd::kMemoButtonId);
    EXPECT_TRUE(map->MemoMode);
    // The area ends at y 531 and begins at x 2, so the first click is below it and the second to
    // the left of it.
    map->OnLBtnDown(100, 545);
    map->OnLBtnDown(1, 100);
    EXPECT_TRUE(map->MemoMode) << "clicks outside the area keep memo mode";
    // The note's corner is the click less 6, so that the mark is centred on it: y = 100 - 6 = 94.
    // x would be 4 - 6 = -2 and is raised to 1, because a line with x 0 counts as the end when the
    // file is read.
    map->OnLBtnDown(4, 100);
    EXPECT_FALSE(map->MemoMode);
    EXPECT_EQ(std::make_pair(MemoX, MemoY), std::make_pair(1, 94)) << "a corner at column 0 would end the reading";
    // The click itself opened the editor. The corner reaches it through MemoX and MemoY, which
    // both windows share.
    auto* editor = dynamic_cast<UIEditctrlWnd*>(mgr().GetWindow(UIEditctrlWnd::kWindowId));
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->NoteEdit, nullptr);
    editor->NoteEdit->SetText("herb patch, east");
    editor->SendMsg(nullptr, 6, UIEditctrlWnd::kSaveId);
    // One line per note: x, y and text parted by tabs and ended by CR LF. The comma stays in the
    // file and is dropped only in the tool tip.
    EXPECT_EQ(dir.Read("Memo/$$mossgate.txt"), "1\t94\therb patch, east\r\n");
    EXPECT_EQ(At(map->MemoButtons[0]), std::make_pair(1, 94)) << "shown at once";
    EXPECT_EQ(map->MemoButtons[0]->toolTip, " herb patch east");
    EXPECT_EQ(map->ReadMemos(), 1) << "x = 1 is read back";
}

TEST_F(UIMiniMapWndTest, TheEditorSavesOnEnterWithTextOnlyAndClosesWithoutWriting) {
    ASSERT_NE(Open(), nullptr);
    // Sets what a click in memo mode would have left, so the editor can be made directly.
    MemoX = 30;
    MemoY = 50;
    struct Case {
        const char* what;
        const char* text;
        bool enter;  // else the close button
        bool open;
        std::string file;
    };
    // The cases share one folder, so the one that writes has to come last; the first two prove
    // that no file was made. The note is cut after "north", which ends at byte 20.
    const Case cases[] = {
        {"close", "never", false, false, ""},
        {"Enter in an empty edit", "", true, true, ""},
        {"Enter with a note, cut to 20 bytes", "lantern by the north gate", true, false,
         "30\t50\tlantern by the north\r\n"},
    };
    for (const Case& c : cases) {
        auto* editor = dynamic_cast<UIEditctrlWnd*>(mgr().MakeWindow(UIEditctrlWnd::kWindowId));
        ASSERT_NE(editor, nullptr) << c.what;
        editor->NoteEdit->SetText(c.text);
        // Message 0 with the edit as sender stands for Enter; the close button arrives as message
        // 6 like other clicks.
        if (c.enter)
            editor->SendMsg(editor->NoteEdit, 0);
        else
            editor->SendMsg(nullptr, 6, UIFrameWnd::kCloseId);
        EXPECT_EQ(mgr().GetWindow(UIEditctrlWnd::kWindowId) != nullptr, c.open) << c.what;
        EXPECT_EQ(tal::platform::PathExists("Memo\\$$mossgate.txt") ? dir.Read("Memo/$$mossgate.txt") : "", c.file)
            << c.what;
        mgr().DeleteWindow(UIEditctrlWnd::kWindowId);
    }
}

TEST_F(UIMiniMapWndTest, DeletingAMemoAsksAndKeepsTheOtherNotes) {
    std::string stored;
    // 25 notes at x 10 to 34, five more than the mini map shows at once.
    for (int i = 0; i < 25; ++i) stored += tal::minimap::FormatMemoLine(10 + i, 40, "note" + std::to_string(i));
    dir.Write("Memo/$$mossgate.txt", stored);
    // 173 answers no and 172 yes. No goes first because it leaves the file whole for the second
    // pass.
    for (int answer : {173, 172}) {
        // The deletion waits for an answer in a modal box. The second function runs while that box
        // is up and supplies it; without it the first one would never get past the click.
        RunInMode(
            [&] {
                UIMiniMapWnd* map = Open();
                ASSERT_NE(map, nullptr);
                EXPECT_EQ(map->ReadMemos(), 20);
                // The button's index picks the note, so this asks about the second line, note1 at
                // x 11.
                map->SendMsg(nullptr, 6, UIMiniMapWnd::kFirstMemoId + 1);
                if (answer == 173) {
                    EXPECT_EQ(dir.Read("Memo/$$mossgate.txt"), stored) << "no: nothing changes";
                } else {
                    const std::string second = tal::minimap::FormatMemoLine(11, 40, "note1");
                    std::string expected = stored;
                    expected.erase(expected.find(second), second.size());
                    EXPECT_EQ(dir.Read("Memo/$$mossgate.txt"), expected) << "notes past the 20th are kept";
                    // 24 notes remain, so the list is still full. Those after the deleted one move
                    // up by one, and note20, which was past the limit before, takes the last
                    // button.
                    EXPECT_EQ(map->MemoCount, 20);
                    EXPECT_EQ(map->MemoButtons[1]->toolTip, " note2");
                    EXPECT_EQ(map->MemoButtons[19]->toolTip, " note20");
                }
                mgr().DeleteWindow(UIMiniMapWnd::kWindowId);
            },
            [&] { mgr().SetModalResult(answer); });
    }
}

// A name with path parts would lead out of the Memo folder, so the path comes back empty. The save
// then fails, and the editor stays open with the typed note still in it.
TEST_F(UIMiniMapWndTest, AMapNameThatCouldLeaveTheFolderReadsAndWritesNoMemo) {
    navi.map = "..\\..\\x";
    UIMiniMapWnd* map = Open();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->MemoPath(), "");
    auto* editor = dynamic_cast<UIEditctrlWnd*>(mgr().MakeWindow(UIEditctrlWnd::kWindowId));
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->Save());
    EXPECT_NE(mgr().GetWindow(UIEditctrlWnd::kWindowId), nullptr) << "a save that fails keeps the window";
}

TEST_F(UIMiniMapWndTest, TheMiniMapKeyTogglesItOnlyWhereTheMapHasOne) {
    // The script answers 150, the mini map's behaviour, for every key, so it does not matter which
    // key the test presses.
    dir.Write("keys.lua", "function GetBehaviorOfHotKey(option, key, modifier) return 150 end\n");
    CGameState& state = GetGameState();
    state.m_luaMgr = std::make_unique<CLuaMgr>();
    state.m_luaMgr->Init();
    ASSERT_TRUE(state.m_luaMgr->LoadFile("keys", false, true));
    state.SetKeyedOption(5, 0, 0);
    auto press = [&] {
        mgr().m_capturedKey = 77;
        mgr().m_capturedModifier = 0;
        return mgr().RunHotKeyBehaviour(4);
    };
    // Counts the frames a message box is up; it stays 0 as long as the key really toggles the
    // window.
    int boxFrames = 0;
    RunInMode(
        [&] {
            EXPECT_TRUE(press());
            EXPECT_NE(mgr().GetWindow(UIMiniMapWnd::kWindowId), nullptr);
            EXPECT_TRUE(press());
            EXPECT_EQ(mgr().GetWindow(UIMiniMapWnd::kWindowId), nullptr) << "the second press closes it";
            EXPECT_EQ(boxFrames, 0);
            // The same map opened its mini map above while this list was empty. The check goes by
            // the map name in the server clock, not by the navigation host, so both have to be
            // set.
            state.m_clientTables.exceptionMinimapNames = {"mossgate"};
            std::strncpy(state.m_serverClock.currentMap.data(), "mossgate", state.m_serverClock.currentMap.size());
            EXPECT_TRUE(press());
            EXPECT_EQ(mgr().GetWindow(UIMiniMapWnd::kWindowId), nullptr);
            EXPECT_GT(boxFrames, 0) << "a message box said the map has none";
        },
        [&] {
            ++boxFrames;
            mgr().SetModalResult(172);
        });
    // The game state is shared with other tests, so the list, the map name and the script manager
    // are all put back.
    state.m_clientTables.exceptionMinimapNames.clear();
    state.m_serverClock.currentMap.fill(0);
    state.CloseLuaMgr();
}

}  // namespace minimap_test
