// The guild window's tabs: which the rights open, the switch in place and the
// shared layout record, the member list's order, the position edits and the
// removal from a position.
#include "contents/names/CPlayerNameDictionary.h"
#include "gamestate/CGameState.h"
#include "gamestate/GuildRoster.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"
#include "ui/windows/guild_party_mail/guild/GuildMemberSort.h"
#include "ui/windows/guild_party_mail/guild/UIGuildBanishedMemberWnd.h"
#include "ui/windows/guild_party_mail/guild/UIGuildMemberManageWnd.h"
#include "ui/windows/guild_party_mail/guild/UIGuildPositionManageWnd.h"
#include "ui/windows/guild_party_mail/guild/UIGuildTotalInfoWnd.h"

#include <gtest/gtest.h>

#include <map>

#include <string>
#include <vector>

namespace guild_windows_test {

// Tests the guild window from its plain rules up to its live tabs. Tab rights, member sorting and
// tax parsing are called directly on small tables of cases; Member builds a record from a small
// number and Ids turns a sorted list back into those numbers. The window tests use
// GuildWindowsTest, which fills the global roster, the player's identity and the name cache, then
// make a window through UIWindowMgr inside Play and drive it with SendMsg. Results are read from
// the window's fields, the roster and the manager, and a Frame must run before a deleted window is
// gone.
GuildMemberInfo Member(int32_t id, const std::string& name, int32_t position, int32_t level, int32_t online,
                       float share = 0.0f, int32_t contribution = 0, int32_t job = 0) {
    GuildMemberInfo m;
    m.accountId = 2000000 + id;
    m.characterId = 150000 + id;
    m.name = name;
    m.positionId = position;
    m.level = level;
    m.online = online;
    m.share = share;
    m.tributeExp = contribution;
    m.job = job;
    return m;
}

// Takes off the 150000 that Member adds, so an expected order can be written as {4, 2, 1}:
// character 150004 comes back as 4.
std::vector<int32_t> Ids(const std::vector<GuildMemberInfo>& members) {
    std::vector<int32_t> ids;
    for (const GuildMemberInfo& m : members) ids.push_back(m.characterId - 150000);
    return ids;
}

// Tabs 0 and 3 open under every mask tried here, even 0. Bit 0x01 adds tab 1, 0x02 tab 2, 0x10 tab
// 4 and 0x80 tab 5, so 0x93, which is the four together, opens tabs 0 to 5. Tab 6 stays shut even
// for -1, where every bit is set.
TEST(GuildTabGatingTest, TheRightsMaskOpensTheTabs) {
    const struct {
        int32_t mask;
        std::vector<bool> open;  // tabs 0..6
    } cases[] = {
        {-1, {true, true, true, true, true, true, false}},
        {0, {true, false, false, true, false, false, false}},
        {0x01, {true, true, false, true, false, false, false}},
        {0x02, {true, false, true, true, false, false, false}},
        {0x10, {true, false, false, true, true, false, false}},
        {0x80, {true, false, false, true, false, true, false}},
        {0x93, {true, true, true, true, true, true, false}},
    };
    // The open list is indexed without a bounds check, so a new case needs seven entries, one for
    // each tab from 0 to 6.
    for (const auto& c : cases)
        for (int tab = 0; tab <= 6; ++tab)
            EXPECT_EQ(UIGuildWnd::MayOpenTab(tab, c.mask), c.open[static_cast<size_t>(tab)])
                << "mask " << c.mask << " tab " << tab;
}

// Direction 1 is ascending and 2 descending. Descending is not a plain reversal in the number
// columns: members with equal keys keep their roster order, so column 1 gives 4, 1, 3, 2, 5. The
// two text columns, 0 and 2, do turn equal keys round, and their descending orders are the exact
// reverse of the ascending ones.
TEST(GuildMemberSortTest, ColumnsSortStablyAndEqualNamesTurnRoundDescending) {
    // Equal keys in every column: the order before a sort shows what it keeps.
    const std::vector<GuildMemberInfo> roster = {
        Member(1, "Tamsin", 2, 40, 0, 10.0f, 300, 7), Member(2, "Brannoc", 1, 55, 1, 30.0f, 100, 4),
        Member(3, "Tamsin", 2, 40, 1, 10.0f, 300, 7), Member(4, "Alder", 3, 61, 0, 50.0f, 900, 4),
        Member(5, "Tamsin", 1, 55, 0, 30.0f, 100, 7),
    };
    // The sorter asks this function for a job's name and sorts column 2 by the text. Job 4 becomes
    // Archer and job 7 Warden, so members 2 and 4 come before 1, 3 and 5 when ascending.
    tal::ui::GuildMemberSort sorter([](int32_t job) { return job == 4 ? std::string("Archer") : std::string("Warden"); });
    // Levels 40, 40, 55, 55, 61 and shares 10, 10, 30, 30, 50 rank the five members alike, which
    // is why columns 3 and 4 expect the same orders. Swapping those two keys would not fail this
    // table.
    const struct {
        int column, direction;
        std::vector<int32_t> order;
    } cases[] = {
        {0, 1, {4, 2, 1, 3, 5}}, {0, 2, {5, 3, 1, 2, 4}},  // equal names turned round
        {1, 1, {2, 5, 1, 3, 4}}, {1, 2, {4, 1, 3, 2, 5}},  // equal positions keep their order
        {2, 1, {2, 4, 1, 3, 5}}, {2, 2, {5, 3, 1, 4, 2}},
        {3, 1, {1, 3, 2, 5, 4}}, {3, 2, {4, 2, 5, 1, 3}},
        {4, 1, {1, 3, 2, 5, 4}}, {4, 2, {4, 2, 5, 1, 3}},
        {5, 1, {2, 5, 1, 3, 4}}, {5, 2, {4, 1, 3, 2, 5}},
    };
    for (const auto& c : cases) {
        // Starts from a fresh copy for every case, because a sort that keeps equal keys in place
        // depends on the order it is given; sorting the last result again would change the
        // expected ties.
        std::vector<GuildMemberInfo> members = roster;
        sorter.ByColumn(members, c.column, c.direction);
        EXPECT_EQ(Ids(members), c.order) << "column " << c.column << " direction " << c.direction;
    }
    std::vector<GuildMemberInfo> members = roster;
    sorter.ByColumn(members, 3, 2);
    // Column 3 descending leaves 4, 2, 5, 1, 3. Members 2 and 3 are on line, so they move to the
    // front in that order and 4, 5, 1 follow in theirs.
    tal::ui::GuildMemberSort::OnlineFirst(members);
    EXPECT_EQ(Ids(members), (std::vector<int32_t>{2, 3, 4, 5, 1})) << "online first, each group in column order";
    // The names were converted during the column 0 cases above, so one more sort by name must
    // leave the count as it is.
    const size_t conversions = sorter.ConversionCount();
    sorter.ByColumn(members, 0, 1);
    EXPECT_EQ(sorter.ConversionCount(), conversions) << "the names' wide keys are kept";
}

// The compact roster leaves the stored names empty: the name column sorts by
// the names the rows show, which the name cache fills in.
TEST(GuildMemberSortTest, NamesSortAsTheRowsShowThem) {
    // With the stored names empty, all three would tie and ascending order would stay 1, 2, 3. The
    // expected 2, 3, 1 can come only from the shown names: Corvin, Maelis, Wren.
    const std::vector<GuildMemberInfo> roster = {Member(1, "", 1, 10, 1), Member(2, "", 1, 10, 1),
                                                 Member(3, "", 1, 10, 1)};
    const std::map<int32_t, std::string> shown = {{150001, "Wren"}, {150002, "Corvin"}, {150003, "Maelis"}};
    // The second function supplies the name to sort by. The job function is left empty, since
    // column 2 is not sorted here. The lambda holds the map by reference, so the map must outlive
    // the sorter, and at() throws for a character that is not in it.
    tal::ui::GuildMemberSort sorter({}, [&](const GuildMemberInfo& m) { return shown.at(m.characterId); });
    std::vector<GuildMemberInfo> members = roster;
    sorter.ByColumn(members, 0, 1);
    EXPECT_EQ(Ids(members), (std::vector<int32_t>{2, 3, 1}));
    sorter.ByColumn(members, 0, 2);
    EXPECT_EQ(Ids(members), (std::vector<int32_t>{1, 3, 2}));
}

// Gives each test a guild of three with four positions, seen by its master. The roster, game state
// and name cache are global, so SetUp writes them afresh and TearDown empties them; otherwise one
// test's guild would carry over into the next.
class GuildWindowsTest : public tal::test::UIHarnessTest {
protected:
    GuildWindowsTest() : UIHarnessTest(1024, 768) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // asked about here before going on without a working harness.
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        RegisterCommonWindows();
        RegisterGuildPartyMailWindows();
        GuildRoster& roster = GetGuildRoster();
        roster.Reset();
        roster.guildId = 7001;
        roster.guildName = "Emberwick";
        roster.masterName = "Oriel";
        roster.isMaster = 1;
        roster.positionNames = {{0, "Warden"}, {1, "Reeve"}, {2, "Lamplighter"}, {3, "Novice"}};
        for (const auto& [id, name] : roster.positionNames) {
            GuildPositionInfo p;
            p.positionId = id;
            // The order runs one ahead of the id: position 1 has order 2. The tax test at the end
            // relies on this to see that the order survives an edit.
            p.order = id + 1;
            p.name = name;
            roster.positions.push_back(p);
        }
        // Oriel holds position 0, the master's, and Tamsin is the one member off line. The menu
        // test depends on both.
        roster.members = {Member(1, "Oriel", 0, 70, 1), Member(2, "Brannoc", 1, 55, 1), Member(3, "Tamsin", 2, 40, 0)};
        for (const GuildMemberInfo& m : roster.members)
            CPlayerNameDictionary::GetInstance().AddName(static_cast<uint32_t>(m.characterId), m.name);
        // Matches Member(1, ...), so the player is Oriel. Tests that need an ordinary member
        // change the identity themselves.
        GetGameState().m_identity.characterId = 150001;
        GetGameState().m_identity.accountId = 2000001;
    }
    // The windows go first, while the roster, the names and the control kit they were built with
    // still exist, and the base harness goes last.
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        GetGuildRoster().Reset();
        GetGameState().m_identity = IdentityState{};
        GetGameState().SetCharName("");
        CPlayerNameDictionary::GetInstance().ClearAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }
};

// Window 59 stands for the guild window as a whole, while each tab answers to its own id: 60 is
// tab 0, 61 is tab 1 and 65 is tab 5. The layout record named GUILDWNDINFO holds the place and, in
// extra[0], the tab to open next.
TEST_F(GuildWindowsTest, TabsSwitchInPlaceAndTheGuildWindowReopensTheLastTab) {
    Play([&] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        UIWndInfo& layout = windows.GetWndInfo("GUILDWNDINFO");
        layout = {};
        layout.x = 5000;  // off the screen: the default takes its place, tab 0 with it
        layout.width = 400;
        layout.height = 317;
        // Tab 1 is remembered here but must not be used: a place outside the 1024 wide screen
        // discards the remembered tab as well, so window 60 opens at 0, 34.
        layout.extra[0] = 1;
        UIWindow* first = windows.MakeWindow(59);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(windows.GetWindow(60), first);
        EXPECT_EQ(first->x, 0);
        EXPECT_EQ(first->y, 34);
        windows.DeleteWindow(59);
        Frame();
        // Closing a window writes its tab into the record, as the check for 5 further down shows,
        // so tab 1 is put back before the second opening.
        layout.extra[0] = 1;
        // 0x81 is 0x80 and 0x01, which opens tabs 5 and 1 beside 0 and 3. Tab 2 stays closed, and
        // that gives the test one refused switch and one allowed switch.
        GetGuildRoster().windowTabs = 0x81;
        UIWindow* members = windows.MakeWindow(59);
        ASSERT_NE(members, nullptr);
        EXPECT_EQ(windows.GetWindow(61), members) << "the tab of the record";
        // A place other than the default, so that the next tab can be seen to take it over.
        members->Move(120, 90);

        members->SendMsg(nullptr, UIGuildWnd::kMsgSwitchTab, 2);
        Frame();
        EXPECT_NE(windows.GetWindow(61), nullptr) << "no position right";
        members->SendMsg(nullptr, UIGuildWnd::kMsgSwitchTab, 6);
        Frame();
        EXPECT_NE(windows.GetWindow(61), nullptr) << "the total tab has no button";

        // The switch puts another window object in place of the old one: id 61 is empty afterwards
        // and 65 is filled. The members pointer is therefore not used past this frame.
        members->SendMsg(nullptr, UIGuildWnd::kMsgSwitchTab, 5);
        Frame();
        EXPECT_EQ(windows.GetWindow(61), nullptr);
        UIWindow* notice = windows.GetWindow(65);
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->x, 120);
        EXPECT_EQ(notice->y, 90);

        windows.MakeWindow(26);
        EXPECT_TRUE(windows.DeleteWindow(59));
        Frame();
        EXPECT_EQ(windows.GetWindow(26), nullptr) << "the position list goes with the guild window";
        EXPECT_EQ(layout.extra[0], 5);
        // Nothing is set by hand this time; the tab comes from the 5 that the close has just
        // stored.
        UIWindow* again = windows.MakeWindow(59);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(windows.GetWindow(65), again);
        windows.DeleteWindow(59);
        Frame();
    });
}

// The answer to a scroll message is the distance really moved, not the one asked for. With 30
// records the first row can reach 19, as 11 rows fit. From row 13 a page of 10 is cut to 6 and
// lands on 19; from row 9 a move of -20 is cut to -9. A table with nothing to scroll answers 0.
TEST_F(GuildWindowsTest, TheListTabsScrollTheirRecordsRefreshAndCloseTheGuildWindow) {
    // Window, records, then the message, its word, the answer and the first row after it.
    struct Step {
        int msg;
        intptr_t a;
        int answer, firstRow;
    };
    const struct {
        int tab;
        int records;  // banished members given; the total table has none
        std::vector<Step> steps;
    } cases[] = {
        {4, 30, {{7, 3, 3, 3}, {10, 0, 10, 13}, {10, 0, 6, 19}, {9, 0, -10, 9}, {7, -20, -9, 0}, {7, -1, 0, 0}}},
        {6, 0, {{7, 3, 0, 0}, {10, 0, 0, 0}, {9, 0, 0, 0}}},
    };
    for (const auto& c : cases) {
        Play([&] {
            UIWindowMgr& windows = UIWindowMgr::GetInstance();
            GuildRoster& roster = GetGuildRoster();
            // The roster is shared by both cases, so the exiles of the first must not remain for
            // the second.
            roster.banished.clear();
            for (int i = 0; i < c.records; ++i) roster.banished.push_back({150100 + i, "Exile" + std::to_string(i), "", "idle"});
            UIWndInfo& layout = windows.GetWndInfo("GUILDWNDINFO");
            layout = {};
            layout.width = UIGuildWnd::kWidth;
            layout.height = UIGuildWnd::kHeight;
            // The record opens the tab directly. This is how tab 6 is reached, since the switch
            // message refuses it in the test above.
            layout.extra[0] = c.tab;
            auto* tab = dynamic_cast<UIGuildWnd*>(windows.MakeWindow(59));
            ASSERT_NE(tab, nullptr);
            ASSERT_EQ(windows.GetWindow(UIGuildWnd::kFirstTabWindow + c.tab), tab);
            // The two classes share no scroll member through UIGuildWnd here, so both casts are
            // tried and firstRow reads from the one that is not null.
            auto* list = dynamic_cast<UIGuildBanishedMemberWnd*>(tab);
            auto* totals = dynamic_cast<UIGuildTotalInfoWnd*>(tab);
            ASSERT_TRUE(list || totals);
            const auto firstRow = [&] { return list ? list->scroll.firstRow : totals->scroll.firstRow; };
            for (const Step& step : c.steps) {
                EXPECT_EQ(tab->SendMsg(nullptr, step.msg, step.a), step.answer) << "tab " << c.tab << " msg " << step.msg;
                EXPECT_EQ(firstRow(), step.firstRow) << "tab " << c.tab << " msg " << step.msg;
            }
            if (list) {
                // Fewer records after a refresh pull the first row back in range.
                tab->SendMsg(nullptr, 7, 15);
                // The scroll before this reaches row 15. With 14 records and 11 visible rows the
                // last valid first row is 3, so the refresh must pull it back there.
                roster.banished.resize(14);
                EXPECT_EQ(tab->SendMsg(nullptr, UIGuildWnd::kMsgRefresh), 0);
                EXPECT_EQ(list->scroll.firstRow, 3);
                // Four records fit without scrolling, so both the first row and the scroll range
                // fall to 0.
                roster.banished.resize(4);
                tab->SendMsg(nullptr, UIGuildWnd::kMsgRefresh);
                EXPECT_EQ(list->scroll.firstRow, 0);
                EXPECT_EQ(list->scroll.scrollable, 0);
            }
            EXPECT_FALSE(windows.IsRemovalQueued(tab));
            // Closing merely queues the removal, so the tab pointer is still valid for the check
            // that follows and the window disappears with the next Frame.
            EXPECT_EQ(tab->SendMsg(nullptr, 6, UIFrameWnd::kCloseId), 0);
            EXPECT_TRUE(windows.IsRemovalQueued(tab)) << "the close button closes the guild window";
            Frame();
            EXPECT_EQ(windows.GetWindow(UIGuildWnd::kFirstTabWindow + c.tab), nullptr);
        });
    }
    GetGuildRoster().banished.clear();
}

// Two paths change a position. The drop-down collects its choices in the window's own pending map,
// while DemoteSelected writes straight to the roster's pendingMemberPositions. Both are keyed by
// character id, and both must leave the master alone.
TEST_F(GuildWindowsTest, ThePositionDropDownAndTheRemovalNeverGiveTheMastersPosition) {
    Play([&] {
        auto* list = dynamic_cast<UIGuildMemberManageWnd*>(UIWindowMgr::GetInstance().MakeWindow(61));
        ASSERT_NE(list, nullptr);
        GuildRoster& roster = GetGuildRoster();
        // The selection is a row number, and the window may list members in another order than the
        // roster, so the row is looked up by character id. An absent member gives -1.
        auto find = [&](int id) {
            for (int i = 0; i < static_cast<int>(list->members.size()); ++i)
                if (list->members[static_cast<size_t>(i)].characterId == 150000 + id) return i;
            return -1;
        };
        list->selected = find(2);
        list->SendMsg(nullptr, UIGuildMemberManageWnd::kMsgPositionChosen, 0);
        EXPECT_TRUE(list->pending.empty()) << "position 0 is the master's";
        list->selected = find(1);
        list->SendMsg(nullptr, UIGuildMemberManageWnd::kMsgPositionChosen, 2);
        EXPECT_TRUE(list->pending.empty()) << "the master keeps position 0";
        list->selected = find(2);
        // Same message as the two refused ones, but with an ordinary member and an ordinary
        // position, which shows that the refusals come from the 0 and from the master.
        list->SendMsg(nullptr, UIGuildMemberManageWnd::kMsgPositionChosen, 2);
        ASSERT_EQ(list->pending.size(), 1u);
        EXPECT_EQ(list->pending.at(150002).positionId, 2);

        list->selected = find(3);
        ASSERT_TRUE(list->DemoteSelected());
        ASSERT_EQ(roster.pendingMemberPositions.count(150003), 1u);
        EXPECT_EQ(roster.pendingMemberPositions.at(150003).positionId, 3) << "the guild's lowest position";
        list->selected = find(1);
        EXPECT_FALSE(list->DemoteSelected()) << "the master is not moved";
        // Names and positions are cut down together so that the two lists still agree on a guild
        // with position 0 alone.
        roster.positionNames = {{0, "Warden"}};
        roster.positions.resize(1);
        list->selected = find(2);
        EXPECT_FALSE(list->DemoteSelected()) << "a guild of one position has nowhere to put them";
        UIWindowMgr::GetInstance().DeleteWindow(59);
        Frame();
    });
}

TEST_F(GuildWindowsTest, TheMenuOffersWhatThePlayersPlaceAllows) {
    Play([&] {
        auto* list = dynamic_cast<UIGuildMemberManageWnd*>(UIWindowMgr::GetInstance().MakeWindow(61));
        ASSERT_NE(list, nullptr);
        GuildRoster& roster = GetGuildRoster();
        // Selects a member, opens the menu and returns the action numbers in menu order. The
        // selection is cleared first, so a member who is not listed cannot inherit the row of the
        // call before.
        auto actionsFor = [&](int id) {
            list->selected = -1;
            for (int i = 0; i < static_cast<int>(list->members.size()); ++i)
                if (list->members[static_cast<size_t>(i)].characterId == 150000 + id) list->selected = i;
            list->SendMsg(nullptr, UIGuildMemberManageWnd::kMsgOpenMenu);
            std::vector<int> actions;
            for (const auto& item : list->menuItems) actions.push_back(item.second);
            return actions;
        };
        // The master (Oriel, 150001), known by name: expel and removal, whisper to those on line, mail to all.
        GetGameState().SetCharName("Oriel");
        // The cases together tell the numbers apart: 16 expels, 59 removes from the position, 20
        // whispers and 58 mails. Brannoc is on line and gets all four.
        EXPECT_EQ(actionsFor(2), (std::vector<int>{16, 59, 20, 58}));
        EXPECT_EQ(actionsFor(3), (std::vector<int>{16, 59, 58})) << "off line: no whisper";
        EXPECT_TRUE(actionsFor(1).empty()) << "the master does not leave";
        // A member with the expel right (Brannoc), the master's name known only.
        GetGameState().m_identity.characterId = 150002;
        GetGameState().m_identity.accountId = 2000002;
        GetGameState().SetCharName("Brannoc");
        roster.isMaster = 0;
        roster.mayBanish = 1;
        // The expel right brings 16 but not 59, which in this test appears for the master alone.
        // Tamsin is off line, so 20 is missing too.
        EXPECT_EQ(actionsFor(3), (std::vector<int>{16, 58}));
        EXPECT_EQ(actionsFor(1), (std::vector<int>{20, 58})) << "the master is never expelled";
        EXPECT_EQ(actionsFor(2), (std::vector<int>{17})) << "the player may leave";
        UIWindowMgr::GetInstance().DeleteWindow(18);
        UIWindowMgr::GetInstance().DeleteWindow(59);
        Frame();
    });
}

// ParseTax writes the value even when it returns false: 99 is out of range and is stored as 50, -5
// as 0. Empty text counts as a valid 0, and reading stops at the first character that is no digit,
// so 7x gives 7.
TEST_F(GuildWindowsTest, TaxesAreClampedAndEditsBecomePendingPositions) {
    int tax = 0;
    const struct {
        const char* text;
        int tax;
        bool inRange;
    } cases[] = {{"99", 50, false}, {"-5", 0, false}, {"50", 50, true}, {"0", 0, true}, {"", 0, true}, {"7x", 7, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(UIGuildPositionManageWnd::ParseTax(c.text, tax), c.inRange) << c.text;
        EXPECT_EQ(tax, c.tax) << c.text;
    }
    Play([&] {
        auto* window = dynamic_cast<UIGuildPositionManageWnd*>(UIWindowMgr::GetInstance().MakeWindow(62));
        ASSERT_NE(window, nullptr);
        Frame();
        window->taxEdits[1]->SetText("99");
        // The edit itself goes along as the sender beside its control id, as it would when the
        // player finishes typing.
        window->SendMsg(window->taxEdits[1], 6, UIGuildPositionManageWnd::kTaxEditId);
        window->titleEdits[1]->SetText("Bellringer");
        window->SendMsg(window->titleEdits[1], 6, UIGuildPositionManageWnd::kTitleEditId);
        // The tax and the title were sent separately but belong to position 1, so they must merge
        // into one entry instead of the second replacing the first.
        ASSERT_EQ(window->pending.size(), 1u);
        EXPECT_EQ(window->pending.at(1).tributePercent, 50);
        EXPECT_EQ(window->pending.at(1).name, "Bellringer");
        // Applying moves the entries from the window to the roster's pendingPositions and empties
        // the window's own map. Order 2 comes from SetUp, as neither edit touched it.
        window->SendMsg(nullptr, 6, UIGuildPositionManageWnd::kApplyId);
        EXPECT_TRUE(window->pending.empty());
        ASSERT_EQ(GetGuildRoster().pendingPositions.count(1), 1u);
        EXPECT_EQ(GetGuildRoster().pendingPositions.at(1).order, 2);
        UIWindowMgr::GetInstance().DeleteWindow(59);
        Frame();
    });
}

}  // namespace guild_windows_test
