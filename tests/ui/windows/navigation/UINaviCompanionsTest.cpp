// The navigation window's companions: the icon list box, the route guide
// (314), the road-icon chooser (306), the help (229) and the airship trip.
#include "NaviWindowFakes.h"
#include "ui/framework/UITestSupport.h"
#include "script/CPrivateAirplaneMgr.h"
#include "script/ItemTablesState.h"
#include "script/MsgStr.h"
#include "ui/controls/ControlKit.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UITextViewer.h"
#include "ui/windows/navigation/NavigationWindows.h"
#include "ui/windows/navigation/UIListBox_NaviSearch.h"
#include "ui/windows/navigation/UINavigationHelpWnd.h"
#include "ui/windows/navigation/UINavigationRuideWnd.h"
#include "ui/windows/navigation/UINavigationV4Wnd.h"
#include "ui/windows/navigation/UINavigationroadiconWnd.h"
#include "ui/windows/navigation/UIPrivateAirplaneWnd.h"
#include "ui/controls/UIStaticText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace navi_companions_test {

using navi_window_fakes::FakeNaviSource;

// Keeps what its children tell it.
class ListParent : public UIWindow {
public:
    // Notes the message first and then hands it to the base class, so the parent still behaves
    // like an ordinary window.
    int SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        if (msg == 6) notices.push_back({static_cast<int>(a), static_cast<int>(b)});
        if (msg == 40) icons.push_back(static_cast<int>(a));
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    }
    std::vector<std::pair<int, int>> notices;
    std::vector<int> icons;
};

class UINaviCompanionsTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        tal::ui::InstallControlKit();
        RegisterNavigationWindows();
        SetNaviWindowSource(&fake);
    }
    // The windows' source is cleared only after the base has torn down, and before the fixture's
    // fake is destroyed, so no pointer to it is left behind.
    void TearDown() override {
        UITest::TearDown();
        SetNaviWindowSource(nullptr);
        tal::ui::UninstallControlKit();
    }
    // A height of 64 shows four rows of 16 pixels. The icon kinds cycle through 0 to 3, and 321 is
    // the id that the parent's notices carry.
    UIListBox_NaviSearch* MakeList(ListParent& parent, int rows) {
        parent.Create(200, 200);
        auto* list = new UIListBox_NaviSearch;
        list->Create(100, 64);  // four rows
        list->windowId = 321;
        parent.AddChild(list);
        for (int i = 0; i < rows; ++i) list->AddRow(i % 4, "row " + std::to_string(i));
        return list;
    }
    FakeNaviSource fake;
};

// Three rows fit into four places, so neither the wheel nor message 10 may move the first row.
TEST_F(UINaviCompanionsTest, ShortListsDoNotScroll) {
    ListParent parent;
    UIListBox_NaviSearch* list = MakeList(parent, 3);
    EXPECT_EQ(list->verticalActive, 0);
    list->OnWheel(-120);
    list->SendMsg(nullptr, 10);
    EXPECT_EQ(list->firstRow, 0);
    // y = 50 falls into the fourth place (50 / 16 = 3), but the last row has index 2. Such a click
    // selects nothing and sends no notice.
    list->OnLBtnDown(5, 16 * 3 + 2);
    EXPECT_EQ(list->selectedRow, -1) << "below the rows";
    EXPECT_TRUE(parent.notices.empty());
    // y = 18 is row 1, and the parent hears of it under the list's id.
    list->OnLBtnDown(5, 16 + 2);
    EXPECT_EQ(parent.notices, (std::vector<std::pair<int, int>>{{321, 1}}));
}

TEST_F(UINaviCompanionsTest, LongListsScrollSixRowsANotchAndPage) {
    ListParent parent;
    UIListBox_NaviSearch* list = MakeList(parent, 20);
    ASSERT_EQ(list->iconKinds.size(), 20u);
    EXPECT_EQ(list->verticalActive, 1);
    // 20 rows less the 4 visible ones leave 16 as the last possible first row.
    EXPECT_EQ(list->verticalBar->maximum, 16);
    list->OnWheel(-120);
    EXPECT_EQ(list->firstRow, 6);
    list->OnWheel(120);
    EXPECT_EQ(list->firstRow, 0);
    // Message 10 pages down and 9 pages up by 3, one less than the visible rows, so one row stays
    // in view. Message 7 sets the position directly, so it needs the clamp.
    list->SendMsg(nullptr, 10);
    EXPECT_EQ(list->firstRow, 3);
    list->SendMsg(nullptr, 7, 100);
    EXPECT_EQ(list->firstRow, 16) << "clamped to rows - visible";
    list->SendMsg(nullptr, 9);
    EXPECT_EQ(list->firstRow, 13);
    // Rows and icon kinds run in parallel and have to be emptied together. The position goes back
    // to 0 as well, since the old 13 would lie past the end of a short new list.
    list->Reset();
    EXPECT_TRUE(list->rows.empty());
    EXPECT_TRUE(list->iconKinds.empty());
    EXPECT_EQ(list->firstRow, 0);
}

TEST_F(UINaviCompanionsTest, RouteGuideRowsFromStartToTarget) {
    struct Case {
        int links;
        std::pair<int, int> goal;
        std::vector<int> icons;
        std::string last;
    };
    // Each link adds a row and the goal adds the last one: 100 for the start, 200 for the links
    // after it, 300 for the goal, so three links make four rows. In the second case x is 0, and
    // the goal is then shown without its cell even though y is 9.
    const std::vector<Case> cases = {
        {3, {44, 55}, {100, 200, 200, 300}, "ostvale (44 55)"},
        {0, {0, 9}, {300}, "ostvale"},
    };
    fake.goalMap = fake.Map(1);
    for (const Case& c : cases) {
        fake.route.clear();
        // The links differ in x, so the first row's (10 20) shows that the list begins with the
        // first link.
        for (int i = 0; i < c.links; ++i)
            fake.route.push_back(std::make_unique<CNavi_Link>(kNaviKindWarp, 0, "gate", "", 10 + i, 20, fake.Map(0),
                                                              fake.Map(1), 30, 40));
        fake.goalPos = c.goal;
        auto* guide = dynamic_cast<UINavigationRuideWnd*>(mgr().MakeWindow(UINavigationRuideWnd::kWindowId));
        ASSERT_NE(guide, nullptr);
        EXPECT_EQ(guide->list->iconKinds, c.icons);
        ASSERT_FALSE(guide->list->rows.empty());
        EXPECT_EQ(guide->list->rows.back(), c.last);
        if (c.links) EXPECT_EQ(guide->list->rows.front(), "mirefen01 (10 20)");
        // Message 60 refills from the manager.
        fake.route.clear();
        // The refresh has to rebuild the list, not add to it: with the route gone, just the goal's
        // row is left.
        guide->SendMsg(nullptr, UINavigationRuideWnd::kMsgRefresh);
        EXPECT_EQ(guide->list->iconKinds, std::vector<int>{300});
        guide->SendMsg(nullptr, 6, UIFrameWnd::kCloseId);
        mgr().DeleteRemovedWindows();
        EXPECT_EQ(mgr().GetWindow(UINavigationRuideWnd::kWindowId), nullptr);
    }
    // A long name is cut to 49 bytes.
    fake.goalMap = nullptr;
    // The goal's cell is (0, 0), so no coordinates follow the name and the row is exactly the cut
    // name.
    CNavi_Map longMap(9, std::string(60, 'q'), "Q", 10, 10, 0);
    fake.goalMap = &longMap;
    fake.goalPos = {0, 0};
    auto* guide = dynamic_cast<UINavigationRuideWnd*>(mgr().MakeWindow(UINavigationRuideWnd::kWindowId));
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->list->rows.back(), std::string(49, 'q'));
}

TEST_F(UINaviCompanionsTest, RoadIconHitsAndFramePlaces) {
    struct Hit {
        int x, y, icon;
    };
    // The icons stand in two rows of four, 36 pixels apart. Each one's area starts one pixel
    // inside its frame and is 31 pixels wide and high: icon 1 covers x 11 to 41 and y 25 to 55,
    // icon 8 covers x 119 to 149 and y 61 to 91. The points giving 0 lie in the gaps or one pixel
    // outside an edge.
    const Hit hits[] = {{42, 30, 0}, {116, 58, 0}, {11, 25, 1}, {149, 91, 8}, {41, 55, 1},
                        {47, 63, 6}, {83, 40, 3},  {10, 30, 0}, {150, 91, 0}, {119, 92, 0}};
    for (const Hit& h : hits) EXPECT_EQ(UINavigationroadiconWnd::IconAt(h.x, h.y), h.icon) << h.x << "," << h.y;
    struct Place {
        int n, x, y;
    };
    // x = 10 + 36 * column, with y 24 for the first four and 60 for the rest, so icon 8 is at 10 +
    // 3 * 36 = 118. Numbers outside 1 to 8 give x 0.
    const Place places[] = {{1, 10, 24}, {4, 118, 24}, {5, 10, 60}, {8, 118, 60}, {0, 0, 24}, {9, 0, 60}};
    for (const Place& p : places) {
        int fx = -1, fy = -1;
        UINavigationroadiconWnd::FramePosition(p.n, fx, fy);
        EXPECT_EQ((std::pair<int, int>{fx, fy}), (std::pair<int, int>{p.x, p.y})) << p.n;
    }
}

TEST_F(UINaviCompanionsTest, AChosenRoadIconGoesToTheNavigationWindow) {
    // The navigation window is made first because the chooser takes its place from it, 113 pixels
    // to the right of its left edge.
    auto* navigation = dynamic_cast<UINavigationV4Wnd*>(mgr().MakeWindow(UINavigationV4Wnd::kWindowId));
    ASSERT_NE(navigation, nullptr);
    auto* chooser = dynamic_cast<UINavigationroadiconWnd*>(mgr().MakeWindow(UINavigationroadiconWnd::kWindowId));
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->x, navigation->x + 113);
    EXPECT_EQ(chooser->frame->x, 10) << "the manager's icon 1";
    // This point is in the gap after icon 1, so the choice stays as it was.
    chooser->OnLBtnUp(42, 30);
    EXPECT_EQ(fake.roadIcon, 1);
    // Third column, second row: icon 3 + 4 = 7, with its frame at x = 10 + 2 * 36 = 82.
    chooser->OnLBtnUp(90, 70);
    EXPECT_EQ(fake.roadIcon, 7);
    EXPECT_EQ(chooser->frame->x, 82);
    EXPECT_EQ(chooser->frame->y, 60);
}

TEST_F(UINaviCompanionsTest, HelpHoldsItsThirtyLinesAndCloses) {
    auto* help = dynamic_cast<UINavigationHelpWnd*>(mgr().MakeWindow(UINavigationHelpWnd::kWindowId));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->width, 310);
    EXPECT_EQ(help->x, 100);
    ASSERT_NE(help->viewer, nullptr);
    // A lower bound, because the viewer's rows are what is counted here, not the lines handed to
    // it.
    EXPECT_GE(help->viewer->rows.size(), 30u);
    EXPECT_EQ(help->SendMsg(nullptr, 6, UIFrameWnd::kCloseId), 0);
    mgr().DeleteRemovedWindows();
    EXPECT_EQ(mgr().GetWindow(UINavigationHelpWnd::kWindowId), nullptr);
}

// Adds the airship's rules to the fixture: where a trip may start, where it may end and which
// items pay for it.
class UIPrivateAirplaneTest : public UINaviCompanionsTest {
protected:
    void SetUp() override {
        UINaviCompanionsTest::SetUp();
        // These names end in .gat while the current map is given as .rsw, so the window has to
        // compare them without regard to the ending.
        airplane.AddStartableMap("mirefen01.gat");
        airplane.AddStartableMap("ostvale.gat");
        airplane.AddEndableMap("ostvale.gat");
        airplane.AddEndableMap("mirefen01.gat");
        airplane.AddNeedItem(7001);  // no name
        airplane.AddNeedItem(7002);
        // The item tables are shared by all tests, so TearDown erases this entry again.
        ItemTables().items[7002].identifiedName = "Skyward Coupon";
    }
    void TearDown() override {
        ItemTables().items.erase(7002);
        UINaviCompanionsTest::TearDown();
    }
    // Passes the fixture's own rules. On an 800 pixel wide screen the 208 wide window is centred
    // at x = (800 - 208) / 2 = 296.
    UIPrivateAirplaneWnd* Prepare() { return UIPrivateAirplaneWnd::Prepare(fake, 800, 600, &airplane); }
    CPrivateAirplaneMgr airplane;
};

TEST_F(UIPrivateAirplaneTest, ChecksLeaveTheLastFailuresNotice) {
    struct Case {
        const char* current;
        NaviTarget target;
        bool dead;
        int notice;  // 0: none
        bool enabled;
    };
    CNavi_Map far(7, "cinderreach", "Cinderreach", 100, 100, 0);
    // In order: an allowed trip, a trip to the map the player is already on, an NPC as the target,
    // a start and a goal that are both unlisted, and a dead player. The NPC notice is the one that
    // leaves payment possible; the others disable the button.
    const std::vector<Case> cases = {
        {"ostvale.rsw", fake.WholeMap(0), false, 0, true},
        {"ostvale.rsw", fake.WholeMap(1), false, 3353, false},
        {"mirefen01.rsw", fake.Npc(), false, 3387, true},
        {"gloomhollow.rsw", NaviTarget{1, &far, 0, 0, {}}, false, 3332, false},
        {"ostvale.rsw", fake.WholeMap(0), true, 3354, false},
    };
    for (const Case& c : cases) {
        fake.currentMap = c.current;
        fake.selected = c.target;
        fake.dead = c.dead;
        UIPrivateAirplaneWnd* window = Prepare();
        EXPECT_EQ(window->width, 208);
        EXPECT_EQ(window->x, 296);
        EXPECT_EQ(window->y, 245);
        EXPECT_EQ(window->notice, c.notice ? MsgStr(c.notice) : std::string()) << c.current << c.notice;
        // Two items can pay, but 7001 has no name and gets no button. The one button belongs to
        // 7002, the second item.
        ASSERT_EQ(window->payButtons.size(), 1u) << "the unnamed item leaves its row empty";
        EXPECT_EQ(window->payButtons[0]->y, 52);
        EXPECT_EQ(window->payButtons[0]->disabled, !c.enabled) << c.notice;
        mgr().RemoveWindow(window);
        mgr().DeleteRemovedWindows();
    }
}

TEST_F(UIPrivateAirplaneTest, APaymentSendsTheTripAndALongNameIsRefused) {
    fake.currentMap = "mirefen01.rsw";
    fake.selected = fake.WholeMap(1);
    UIPrivateAirplaneWnd* window = Prepare();
    // The click carries the item id as its second value, and the request pairs it with the goal's
    // name, ending included.
    window->SendMsg(nullptr, 6, UIPrivateAirplaneWnd::kPayId, 7002);
    EXPECT_EQ(fake.airshipRequests, (std::vector<std::pair<std::string, int>>{{"ostvale.gat", 7002}}));

    // Twelve letters and ".gat" do not fit the request's 15 characters.
    CNavi_Map longName(8, "ostvalecoast", "Ostvale Coast", 100, 100, 0);
    // The goal is listed as allowed, so its length is the one thing that can refuse it: 12 + 4 =
    // 16 characters.
    airplane.AddEndableMap("ostvalecoast.gat");
    fake.selected = NaviTarget{1, &longName, 0, 0, {}};
    UIPrivateAirplaneWnd* refused = Prepare();
    EXPECT_EQ(refused->notice, MsgStr(3332));
    EXPECT_TRUE(refused->payButtons[0]->disabled);
    // The message goes straight to the window, past the disabled button, so the window has to
    // refuse the payment itself. The count of 1 is the trip sent earlier.
    refused->SendMsg(nullptr, 6, UIPrivateAirplaneWnd::kPayId, 7002);
    EXPECT_EQ(fake.airshipRequests.size(), 1u) << "never sent cut";
}

}  // namespace navi_companions_test
