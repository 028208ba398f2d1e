// The cart, the sale stock, the own shop, another player's shop with its
// purchase cart and the sale log: their size rules, the lists they rebuild,
// the drops they take and refuse, the purchase limits and the log's names.
#include "contents/names/CPlayerNameDictionary.h"
#include "contents/names/NameRequestFixture.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "platform/KeyState.h"
#include "platform/WindowMessages.h"
#include "script/MsgStr.h"
#include "support/MessageTableText.h"
#include "support/RecordingGameMode.h"
#include "support/TempDir.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UITestSupport.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/vending/MerchantWindowParts.h"
#include "ui/windows/items/vending/UIMerchantItemLogWnd.h"
#include "ui/windows/items/vending/UIMerchantItemMyShopWnd.h"
#include "ui/windows/items/vending/UIMerchantItemPurchaseWnd.h"
#include "ui/windows/items/vending/UIMerchantItemShopWnd.h"
#include "ui/windows/items/vending/UIMerchantItemWnd.h"
#include "ui/windows/items/vending/UIMerchantMirrorItemWnd.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace vending_shop_test {

namespace tv = tal::vending;
using Sent = std::vector<std::array<intptr_t, 3>>;

// The price goes into both price fields, so a window sees the same amount whichever of the two it
// reads. Type 4 marks goods held as single pieces in these tests, and the default type 0 marks
// goods that stack.
ItemInfo Goods(int index, int id, int count, int price = 0, int type = 0) {
    ItemInfo item;
    item.Clear();
    item.index = index;
    item.SetItemId(id);
    item.count = count;
    item.type = type;
    item.price = item.secondPrice = price;
    item.identified = 1;
    return item;
}

// Holds one drag record that windows reach through GetDragRecord and that tests hand straight to
// DragAndDrop. There is a single record, so a second BeginDragItem replaces a drag that never
// ended.
class Drags : public tal::ui::DragHost {
public:
    UIDragRecord& GetDragRecord() override { return record; }
    void BeginDragItem(int kind, const ItemInfo& item, int count, int slot) override {
        // Clearing first keeps an earlier drag from showing through. The stack of 5 in the cart
        // test, for example, is still in the record when the next drag begins, because no end of
        // drag was sent for it.
        record.Clear();
        record.sourceKind = kind;
        record.itemIndex = item.index;
        record.count = count;
        record.setSlot = slot;
        record.itemType = item.type;
        record.itemName = item.itemId;
        record.price = item.price;
        record.dealPrice = item.secondPrice;
    }
    void BeginDragSkill(int, int, const std::string&, int, int) override {}
    UIDragRecord record;
};

// The purchase cart's message box, seen instead of run.
class QuietPurchase : public UIMerchantItemPurchaseWnd {
public:
    using UIMerchantItemPurchaseWnd::UIMerchantItemPurchaseWnd;
    // Keeping the text instead of opening a box lets the test go on without an answer and compare
    // the exact message afterwards.
    void Notice(const std::string& text) override { notices.push_back(text); }
    std::vector<std::string> notices;
};

// The chat window: the lines it is given.
std::vector<std::string> g_chatLines;
class ChatRecorder : public UIWindow {
public:
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) override {
        // Message 37 carries its text as a pointer in the first argument. The text is copied here,
        // so the recorded line does not depend on how long the sender keeps its buffer; a null
        // pointer and other messages are passed over.
        if (msg == 37 && a) g_chatLines.emplace_back(reinterpret_cast<const char*>(a));
        return 0;
    }
};

class VendingShopWindowsTest : public UITest {
protected:
    // The order matters: the message file has to be on disk before the table is loaded, and the
    // base set-up comes before anything is registered. Reset runs last because the game state is
    // global and may still hold lists from an earlier test.
    void SetUp() override {
        UITest::SetUp();
        // "M<number>" for every number: refusals with a text of their own reach the chat.
        dir.Write("data/msgStringTable.txt", tal::test::MessageTableText({{1704, "M1704 %d"}, {1706, "M1706 %d"}}));
        LoadMsgStringTable(0);
        RegisterItemFamilyWindows();
        UIWindowMgr::RegisterWindowClass(1, [] { return new ChatRecorder; });
        tal::ui::SetDragHost(&drags);
        Reset();
    }
    // The drag host is a member of the fixture, so the global pointer to it is dropped before the
    // fixture dies. Releasing the keys matters to the cart test, which leaves VK_MENU held when it
    // ends.
    void TearDown() override {
        UIWindowMgr::RegisterWindowClass(1, nullptr);
        Reset();
        tal::ui::SetDragHost(nullptr);
        tal::platform::ReleaseAllKeys();
        UITest::TearDown();
    }
    // Empties the lists and puts back the cart limits and the money that the tests change. Tests
    // that loop over cases call it between them too, so that no case counts the goods of the one
    // before.
    static void Reset() {
        CGameState& state = GetGameState();
        state.ClearCartList();
        state.ClearMirrorList();
        state.ClearMyVendingList();
        state.ClearVendingBuyLists();
        state.m_cartLimits = CartLimits();
        state.m_identity.money = 0;
    }
    // Runs body with a game mode present; answers what the mode was sent.
    Sent InMode(const std::function<void()>& body) {
        Sent sent;
        // The handler records each message in the order sent and answers 0. On an end of drag it
        // also clears the record, so a drag that a window has finished or refused is gone, while
        // one that waits for a count stays.
        tal::test::RunInGameMode(body, [&](int msg, intptr_t a, intptr_t b) {
            sent.push_back({msg, a, b});
            if (msg == tv::kModeEndDrag) drags.record.Clear();
            return 0;
        });
        return sent;
    }
    static std::vector<std::string> ChatTexts() {
        std::vector<std::string> texts;
        // The swap empties the global list as it reads it, so each call gives the lines since the
        // last one. A call whose result is ignored simply throws old lines away.
        texts.swap(g_chatLines);
        return texts;
    }
    template <class W>
    static W* Open(int id) {
        // The cast gives null both when no window was made and when the id is registered to
        // another class, which is why callers check the pointer before they use it.
        return dynamic_cast<W*>(UIWindowMgr::GetInstance().MakeWindow(id));
    }
    tal::test::TempDir dir{true};
    Drags drags;
};

// Sizes are rounded down to whole steps and then kept within each window's own bounds. Window 42
// asked for 317 wide gets 312, which is 280 + 32, and asked for 200 high gets 184, which is 120 +
// 2 * 32. Asked for 250 wide it gets its least width, 280.
TEST_F(VendingShopWindowsTest, GripsSnapToTheirSizes) {
    struct Case {
        int id, kind, wantW, wantH, w, h;
    };
    const Case cases[] = {
        {42, 7, 300, 100, 280, 120}, {42, 7, 317, 100, 312, 120}, {42, 7, 250, 200, 280, 184}, {40, 7, 240, 500, 248, 216},
        {45, 7, 1000, 152, 312, 152}, {258, 3, 450, 100, 450, 120}, {257, 3, 450, 500, 450, 312},
        {43, 3, 300, 500, 280, 312},  {177, 3, 500, 130, 408, 120},
    };
    for (const Case& c : cases) {
        UIWindow* window = UIWindowMgr::GetInstance().MakeWindow(c.id);
        ASSERT_NE(window, nullptr) << c.id;
        window->SendMsg(nullptr, tv::kMsgResize, c.kind, c.wantW, c.wantH);
        EXPECT_EQ(std::pair(window->width, window->height), std::pair(c.w, c.h)) << c.id << " " << c.wantW << "x" << c.wantH;
        auto* grid = dynamic_cast<UIItemBaseWnd*>(window);
        ASSERT_NE(grid, nullptr);
        // The division drops the part of a row that does not fit: a height of 120 gives 82 / 32 =
        // 2 rows, and 312 gives 274 / 32 = 8.
        EXPECT_EQ(grid->rowCount, (c.h - 38) / 32) << c.id;
        // Some ids come up more than once in the table, so the window is removed and flushed
        // before the next case, which then starts from a new window rather than one already
        // resized.
        UIWindowMgr::GetInstance().DeleteWindow(c.id);
        UIWindowMgr::GetInstance().DeleteRemovedWindows();
    }
}

TEST_F(VendingShopWindowsTest, TheCartListsItsItemsAndTakesStacksFromTheInventory) {
    CGameState& state = GetGameState();
    // The items are added before the window is made, so finding both in it shows that opening the
    // cart fills its list, in the order they were added.
    state.AddCartItem(Goods(2, 7001, 12));
    state.AddCartItem(Goods(5, 7002, 1, 0, 4));
    auto* cart = Open<UIMerchantItemWnd>(40);
    ASSERT_NE(cart, nullptr);
    ASSERT_EQ(cart->items.size(), 2u);
    EXPECT_EQ(cart->items.back().index, 5);
    EXPECT_EQ(UIMerchantItemWnd::CounterColour(99, 100), 0x232323u);
    EXPECT_EQ(UIMerchantItemWnd::CounterColour(100, 100), tv::kRed) << "a full cart counts in red";

    const Sent one = InMode([&] {
        // A single piece needs no count, so the move is sent at once with the inventory index 9
        // and the amount 1. The end of the drag has to follow the move, since it clears the
        // record.
        drags.BeginDragItem(tv::kDragInventory, Goods(9, 7003, 1), 1, 0);
        cart->DragAndDrop(60, 30, &drags.record);
    });
    EXPECT_EQ(one, (Sent{{tv::kModeInventoryToCart, 9, 1}, {tv::kModeEndDrag, 0, 0}}));
    const Sent five = InMode([&] {
        drags.BeginDragItem(tv::kDragInventory, Goods(9, 7003, 5), 5, 0);
        cart->DragAndDrop(60, 30, &drags.record);
    });
    EXPECT_TRUE(five.empty()) << "a stack asks for its count first";
    EXPECT_NE(UIWindowMgr::GetInstance().GetWindow(15), nullptr);
    const Sent other = InMode([&] {
        // A drag from another player's shop is no source for the cart. The drop still ends the
        // drag, so the record does not stay in hand, but no move is sent.
        drags.BeginDragItem(tv::kDragViewedShop, Goods(9, 7003, 1), 1, 0);
        cart->DragAndDrop(60, 30, &drags.record);
    });
    EXPECT_EQ(other, (Sent{{tv::kModeEndDrag, 0, 0}}));

    // Both windows are opened so that the right click with Alt held has more than one place to
    // send the item; the expected message shows which one wins.
    UIWindowMgr::GetInstance().MakeWindow(8);
    UIWindowMgr::GetInstance().MakeWindow(33);
    tal::platform::SetKeyHeld(tal::platform::VK_MENU, true);
    // The 5 pixels put the click inside the first cell, which holds index 2. The whole stack of 12
    // goes in one message, without the question about a count that the dropped stack raised.
    const Sent back = InMode([&] { cart->OnRBtnDown(UIItemBaseWnd::CellX(0) + 5, UIItemBaseWnd::CellY(0) + 5); });
    EXPECT_EQ(back, (Sent{{tv::kModeCartToStorage, 2, 12}})) << "storage comes first";
}

TEST_F(VendingShopWindowsTest, TheStockGivesSetUpEntriesBack) {
    CGameState& state = GetGameState();
    state.AddCartItem(Goods(3, 7101, 10));
    // The stock is copied from the cart when the window opens, so it must be opened before the
    // test moves 4 of the 10 pieces into the shop being set up.
    auto* stock = Open<UIMerchantMirrorItemWnd>(42);
    ASSERT_NE(stock, nullptr);
    ASSERT_EQ(stock->items.size(), 1u) << "filled from the cart";
    ItemInfo offered = Goods(3, 7101, 4);
    // These two calls do by hand what offering goods does: the stock falls from 10 to 6 and the
    // set-up list gains 4. Both lists must change together, or the total of 10 would not hold.
    state.RemoveVendingItem(offered, 0, 0);
    state.AddShopMakeItem(offered, false, 0);
    InMode([&] {
        // The count in the record decides how much returns, not the 4 in the item. One piece goes
        // back, so the stock becomes 6 + 1 = 7 and the set-up list 4 - 1 = 3, and the window's own
        // list has to follow.
        drags.BeginDragItem(tv::kDragVendingSetup, offered, 1, 0);
        stock->DragAndDrop(60, 30, &drags.record);
    });
    EXPECT_EQ(state.GetMirrorCountByIndex(3), 7);
    EXPECT_EQ(state.GetShopMakeCountByIndex(3), 3);
    EXPECT_EQ(stock->items.front().count, 7);
}

TEST_F(VendingShopWindowsTest, TheOwnShopClosesTheShopUnlessTheServerRunsIt) {
    // The two values lie on either side of 60000: just below it the remaining time is red, and
    // above it the colour is 0.
    EXPECT_EQ(tv::RemainingTimeColour(59999), tv::kRed);
    EXPECT_EQ(tv::RemainingTimeColour(61000), 0u);
    CGameState& state = GetGameState();
    // The pass that closes the shop comes first and empties the list, so the item added in the
    // second pass is again the only one in the window.
    for (bool serverClosed : {false, true}) {
        state.AddMyVendingItem(Goods(1, 7201, 2, 500));
        auto* own = Open<UIMerchantItemMyShopWnd>(45);
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->items.size(), 1u);
        // The position is an unusual one, so a log found there later can only have taken it from
        // the shop.
        own->Move(30, 260);
        // Adding the close-shop button is what makes the window treat its shop as one that the
        // server runs.
        if (serverClosed) own->AddCloseShopButton();
        const Sent sent = InMode([&] { own->SendMsg(nullptr, tv::kMsgControl, tv::kCloseControl); });
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        if (serverClosed) {
            EXPECT_EQ(sent, (Sent{{tv::kModeEndDeal, 0, 0}})) << "no close request for a shop the server runs on";
            EXPECT_EQ(windows.GetWindow(tv::kVendingLogWnd), nullptr) << "nor its log: the shop still sells";
            ASSERT_EQ(state.GetMyVendingCount(), 1) << "its later sales are looked up in the kept list";
            // The sale is given only its index and count, with an item id of 0. The lookup fills
            // in 7201 from the kept entry, which could not happen if closing the window had
            // cleared the list.
            ItemInfo sold = Goods(1, 0, 1);
            state.SellMyVendingItemByIndex(sold);
            EXPECT_EQ(sold.GetItemId(), 7201);
        } else {
            EXPECT_EQ(sent, (Sent{{tv::kModeCloseVending, 0, 0}, {tv::kModeEndDeal, 0, 0}}));
            UIWindow* log = windows.GetWindow(tv::kVendingLogWnd);
            ASSERT_NE(log, nullptr);
            EXPECT_EQ(std::pair(log->x, log->y), std::pair(30, 260)) << "the log takes the shop's place";
            EXPECT_EQ(log->shown, 1);
            EXPECT_EQ(state.GetMyVendingCount(), 0) << "the closed shop's list goes";
        }
        windows.DeleteWindow(tv::kVendingLogWnd);
        windows.DeleteRemovedWindows();
    }
}

// The own shop whose close-shop question is answered by the test.
class AnsweredShop : public UIMerchantItemMyShopWnd {
public:
    using UIMerchantItemMyShopWnd::UIMerchantItemMyShopWnd;
    // Both values are static because they are read through the class after a yes, when the window
    // that was asked may already be gone.
    static inline int answer = 0;
    static inline int asked = 0;

protected:
    // Counting the calls lets the test tell a question that was answered no from one that was
    // never asked.
    int Ask(const std::string&) override {
        ++asked;
        return answer;
    }
};

TEST_F(VendingShopWindowsTest, TheCloseShopButtonClosesAShopWithAClosingTimeAndShowsItsLog) {
    constexpr int kYes = 172, kNo = 173;
    for (const auto& [id, kind, logId] : {std::tuple{45, 0, int(tv::kVendingLogWnd)}, std::tuple{176, 1, int(tv::kBuyingLogWnd)}}) {
        for (int answer : {kNo, kYes}) {
            // The window is made through the registry, so the class with the prepared answer has
            // to be registered under the real id first. The capture copies kind into the lambda
            // because the factory is kept beyond this statement.
            UIWindowMgr::RegisterWindowClass(id, [kind = kind] { return new AnsweredShop(kind); });
            GetGameState().AddMyVendingItem(Goods(1, 7201, 2, 500));
            auto* own = Open<AnsweredShop>(id);
            ASSERT_NE(own, nullptr);
            // The id given here comes back as the first argument of the close request, which shows
            // that the window names its own shop to the server.
            own->SendMsg(nullptr, tv::kMsgOwner, 50001);
            own->AddCloseShopButton();
            own->Move(40, 220);
            AnsweredShop::answer = answer;
            AnsweredShop::asked = 0;
            const Sent sent = InMode([&] { own->SendMsg(nullptr, tv::kMsgControl, tv::kCloseShopControl); });
            UIWindowMgr& windows = UIWindowMgr::GetInstance();
            EXPECT_EQ(AnsweredShop::asked, 1);
            if (answer == kNo) {
                EXPECT_TRUE(sent.empty()) << "no is no close";
                EXPECT_EQ(windows.GetWindow(id), own);
                EXPECT_EQ(windows.GetWindow(logId), nullptr);
                // After a no the shop window stays open, so the test removes it itself before the
                // next pass registers and opens another under the same id.
                windows.DeleteWindow(id);
            } else {
                EXPECT_EQ(sent, (Sent{{tv::kModeCloseTimedShop, 50001, 0}, {tv::kModeEndDeal, 0, 0}}));
                UIWindow* log = windows.GetWindow(logId);
                ASSERT_NE(log, nullptr) << "the log takes the shop's place";
                EXPECT_EQ(std::pair(log->x, log->y), std::pair(40, 220));
                EXPECT_EQ(log->shown, 1);
                EXPECT_EQ(GetGameState().GetMyVendingCount(), 0);
                windows.DeleteWindow(logId);
            }
            windows.DeleteRemovedWindows();
            EXPECT_EQ(windows.GetWindow(id), nullptr);
            Reset();
        }
    }
    // Puts the ordinary classes back over the factories that this test registered for 45 and 176.
    RegisterItemFamilyWindows();
}

// The sign of an ended shop reaches its owner's window: only the window of
// a timed shop with that id gives way to the log, and it asks nothing of
// the server or of the other deal windows.
TEST_F(VendingShopWindowsTest, AnEndedTimedShopsWindowGivesWayToItsLog) {
    // The field timed says whether the close-shop button is added, ended is the id that the sign
    // carries, and closes is the outcome expected when the two are taken together.
    struct Case {
        const char* name;
        int id, kind, logId;
        bool timed;
        uint32_t ended;
        bool closes;
    };
    const Case cases[] = {
        {"the timed shop's own id", 45, 0, tv::kVendingLogWnd, true, 50001, true},
        {"the timed store's own id", 176, 1, tv::kBuyingLogWnd, true, 50001, true},
        {"another shop's sign", 45, 0, tv::kVendingLogWnd, true, 50002, false},
        {"a stall the owner runs", 45, 0, tv::kVendingLogWnd, false, 50001, false},
    };
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    for (const Case& c : cases) {
        GetGameState().AddMyVendingItem(Goods(1, 7201, 2, 500));
        auto* own = Open<UIMerchantItemMyShopWnd>(c.id);
        ASSERT_NE(own, nullptr) << c.name;
        // The owner id is set in every case, also for the stall that its owner runs, so the last
        // case shows that a matching id alone does not close a window.
        own->SendMsg(nullptr, tv::kMsgOwner, 50001);
        if (c.timed) own->AddCloseShopButton();
        own->Move(40, 220);
        const Sent sent = InMode([&] { own->OnShopEnded(c.ended); });
        // Removed windows are flushed before the lookups below, so they see the final state. From
        // here on own is only compared as a pointer and not followed.
        windows.DeleteRemovedWindows();
        EXPECT_TRUE(sent.empty()) << c.name;
        UIWindow* log = windows.GetWindow(c.logId);
        if (c.closes) {
            EXPECT_EQ(windows.GetWindow(c.id), nullptr) << c.name;
            ASSERT_NE(log, nullptr) << c.name;
            EXPECT_EQ(std::pair(log->x, log->y), std::pair(40, 220)) << c.name;
            EXPECT_EQ(log->shown, 1) << c.name;
            EXPECT_EQ(GetGameState().GetMyVendingCount(), 0) << c.name;
        } else {
            EXPECT_EQ(windows.GetWindow(c.id), own) << c.name;
            EXPECT_EQ(log, nullptr) << c.name;
            EXPECT_EQ(GetGameState().GetMyVendingCount(), 1) << c.name;
        }
        // Both ids are cleared whichever way the case went, so the next one does not find a shop
        // or a log left over.
        windows.DeleteWindow(c.id);
        windows.DeleteWindow(c.logId);
        windows.DeleteRemovedWindows();
        Reset();
    }
}

TEST_F(VendingShopWindowsTest, PurchasesKeepToTheStockTheLimitAndTheFlorin) {
    // Every item costs 10, so the florin needed is ten times the count. The first case is cut down
    // to the 30 in stock, while the third is refused whole: 5 * 10 = 50 is one more than the 49
    // held, and the cart stays at 0. With exactly 50 the purchase goes through.
    struct Case {
        const char* what;
        int stock, already, dragged, type, florin;
        int cart;          // the entry's count afterwards
        int message;       // the chat line printed, 0 for none
    };
    const Case cases[] = {
        {"more than the shop has", 30, 0, 50, 0, 1000000, 30, 1706},
        {"past 30,000 of one item", 32000, 30000, 1, 0, 100000000, 30000, 1704},
        {"more florin than held", 10, 0, 5, 0, 49, 0, 55},
        {"exactly the florin held", 10, 0, 5, 0, 50, 5, 0},
        {"a second of one piece", 1, 1, 1, 4, 1000, 1, 119},
    };
    CGameState& state = GetGameState();
    for (const Case& c : cases) {
        Reset();
        UIWindowMgr::ResetInstance();
        RegisterItemFamilyWindows();
        // Lines printed during an earlier case are thrown away, so the check for an empty chat
        // sees this case alone.
        ChatTexts();
        state.m_identity.money = c.florin;
        state.AddViewedVendingItem(Goods(3, 7301, c.stock, 10, c.type));
        auto* cart = Open<UIMerchantItemPurchaseWnd>(44);
        ASSERT_NE(cart, nullptr);
        if (c.already) state.AddVendingBuyItem(Goods(3, 7301, c.already, 10, c.type));
        InMode([&] {
            drags.BeginDragItem(tv::kDragViewedShop, Goods(3, 7301, c.dragged, 10, c.type), c.dragged, 0);
            // The two ways in are both covered: DragAndDrop is given the record, while the dropped
            // message carries no arguments and leaves the window to get the drag from the drag
            // host.
            if (c.type == 4) cart->DragAndDrop(60, 30, &drags.record);
            else cart->SendMsg(nullptr, tv::kMsgDropped);
        });
        EXPECT_EQ(state.GetVendingBuyCountByIndex(3), c.cart) << c.what;
        const std::vector<std::string> lines = ChatTexts();
        if (c.message == 0) {
            EXPECT_TRUE(lines.empty()) << c.what;
        } else {
            ASSERT_FALSE(lines.empty()) << c.what;
            // Messages 1706 and 1704 have a place for a number and are filled with the stock of 30
            // or the limit of 30000; the other texts are compared as they stand.
            const std::string expected = c.message == 1706   ? tal::FormatMessageText(MsgStr(1706), {30})
                                         : c.message == 1704 ? tal::FormatMessageText(MsgStr(1704), {30000})
                                                             : MsgStr(c.message);
            EXPECT_EQ(lines.back(), expected) << c.what;
        }
    }
}

TEST_F(VendingShopWindowsTest, ASaleAboveTheBuyingStoresLimitIsRefusedAndTheWindowsStay) {
    CGameState& state = GetGameState();
    state.m_identity.money = 100;
    state.AddViewedVendingItem(Goods(1, 7401, 10, 300));
    auto* shop = Open<UIMerchantItemShopWnd>(177);
    ASSERT_NE(shop, nullptr);
    // The limit belongs to the buying store's window and reaches it by message, so that window has
    // to be open before the sale is confirmed.
    shop->SendMsg(nullptr, tv::kMsgLimit, 500);
    // The window is built by hand because the registered class would run a real message box.
    // Create has to be called here, since MakeWindow is not used.
    auto* sell = new QuietPurchase(1);
    sell->Create(280, 120);
    UIWindowMgr::GetInstance().AddWindow(sell);
    // Two pieces at 300 come to 600, above the limit of 500. The entry has index 6 and the store's
    // entry index 1; what they share is the item id 7401.
    state.AddVendingBuyItem(Goods(6, 7401, 2, 300));
    const Sent sent = InMode([&] { sell->SendMsg(nullptr, tv::kMsgControl, tv::kOkControl); });
    ASSERT_EQ(sell->notices.size(), 1u);
    EXPECT_EQ(sell->notices.front(), MsgStr(1740));
    EXPECT_TRUE(sent.empty());
    EXPECT_NE(UIWindowMgr::GetInstance().GetWindow(177), nullptr);

    state.ClearVendingBuyLists();
    state.AddViewedVendingItem(Goods(1, 7401, 10, 300));
    // One piece comes to 300, within the limit still set from before. The seller holds just 100,
    // so the sale is not measured against the seller's own money.
    state.AddVendingBuyItem(Goods(6, 7401, 1, 300));
    const Sent within = InMode([&] { sell->SendMsg(nullptr, tv::kMsgControl, tv::kOkControl); });
    ASSERT_FALSE(within.empty());
    EXPECT_EQ(within.front()[0], tv::kModeSellToBuyingStore);
}

class SaleLogNames : public VendingShopWindowsTest {
protected:
    void SetUp() override {
        VendingShopWindowsTest::SetUp();
        CPlayerNameDictionary::GetInstance().ClearAll();
        // The dictionary is a single global object, so names from other tests are cleared before
        // it is joined to this fixture's connection. TearDown unhooks the connection while net
        // still exists.
        CPlayerNameDictionary::GetInstance().SetConnection(&net.connection);
    }
    void TearDown() override {
        CPlayerNameDictionary::GetInstance().SetConnection(nullptr);
        CPlayerNameDictionary::GetInstance().ClearAll();
        VendingShopWindowsTest::TearDown();
    }
    tal::test::NameRequestConnection net;
};

TEST_F(SaleLogNames, NamesAreAskedOnceAndShownWhenTheyCome) {
    auto* log = Open<UIMerchantItemLogWnd>(257);
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->shown, 0) << "made hidden";
    const ItemInfo sold = Goods(4, 7501, 3, 1200);
    // The item travels as a pointer inside an integer argument, so sold has to stay alive during
    // the call. The second sale names the id 0 and follows 60 seconds later.
    log->SendMsg(nullptr, tv::kMsgRebuild, reinterpret_cast<intptr_t>(&sold), 150077, 1700000000);
    log->SendMsg(nullptr, tv::kMsgRebuild, reinterpret_cast<intptr_t>(&sold), 0, 1700000060);
    const std::string placeholder = MsgStr(581);
    ASSERT_EQ(log->records.size(), 2u);
    EXPECT_EQ(log->records[0].otherName, placeholder);
    CPlayerNameDictionary& names = CPlayerNameDictionary::GetInstance();
    size_t requests = 0;
    // The 120 frames of 16 ms cover 1920 ms, during which the window may look for the missing name
    // again and again. Adding up the requests taken each frame shows whether a repeat goes out
    // while the first is unanswered.
    for (int frame = 0; frame < 120; ++frame) {
        clock.Advance(16);
        log->OnProcess();
        names.ProcessRequests();
        requests += net.TakeRequests().size();
        EXPECT_EQ(names.PendingCount(), 0u) << "nothing waits behind an id in flight, frame " << frame;
    }
    EXPECT_EQ(requests, 1u) << "one request for the id, none for id 0";
    names.AddName(150077, "Brannoc Vey");
    // No new rebuild message is sent after the name arrives; the next OnProcess alone has to
    // replace the placeholder in the stored record.
    log->OnProcess();
    EXPECT_EQ(log->records[0].otherName, "Brannoc Vey");
    EXPECT_EQ(log->records[1].otherName, placeholder) << "a trade naming no one keeps the placeholder";
    // Both sales have the same index and item id, yet they stay two entries and are not merged
    // into one stack.
    EXPECT_EQ(log->items.size(), 2u);
}

}  // namespace vending_shop_test
