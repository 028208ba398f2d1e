// The inventory window: what each tab lists, the personal tab's sort, the
// counter's capacity, drops by drag kind (and the refusal while trading),
// the completions of a counted drop, double clicks, whole-stack moves, the
// two requests it sends itself and the identify refusal without a magnifier.
#include "InventoryTestSupport.h"
#include "gamestate/CGameState.h"
#include "network/CConnection.h"
#include "network/CPacketIdSequence.h"
#include "platform/KeyState.h"
#include "platform/WindowMessages.h"
#include "script/MsgStr.h"
#include "support/TempDir.h"
#include "support/TestServer.h"
#include "script/ItemInfo.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UITab.h"
#include "ui/framework/UITestSupport.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/inventory/UIItemDropCntWnd.h"
#include "ui/windows/items/inventory/UIItemWnd.h"
#include "ui/windows/items/inventory/UINoticeMessageBox_LockSellItem.h"

#include <string>
#include <vector>

namespace inventory_test {

// A nonzero personal argument goes into thirdFlag, which puts the item on the personal tab
// whatever its type. Items are identified by default; tests that need an unidentified one clear
// the field afterwards.
ItemInfo Held(int index, int type, int count = 1, uint8_t personal = 0, int id = 7200) {
    ItemInfo item;
    item.index = index, item.type = type, item.count = count, item.thirdFlag = personal, item.identified = 1;
    item.SetItemId(id);
    return item;
}

class UIItemWndTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        RegisterInventoryWindows();
        for (int id : kOthers) UIWindowMgr::RegisterWindowClass(id, [] { return new Destination; });
        tal::ui::SetDragHost(&host);
        Reset();
        WriteMessageTable(dir);
    }
    void TearDown() override {
        // The host is a member of this fixture, so the global pointer to it is cleared before the
        // fixture goes away.
        tal::ui::SetDragHost(nullptr);
        UIWindowMgr::ResetInstance();
        for (int id : kOthers) UIWindowMgr::RegisterWindowClass(id, nullptr);
        Reset();
        // Held keys are global. An Alt or Ctrl left down by one test would turn plain clicks in
        // the next into moves or identify attempts.
        for (int vk : {tal::platform::VK_SHIFT, tal::platform::VK_CONTROL, tal::platform::VK_MENU})
            tal::platform::SetKeyHeld(vk, false);
        UITest::TearDown();
    }
    // Empties the item lists, the inventory flags and the extra slots, but leaves windows alone.
    // Besides set up and tear down, the double click test calls it for each case so that only one
    // item is held.
    static void Reset() {
        CGameState& state = GetGameState();
        state.m_itemLists = {};
        state.m_inventoryFlags = {};
        state.m_identity.inventoryExpansion = 0;
    }
    UIItemWnd* Open() { return dynamic_cast<UIItemWnd*>(mgr().MakeWindow(UIItemWnd::kWindowId)); }
    // Items are added in the order given, and that is the order an unsorted tab is expected to
    // show.
    void Hold(std::initializer_list<ItemInfo> items) {
        for (const ItemInfo& item : items) GetGameState().AddInventoryItem(item, false);
    }
    static std::vector<int> Listed(const UIItemWnd& window) {
        std::vector<int> indexes;
        for (const ItemInfo& item : window.items) indexes.push_back(item.index);
        return indexes;
    }
    // Chat (1), storage (33), trade (31), cart (40), mail compose (264), NPC dialog (16).
    static constexpr int kOthers[] = {1, 16, 31, 33, 40, 264};
    tal::test::TempDir dir{true};
    Host host;
    // Collects the game mode requests. It is not emptied between runs, so tests with several cases
    // clear it themselves.
    std::vector<Sent> sent;
    std::vector<std::string> boxes;
};

TEST_F(UIItemWndTest, EachTabListsItsKindsAndPersonalItemsOnlyTheLast) {
    // Items 9 and 10 have types 5 and 2 but are flagged personal, so they must be missing from the
    // other tabs and appear on the last one alone. Item 8 is of type 20, which no tab takes.
    Hold({Held(2, 0), Held(3, 18), Held(4, 4), Held(5, 15), Held(6, 6), Held(7, 19), Held(8, 20), Held(9, 5, 1, 1),
          Held(10, 2, 1, 1), Held(11, 3)});
    UIItemWnd* window = Open();
    ASSERT_NE(window, nullptr);
    const std::vector<int> expected[] = {{2, 3}, {4, 5}, {6, 7, 11}, {9, 10}};
    for (int tab = 0; tab < 4; ++tab) {
        window->SendMsg(nullptr, UIItemWnd::kMsgTab, tab);
        EXPECT_EQ(Listed(*window), expected[tab]) << "tab " << tab << " (kind 20 shows nowhere)";
    }
}

TEST_F(UIItemWndTest, ThePersonalTabKeepsItsSortedOrderAndSortingElsewhereDoesNothing) {
    // Inventory order puts the card, index 2, before the consumable, index 3, so sorting has to
    // swap them and cannot pass by doing nothing. Item 4 is not personal and serves to check
    // another tab.
    ItemInfo later = Held(2, 6, 1, 1, 7210), first = Held(3, 0, 1, 1, 7211);
    Hold({later, first, Held(4, 0)});
    UIItemWnd* window = Open();
    ASSERT_NE(window, nullptr);
    // Sent before the personal tab is chosen, so the request must leave the saved flag untouched
    // as well as the list.
    window->SendMsg(nullptr, UIItemWnd::kMsgControl, UIItemWnd::kSortId);
    EXPECT_EQ(GetGameState().m_inventoryFlags.personalTabSorted, 0) << "only in the personal tab";
    EXPECT_FALSE(window->sortButton->shown);
    window->SendMsg(nullptr, UIItemWnd::kMsgTab, UIItemWnd::kPersonalTab);
    EXPECT_EQ(Listed(*window), (std::vector<int>{2, 3})) << "inventory order before sorting";
    EXPECT_TRUE(window->sortButton->shown);
    window->SendMsg(nullptr, UIItemWnd::kMsgControl, UIItemWnd::kSortId);
    EXPECT_EQ(Listed(*window), (std::vector<int>{3, 2})) << "consumables before cards";
    // This message only marks the list as out of date; OnProcess does the rebuilding. The order
    // must be applied again there, or it would fall back to 2, 3.
    window->SendMsg(nullptr, UIItemWnd::kMsgRebuild);
    EXPECT_TRUE(window->rebuildPending);
    window->OnProcess();
    EXPECT_EQ(Listed(*window), (std::vector<int>{3, 2})) << "kept on every rebuild";
    window->SendMsg(nullptr, UIItemWnd::kMsgTab, UIItemWnd::kConsumableTab);
    EXPECT_EQ(Listed(*window), (std::vector<int>{4}));
}

TEST_F(UIItemWndTest, TheCounterCountsWornItemsAndTheExtraSlots) {
    CGameState& state = GetGameState();
    // These goods are not worn, so they account for exactly 99 slots; the worn and costume counts
    // are added on top from the game state.
    for (int i = 0; i < 99; ++i) state.AddInventoryItem(Held(100 + i, 3), false);
    EXPECT_EQ(UIItemWnd::UsedSlots(), 99 + state.CountEquipItems() + state.CountCostumeItems());
    // Reset set the expansion to 0, which leaves the base of 100. Above that the extra is added up
    // to a limit of 100: 20 gives 120, and 150 gives 200 rather than 250.
    EXPECT_EQ(UIItemWnd::Capacity(), 100);
    state.m_identity.inventoryExpansion = 20;
    EXPECT_EQ(UIItemWnd::Capacity(), 120);
    state.m_identity.inventoryExpansion = 150;
    EXPECT_EQ(UIItemWnd::Capacity(), 200) << "at most 100 extra slots";
}

TEST_F(UIItemWndTest, DropsByDragKindAskTheCountOrCompleteAndTradingRefusesThem) {
    struct Case {
        const char* what;
        int source, count;
        bool trading;
        std::vector<Sent> sent;
        bool asksCount;
    };
    // A drop from storage names the item by index 70, but worn and set items are named by slot 4
    // from setSlot. For those the last value tells the ordinary kind, 0, from the costume kind, 1.
    // Message 18 ends each drop except the two that wait for a count.
    const Case cases[] = {
        {"a single stored item comes out at once", 6, 1, false, {{56, 70, 1}, {18, 0, 0}}, false},
        {"a stored stack asks the count", 6, 5, false, {}, true},
        {"a cart stack asks the count", 9, 3, false, {}, true},
        {"a worn item is taken off", 2, 1, false, {{20, 4, 0}, {18, 0, 0}}, false},
        {"a costume slot item is taken off", 24, 1, false, {{20, 4, 1}, {18, 0, 0}}, false},
        {"an ordinary set item leaves the set", 17, 1, false, {{303, 4, 0}, {18, 0, 0}}, false},
        {"a costume set item leaves the set", 18, 1, false, {{303, 4, 1}, {18, 0, 0}}, false},
        {"an inventory item off the tab strip", 1, 1, false, {{18, 0, 0}}, false},
        {"a shop entry is refused", 3, 1, false, {{18, 0, 0}}, false},
        {"trading refuses even storage", 6, 1, true, {{18, 0, 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sent.clear();
        RunInInventoryMode(
            [&] {
                UIItemWnd* window = Open();
                ASSERT_NE(window, nullptr);
                // Only the last case opens the trade window. It repeats the first case's drop, so
                // the missing request 56 can come from nothing but the trade.
                if (c.trading) mgr().MakeWindow(31);
                host.record.Clear();
                host.record.sourceKind = c.source, host.record.itemIndex = 70, host.record.count = c.count;
                host.record.setSlot = 4;
                // The target is the window itself and not its tab strip, which is why an inventory
                // item dropped here moves nowhere.
                host.record.dropTarget = window;
                window->DragAndDrop(100, 40, &host.record);
                EXPECT_EQ(sent, c.sent);
                UIWindow* counter = mgr().GetWindow(UIItemDropCntWnd::kWindowId);
                // A count window that exists but is hidden does not count as asking.
                EXPECT_EQ(counter && counter->shown, c.asksCount);
                // Storage and cart stacks both use mode 6; the source is still in the drag record
                // when the count comes back.
                if (c.asksCount) EXPECT_EQ(dynamic_cast<UIItemDropCntWnd*>(counter)->Mode(), 6);
                // Both windows are removed after each case, whether or not they were opened, and
                // ProcessInput completes it. A trade window left over would refuse every drop that
                // follows.
                mgr().DeleteWindow(31);
                mgr().DeleteWindow(UIItemDropCntWnd::kWindowId);
                mgr().ProcessInput();
            },
            sent, host, boxes);
    }
}

TEST_F(UIItemWndTest, ACountedDropCompletesByItsSource) {
    struct Case {
        int source;
        std::vector<Sent> sent;
    };
    // The source kind picks the request: 6 sends 56 and 9 sends 77, both with index 70 and the
    // count of 3. Source 2 names slot 4 and has no use for the count. Sources 15 and 12 send no
    // item request from here.
    const Case cases[] = {
        {6, {{56, 70, 3}, {18, 0, 0}}}, {9, {{77, 70, 3}, {18, 0, 0}}}, {2, {{20, 4, 0}, {18, 0, 0}}},
        {15, {{18, 0, 0}}},  // the mail window gets it instead
        {12, {{18, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        sent.clear();
        RunInInventoryMode(
            [&] {
                UIItemWnd* window = Open();
                auto* mail = dynamic_cast<Destination*>(mgr().MakeWindow(264));
                ASSERT_TRUE(window && mail);
                host.record.Clear();
                host.record.sourceKind = c.source, host.record.itemIndex = 70, host.record.count = 3;
                host.record.setSlot = 4;
                // The count is already in the record, so the window must send it at once; asking
                // again for a stack of 3 would never end.
                window->SendMsg(nullptr, UIItemWnd::kMsgCompleteDrop);
                EXPECT_EQ(sent, c.sent);
                mgr().DeleteWindow(264);
                mgr().ProcessInput();
            },
            sent, host, boxes);
    }
}

TEST_F(UIItemWndTest, DoubleClicksUseWearOrDoNothingByKind) {
    struct Case {
        const char* what;
        ItemInfo item;
        std::vector<Sent> sent;
    };
    // Wearing depends on more than the type: worn already has a wear state, unknown is not
    // identified, and wearable is neither. All three share location 2, so only those fields can
    // explain the different results.
    ItemInfo worn = Held(5, 4), unknown = Held(6, 5), wearable = Held(7, 5), arrows = Held(8, 10);
    worn.location = 2, worn.wearState = 2;
    unknown.location = 2, unknown.identified = 0;
    wearable.location = 2;
    arrows.location = 0x8000;
    // Where equipment is worn or arrows are loaded, the request carries the item's location as its
    // last value: 2 for the wearable item and 0x8000 for the arrows. Using an item sends 0 there.
    const Case cases[] = {
        {"a consumable is used", Held(2, 0), {{27, 2, 0}}},
        {"a card is used on an item", Held(3, 6), {{123, 3, 0}}},
        {"other goods do nothing", Held(4, 3), {}},
        {"equipment is worn", wearable, {{19, 7, 2}}},
        {"worn equipment is left alone", worn, {}},
        {"unidentified equipment is left alone", unknown, {}},
        {"arrows are loaded", arrows, {{87, 8, 0x8000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With a single item held, it is sure to fill the first grid cell, which is where the
        // double click lands.
        Reset();
        sent.clear();
        Hold({c.item});
        RunInInventoryMode(
            [&] {
                UIItemWnd* window = Open();
                ASSERT_NE(window, nullptr);
                // Picks the tab that lists the item, since a double click can only reach an item
                // the current tab shows.
                for (int tab = 0; tab < 4; ++tab)
                    if (UIItemWnd::ShownInTab(c.item, tab)) window->SendMsg(nullptr, UIItemWnd::kMsgTab, tab);
                window->OnLBtnDblClk(UIItemBaseWnd::kGridLeft + 5, UIItemBaseWnd::kGridTop + 5);
                EXPECT_EQ(sent, c.sent);
                // The next case needs a window opened on its own inventory, so this one is removed
                // and ProcessInput carries the removal out.
                mgr().DeleteWindow(UIItemWnd::kWindowId);
                mgr().ProcessInput();
            },
            sent, host, boxes);
    }
}

TEST_F(UIItemWndTest, AltRightClickMovesTheWholeStackOncePerAnswer) {
    Hold({Held(2, 0, 12)});
    RunInInventoryMode(
        [&] {
            UIItemWnd* window = Open();
            ASSERT_NE(window, nullptr);
            mgr().MakeWindow(33);
            tal::platform::SetKeyHeld(tal::platform::VK_MENU, true);
            window->OnRBtnDown(UIItemBaseWnd::kGridLeft + 5, UIItemBaseWnd::kGridTop + 5);
            window->OnRBtnDown(UIItemBaseWnd::kGridLeft + 5, UIItemBaseWnd::kGridTop + 5);
            // The stack of 12 goes whole and with no count prompt, unlike a dragged stack.
            EXPECT_EQ(sent, (std::vector<Sent>{{55, 2, 12}})) << "the second waits for the server's answer";
            // Making a new request possible again leaves window 16 as the only reason for the
            // third click to be refused.
            host.record.requestReady = 1;
            mgr().MakeWindow(16);
            window->OnRBtnDown(UIItemBaseWnd::kGridLeft + 5, UIItemBaseWnd::kGridTop + 5);
            EXPECT_EQ(sent.size(), 1u) << "nothing while an NPC talks";
        },
        sent, host, boxes);
}

TEST_F(UIItemWndTest, CollapsingKeepsTheHeightToReturnTo) {
    UIItemWnd* window = Open();
    ASSERT_NE(window, nullptr);
    window->SendMsg(nullptr, UIItemBaseWnd::kMsgResize, UIItemBaseWnd::kResizeBoth, 280, 200);
    // Read back after the resize instead of assuming 200, because the window may settle on a
    // different height than the one asked for.
    const int full = window->height;
    // The first double click near the top edge collapses the window and the second restores it, so
    // the earlier height must be remembered while it is collapsed.
    window->OnLBtnDblClk(50, 5);
    EXPECT_EQ(window->height, UIItemWnd::kCollapsedHeight);
    window->OnLBtnDblClk(50, 5);
    EXPECT_EQ(window->height, full);
}

TEST_F(UIItemWndTest, TheSaleLockShowsItsNoticeForTwoSeconds) {
    UIItemWnd* window = Open();
    ASSERT_NE(window, nullptr);
    window->SendMsg(nullptr, UIItemWnd::kMsgTab, UIItemWnd::kPersonalTab);
    window->SendMsg(nullptr, UIItemWnd::kMsgControl, UIItemWnd::kSellLockId);
    EXPECT_EQ(GetGameState().m_inventoryFlags.sellLock, 1);
    ASSERT_NE(window->lockNotice, nullptr);
    // Time alone changes nothing; the notice is checked in OnProcess. At 1999 milliseconds it must
    // still be there, and 2 more take it to 2001, past the limit.
    clock.Advance(1999);
    window->OnProcess();
    EXPECT_NE(window->lockNotice, nullptr);
    clock.Advance(2);
    window->OnProcess();
    EXPECT_EQ(window->lockNotice, nullptr) << "gone by itself";
    EXPECT_EQ(GetGameState().m_inventoryFlags.sellLock, 1) << "the lock stays on";
    // The same control toggles the lock, so this second press turns it off and the next one turns
    // it on with a new notice.
    window->SendMsg(nullptr, UIItemWnd::kMsgControl, UIItemWnd::kSellLockId);
    EXPECT_EQ(GetGameState().m_inventoryFlags.sellLock, 0);

    // Its close button: the notice hides at once and goes at the next frame.
    window->SendMsg(nullptr, UIItemWnd::kMsgControl, UIItemWnd::kSellLockId);
    ASSERT_NE(window->lockNotice, nullptr);
    // The notice is handling its own message here, so destroying it now would free an object still
    // in use. It is hidden first, and the window's next OnProcess removes it and clears the
    // pointer.
    window->lockNotice->SendMsg(window->lockNotice, UIItemWnd::kMsgControl, UIFrameWnd::kCloseId);
    ASSERT_NE(window->lockNotice, nullptr);
    EXPECT_FALSE(window->lockNotice->shown);
    window->OnProcess();
    EXPECT_EQ(window->lockNotice, nullptr);
    EXPECT_NE(mgr().GetWindow(UIItemWnd::kWindowId), nullptr) << "only the notice closed";
}

TEST_F(UIItemWndTest, ItsOwnRequestsAreExactAndNoMagnifierSendsNothing) {
    // The item index is written low byte first, so 0x1234 becomes 34 12. The last byte is 1 for
    // true and 0 for false; the drop onto the personal tab at the end of this test sends 0.
    EXPECT_EQ(UIItemWnd::BuildTabMoveRequest(0x1234, true), (std::vector<uint8_t>{0x07, 0x09, 0x34, 0x12, 1}));
    EXPECT_EQ(UIItemWnd::BuildTabMoveRequest(5, false), (std::vector<uint8_t>{0x07, 0x09, 5, 0, 0}));
    EXPECT_EQ(UIItemWnd::BuildIdentifyRequest(0x0102), (std::vector<uint8_t>{0x35, 0x0A, 0x02, 0x01}));

    tal::test::TestServer server;
    ASSERT_TRUE(server.Start());
    // The packet id sequence is made anew before connecting and destroyed at the end, so no state
    // is shared with other tests.
    CPacketIdSequence::DestroyInstance();
    CPacketIdSequence::CreateInstance();
    CTalConnection& connection = CTalConnection::GetInstance();
    ASSERT_TRUE(connection.Connect({"127.0.0.1", server.Port(), ""}));
    ItemInfo unknown = Held(9, 5);
    unknown.identified = 0;
    Hold({unknown});
    std::vector<std::string> lines;
    RunInInventoryMode(
        [&] {
            auto* chat = dynamic_cast<Destination*>(mgr().MakeWindow(1));
            UIItemWnd* window = Open();
            ASSERT_TRUE(window && chat);
            window->SendMsg(nullptr, UIItemWnd::kMsgTab, UIItemWnd::kEquipmentTab);
            tal::platform::SetKeyHeld(tal::platform::VK_CONTROL, true);
            // Ctrl and a right click try to identify the item. With no magnifier held the only
            // result is one chat line; a request sent here would reach the server as a third
            // packet and fail the count below.
            window->OnRBtnDown(UIItemBaseWnd::kGridLeft + 5, UIItemBaseWnd::kGridTop + 5);
            EXPECT_EQ(chat->lines.size(), 1u) << "the refusal";
            // Adding item 611 is all that changes between the two clicks, so it alone makes the
            // second one send a request. The chat still has one line because there is no new
            // refusal.
            GetGameState().AddInventoryItem(Held(10, 2, 1, 0, 611), false);
            window->OnRBtnDown(UIItemBaseWnd::kGridLeft + 5, UIItemBaseWnd::kGridTop + 5);
            EXPECT_EQ(chat->lines.size(), 1u);
            tal::platform::SetKeyHeld(tal::platform::VK_CONTROL, false);
            // An inventory item dropped on the tab strip's personal tab.
            host.record.Clear();
            host.record.sourceKind = UIDragRecord::kInventory, host.record.itemIndex = 9, host.record.count = 1;
            host.record.dropTarget = window->tabStrip;
            int personal = 0;
            // Walks down the strip until a point lies on the personal tab, so the test does not
            // depend on tab heights. If none is found, personal reaches the strip's height and the
            // assertion below stops the drop.
            while (personal < window->tabStrip->height && window->tabStrip->HitTab(5, personal) != UIItemWnd::kPersonalTab)
                ++personal;
            ASSERT_LT(personal, window->tabStrip->height);
            window->tabStrip->DragAndDrop(5, personal, &host.record);
        },
        sent, host, boxes);
    // The connection moves data only when polled, so it is polled while waiting for both packets
    // to arrive.
    EXPECT_TRUE(server.DriveUntil([&] { return server.ReceivedCount() >= 2; }, [&] { connection.Poll(); }));
    const std::vector<tal::test::TestServer::Bytes> got = server.Received();
    // The connection is shared by the whole program. It is closed and emptied before the
    // assertions, so a failure below cannot leave it open for the next test.
    connection.Disconnect();
    connection.ClearBuffers();
    server.Stop();
    CPacketIdSequence::DestroyInstance();
    // Must hold before the two packets are read by position: the identify request comes first,
    // then the tab move, both for item 9.
    ASSERT_EQ(got.size(), 2u) << "no identify request without a magnifier";
    EXPECT_EQ(got[0], (tal::test::TestServer::Bytes{0x35, 0x0A, 9, 0}));
    EXPECT_EQ(got[1], (tal::test::TestServer::Bytes{0x07, 0x09, 9, 0, 0})) << "to the personal tab";
}

}  // namespace inventory_test
