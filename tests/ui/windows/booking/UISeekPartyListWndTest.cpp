// The booking list (169): the search request's bytes and refusals, the last
// search's matching, paging with the wheel, the more row, whispers, the
// alarm and the way to the registration window.
#include "BookingTestSupport.h"
#include "script/MsgStr.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/booking/BookingControls.h"
#include "ui/windows/booking/UISeekPartyListWnd.h"

#include <gtest/gtest.h>

#include <cstring>

namespace booking_test {

// Helpers for list tests that need no server answers: rows go straight into the board and
// advertisements are built from a level, a map key and jobs. The board outlives a single InMode
// run, which some tests use to look at a second list.
class UISeekPartyListWndTest : public BookingWndTest {
protected:
    UISeekPartyListWnd* OpenList() {
        // An open list is removed and its deletion finished first, so MakeWindow has to build a
        // new one with no conditions left from the last search.
        mgr().DeleteWindow(UISeekPartyListWnd::kWindowId);
        mgr().DeleteRemovedWindows();
        return dynamic_cast<UISeekPartyListWnd*>(mgr().MakeWindow(UISeekPartyListWnd::kWindowId));
    }
    static PartyBookingRow Row(const char* name) {
        PartyBookingRow row;
        row.leaderName = row.whisperName = name;
        row.timeText = " 12 : 30 ";
        row.levelText = "30~45";
        row.placeText = "Valdris Reach valdris";
        row.jobText = "Knight";
        return row;
    }
    static void FillRows(int count, bool moreRow) {
        CPartyBookingList& board = CPartyBookingList::GetInstance();
        // Ids start at 1, so the list row with index 0 is id 1. Odd ids belong to Mirelda and even
        // ones to Tovan, which the whisper test relies on.
        for (int id = 1; id <= count; ++id) board.shownRows[id] = Row(id % 2 ? "Mirelda" : "Tovan");
        // The more row takes the next free key, so it stands behind the advertisements.
        if (moreRow) board.shownRows[count + 1].isMoreRow = 1;
        // The request for the next page carries this id, so it has to match the last row filled
        // in.
        board.lastEntryId = count;
    }
    static PartyBookingEntry Advert(int16_t level, int16_t mapKey, std::array<int16_t, 6> jobs) {
        PartyBookingEntry entry;
        entry.level = level;
        // Splits the key the way the map code joins it: 0x0102 becomes region 1 and map index 2.
        entry.mapIndex = static_cast<uint8_t>(mapKey & 0xFF);
        entry.region = static_cast<int8_t>(mapKey >> 8);
        entry.jobs = jobs;
        return entry;
    }
};

TEST_F(UISeekPartyListWndTest, FindSendsTheConditions) {
    struct Case {
        const char* name;
        const char* level;
        int region, map, group, job;
        Bytes sent;
    };
    // Row 0 of region and group means no condition, sent as map 0 and job -1. A map row counts
    // only under a chosen region: rows 2 and 3 give 0x0203. What a job row stands for depends on
    // its group, so row 0 of group 3 is job 11 and row 3 of group 1 is job 4.
    const Case cases[] = {
        {"everything at row 0", "", 0, 0, 0, 0, {0x04, 0x08, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 10, 0}},
        {"region row 2, map row 3", "30", 2, 3, 0, 0, {0x04, 0x08, 30, 0, 3, 2, 0xFF, 0xFF, 0, 0, 0, 0, 10, 0}},
        {"region row 0 whatever the map", "", 0, 2, 0, 0, {0x04, 0x08, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 10, 0}},
        {"second jobs, row 0", "", 0, 0, 3, 0, {0x04, 0x08, 0, 0, 0, 0, 11, 0, 0, 0, 0, 0, 10, 0}},
        {"roles, row 3", "", 0, 0, 1, 3, {0x04, 0x08, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 10, 0}},
    };
    for (const Case& c : cases) {
        InMode([&] {
            UISeekPartyListWnd* list = OpenList();
            ASSERT_NE(list, nullptr);
            list->levelEdit->SetText(c.level);
            // The region is chosen before the map and the group before the job, because the second
            // box of each pair is read in terms of the first.
            list->SendMsg(list->regionCombo, 39, c.region);
            list->SendMsg(list->mapCombo, 39, c.map);
            list->SendMsg(list->groupCombo, 39, c.group);
            list->SendMsg(list->jobCombo, 39, c.job);
            list->SendMsg(nullptr, 6, UISeekPartyListWnd::kFindId);
        });
        EXPECT_EQ(Sent(), std::vector<Bytes>{c.sent}) << c.name;
    }
    // No case may raise a message box; the check covers all five at once.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(UISeekPartyListWndTest, TheSameFindTwiceSendsOnceAndKeepsTheRows) {
    InMode([&] {
        UISeekPartyListWnd* list = OpenList();
        list->levelEdit->SetText("30");
        list->SendMsg(nullptr, 6, UISeekPartyListWnd::kFindId);
        // These rows stand for the server's answer. A new search would clear them, so their
        // survival shows that the repeated find did nothing.
        FillRows(3, false);
        list->SendMsg(nullptr, 6, UISeekPartyListWnd::kFindId);
        EXPECT_EQ(CPartyBookingList::GetInstance().shownRows.size(), 3u);
        EXPECT_EQ(CPartyBookingList::GetInstance().searchLevel, 30) << "the board's filter for a closed list";
        list->levelEdit->SetText("31");
        list->SendMsg(nullptr, 6, UISeekPartyListWnd::kFindId);
        EXPECT_TRUE(CPartyBookingList::GetInstance().shownRows.empty()) << "a new search starts afresh";
    });
    // Three finds, but the second had the same conditions as the first, so only two packets leave.
    EXPECT_EQ(Sent().size(), 2u);
}

TEST_F(UISeekPartyListWndTest, BadLevelsAreRefused) {
    // The first text fails as not all digits. The second is a proper number but above 99, and the
    // box names that limit.
    const std::pair<const char*, std::string> cases[] = {
        {"1a", MsgStr(1770)},
        {"100", tal::booking::FormatNumber(MsgStr(2601), 99)},
    };
    for (const auto& [levelText, box] : cases) {
        // Before C++20 a lambda could not capture a structured binding, so it gets this plain
        // pointer.
        const char* level = levelText;
        boxes.clear();
        InMode([&] {
            UISeekPartyListWnd* list = OpenList();
            list->levelEdit->SetText(level);
            list->SendMsg(nullptr, 6, UISeekPartyListWnd::kFindId);
            // -5 is the value a new list holds before any search. A refused find must not
            // overwrite it, or later advertisements would be matched against a search that was
            // never sent.
            EXPECT_EQ(list->lastLevel, -5) << "the last search stays";
        });
        EXPECT_EQ(boxes, std::vector<std::string>{box}) << level;
        EXPECT_TRUE(Sent().empty()) << level;
    }
}

TEST_F(UISeekPartyListWndTest, NewAdvertisementsMatchTheLastSearch) {
    InMode([&] {
        UISeekPartyListWnd* list = OpenList();
        // A list that has not searched yet has no conditions and takes every advertisement.
        EXPECT_TRUE(list->MatchesSearch(Advert(1, 0x0505, {-1, -1, -1, -1, -1, -1}))) << "before any search";
        // A searched level of 30 accepts levels from 30 up to 30 + 15 = 45, both ends included, so
        // 29 and 46 fail.
        list->lastLevel = 30;
        for (int level : {30, 38, 45}) EXPECT_TRUE(list->MatchesSearch(Advert(level, 0, {}))) << level;
        for (int level : {29, 46}) EXPECT_FALSE(list->MatchesSearch(Advert(level, 0, {}))) << level;
        // Level 0 switches the level condition off, which lets the level 50 advertisements below
        // depend on map and job alone. Both must fit, and the job may stand in any slot: 11 is
        // found in the second.
        list->lastLevel = 0;
        list->lastMap = 0x0102;
        list->lastJob = 11;
        EXPECT_TRUE(list->MatchesSearch(Advert(50, 0x0102, {5, 11, -1, -1, -1, -1})));
        EXPECT_FALSE(list->MatchesSearch(Advert(50, 0x0103, {5, 11, -1, -1, -1, -1})));
        EXPECT_FALSE(list->MatchesSearch(Advert(50, 0x0102, {5, 12, -1, -1, -1, -1})));
    });
}

TEST_F(UISeekPartyListWndTest, TheAlarmSoundsOnlyWhenTicked) {
    InMode([&] {
        UISeekPartyListWnd* list = OpenList();
        // Lines left from opening the window are taken out first, so that those read later come
        // from PlayAlarm.
        mgr().TakePendingChatLines();
        list->alarmBox->state = 0;
        // The chat line is what a test can observe of the alarm, so its absence stands for
        // silence.
        list->PlayAlarm();
        EXPECT_TRUE(mgr().TakePendingChatLines().empty());
        list->alarmBox->state = 1;
        list->PlayAlarm();
        const auto lines = mgr().TakePendingChatLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].text, MsgStr(1753));
        list->SendMsg(nullptr, 6, UIFrameWnd::kCloseId);
        EXPECT_EQ(CPartyBookingList::GetInstance().alarmOn, 1) << "the close keeps the box's state";
        EXPECT_EQ(CPartyBookingList::GetInstance().GetListView(), nullptr) << "a closed list lends no filter";
    });
    // A second run builds a new list, so the tick can only have come from the board, where the
    // close stored it.
    InMode([&] {
        EXPECT_EQ(OpenList()->alarmBox->state, 1) << "the next list shows it";
    });
}

TEST_F(UISeekPartyListWndTest, AMatchingAdvertisementIsFiledSilentlyWithTheAlarmOff) {
    CPartyBookingList& board = CPartyBookingList::GetInstance();
    board.LoadMapList(*GetGameState().m_luaMgr);
    InMode([&] {
        UISeekPartyListWnd* list = OpenList();
        list->alarmBox->state = 0;
        // With no further pages pending, a new advertisement goes directly among the shown rows.
        board.morePending = 0;
        mgr().TakePendingChatLines();
        PartyBookingEntry entry = Advert(33, 0x0101, {11, -1, -1, -1, -1, -1});
        entry.id = 12;
        entry.leaderName = "Sefa";
        board.OnEntryAdded(entry);
        EXPECT_EQ(board.shownRows.count(12), 1u);
        EXPECT_TRUE(mgr().TakePendingChatLines().empty());
        list->alarmBox->state = 1;
        // A new id is needed for a second row. The two calls together show that the tick decides
        // only about the chat line: both advertisements are filed.
        entry.id = 13;
        board.OnEntryAdded(entry);
        EXPECT_EQ(board.shownRows.count(13), 1u);
        EXPECT_EQ(mgr().TakePendingChatLines().size(), 1u);
    });
}

TEST_F(UISeekPartyListWndTest, TheWheelPagesThreeRowsAndClamps) {
    FillRows(7, false);
    InMode([&] {
        UISeekPartyListWnd* list = OpenList();
        list->UpdateScrollBar();
        EXPECT_TRUE(list->scrollActive);
        list->OnWheel(-120);
        // Five rows are visible, so with seven the first row can be at most 7 - 5 = 2.
        EXPECT_EQ(list->firstRow, 2) << "3 rows asked, 2 possible";
        list->OnWheel(120);
        EXPECT_EQ(list->firstRow, 0);
        // Rows begin at y 120 and are 40 high: 125 falls in row 0, and 165 gives (165 - 120) / 40
        // = 1.
        EXPECT_EQ(list->HitTestRow(100, 125), 0);
        EXPECT_EQ(list->HitTestRow(100, 165), 1);
        EXPECT_EQ(list->HitTestRow(10, 165), -1) << "left of the rows";
        EXPECT_EQ(list->HitTestRow(100, 100), -1) << "above the rows";
    });
}

TEST_F(UISeekPartyListWndTest, DoubleClickingTheMoreRowAsksForTheNextPage) {
    FillRows(5, true);
    CPartyBookingList& board = CPartyBookingList::GetInstance();
    board.morePending = 1;
    InMode([&] {
        UISeekPartyListWnd* list = OpenList();
        list->UpdateScrollBar();
        // Scrolls down by one row, since the more row is the sixth entry and only five fit.
        list->SendMsg(list->scrollBar, 7, 1);
        EXPECT_EQ(list->firstRow, 1);
        // y is 290, which is visible row (290 - 120) / 40 = 4; adding the first row 1 gives entry
        // 5, counted from 0.
        list->OnLBtnDblClk(100, 120 + 4 * 40 + 10);  // the sixth entry: the more row
        EXPECT_EQ(list->selected, 5);
        EXPECT_EQ(board.shownRows.count(6), 0u) << "the more row goes";
    });
    // The next page is asked for with the ordinary search request. The 5 is the id of the last
    // advertisement held, and the conditions are still those of an empty search.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x04, 0x08, 0, 0, 0, 0, 0xFF, 0xFF, 5, 0, 0, 0, 10, 0}}));
    // Without more pages the more request only shows what waits.
    board.morePending = 0;
    // A row that has arrived but is not shown yet; the more request moves it to the shown rows
    // without sending a packet.
    board.pendingRows[40] = Row("Sefa");
    InMode([&] {
        OpenList()->SendMsg(nullptr, 6, UISeekPartyListWnd::kMoreId);
        EXPECT_EQ(board.shownRows.count(40), 1u);
    });
    EXPECT_TRUE(Sent().empty());
}

TEST_F(UISeekPartyListWndTest, WhisperOpensAWindowForOthersOnly) {
    FillRows(2, false);
    // The player takes the name of the even rows, so whispering to row 1 would mean whispering to
    // oneself.
    std::strcpy(GetGameState().m_charName.data(), "Tovan");
    InMode([&] {
        UISeekPartyListWnd* list = OpenList();
        list->SendMsg(nullptr, 6, UISeekPartyListWnd::kWhisperId);
        EXPECT_EQ(mgr().WhisperWindowCount(), 0u) << "nothing selected";
        list->OnLBtnDown(100, 165);  // Tovan: the player
        list->SendMsg(nullptr, 6, UISeekPartyListWnd::kWhisperId);
        EXPECT_EQ(mgr().WhisperWindowCount(), 0u);
        // A double click selects the row and opens the whisper in one step, without the button.
        list->OnLBtnDblClk(100, 125);  // Mirelda
        EXPECT_NE(mgr().GetWhisperWindow("Mirelda"), nullptr);
    });
    // The name lives in the shared game state and would otherwise follow into later tests.
    GetGameState().m_charName.fill('\0');
}

TEST_F(UISeekPartyListWndTest, RecruitTogglesTheRegistrationWindowAndHelpOpens) {
    InMode([&] {
        UISeekPartyListWnd* list = OpenList();
        list->SendMsg(list->recruitButton, 98, UISeekPartyListWnd::kRecruitId);
        EXPECT_NE(mgr().GetWindow(168), nullptr);
        // The same message closes the window again, and it is gone from the manager at once, with
        // no frame in between.
        list->SendMsg(list->recruitButton, 98, UISeekPartyListWnd::kRecruitId);
        EXPECT_EQ(mgr().GetWindow(168), nullptr);
        list->SendMsg(nullptr, 6, UISeekPartyListWnd::kHelpId);
        EXPECT_NE(mgr().GetWindow(173), nullptr);
    });
}

}  // namespace booking_test
