// The navigation window over a stand-in manager: the result and detail rows,
// search → select → guide, back and close, the two forms and the automatic
// small form, the route options, the shared link and the share-view clicks,
// the saved place and the road icon.
#include "ui/windows/navigation/UINavigationV4Wnd.h"

#include "NaviWindowFakes.h"
#include "ui/framework/UITestSupport.h"
#include "foundation/StringUtils.h"
#include "gamestate/CGameState.h"
#include "script/CLuaMgr.h"
#include "support/TempDir.h"
#include "script/MsgStr.h"
#include "ui/controls/ControlKit.h"
#include "ui/controls/CCreateLineInfo.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UILinkRunner.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextButton.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/navigation/CNaviMgr.h"
#include "ui/windows/navigation/NavigationWindows.h"
#include "ui/windows/navigation/UIListBox_NaviSearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace navi_wnd_test {

using navi_window_fakes::FakeNaviSource;

// A window that takes the focus and keeps the navigation texts it is given.
class FocusProbe : public UIWindow {
public:
    bool CanGetFocus() override { return true; }
    int SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        // The text arrives as a pointer inside an integer argument. It is copied into a string at
        // once, so the record does not depend on how long the sender keeps its buffer.
        if (msg == 153 && a) texts.emplace_back(reinterpret_cast<const char*>(a));
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    }
    std::vector<std::string> texts;
};

// Runs the window against a fake source that counts and stores what it is asked. Most tests set
// the fake's fields, send the window a message and then read the fake and the window's controls.
class UINavigationV4WndTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        tal::ui::InstallControlKit();
        RegisterNavigationWindows();
        SetNaviWindowSource(&fake);
    }
    void TearDown() override {
        // The base closes the windows first, while they can still reach the fake source and the
        // control kit. The source is taken away after that.
        UITest::TearDown();
        SetNaviWindowSource(nullptr);
        tal::ui::UninstallControlKit();
    }
    UINavigationV4Wnd* Open() {
        auto* window = dynamic_cast<UINavigationV4Wnd*>(mgr().MakeWindow(UINavigationV4Wnd::kWindowId));
        // This does not stop the test, so the result can be null and callers check it with an
        // ASSERT before use.
        EXPECT_NE(window, nullptr);
        return window;
    }
    // The layout hides a control by parking it at (-1000, -1000), so its place tells whether it is
    // shown, not a flag.
    static bool Hidden(const UIWindow* control) { return control->x == -1000 && control->y == -1000; }
    FakeNaviSource fake;
    // The window keeps the record it was given and writes its place back into
    // it when the manager closes it in TearDown, so the record outlives the test.
    UIWndInfo savedPlace;
};

TEST_F(UINavigationV4WndTest, ResultRowsShowTheCountAndTheFirstResultsLabel) {
    struct Case {
        NaviTarget first;
        int more;  // further results in the row
        std::string row;
        int icon;
    };
    // The bracketed number is the count of results in the row, one more than the extra ones: 2
    // further results give [3]. A cell with a name of its own shows that, leading space included,
    // in place of the map's name. A target without an object gets an empty label.
    const std::vector<Case> cases = {
        {fake.Cell(0, 150, 150), 2, "[3]mirefen01", 0},
        {fake.Cell(1, 150, 150, " Tool Dealer"), 0, "[1] Tool Dealer", 0},
        {fake.WholeMap(1), 0, "[1]ostvale", 1},
        {fake.Npc(), 0, "[1]Brannoc the Smith", 2},
        {fake.Monster(), 1, "[2]Dusk Moth", 3},
        {NaviTarget{6, nullptr, 0, 0, {}}, 0, "[1]", 6},
    };
    for (const Case& c : cases) {
        fake.results.push_back(c.first);
        std::vector<int> row{static_cast<int>(fake.results.size()) - 1};
        for (int i = 0; i < c.more; ++i) {
            // The further results are another map, so a label taken from any but the first one
            // would show up as a wrong name.
            fake.results.push_back(fake.WholeMap(2));
            row.push_back(static_cast<int>(fake.results.size()) - 1);
        }
        fake.rows.push_back(row);
    }
    // Opened after the fake is filled, since the window is expected to show the rows from the
    // start, without a search.
    UINavigationV4Wnd* window = Open();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->resultList->rows.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(window->resultList->rows[i], cases[i].row) << i;
        EXPECT_EQ(window->resultList->IconKindOf(static_cast<int>(i)), cases[i].icon) << i;
    }
    // The count is that of rows, not results: the six rows here hold 6 + 2 + 1 = 9 results, and
    // the text must say 6.
    EXPECT_EQ(window->resultCount->shownText, FormatString(MsgStr(3210).c_str(), static_cast<int>(cases.size())));
}

TEST_F(UINavigationV4WndTest, DetailRowsByKindAndTheMonsterPopulationWord) {
    // The pairs sit on both sides of each limit. 100 and up take the first word, 50 to 99 the
    // second, 20 to 49 the third, 5 to 19 the fourth and 1 to 4 the last. Zero and below give no
    // word.
    const std::vector<std::pair<int, std::string>> words = {{100, MsgStr(2449)}, {99, MsgStr(2450)},
                                                            {50, MsgStr(2450)},  {49, MsgStr(2451)},
                                                            {20, MsgStr(2451)},  {19, MsgStr(2452)},
                                                            {5, MsgStr(2452)},   {4, MsgStr(2453)},
                                                            {1, MsgStr(2453)},   {0, ""},
                                                            {-3, ""}};
    for (const auto& [count, word] : words) EXPECT_EQ(UINavigationV4Wnd::PopulationWord(count), word) << count;

    // This monster is made without a population, so its row must carry neither a word nor empty
    // brackets.
    CNavi_Object quiet(kNaviKindMonster, 1202, "Ash Crawler", "", 0, 0, fake.Map(0));
    fake.results = {fake.Cell(0, 150, 150), fake.WholeMap(1), fake.Npc(), fake.Monster(),
                    NaviTarget{3, fake.monster.get(), 40, 41, {}}, NaviTarget{3, &quiet, 40, 41, {}}};
    fake.rows = {{0, 1, 2, 3, 4, 5}};
    UINavigationV4Wnd* window = Open();
    ASSERT_NE(window, nullptr);
    window->FillDetailList(0);
    const std::string many = " (" + MsgStr(2449) + ")";
    // A cell shows the map's title with its place, a whole map the title, a character the map name
    // with its place. The monster targets built with cell 40, 41 are labelled by their map, the
    // one from fake.Monster() by its own name.
    const std::vector<std::string> expected = {"Mirefen Field [150,150]", "Ostvale Town", "ostvale [5,7]",
                                               "Dusk Moth" + many, "mirefen01" + many, "mirefen01"};
    EXPECT_EQ(window->detailList->rows, expected);
    EXPECT_EQ(window->detailList->iconKinds, (std::vector<int>{0, 1, 2, 3, 3, 3}));
    EXPECT_EQ(fake.selectedRow, 0);

    // Row -1 means no row: the details are emptied and the manager is told that nothing is
    // selected.
    window->FillDetailList(-1);
    EXPECT_TRUE(window->detailList->rows.empty());
    EXPECT_EQ(fake.selectedRow, -1);
}

TEST_F(UINavigationV4WndTest, SearchSelectAndGuideRunThroughTheManager) {
    UINavigationV4Wnd* window = Open();
    ASSERT_NE(window, nullptr);
    // Enter with an empty edit does nothing.
    window->SendMsg(window->searchEdit, 0);
    EXPECT_EQ(fake.searches, 0);

    fake.results = {fake.WholeMap(1), fake.Cell(1, 20, 30, " Gate"), fake.Npc()};
    // The fake hands these rows out when a search runs, so the list must still be filled from the
    // source after the search and not from what was there at opening.
    fake.searchRows = {{0, 1}, {2}};
    // Starting in the guide view makes the switch to the search view visible below.
    fake.view = UINavigationV4Wnd::kViewGuide;
    window->searchEdit->SetText("ost");
    window->SendMsg(window->searchEdit, 0);
    EXPECT_EQ(fake.searches, 1);
    EXPECT_EQ(fake.searchText, "ost");
    EXPECT_EQ(fake.clearSelections, 1);
    EXPECT_EQ(fake.view, UINavigationV4Wnd::kViewSearch);
    ASSERT_EQ(window->resultList->rows.size(), 2u);
    EXPECT_FALSE(Hidden(window->resultList)) << "the search layout shows the lists";

    // A click on the first row: its details, its first item selected.
    window->resultList->OnLBtnDown(5, 3);
    EXPECT_EQ(fake.selectedRow, 0);
    EXPECT_EQ(window->detailList->rows.size(), 2u);
    // Kind 1 is a whole map, result 0, so the click on the row has also picked the row's first
    // item.
    EXPECT_EQ(fake.selected.kind, 1);
    EXPECT_EQ(window->detailList->selectedRow, 0);

    // A detail item the manager refuses falls back to item 0.
    fake.failingItem = 1;
    window->detailList->OnLBtnDown(5, 16 + 3);
    // The refused item is tried first and item 0 after it, so the last recorded call is 0. The
    // highlighted detail row must follow the item really selected, not the one clicked.
    EXPECT_EQ(fake.selectCalls.back(), 0);
    EXPECT_EQ(fake.selectedItem, 0);
    EXPECT_EQ(window->detailList->selectedRow, 0);
    fake.failingItem = -1;
    window->detailList->OnLBtnDown(5, 16 + 3);
    EXPECT_EQ(fake.selected.x, 20);

    // Guide: the route search to the target's cell, the guide view, the chat line.
    window->SendMsg(nullptr, 6, UINavigationV4Wnd::kGuideId);
    EXPECT_EQ(fake.searchedCell, (std::pair<int, int>{20, 30}));
    EXPECT_EQ(fake.view, UINavigationV4Wnd::kViewGuide);
    ASSERT_FALSE(fake.shown.empty());
    EXPECT_EQ(fake.shown.back(), (std::pair<int, int>{0, 1}));
    EXPECT_TRUE(Hidden(window->resultList)) << "the guide layout hides the lists";
    // The edit stays in the guide layout, so a new search can be started from there.
    EXPECT_FALSE(Hidden(window->searchEdit));
}

TEST_F(UINavigationV4WndTest, GuideReportsTheCodeOfATargetItCannotUse) {
    struct Case {
        NaviTarget selected;
        int searchCode;
        int reported;
        int view;
    };
    // The first two targets are refused with the window's own codes although the route search
    // would return 0. A negative search code is reported and the view stays. The positive 3 is
    // reported too, yet the guide view still opens.
    const std::vector<Case> cases = {
        {NaviTarget{}, 0, -97, 0},
        {NaviTarget{6, fake.npc.get(), 0, 0, {}}, 0, -92, 0},
        {fake.WholeMap(0), -95, -95, 0},
        {fake.Npc(), 3, 3, 1},
    };
    UINavigationV4Wnd* window = Open();
    ASSERT_NE(window, nullptr);
    for (const Case& c : cases) {
        fake.selected = c.selected;
        // The view is put back for each case, or a switch made by an earlier one would count for
        // the next.
        fake.view = 0;
        fake.searchCode = c.searchCode;
        window->SendMsg(nullptr, 6, UINavigationV4Wnd::kGuideId);
        ASSERT_FALSE(fake.shown.empty());
        EXPECT_EQ(fake.shown.back().first, c.reported) << c.reported;
        EXPECT_EQ(fake.view, c.view) << c.reported;
    }
}

TEST_F(UINavigationV4WndTest, BackSwitchesViewsByTheGuidedTargetAndGuidance) {
    struct Case {
        bool guidedTarget;
        int view, guidance;
        int viewAfter;
        bool reselects, selectsStep;
    };
    // From the share view, guidance 2 leads back to the guide view and selects a step, while
    // guidance 1 leads to the search view and selects the item again. From the guide view itself
    // the way back to the search view needs a guided target, and without one the press changes
    // nothing.
    const Case cases[] = {
        {true, 1, 2, 0, true, false},  {true, 2, 1, 0, true, false}, {true, 0, 2, 1, false, true},
        {true, 2, 2, 1, false, true},  {false, 2, 2, 1, false, true}, {false, 2, 1, 0, true, false},
        {false, 1, 2, 1, false, false},
    };
    UINavigationV4Wnd* window = Open();
    ASSERT_NE(window, nullptr);
    // A selected row with an item is needed, or going back to the search view would have nothing
    // to select again.
    fake.rows = {{0}};
    fake.results = {fake.WholeMap(0)};
    fake.selectedRow = 0;
    for (const Case& c : cases) {
        fake.guided = c.guidedTarget ? fake.WholeMap(1) : NaviTarget{};
        fake.view = c.view;
        fake.guidance = c.guidance;
        // The recorded calls are emptied for each case because the checks ask just whether there
        // were any.
        fake.selectCalls.clear();
        fake.steps.clear();
        window->SendMsg(nullptr, 6, UINavigationV4Wnd::kBackId);
        EXPECT_EQ(fake.view, c.viewAfter) << c.view << c.guidance << c.guidedTarget;
        EXPECT_EQ(!fake.selectCalls.empty(), c.reselects) << c.view << c.guidance << c.guidedTarget;
        EXPECT_EQ(!fake.steps.empty(), c.selectsStep) << c.view << c.guidance << c.guidedTarget;
    }
}

TEST_F(UINavigationV4WndTest, SmallAndFullFormsAndTheHiddenFlag) {
    UINavigationV4Wnd* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->width, 272);
    EXPECT_EQ(window->height, 338);
    // The small form's close button exists in the full form too, but is parked off the window.
    EXPECT_TRUE(Hidden(window->smallClose));

    window->SendMsg(nullptr, 6, UIFrameWnd::kMinimiseId);
    EXPECT_EQ(fake.simpleMode, 1);
    EXPECT_EQ(window->width, 134);
    EXPECT_EQ(window->height, 61);
    EXPECT_EQ(window->targetAlpha, 170u);
    // The small form's buttons are placed from the right edge, 15 and 32 pixels in, so they move
    // with the width.
    EXPECT_EQ(window->smallClose->x, 134 - 15);
    EXPECT_EQ(window->restoreButton->x, 134 - 32);
    for (UIWindow* control : {static_cast<UIWindow*>(window->resultList), static_cast<UIWindow*>(window->searchEdit),
                              window->titleClose, static_cast<UIWindow*>(window->minimiseBox)})
        EXPECT_TRUE(Hidden(control));

    // The hidden flag belongs to the manager, and the window takes it over when its layout is
    // updated.
    fake.hidden = 1;
    window->UpdateLayout();
    EXPECT_EQ(window->shown, 0);
    // Restore has to clear both settings. If just the small form were undone, the window would
    // stay invisible.
    window->SendMsg(nullptr, 6, UINavigationV4Wnd::kRestoreId);
    EXPECT_EQ(fake.simpleMode, 0);
    EXPECT_EQ(fake.hidden, 0);
    EXPECT_EQ(window->shown, 1);
    EXPECT_EQ(window->width, 272);
    EXPECT_EQ(window->targetAlpha, 255u);
    EXPECT_EQ(window->titleClose->x, 272 - 14);

    // A click on the small form fades it to 153.
    window->SendMsg(nullptr, 6, UIFrameWnd::kMinimiseId);
    window->OnLBtnUp(10, 10);
    EXPECT_EQ(window->targetAlpha, 153u);
}

TEST_F(UINavigationV4WndTest, AGroundWalkMinimisesOnlyWithTheBoxTicked) {
    UINavigationV4Wnd* window = Open();
    ASSERT_NE(window, nullptr);
    mgr().AutoMinimizeNavigation();
    EXPECT_EQ(fake.simpleMode, 0) << "the box is clear";
    // The box starts clear, so the call above had to leave the form alone. With the tick, the same
    // call now minimises.
    window->minimiseBox->SetCheckQuiet(1);
    mgr().AutoMinimizeNavigation();
    EXPECT_EQ(fake.simpleMode, 1);
    EXPECT_EQ(window->width, 134);
    // Already small: nothing more is sent.
    window->targetAlpha = 42;
    mgr().AutoMinimizeNavigation();
    EXPECT_EQ(window->targetAlpha, 42u);
}

TEST_F(UINavigationV4WndTest, EitherBoxSetsWarpAndAirshipAndClearsScrolls) {
    UINavigationV4Wnd* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->serviceBox->state, 1) << "ticked from the manager's warp option";
    // Both boxes are run through both states, because a change of either one sets the warp and
    // airship options to that box's own state.
    for (UICheckBox* box : {window->serviceBox, window->minimiseBox}) {
        for (int state : {0, 1}) {
            // Set anew in each round, so that the clearing is seen every time and not just after
            // the first change.
            fake.scroll = true;
            // The state of the box that is not touched, kept to show that the boxes do not switch
            // each other.
            const int other = (box == window->serviceBox ? window->minimiseBox : window->serviceBox)->state;
            box->SetCheck(state);
            EXPECT_EQ(fake.warp, state == 1);
            EXPECT_EQ(fake.airship, state == 1);
            EXPECT_FALSE(fake.scroll);
            EXPECT_EQ((box == window->serviceBox ? window->minimiseBox : window->serviceBox)->state, other);
        }
    }
}

TEST_F(UINavigationV4WndTest, NavigationLinksInBase62) {
    struct Case {
        int x, y;
        const char* link;
    };
    // Each coordinate takes two digits from 0-9, a-z, A-Z. 61 is 0Z, 62 is 10, and 3843 = 61 * 62
    // + 61 is ZZ, the largest that fits. 1000 = 16 * 62 + 8 gives g8, and negative coordinates are
    // written as that same 1000.
    const Case cases[] = {
        {5, 7, "<NAVIL>ostvale0507</NAVIL>"},     {1000, 1000, "<NAVIL>ostvaleg8g8</NAVIL>"},
        {-1, -20, "<NAVIL>ostvaleg8g8</NAVIL>"},  {61, 62, "<NAVIL>ostvale0Z10</NAVIL>"},
        {0, 3843, "<NAVIL>ostvale00ZZ</NAVIL>"},
    };
    for (const Case& c : cases) EXPECT_EQ(UINavigationV4Wnd::MakeNaviLink("ostvale", c.x, c.y), c.link) << c.x;
}

// A navigation link whose options field is -222 searches the monster
// database by name instead of starting a route.
TEST_F(UINavigationV4WndTest, ADatabaseLinkStartsASearchOfThatName) {
    // The link works on the run's own manager, not on the fake, so the search is read from there.
    CNaviMgr& navi = CNaviMgr::GetInstance();
    RunLink(tagged::kNavi, {"MOSSBACK", "10", "12", "3", "-222"});
    // The name is kept behind a $$DB mark in the search text, and the kind is the link's fourth
    // field.
    EXPECT_EQ(navi.GetSearchText(), "$$DB MOSSBACK");
    EXPECT_EQ(navi.GetSearchKind(), 3);
    EXPECT_NE(mgr().GetWindow(UINavigationV4Wnd::kWindowId), nullptr) << "shown, not hidden";
    // The manager outlives the test, so the search must be cleared or later tests would start with
    // it.
    navi.Reset(true);
}

TEST_F(UINavigationV4WndTest, ShareSendsTheLinkOrEntersTheShareView) {
    UINavigationV4Wnd* window = Open();
    ASSERT_NE(window, nullptr);
    auto* probe = new FocusProbe;
    probe->Create(10, 10);
    mgr().AddWindow(probe);
    // The shared link goes to the window that has the focus, so the probe must hold it before the
    // first press.
    mgr().SetFocus(probe);

    fake.selected = NaviTarget{};
    window->SendMsg(nullptr, 6, UINavigationV4Wnd::kShareId);
    EXPECT_TRUE(probe->texts.empty()) << "no target, nothing shared";

    fake.selected = fake.Npc();
    window->SendMsg(nullptr, 6, UINavigationV4Wnd::kShareId);
    fake.selected = fake.Monster();
    window->SendMsg(nullptr, 6, UINavigationV4Wnd::kShareId);
    // The character's cell (5, 7) becomes 0507. The monster's link ends in g8g8, the digits
    // MakeNaviLink writes for 1000, 1000 and for negative coordinates.
    EXPECT_EQ(probe->texts, (std::vector<std::string>{"<NAVIL>ostvale0507</NAVIL>", "<NAVIL>mirefen01g8g8</NAVIL>"}));
    EXPECT_EQ(fake.view, 0);

    fake.selected = fake.WholeMap(0);
    window->SendMsg(nullptr, 6, UINavigationV4Wnd::kShareId);
    // A whole map names no cell to share yet, so the press sends nothing. It opens the share view
    // and starts the time for its hint, and the cell comes from a click.
    EXPECT_EQ(fake.view, UINavigationV4Wnd::kViewShare);
    EXPECT_GT(window->shareHintEnd, 0u);
    EXPECT_EQ(probe->texts.size(), 2u);

    // In the share view a click on the picture shares that cell.
    window->OnLBtnUp(3, 146);
    ASSERT_EQ(probe->texts.size(), 3u);
    // The map is 300 x 200, and this click is the second case of the next test, which gives cell
    // (0, 136).
    EXPECT_EQ(probe->texts.back(), UINavigationV4Wnd::MakeNaviLink("mirefen01", 0, 136));
    window->OnLBtnUp(3, 46);
    EXPECT_EQ(probe->texts.size(), 3u) << "above the map's cells";
}

TEST_F(UINavigationV4WndTest, ShareClicksBecomeCellsOfTheMap) {
    struct Case {
        int px, py, w, h;
        bool hit;
        int cx, cy;
    };
    // The picture starts at x = 3, as 2 misses on the same row. A 300 x 200 map leaves bands above
    // and below its cells, so the corner (3, 46) misses. A 200 x 300 map leaves them at the sides,
    // so (3, 312) misses. A square map has no bands, yet y = 313 is outside.
    const Case cases[] = {
        {3, 46, 300, 200, false, 0, 0},    {3, 146, 300, 200, true, 0, 136},  {2, 146, 300, 200, false, 0, 0},
        {270, 146, 300, 200, false, 0, 0}, {269, 312, 300, 200, false, 0, 0}, {3, 312, 200, 300, false, 0, 0},
        {103, 146, 200, 300, true, 63, 186}, {3, 313, 300, 300, false, 0, 0},
    };
    for (const Case& c : cases) {
        int cx = -1, cy = -1;
        const bool hit = UINavigationV4Wnd::ShareClickToCell(c.px, c.py, c.w, c.h, cx, cy);
        EXPECT_EQ(hit, c.hit) << c.px << "," << c.py;
        // The cell is compared just when a hit was both expected and reported. For a miss the test
        // asks nothing of cx and cy.
        if (hit && c.hit) EXPECT_EQ((std::pair<int, int>{cx, cy}), (std::pair<int, int>{c.cx, c.cy})) << c.px;
    }
}

TEST_F(UINavigationV4WndTest, ClosingWhileGuidingAsksFirst) {
    UINavigationV4Wnd* window = nullptr;
    // 173 is the answer no and 172 is yes. No comes first, so the window and the guidance are
    // still there for the second round.
    for (int answer : {173, 172}) {
        fake.guidance = 2;
        fake.view = 1;
        fake.resets.clear();
        fake.clearGuidances = 0;
        // Closing waits for the answer to a question, so the press runs as the body and the second
        // function supplies the answer while the question is open.
        RunInMode(
            [&] {
                // Opened in the first round alone. The second one goes on with the same window,
                // which the answer no has left open.
                if (!window) window = Open();
                window->SendMsg(nullptr, 6, UIFrameWnd::kCloseId);
            },
            [&] { mgr().SetModalResult(answer); });
        if (answer == 173) {
            EXPECT_EQ(fake.guidance, 2) << "no keeps everything";
            EXPECT_EQ(fake.view, 1);
            EXPECT_EQ(fake.clearGuidances, 0);
        } else {
            EXPECT_EQ(fake.guidance, 1);
            EXPECT_EQ(fake.view, 0);
            EXPECT_EQ(fake.clearGuidances, 1);
            // Yes ends the guidance and returns to the search view, but is not a full reset of the
            // navigation. That comes with a close when no guidance runs.
            EXPECT_TRUE(fake.resets.empty());
            EXPECT_NE(mgr().GetWindow(UINavigationV4Wnd::kWindowId), nullptr) << "the window stays";
        }
    }
    // Without guidance close resets the navigation and the window goes.
    fake.guidance = 1;
    fake.simpleMode = 0;
    window->SendMsg(nullptr, 6, UIFrameWnd::kCloseId);
    EXPECT_EQ(fake.resets, std::vector<bool>{true});
    // Closing only marks the window for removal. It is gone from the manager after this call, and
    // the pointer must not be used from here on.
    mgr().DeleteRemovedWindows();
    EXPECT_EQ(mgr().GetWindow(UINavigationV4Wnd::kWindowId), nullptr);
}

TEST_F(UINavigationV4WndTest, SavedPlaceStaysOnTheScreen) {
    UINavigationV4Wnd* window = Open();
    ASSERT_NE(window, nullptr);
    UIWndInfo& record = savedPlace;
    record.extra[0] = 1;
    record.x = 700;
    record.y = 500;
    // Message 34 hands over the record by address, and the window keeps that address for StoreInfo
    // below.
    window->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(&record));
    // The screen is 800 x 600, so the saved 700 is pulled back to 800 - 272 = 528 and the saved
    // 500 to 600 - 338 = 262.
    EXPECT_EQ(window->x, 800 - 272);
    EXPECT_EQ(window->y, 600 - 338);
    // Both sides are tested at once: too far left becomes 0, too far down becomes 262. StoreInfo
    // corrects the window itself as well as the record.
    window->x = -40;
    window->y = 900;
    window->StoreInfo();
    EXPECT_EQ(record.x, 0);
    EXPECT_EQ(record.y, 600 - 338);
    EXPECT_EQ(window->y, 600 - 338);
    EXPECT_EQ(record.width, 272);
    EXPECT_EQ(record.height, 338);
}

TEST_F(UINavigationV4WndTest, RoadIconNumbersOutsideOneToEightAreIgnored) {
    UINavigationV4Wnd* window = Open();
    ASSERT_NE(window, nullptr);
    // Opening the window may have loaded the grid already, so the reloads are counted from here
    // and not from zero.
    const int reloads = fake.gridReloads;
    // One number below the range, one above it and a negative one. They must neither change the
    // icon nor cause a reload of the grid.
    for (int bad : {0, 9, -1}) window->SendMsg(nullptr, 40, bad);
    EXPECT_EQ(fake.roadIcon, 1);
    EXPECT_EQ(fake.gridReloads, reloads);
    window->SendMsg(nullptr, 40, 5);
    EXPECT_EQ(fake.roadIcon, 5);
    EXPECT_EQ(fake.gridReloads, reloads + 1);
    // The button's own picture follows the choice, with the icon's number as part of the file
    // name.
    EXPECT_NE(window->roadIconButton->bitmapNames[0].find("btn_roadIocn_select5_normal.bmp"), std::string::npos);
}

TEST_F(UINavigationV4WndTest, CompanionButtonsToggleTheirWindows) {
    UINavigationV4Wnd* window = Open();
    ASSERT_NE(window, nullptr);
    // The same press opens the companion window and, when it is open, closes it. 306 is the road
    // icon window and 229 the help.
    for (auto [control, id] : {std::pair{UINavigationV4Wnd::kRoadIconId, 306}, std::pair{UINavigationV4Wnd::kHelpId, 229}}) {
        window->SendMsg(nullptr, 6, control);
        EXPECT_NE(mgr().GetWindow(id), nullptr) << id;
        window->SendMsg(nullptr, 6, control);
        // A closed window can still be found until the removed ones are deleted, so this has to
        // come before the check.
        mgr().DeleteRemovedWindows();
        EXPECT_EQ(mgr().GetWindow(id), nullptr) << id;
    }
    // The route guide opens only for a route.
    window->SendMsg(nullptr, 6, UINavigationV4Wnd::kRouteListId);
    // With an empty route the press does nothing. One link is enough for window 314 to open.
    EXPECT_EQ(mgr().GetWindow(314), nullptr);
    fake.route.push_back(std::make_unique<CNavi_Link>(kNaviKindWarp, 0, "gate", "", 10, 20, fake.Map(0), fake.Map(1),
                                                      30, 40));
    window->SendMsg(nullptr, 6, UINavigationV4Wnd::kRouteListId);
    EXPECT_NE(mgr().GetWindow(314), nullptr);
}


// The world map's stand-in: keeps the controls it is told about.
class WorldMapProbe : public UIFrameWnd {
public:
    int SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        // Message 6 carries the id of a pressed control, so the list shows what the navigation key
        // asks of the world map.
        if (msg == 6) controls.push_back(static_cast<int>(a));
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
    std::vector<int> controls;
};

TEST_F(UINavigationV4WndTest, TheNavigationKeyOpensClosesOrHandsOverToTheWorldMap) {
    tal::test::TempDir dir{true};
    // The script returns the key number unchanged, so a test can run any behaviour by pressing a
    // key with that number.
    dir.Write("keys.lua", "function GetBehaviorOfHotKey(option, key, modifier) return key end\n");
    CGameState& state = GetGameState();
    state.m_luaMgr = std::make_unique<CLuaMgr>();
    state.m_luaMgr->Init();
    ASSERT_TRUE(state.m_luaMgr->LoadFile("keys", false, true));
    state.SetKeyedOption(5, 0, 0);
    auto press = [&] {
        // The key number 142 passes through the script and comes back as the behaviour to run, the
        // one that toggles the navigation window.
        mgr().m_capturedKey = 142;
        mgr().m_capturedModifier = 0;
        mgr().RunHotKeyBehaviour(4);
        // Each press must finish its closing, or the next one would still find the old window.
        mgr().DeleteRemovedWindows();
    };
    press();
    EXPECT_NE(mgr().GetWindow(UINavigationV4Wnd::kWindowId), nullptr);
    press();
    EXPECT_EQ(mgr().GetWindow(UINavigationV4Wnd::kWindowId), nullptr);
    // The recorded reset is what the close button causes, so the key must not simply take the
    // window away.
    EXPECT_EQ(fake.resets, std::vector<bool>{true}) << "closed through its close control";

    UIWindowMgr::RegisterWindowClass(140, [] { return new WorldMapProbe; });
    auto* worldMap = dynamic_cast<WorldMapProbe*>(mgr().MakeWindow(140));
    ASSERT_NE(worldMap, nullptr);
    press();
    // With the world map open the key is passed on as its control 185, and the navigation window
    // stays closed.
    EXPECT_EQ(worldMap->controls, std::vector<int>{185});
    EXPECT_EQ(mgr().GetWindow(UINavigationV4Wnd::kWindowId), nullptr);
    // The window classes are registered for the whole run, so the probe is taken out again, as is
    // the script manager in the shared game state.
    UIWindowMgr::RegisterWindowClass(140, nullptr);
    state.CloseLuaMgr();
}

}  // namespace navi_wnd_test

namespace navi_wnd_manager_test {

// The window over the run's navigation manager.
class UINavigationV4WndManagerTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        tal::ui::InstallControlKit();
        RegisterNavigationWindows();
        CNaviMgr& navi = CNaviMgr::GetInstance();
        // No source is set here, so the window talks to the run's manager. That one is shared
        // between tests, so its tables are emptied before the two maps go in and again in
        // TearDown.
        navi.ClearNaviTables();
        navi.AddMap(new CNavi_Map(0, "ostvale", "Ostvale Town", 250, 250, 0));
        navi.AddMap(new CNavi_Map(1, "mirefen01", "Mirefen Field", 300, 200, 0));
    }
    void TearDown() override {
        CNaviMgr& navi = CNaviMgr::GetInstance();
        navi.Reset(true);
        navi.ClearNaviTables();
        UITest::TearDown();
        SetNaviWindowSource(nullptr);
        tal::ui::UninstallControlKit();
    }
};

TEST_F(UINavigationV4WndManagerTest, AChatLinkSelectsItsCellAndTheWindowShowsIt) {
    UINaviLinkButton link;
    // The link is made by the window's own function and read back by the button, so writing and
    // reading must agree: 0507 becomes (5, 7) again.
    link.linkText = UINavigationV4Wnd::MakeNaviLink("ostvale", 5, 7);
    link.OnLBtnDown(0, 0);
    CNaviMgr& navi = CNaviMgr::GetInstance();
    const NaviTarget selected = navi.GetSelectedTarget();
    EXPECT_EQ(selected.kind, 0);
    EXPECT_EQ(selected.x, 5);
    EXPECT_EQ(selected.y, 7);
    auto* window = dynamic_cast<UINavigationV4Wnd*>(mgr().GetWindow(UINavigationV4Wnd::kWindowId));
    ASSERT_NE(window, nullptr) << "the link opens the navigation window";

    // Share enters the share view of that map; a walk minimises the window.
    window->SendMsg(nullptr, 6, UINavigationV4Wnd::kShareId);
    EXPECT_EQ(navi.GetWindowView(), UINavigationV4Wnd::kViewShare);
    window->minimiseBox->SetCheckQuiet(1);
    mgr().AutoMinimizeNavigation();
    EXPECT_TRUE(navi.IsSimpleMode());
    EXPECT_EQ(window->width, UINavigationV4Wnd::kSmallWidth);

    // A change the manager makes on its own shows at the next frame.
    navi.SetSimpleMode(false);
    // The manager sends the window no message about the change. The window compares on each frame
    // and lays itself out anew.
    window->OnProcess();
    EXPECT_EQ(window->width, UINavigationV4Wnd::kFullWidth);
}

TEST_F(UINavigationV4WndManagerTest, SearchFillsTheRowsFromTheTables) {
    auto* window = dynamic_cast<UINavigationV4Wnd*>(mgr().MakeWindow(UINavigationV4Wnd::kWindowId));
    ASSERT_NE(window, nullptr);
    // Of the two maps in the tables just ostvale contains these letters, so one row with one
    // whole-map result is expected.
    window->searchEdit->SetText("ost");
    window->SendMsg(window->searchEdit, 0);
    ASSERT_EQ(window->resultList->rows.size(), 1u);
    EXPECT_EQ(window->resultList->rows[0], "[1]ostvale");
    EXPECT_EQ(window->resultList->IconKindOf(0), 1);
}

}  // namespace navi_wnd_manager_test
