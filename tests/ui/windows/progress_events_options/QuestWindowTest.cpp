// The quest window, its detail window and the quest display against a quest
// store filled here: which ids each tab lists, what the row boxes do (the
// lock box's request byte for byte), scrolling, the rebuild that brings one
// quest forward, and the display's layout rules.
#include "contents/quest/CRenewQuestMgr.h"
#include "network/CConnection.h"
#include "network/CPacketIdSequence.h"
#include "support/TempDir.h"
#include "support/TestServer.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UITestSupport.h"
#include "ui/windows/progress_events_options/quest/QuestUi.h"
#include "ui/windows/progress_events_options/quest/QuestWindows.h"
#include "ui/windows/progress_events_options/quest/UIOngoingQuestScrollWnd.h"
#include "ui/windows/progress_events_options/quest/UIQuestDisplay.h"
#include "ui/windows/progress_events_options/quest/UIRenewDetailQuestInfoWnd.h"
#include "ui/windows/progress_events_options/quest/UIRenewQuestScrollBar.h"
#include "ui/windows/progress_events_options/quest/UIRenewQuestWnd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace quest_window_test {

using Bytes = std::vector<uint8_t>;

// Makes a quest with the given number of objectives, each 0 of 5 done. The count is stored as
// given but at most three slots are filled, so a larger count does not write past the slots set
// here.
OngoingQuestInfo Ongoing(const std::string& title, uint8_t active, int8_t hunts = 0) {
    OngoingQuestInfo q;
    q.title = title;
    q.summary = title + " summary";
    q.state = active;
    q.huntCount = hunts;
    for (int i = 0; i < hunts && i < 3; ++i) {
        q.huntTargetId[static_cast<size_t>(i)] = 1301;
        q.huntName[static_cast<size_t>(i)] = "Bramblehop";
        q.huntRequired[static_cast<size_t>(i)] = 5;
    }
    return q;
}

RecommendedQuestInfo Recommended(const std::string& title, uint8_t active) {
    RecommendedQuestInfo q;
    q.title = title;
    q.state = active;
    return q;
}

// Runs the quest windows against a real store and a connection to a local test server. Sending is
// held, so a request a window makes stays in the connection's queue, where Sent can read its exact
// bytes.
class QuestWindowTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        RegisterQuestWindows();
        ASSERT_TRUE(CRenewQuestMgr::CreateInstance());
        ASSERT_TRUE(server.Start());
        // A packet id sequence left by an earlier test is dropped before connecting, so that these
        // tests start without one.
        CPacketIdSequence::DestroyInstance();
        CTalConnection& connection = CTalConnection::GetInstance();
        ASSERT_TRUE(connection.Connect({"127.0.0.1", server.Port(), ""}));
        connection.SetHoldSend(true);
    }
    void TearDown() override {
        CTalConnection& connection = CTalConnection::GetInstance();
        // The held bytes are dropped before holding ends and the connection closes, so that
        // requests queued by one test do not reach the next.
        connection.ClearHeldSend();
        connection.SetHoldSend(false);
        connection.Disconnect();
        connection.ClearBuffers();
        server.Stop();
        UIWindowMgr::ResetInstance();
        CRenewQuestMgr::DestroyInstance();
        UITest::TearDown();
    }
    static CRenewQuestMgr& Quests() { return *CRenewQuestMgr::GetInstance(); }
    // Copies the held queue and then empties it, so a call returns only what was queued since the
    // call before. Calling it without using the result throws away what setting up has queued.
    static Bytes Sent() {
        CTalConnection& connection = CTalConnection::GetInstance();
        const CByteBuffer& held = connection.GetHeldSendQueue();
        Bytes bytes(static_cast<size_t>(held.Size()));
        held.Peek(held.Size(), bytes.data());
        connection.ClearHeldSend();
        return bytes;
    }
    static UIRenewQuestWnd* Open() { return dynamic_cast<UIRenewQuestWnd*>(mgr().MakeWindow(321)); }
    static UIRenewDetailQuestInfoWnd* Detail() { return dynamic_cast<UIRenewDetailQuestInfoWnd*>(mgr().GetWindow(322)); }
    // Only the button press is sent, so a test relying on this needs a box that acts on the press
    // and not on the release. The point 2, 2 is in the box's own coordinates.
    static void Click(UIWindow* box) {
        ASSERT_NE(box, nullptr);
        box->OnLBtnDown(2, 2);
    }
    // Three ongoing quests (two active) and three recommended ones (one off).
    static void FillStore() {
        // The ids go in out of order, and a switched-off quest stands among the active ones, so
        // the lists can only come out right if the window sorts and splits them.
        Quests().StoreOngoingQuest(7, Ongoing("Seventh", 1));
        Quests().StoreOngoingQuest(3, Ongoing("Third", 0));
        Quests().StoreOngoingQuest(5, Ongoing("Fifth", 1));
        Quests().InsertRecommendedQuest(40, Recommended("Forty", 1));
        Quests().InsertRecommendedQuest(20, Recommended("Twenty", 1));
        Quests().InsertRecommendedQuest(30, Recommended("Thirty", 0));
    }

    tal::test::TempDir dir{true};
    tal::test::TestServer server;
};

TEST_F(QuestWindowTest, EachTabListsItsIdsFromTheStore) {
    FillStore();
    UIRenewQuestWnd* window = Open();
    ASSERT_NE(window, nullptr);
    // Tab 0 takes the active ongoing quests 5 and 7 in id order, and tab 2 takes the inactive
    // quest 3. Tab 1 keeps both kinds: 20 and 40 are active, and 30 follows them although it is
    // less than 40.
    EXPECT_EQ(window->lists[0], (std::vector<uint32_t>{5, 7}));
    EXPECT_EQ(window->lists[1], (std::vector<uint32_t>{20, 40, 30})) << "active ones first";
    EXPECT_EQ(window->lists[2], (std::vector<uint32_t>{3}));
    EXPECT_EQ(window->currentTab, 0);
    // Two rows carry both boxes; the rest carry none.
    for (int r = 0; r < UIRenewQuestWnd::kRows; ++r) {
        const bool used = r < 2;
        EXPECT_EQ(window->viewBoxes[static_cast<size_t>(r)]->shown, used ? 1 : 0) << r;
        EXPECT_EQ(window->lockBoxes[static_cast<size_t>(r)]->shown, used ? 1 : 0) << r;
        EXPECT_EQ(window->rowIcons[static_cast<size_t>(r)]->shown, used ? 1 : 0) << r;
    }
    // Message 22 switches the tab to the number it carries, here the recommended quests, and
    // refills the rows.
    window->SendMsg(nullptr, 22, 1);
    EXPECT_EQ(window->viewBoxes[0]->shown, 0) << "recommended rows have only the lock";
    EXPECT_EQ(window->lockBoxes[2]->shown, 1);
    EXPECT_EQ(window->lockBoxes[2]->state, 0) << "the switched-off one";
    // The first visit of the tab shows the first switched-off recommended quest.
    ASSERT_NE(Detail(), nullptr);
    EXPECT_EQ(Detail()->questId, 30u);
    EXPECT_EQ(Detail()->recommended, 1);
    // Closing the list closes its detail.
    mgr().DeleteWindow(321);
    EXPECT_EQ(mgr().GetWindow(322), nullptr);
}

TEST_F(QuestWindowTest, TheLockBoxAsksTheServerAndChangesNothingHere) {
    FillStore();
    UIRenewQuestWnd* window = Open();
    ASSERT_NE(window, nullptr);
    // Empties the queue, so that the comparisons below see only what the clicks send.
    Sent();
    struct Case {
        int tab;
        Bytes bytes;
    };
    const Case cases[] = {
        {0, {0xB6, 0x02, 5, 0, 0, 0, 0}},  // active: the box opens, the quest is switched off
        {2, {0xB6, 0x02, 3, 0, 0, 0, 1}},  // inactive: the box locks, the quest is switched on
    };
    for (const Case& c : cases) {
        // After the switch row 0 holds the tab's first quest: 5 on tab 0 and 3 on tab 2. The last
        // request byte is the state asked for, the opposite of the present one.
        window->SendMsg(nullptr, 22, c.tab);
        Click(window->lockBoxes[0]);
        EXPECT_EQ(Sent(), c.bytes) << c.tab;
    }
    // The click changes neither the lists nor the stored state. If the window switched the quest
    // itself, it would disagree with the server whenever the request was refused.
    EXPECT_EQ(window->lists[0], (std::vector<uint32_t>{5, 7})) << "until the server answers";
    EXPECT_EQ(Quests().GetOngoingQuest(3).state, 0);
    // The request is 2 bytes of packet id, 4 of quest id and 1 of state, 7 in all, and has to
    // agree with the connection's own size table. The second check uses four different id bytes to
    // show their order.
    EXPECT_EQ(static_cast<int>(tal::quest::BuildQuestActivation(1, true).size()), CConnection::GetPacketSize(0x02B6));
    EXPECT_EQ(tal::quest::BuildQuestActivation(0x01020304, true), (Bytes{0xB6, 0x02, 4, 3, 2, 1, 1}));
}

TEST_F(QuestWindowTest, TheViewBoxWatchesTheQuestAndTheRecommendedLockReorders) {
    // The clicks write lists under SaveData, so the folder is made first. The path is relative to
    // the working directory, and dir.Read finds the files under the same path.
    std::filesystem::create_directory("SaveData");
    FillStore();
    UIRenewQuestWnd* window = Open();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->viewBoxes[1]->state, 1);
    // Row 1 of the first tab is quest 7, from the list 5, 7. The click clears its simpleView flag
    // in the store and writes the id to the saved list, with no request sent.
    Click(window->viewBoxes[1]);
    EXPECT_EQ(Quests().GetOngoingQuest(7).simpleView, 0);
    EXPECT_TRUE(Sent().empty()) << "the view box is the client's own choice";
    EXPECT_NE(dir.Read("SaveData/OngoingSimpleViewList.lua").find("7"), std::string::npos);

    window->SendMsg(nullptr, 22, 1);
    // Unlike the ongoing quests, a recommended one is switched off at once in the local store.
    // Only 40 stays active and moves to the front; 20 and 30 follow in id order.
    Click(window->lockBoxes[0]);  // quest 20 switched off
    EXPECT_EQ(Quests().GetRecommendedQuest(20).state, 0);
    EXPECT_EQ(window->lists[1], (std::vector<uint32_t>{40, 20, 30}));
    EXPECT_TRUE(Sent().empty());
    EXPECT_NE(dir.Read("SaveData/RecommendedActiveList.lua").find("20"), std::string::npos);
}

TEST_F(QuestWindowTest, TenQuestsScrollByThreeRowsAWheelNotchWithinTheRange) {
    for (uint32_t id = 1; id <= 10; ++id) Quests().StoreOngoingQuest(id, Ongoing("Q" + std::to_string(id), 1));
    UIRenewQuestWnd* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->scrolls, 1);
    // Ten quests with a largest first row of 1 means nine rows fit. A notch of three rows down is
    // therefore held at 1, and a notch up comes back to 0.
    EXPECT_EQ(window->scrollBar->maximum, 1);
    window->OnWheel(-120);
    EXPECT_EQ(window->firstRow, 1);
    window->OnWheel(120);
    EXPECT_EQ(window->firstRow, 0);
    // The row under the pointer follows the scroll.
    window->OnWheel(-120);
    // The rows begin at y 24, so 23 is above them, and x 369 lies outside them. With the list
    // scrolled by one, the top row answers with list index 1, not 0.
    EXPECT_EQ(window->RowAt(40, 24), 1);
    EXPECT_EQ(window->RowAt(40, 23), -1);
    EXPECT_EQ(window->RowAt(369, 30), -1);
}

TEST_F(QuestWindowTest, AQuestAskedForBringsItsTabRowAndDetailForward) {
    for (uint32_t id = 1; id <= 12; ++id) Quests().StoreOngoingQuest(id, Ongoing("Q" + std::to_string(id), 0));
    UIRenewQuestWnd* window = Open();
    ASSERT_NE(window, nullptr);
    // Message 23 names a quest, here 11. All the quests are inactive, so it is found on tab 2 at
    // index 10. Nine rows fit, so the first row has to be 2 for rows 2 to 10 to show it.
    window->SendMsg(nullptr, 23, 0, 11);
    EXPECT_EQ(window->currentTab, 2);
    EXPECT_EQ(window->selected, 10);
    EXPECT_EQ(window->firstRow, 2) << "the tenth row down is brought into view";
    ASSERT_NE(Detail(), nullptr);
    EXPECT_EQ(Detail()->questId, 11u);
    EXPECT_EQ(Detail()->recommended, 0);
}

TEST_F(QuestWindowTest, TheDetailStandsBesideTheListShowsItsEndAndRefreshesCounts) {
    OngoingQuestInfo quest = Ongoing("Thaw the Marsh", 1, 1);
    // Quests 9 and 10 differ only in id and deadline. The year 1970 stands for no deadline and
    // leaves the end text empty, while the 2027 date is written with zero-padded fields.
    quest.deadlineYear = 1970;
    Quests().StoreOngoingQuest(9, quest);
    quest.deadlineYear = 2027;
    quest.deadlineMonth = 3;
    quest.deadlineDay = 4;
    quest.deadlineHour = 5;
    quest.deadlineMinute = 6;
    Quests().StoreOngoingQuest(10, quest);
    UIRenewQuestWnd* window = Open();
    ASSERT_NE(window, nullptr);
    window->Move(50, 50);  // room for the detail on the right of an 800-wide screen
    window->OnLBtnDown(50, 30);
    UIRenewDetailQuestInfoWnd* detail = Detail();
    ASSERT_NE(detail, nullptr);
    // The detail stands 381 pixels to the right of the list's left edge, 50 + 381 = 431, and takes
    // the list's top.
    EXPECT_EQ(detail->x, 431);
    EXPECT_EQ(detail->y, 50);
    EXPECT_EQ(detail->questId, 9u);
    EXPECT_TRUE(detail->endText.empty());
    detail->SetQuest(10, false);
    EXPECT_NE(detail->endText.find(" [2027/03/04 05:06]"), std::string::npos) << detail->endText;

    ASSERT_EQ(detail->ongoingContent->huntLines.size(), 1u);
    EXPECT_EQ(detail->ongoingContent->huntLines[0]->fullText, "Bramblehop ( 0 / 5 )");
    quest.huntCurrent[0] = 2;
    // Storing under the same id replaces the quest, but the open detail keeps its old line until
    // message 23 makes it read the counts again, which turns 0 / 5 into 2 / 5.
    Quests().StoreOngoingQuest(10, quest);
    detail->SendMsg(nullptr, 23, 0);
    EXPECT_EQ(detail->ongoingContent->huntLines[0]->fullText, "Bramblehop ( 2 / 5 )");
}

TEST_F(QuestWindowTest, TheDisplayListsWatchedActiveQuestsByTheirEntryHeights) {
    // Tops: 0 (no objective: 40), 40 (one: 50), 90 (two: 80), 170 (four: 40), 210 (one), 260.
    Quests().StoreOngoingQuest(1, Ongoing("None", 1, 0));
    Quests().StoreOngoingQuest(2, Ongoing("One", 1, 1));
    Quests().StoreOngoingQuest(3, Ongoing("Off", 0, 1));
    Quests().StoreOngoingQuest(4, Ongoing("Two", 1, 2));
    OngoingQuestInfo four = Ongoing("Four", 1, 3);
    // The count is raised to 4 after the three slots are filled, since the helper fills no more.
    // Such an entry gets the height of one without objectives, 40.
    four.huntCount = 4;
    Quests().StoreOngoingQuest(5, four);
    OngoingQuestInfo unwatched = Ongoing("Unwatched", 1, 1);
    // The unwatched quest is active, and the one named Off is watched but inactive. Both must take
    // no height, or the tops of the entries after them would shift.
    unwatched.simpleView = 0;
    Quests().StoreOngoingQuest(6, unwatched);
    Quests().StoreOngoingQuest(7, Ongoing("Fifth shown", 1, 1));
    Quests().StoreOngoingQuest(8, Ongoing("Sixth shown", 1, 1));
    struct Case {
        int y, row;
    };
    // The four-objective entry is as high as it is drawn (40); the sixth
    // listed quest is neither drawn nor clicked.
    const Case cases[] = {{0, 0},   {10, 0},   {11, -1},  {40, 1},  {50, 1},
                          {90, 3},  {170, 4},  {181, -1}, {210, 6}, {260, -1}};
    // An entry is hit only in its first 11 pixels: 170 to 180 hits the fourth one and 181 misses.
    // The row is the quest's place among all stored ones, so quest 4 answers 3 although it is the
    // third drawn.
    for (const Case& c : cases) EXPECT_EQ(UIQuestDisplay::QuestRowAt(c.y), c.row) << c.y;

    // Up to 30 bytes stay as they are; a longer text is cut there and gets three dots. When the
    // cut at 30 would fall inside a two-byte character, that character goes too and 29 bytes
    // remain.
    EXPECT_EQ(UIQuestDisplay::SummaryLine(std::string(30, 'a')), std::string(30, 'a'));
    EXPECT_EQ(UIQuestDisplay::SummaryLine(std::string(31, 'a')), std::string(30, 'a') + "...");
    // A two-byte character is never split by the cut.
    EXPECT_EQ(UIQuestDisplay::SummaryLine(std::string(29, 'a') + "\xB0\xA1" + "b"), std::string(29, 'a') + "...");
    // A colour code, a caret and six hex digits, is taken out of the line, so only the visible
    // letters remain.
    EXPECT_EQ(UIQuestDisplay::SummaryLine("^ff0000Red^000000 reeds"), "Red reeds");

    OngoingQuestInfo goal = Ongoing("Goal", 1, 1);
    EXPECT_EQ(UIQuestDisplay::ObjectiveLine(goal, 0), "Bramblehop ( 0 / 5 )");
    goal.huntRequired[0] = 0;
    EXPECT_EQ(UIQuestDisplay::ObjectiveLine(goal, 0), "") << "nothing to count: no line";
}

TEST_F(QuestWindowTest, TheDisplayMenuTogglesTheQuestOnTheServer) {
    Quests().StoreOngoingQuest(2, Ongoing("One", 1, 1));
    mgr().MakeWindow(204);
    auto* display = dynamic_cast<UIQuestDisplay*>(mgr().GetWindow(204));
    ASSERT_NE(display, nullptr);
    // Throws away anything queued while the display was made, so the comparison below sees the
    // menu's request alone.
    Sent();
    // A right click below the 11-pixel band of the first entry selects nothing, and one inside it
    // selects row 0 and fills the menu. The choices below act on that selected row.
    display->OnRBtnUp(20, 11);
    EXPECT_EQ(display->selectedRow, -1) << "eleven pixels below the top";
    display->OnRBtnUp(20, 4);
    EXPECT_EQ(display->selectedRow, 0);
    ASSERT_EQ(display->menuEntries.size(), 2u);
    // Choice 1 asks the server for the opposite of the stored state, here 0 for the active quest
    // 2. Choice 0 sends no such request but opens the quest's detail.
    display->SendMsg(nullptr, UIQuestDisplay::kMsgChosen, 1);
    EXPECT_EQ(Sent(), (Bytes{0xB6, 0x02, 2, 0, 0, 0, 0}));
    display->SendMsg(nullptr, UIQuestDisplay::kMsgChosen, 0);
    ASSERT_NE(Detail(), nullptr);
    EXPECT_EQ(Detail()->questId, 2u);
}

}  // namespace quest_window_test
