// The item-count window: every count mode's limit, what a count below one
// does, which window completes the drop, and the limit notices.
#include "InventoryTestSupport.h"
#include "contents/barter/CBarterMarketItemMgr.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "support/TempDir.h"
#include "script/ItemInfo.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/framework/UITestSupport.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/inventory/UIEditCtrlWheel.h"
#include "ui/windows/items/inventory/UIItemDropCntWnd.h"

#include <functional>
#include <string>
#include <vector>

namespace inventory_test {

// Confirms counts in the item-count window and checks who hears of them. A test fills the drag
// record in host, shows the window, sets a count mode, enters a count and presses OK. What follows
// is read from three places: the notes of a stub destination window, the messages in sent and the
// texts in boxes. The record has to be filled before the window is shown, because the window
// offers the dragged count from it, and the mode has to be set before the confirmation. Stack
// supplies the held or listed goods that limit a count.
ItemInfo Stack(int index, int count, int id = 7100) {
    ItemInfo item;
    item.index = index, item.count = count, item.type = 3, item.identified = 1;
    item.SetItemId(id);
    return item;
}

class UIItemDropCntWndTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        RegisterInventoryWindows();
        // Stub windows stand at the destination ids and note the drops they receive, so a test
        // sees the exact index and count handed over.
        for (int id : kDestinations) UIWindowMgr::RegisterWindowClass(id, [] { return new Destination; });
        tal::ui::SetDragHost(&host);
        GetGameState().m_itemLists = {};
        CBarterMarketItemMgr::CreateInstance();
        WriteMessageTable(dir);
    }
    void TearDown() override {
        // The drag host is a member of this fixture, so the pointer to it must be withdrawn before
        // the fixture is destroyed.
        tal::ui::SetDragHost(nullptr);
        UIWindowMgr::ResetInstance();
        // Window classes, item lists and the message box answer outlive a single test. They are
        // put back here so that the next test does not meet the stubs or an answer left behind.
        for (int id : kDestinations) UIWindowMgr::RegisterWindowClass(id, nullptr);
        GetGameState().m_itemLists = {};
        CBarterMarketItemMgr::DestroyInstance();
        InventoryMode::answer = UIMessageBox::kAnswerOk;
        UITest::TearDown();
    }
    // Id 1 serves as the chat window, whose lines are searched for limit notices. The others are
    // the places a drop can end: 8 inventory, 23 purchase, 24 sell, 31 trade, 33 storage, 44
    // vending, 264 mail, 318 cash shop and 335 barter.
    static constexpr int kDestinations[] = {1, 8, 23, 24, 31, 33, 44, 264, 318, 335};
    tal::test::TempDir dir{true};
    Host host;
    std::vector<Sent> sent;
    std::vector<std::string> boxes;
};

TEST_F(UIItemDropCntWndTest, EveryModeLimitsTheCountAndCompletesAtItsDestination) {
    struct Case {
        const char* what;
        int mode, source, index, dragged;
        const char* typed;
        std::function<void()> setUp;
        bool destinationOpen;
        int destination;  // 0: none expected
        std::vector<Destination::Note> notes;
        std::vector<Sent> sent;
        const char* line;  // a chat line holding this, or null for none
        const char* box;   // a message box holding this, or null for none
    };
    CGameState& state = GetGameState();
    // The number of end-of-drag messages (18) is part of what is expected. Typing 0 for a ground
    // drop gives two, a completed purchase gives one, and an accepted ground drop sends its
    // request (21, with the count) before a single 18.
    const std::vector<Sent> ended = {{18, 0, 0}, {18, 0, 0}};
    const std::vector<Sent> endedOnce = {{18, 0, 0}};
    // Limits differ in kind. A purchase of 50000 is cut to 30000 with a chat line, yet a barter
    // purchase of 30001 is refused outright. Storage cuts 8 to the 5 held, and selling cuts 10 to
    // the 3 listed although 9 were dragged. A cart move turns 0 into 1, while 100 in the cash shop
    // is refused with a message box and 99 passes.
    const Case cases[] = {
        {"ground: nothing typed", 0, 1, 30, 5, "0", {}, false, 0, {}, ended, nullptr, nullptr},
        {"ground: more than the stack", 0, 1, 30, 5, "6", {}, false, 0, {}, ended, nullptr, nullptr},
        {"ground", 0, 1, 30, 5, "3", {}, false, 0, {}, {{21, 3, 0}, {18, 0, 0}}, nullptr, nullptr},
        {"purchase above the limit", 1, 3, 30, 1, "50000", {}, true, 23, {{0, 30000}}, endedOnce, "than 30000 of", nullptr},
        {"purchase", 1, 3, 30, 1, "7", {}, true, 23, {{0, 7}}, endedOnce, nullptr, nullptr},
        {"storage to inventory past the stack", 6, 6, 40, 5, "8",
         [&] { state.AddStorageItem(Stack(40, 5), false); }, true, 8, {{0, 5}}, endedOnce, nullptr, nullptr},
        {"cart to storage: 0 moves one", 7, 9, 41, 4, "0", [&] { state.AddCartItem(Stack(41, 4)); }, true, 33,
         {{0, 1}}, endedOnce, nullptr, nullptr},
        {"inventory to storage: not held", 7, 1, 99, 4, "2", {}, true, 33, {}, endedOnce, nullptr, nullptr},
        {"sell past the listed amount", 2, 1, 42, 9, "10", [&] { state.AddShopItem(Stack(42, 3)); }, true, 24,
         {{0, 3}}, endedOnce, nullptr, nullptr},
        {"sell: not listed", 2, 1, 43, 9, "10", {}, true, 24, {}, ended, nullptr, nullptr},
        {"trade past the stack", 5, 1, 44, 6, "9", [&] { state.AddInventoryItem(Stack(44, 6), false); }, true, 31,
         {{0, 6}}, endedOnce, nullptr, nullptr},
        {"trade: not in the inventory", 5, 1, 45, 6, "2", {}, true, 31, {}, ended, nullptr, nullptr},
        {"cash shop: 100 is refused", 19, 4, 50, 1, "100", {}, true, 318, {}, endedOnce, nullptr, "than 100 of"},
        {"cash shop: 99", 19, 4, 50, 1, "99", {}, true, 318, {{0, 99}}, endedOnce, nullptr, nullptr},
        {"cash return without stock", 20, 6, 50, 0, "5", {}, true, 318, {{0, 0}}, endedOnce, nullptr, nullptr},
        {"barter purchase above 30000", 24, 31, 0, 1, "30001", {}, true, 335, {}, ended, "30,000", nullptr},
        {"barter purchase, unlimited stock", 24, 31, 0, 1, "40",
         [&] {
             BarterItem offer;
             // A count of -1 stands for unlimited stock, so the 40 typed goes through uncut. The
             // entry index 7 must equal the entryKey in the drag record below, as that pair ties
             // the drag to this offer.
             offer.itemId = "7100", offer.count = -1, offer.entryIndex = 7;
             CBarterMarketItemMgr::GetInstance()->AddItem(offer);
         },
         true, 335, {{40, 40}}, endedOnce, nullptr, nullptr},
        {"barter purchase window closed", 24, 31, 0, 1, "40", {}, false, 0, {}, ended, nullptr, nullptr},
        {"no such mode", 27, 1, 30, 5, "3", {}, true, 8, {}, endedOnce, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lists and offers are emptied before the case adds its own, because a stack left from an
        // earlier row would change the limit or make a "not held" case find something.
        state.m_itemLists = {};
        CBarterMarketItemMgr::GetInstance()->ClearAll();
        // Rows without preparation hold an empty function, and calling one would throw.
        if (c.setUp) c.setUp();
        sent.clear();
        boxes.clear();
        RunInInventoryMode(
            [&] {
                UIWindowMgr& windows = mgr();
                auto* chat = dynamic_cast<Destination*>(windows.MakeWindow(1));
                // A failed ASSERT leaves just this lambda, not the test, so the loop goes on with
                // the next case.
                ASSERT_NE(chat, nullptr);
                Destination* destination = nullptr;
                if (c.destinationOpen)
                    destination = dynamic_cast<Destination*>(windows.MakeWindow(c.destination ? c.destination : 8));
                host.record.Clear();
                host.record.sourceKind = c.source, host.record.itemIndex = c.index, host.record.count = c.dragged;
                host.record.itemName = "7100", host.record.entryKey = 7;
                windows.ShowWindowById(UIItemDropCntWnd::kWindowId, 1);
                auto* counter = dynamic_cast<UIItemDropCntWnd*>(windows.GetWindow(UIItemDropCntWnd::kWindowId));
                ASSERT_NE(counter, nullptr);
                // The field starts with the dragged count, which shows that the window has read
                // the record. The typed text replaces it afterwards.
                EXPECT_EQ(counter->amountEdit->GetText(), std::to_string(c.dragged)) << "the whole stack is offered";
                counter->SendMsg(nullptr, UIItemDropCntWnd::kMsgSetMode, c.mode);
                counter->amountEdit->SetText(c.typed);
                counter->SendMsg(nullptr, 6, UIItemDropCntWnd::kOkId);
                EXPECT_FALSE(counter->shown) << "every confirmation hides the window";
                // With a destination open its notes must match exactly, and an empty list means it
                // was told nothing. With none open, the row itself must not expect any notes.
                if (destination) EXPECT_EQ(destination->notes, c.notes);
                else EXPECT_TRUE(c.notes.empty());
                EXPECT_EQ(sent, c.sent);
                bool lineSeen = false;
                // The null check has to come first, since searching for a null text is undefined.
                for (const std::string& line : chat->lines) lineSeen |= c.line && line.find(c.line) != std::string::npos;
                EXPECT_EQ(lineSeen, c.line != nullptr);
                EXPECT_EQ(boxes.size(), c.box ? 1u : 0u);
                // The size check above does not stop the test when it fails, so boxes is tested
                // again before its first element is read.
                if (c.box && !boxes.empty()) EXPECT_NE(boxes[0].find(c.box), std::string::npos) << boxes[0];
                windows.DeleteWindow(UIItemDropCntWnd::kWindowId);
                if (destination) windows.DeleteWindow(c.destination);
                windows.DeleteWindow(1);
                windows.ProcessInput();
            },
            sent, host, boxes);
    }
}

// A count below one ends the drag and tells nobody: no destination hears of
// a drop (a trade money offer, a cart entry grown by a negative count, a mail
// attachment of 65,531) and nothing is asked of the game mode but the end of
// the drag. Typed, a sign never gets into the field; a replayed confirmation
// carries its count as recorded.
TEST_F(UIItemDropCntWndTest, ACountBelowOneEndsTheDragAndTellsNobody) {
    struct Case {
        const char* what;
        int mode, source, destination, dragged;
    };
    // The dragged counts are all above zero, so the silence expected below comes from the
    // confirmed count and not from an empty drag.
    const Case cases[] = {
        {"sell list", 2, 1, 24, 9},
        {"trade", 5, 1, 31, 6},
        {"vending purchase", 12, 13, 44, 4},
        {"mail compose", 13, 1, 264, 6},
        {"cash shop cart back to the shop", 20, 6, 318, 5},
    };
    CGameState& state = GetGameState();
    for (const Case& c : cases) {
        for (const int count : {0, -5}) {
            SCOPED_TRACE(std::string(c.what) + ", count " + std::to_string(count));
            state.m_itemLists = {};
            // Index 44 is both held (6) and listed for sale (9), and the drag record points at it.
            // A missing stack therefore cannot be the reason that no drop is reported.
            state.AddInventoryItem(Stack(44, 6), false);
            state.AddShopItem(Stack(44, 9));
            sent.clear();
            RunInInventoryMode(
                [&] {
                    UIWindowMgr& windows = mgr();
                    auto* destination = dynamic_cast<Destination*>(windows.MakeWindow(c.destination));
                    ASSERT_NE(destination, nullptr);
                    // Returns the counter, so it cannot use ASSERT, which needs a function without
                    // a result. It guards the pointer itself and leaves the fatal check to the
                    // caller.
                    auto begin = [&] {
                        host.record.Clear();
                        host.record.sourceKind = c.source, host.record.itemIndex = 44, host.record.count = c.dragged;
                        host.record.itemName = "7100";
                        windows.ShowWindowById(UIItemDropCntWnd::kWindowId, 1);
                        auto* counter = dynamic_cast<UIItemDropCntWnd*>(windows.GetWindow(UIItemDropCntWnd::kWindowId));
                        if (counter) counter->SendMsg(nullptr, UIItemDropCntWnd::kMsgSetMode, c.mode);
                        return counter;
                    };
                    UIItemDropCntWnd* counter = begin();
                    ASSERT_NE(counter, nullptr);
                    // Zero can be typed and takes the normal path through the OK button. A
                    // negative count cannot: "-5" becomes "5" in the field, so that count is
                    // passed straight to Confirm.
                    if (count == 0) {
                        counter->amountEdit->SetText("0");
                        counter->SendMsg(nullptr, 6, UIItemDropCntWnd::kOkId);
                    } else {
                        counter->amountEdit->SetText("-5");
                        EXPECT_EQ(counter->amountEdit->GetText(), "5") << "the field keeps digits only";
                        counter->Confirm(c.mode, count);
                    }
                    EXPECT_TRUE(destination->notes.empty()) << "no drop message";
                    // Just the message number is compared, because the modes may end the drag a
                    // different number of times. The check after the loop makes sure it ended at
                    // least once.
                    for (const Sent& s : sent) EXPECT_EQ(s.msg, 18) << "no request but the end of the drag";
                    EXPECT_FALSE(sent.empty());
                    EXPECT_FALSE(counter->shown);
                    windows.DeleteWindow(UIItemDropCntWnd::kWindowId);
                    windows.DeleteWindow(c.destination);
                    windows.ProcessInput();
                },
                sent, host, boxes);
        }
    }
}

TEST_F(UIItemDropCntWndTest, AnEmptyEditConfirmsNothingAndEnterConfirms) {
    RunInInventoryMode(
        [&] {
            host.record.sourceKind = 1, host.record.itemIndex = 30, host.record.count = 5;
            mgr().ShowWindowById(UIItemDropCntWnd::kWindowId, 1);
            auto* counter = dynamic_cast<UIItemDropCntWnd*>(mgr().GetWindow(UIItemDropCntWnd::kWindowId));
            ASSERT_NE(counter, nullptr);
            counter->SendMsg(nullptr, UIItemDropCntWnd::kMsgSetMode, 0);
            // An empty field is not the same as 0. Typing 0 ends the drag and hides the window,
            // while here nothing is sent and the window stays open, so the same drag can still be
            // confirmed with 2.
            counter->amountEdit->SetText("");
            counter->SendMsg(nullptr, 6, UIItemDropCntWnd::kOkId);
            EXPECT_TRUE(sent.empty());
            EXPECT_TRUE(counter->shown);
            counter->amountEdit->SetText("2");
            counter->SendMsg(nullptr, 0);  // Enter
            EXPECT_EQ(sent, (std::vector<Sent>{{21, 2, 0}, {18, 0, 0}}));
        },
        sent, host, boxes);
}

TEST_F(UIItemDropCntWndTest, TheWheelOverTheEditScrollsItsWindow) {
    struct Scrolled : UIFrameWnd {
        // Adds the deltas up instead of keeping the last one, so a notch delivered twice would
        // show as -240.
        void OnWheel(int delta) override { wheel += delta; }
        int wheel = 0;
    };
    Scrolled window;
    window.Create(100, 100);
    auto* edit = new UIEditCtrlWheel;
    edit->Create(60, 16);
    window.AddChild(edit);
    edit->OnWheel(-120);
    EXPECT_EQ(window.wheel, -120);
    UIEditCtrlWheel alone;
    alone.Create(60, 16);
    alone.OnWheel(120);  // no window to hand it to
}

}  // namespace inventory_test
