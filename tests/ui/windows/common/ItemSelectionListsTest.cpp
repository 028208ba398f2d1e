// The item selection lists: what OK and Cancel ask of the game mode for each
// list, OK without a row, scrolling and the replay records.
#include "ItemWindowsTestSupport.h"
#include "gamestate/CGameState.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/windows/common/UIItemIdentifyWnd.h"
#include "ui/windows/common/UISpellListWnd.h"

namespace selection_test {

using items_test::MakeItem;
using trade_test::ModeMsg;

// Checks the item selection lists by filling them with messages, clicking rows and comparing the
// requests that reach the game mode. SetUp stocks the inventory that most lists look their rows up
// in, Fill opens a list and gives it two rows, and InGame runs the steps and returns the requests.
// Filling, choosing and closing all happen inside one InGame body in the request tests, because
// closing a list can send a request too. The scrolling and replay tests look at the list's own
// fields and need no game mode.
class SelectionListsTest : public UITest {
protected:
    tal::test::TempDir dir{true};
    void SetUp() override {
        UITest::SetUp();
        trade_test::LoadNumberedMessages(dir);
        items_test::WriteItemTables(dir);
        RegisterCommonItemWindows();
        // The game state is shared by the process, so the inventory is emptied before its five
        // known items go in.
        GetGameState().ClearInventory();
        for (int index : {2, 3, 4, 5, 6}) {
            // Index 2 is a sword and 3 to 6 are tonics, so the first two rows of an inventory list
            // differ by item number.
            ItemInfo item = MakeItem(index == 2 ? 1201 : 501, index == 2 ? 5 : 0);
            item.index = index;
            GetGameState().AddInventoryItem(item, false);
        }
    }
    void TearDown() override {
        // Takes back the window registrations, which would otherwise outlive this fixture.
        for (int id : {12, 234, 82, 250, 73, 74, 90, 94, 99}) UIWindowMgr::RegisterWindowClass(id, nullptr);
        GetGameState().ClearInventory();
        items_test::ClearItemTables();
        UITest::TearDown();
    }
    // The texts sent along are dropped. An ASSERT that fails in body ends the lambda alone, and
    // the caller still compares the requests.
    std::vector<ModeMsg> InGame(const std::function<void()>& body) {
        std::vector<ModeMsg> sent;
        std::vector<std::string> texts;
        trade_test::RunAsGameMode(body, sent, texts);
        return sent;
    }
    // Opens the list and fills it as the packet handlers do.
    static UIItemIdentifyWnd* Fill(int id) {
        auto* list = dynamic_cast<UIItemIdentifyWnd*>(mgr().MakeWindow(id));
        if (!list) return nullptr;
        // The numbers are passed by address, and static storage keeps those addresses valid after
        // Fill returns.
        static const int32_t kIds[] = {1750, 1751};
        switch (id) {
            case 94:
                // Message 75 empties the list and 31 adds a row. This list takes item numbers
                // directly, so 1750 and 1751 need not be in the inventory.
                list->SendMsg(nullptr, 75);
                for (const int32_t& itemId : kIds) list->SendMsg(nullptr, 31, reinterpret_cast<intptr_t>(&itemId));
                list->SendMsg(nullptr, 34, 2);
                break;
            case 99:
                // The 3 sent here comes back as the second value of the list's request, both on OK
                // and on Cancel. The rows are skill numbers, not items.
                list->SendMsg(nullptr, 27, 3);
                list->SendMsg(nullptr, 31, 28);
                list->SendMsg(nullptr, 31, 54);
                break;
            default:
                list->SendMsg(nullptr, 75);
                // The 6 becomes the second value of list 74's OK request; Cancel sends -1 in its
                // place.
                if (id == 74) list->SendMsg(nullptr, 77, 6);
                // Indexes 2 and 3 are in the inventory and 77 is not, so two rows remain.
                for (int index : {2, 3, 77}) list->SendMsg(nullptr, 31, 0, index);
                list->SendMsg(nullptr, 60);
                break;
        }
        return list;
    }
};

TEST_F(SelectionListsTest, OkAndCancelAskTheirRequests) {
    struct Case {
        int id;
        int entries;
        std::vector<ModeMsg> ok, cancel;
        bool closesOnOk;
    };
    // The second row is chosen: inventory index 3, item 1751, skill 54.
    const Case cases[] = {
        {73, 2, {{121, 3, 0, 0}}, {{121, -1, 0, 0}}, true},
        {74, 2, {{124, 3, 6, 0}}, {{124, -1, -1, 0}}, true},
        {94, 2, {{153, 1751, 0, 0}}, {{153, -1, 0, 0}}, true},
        // Closing the pet egg list tells the game mode (146, -1) itself; the
        // test closes it after OK.
        {90, 2, {{146, 3, 0, 0}, {146, -1, 0, 0}}, {{146, -1, 0, 0}}, false},
        {99, 2, {{256, 54, 3, 0}}, {{256, 0, 3, 0}}, true},
    };
    for (const Case& c : cases) {
        for (bool ok : {true, false}) {
            SCOPED_TRACE("list " + std::to_string(c.id) + (ok ? " ok" : " cancel"));
            const std::vector<ModeMsg> sent = InGame([&] {
                UIItemIdentifyWnd* list = Fill(c.id);
                ASSERT_NE(list, nullptr);
                EXPECT_EQ(list->EntryCount(), c.entries) << "an index the inventory lacks adds no row";
                // The click lands five pixels into the second row, which is row 1 counted from
                // zero.
                list->OnLBtnDown(20, UIItemIdentifyWnd::kRowsTop + UIItemIdentifyWnd::kRowHeight + 5);
                ASSERT_EQ(list->selected, 1);
                // Command 169 is OK and 170 is Cancel.
                list->SendMsg(nullptr, 6, ok ? 169 : 170);
                // Cancel must close the list in each case; after OK the pet egg list alone stays
                // open.
                EXPECT_EQ(mgr().GetWindow(c.id) != nullptr, ok ? !c.closesOnOk : false);
                // The list is closed before the body ends, so that a request sent on closing is
                // still collected.
                if (mgr().GetWindow(c.id)) mgr().DeleteWindow(c.id);
            });
            EXPECT_EQ(sent, ok ? c.ok : c.cancel);
        }
    }
}

TEST_F(SelectionListsTest, OkWithoutARowTakesNothingFromOutsideTheList) {
    struct Case {
        int id;
        std::vector<ModeMsg> sent;
        bool open;
    };
    // OK sends nothing for list 90 either: its (146, -1) comes from the test closing the window
    // afterwards, as the list is expected to be still open.
    const Case cases[] = {
        {73, {}, true}, {74, {}, true}, {94, {}, true}, {90, {{146, -1, 0, 0}}, true},
        // The spell list gives the choice up, as Cancel does.
        {99, {{256, 0, 3, 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("list " + std::to_string(c.id));
        const std::vector<ModeMsg> sent = InGame([&] {
            UIItemIdentifyWnd* list = Fill(c.id);
            ASSERT_NE(list, nullptr);
            // A double click below the last row clears the choice, then presses OK.
            list->OnLBtnDown(20, UIItemIdentifyWnd::kRowsTop + 5);
            // This is the fourth row position, counted 3 from zero, while the list has two
            // entries. The click before it chose row 0, so a choice left standing would show up as
            // a request for the first row.
            list->OnLBtnDblClk(20, UIItemIdentifyWnd::kRowsTop + 3 * UIItemIdentifyWnd::kRowHeight + 5);
            EXPECT_EQ(mgr().GetWindow(c.id) != nullptr, c.open);
            if (mgr().GetWindow(c.id)) mgr().DeleteWindow(c.id);
        });
        EXPECT_EQ(sent, c.sent);
    }
}

TEST_F(SelectionListsTest, FourRowsFitAndTheWheelScrollsByThree) {
    auto* list = dynamic_cast<UIItemIdentifyWnd*>(mgr().MakeWindow(73));
    ASSERT_NE(list, nullptr);
    struct Case {
        int entries;
        bool scrolls;
        int range;
        int afterWheel;
    };
    // Four rows show, so the range is the entry count less four: 5 gives 1 and 9 gives 5. A wheel
    // step of three stops at the range, so five entries move by 1 and nine by 3.
    const Case cases[] = {{4, false, 0, 0}, {5, true, 1, 1}, {9, true, 5, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.entries) + " entries");
        // The same window serves all three cases, so the rows of the one before must go first.
        list->SendMsg(nullptr, 75);
        // The same inventory index is added again and again; repeats make rows of their own, so
        // the stock of five items is enough for nine rows.
        for (int i = 0; i < c.entries; ++i) list->SendMsg(nullptr, 31, 0, 3);
        EXPECT_EQ(list->scrollNeeded, c.scrolls);
        EXPECT_EQ(list->scrollBar->maximum, c.range);
        // -120 is one wheel notch towards the user, which scrolls down.
        list->OnWheel(-120);
        EXPECT_EQ(list->firstRow, c.afterWheel);
        // A scroll far above the top must stop at row 0 and not go negative.
        list->SendMsg(nullptr, 7, -100);
        EXPECT_EQ(list->firstRow, 0);
    }
}

TEST_F(SelectionListsTest, ReplayRecordsRebuildTheLists) {
    for (int id : {73, 74, 94}) {
        SCOPED_TRACE("list " + std::to_string(id));
        UIItemIdentifyWnd* list = Fill(id);
        ASSERT_NE(list, nullptr);
        // The record is taken while the list is full; the list is then emptied, so whatever stands
        // in it afterwards came from the record.
        const std::vector<uint8_t> state = list->GetStateData();
        std::vector<int32_t> before;
        for (const ItemInfo& item : list->entries) before.push_back(item.GetItemId());
        list->SendMsg(nullptr, 75);
        list->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(state.data()), static_cast<intptr_t>(state.size()));
        std::vector<int32_t> after;
        for (const ItemInfo& item : list->entries) after.push_back(item.GetItemId());
        EXPECT_EQ(after, before);
        // Cut records change nothing and read nothing past the bytes.
        for (size_t cut = 0; cut < state.size(); ++cut) {
            // A copy of just the cut length ends where the record ends, so a read past it leaves
            // the vector's bytes. The first cut is empty.
            const std::vector<uint8_t> part(state.begin(), state.begin() + static_cast<std::ptrdiff_t>(cut));
            list->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(part.data()), static_cast<intptr_t>(part.size()));
        }
        mgr().DeleteWindow(id);
    }
}

}  // namespace selection_test
