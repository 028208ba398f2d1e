// The cash shop: the purchase request, the free points typed in, the search
// across tabs, the cart's rules, the banner's turn and links, the tab kept
// for the player and the close notice.
#include "InventoryTestSupport.h"

#include "gamestate/CGameState.h"
#include "network/CConnection.h"
#include "network/CPacketIdSequence.h"
#include "platform/OpenUrl.h"
#include "platform/Registry.h"
#include "script/CLuaMgr.h"
#include "script/MainLuaMgr.h"
#include "script/MsgStr.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "support/TestServer.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextButton.h"
#include "ui/framework/UITestSupport.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/cashshop/CashShopRules.h"
#include "ui/windows/items/cashshop/UICashShopWnd.h"
#include "ui/windows/items/cashshop/UICashShopWnd_Banner.h"
#include "ui/windows/items/cashshop/UICashShopWnd_Cart.h"
#include "ui/windows/items/cashshop/UICashShopWnd_Item.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace cash_shop_test {

using inventory_test::Host;
using inventory_test::InventoryMode;
using inventory_test::RunInInventoryMode;
using inventory_test::Sent;
using tal::cashshop::PointsCheck;

// Tests the cash shop at two levels: the pure rules for the request bytes, free points and total,
// and the whole window driven by messages in a mode that records boxes and sent messages. Goods
// made here go into the shared game state's tabs or straight to the cart, with the tab word in
// bindWord and the remaining stock in words[2]. HeldWire adds a local server when a test must read
// the bytes sent. What a test expects is then read from the window's fields, the recorded box
// texts, the held bytes or the list of opened addresses.
ItemInfo Goods(int32_t id, const std::string& name, int32_t price, uint16_t tabWord, int32_t stock = 0) {
    ItemInfo item;
    item.SetItemId(id);
    item.index = -1;
    item.identified = 1;
    item.price = item.secondPrice = price;
    item.bindWord = tabWord;
    item.words[2] = stock;
    item.count = 1;
    item.SetExtraText(name);
    return item;
}

// The program's connection to a local server with every sent packet held
// back, so that a test reads exactly what went out.
class HeldWire {
public:
    HeldWire() {
        started = server.Start();
        // A packet id sequence left by an earlier test is dropped before connecting, since the
        // tests compare id bytes exactly.
        CPacketIdSequence::DestroyInstance();
        CTalConnection& connection = CTalConnection::GetInstance();
        // The connection is tried only if the server came up, and started is true only if both
        // worked. Tests must assert it before reading the wire.
        started = started && connection.Connect({"127.0.0.1", server.Port(), ""});
        connection.SetHoldSend(true);
    }
    ~HeldWire() {
        CTalConnection& connection = CTalConnection::GetInstance();
        // The held bytes are thrown away before holding ends, so that none are left to go out when
        // sending is released. The server stops last, after the client side has disconnected.
        connection.ClearHeldSend();
        connection.SetHoldSend(false);
        connection.Disconnect();
        connection.ClearBuffers();
        server.Stop();
    }
    std::vector<uint8_t> Sent() const {
        const CByteBuffer& queue = CTalConnection::GetInstance().GetHeldSendQueue();
        std::vector<uint8_t> bytes(static_cast<size_t>(queue.Size()));
        // Peek leaves the queue as it was, so repeated calls return the same bytes plus whatever
        // was sent since; only Forget empties it.
        queue.Peek(queue.Size(), bytes.data());
        return bytes;
    }
    void Forget() { CTalConnection::GetInstance().ClearHeldSend(); }

    tal::test::TestServer server;
    bool started = false;
};

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    // The top byte is widened to unsigned before the shift, because a value of 0x80 or more
    // shifted by 24 would not fit a signed int. The caller must make sure that at + 3 is inside
    // the vector, as nothing is checked here.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t{b[at + 3]} << 24;
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

TEST(CashShopRulesTest, AnEightEntryCartIsANinetyBytePurchase) {
    std::vector<ItemInfo> cart;
    for (int k = 0; k < 8; ++k) {
        ItemInfo entry = Goods(11701 + k, "Good", 100 + k, static_cast<uint16_t>(k == 7 ? 0xFFFF : k));
        entry.count = k + 1;
        cart.push_back(entry);
    }
    // The request is a 10-byte header (id, total length, entry count, free points) and 10 bytes an
    // entry (item id, amount, tab word), so 8 entries give 10 + 8 * 10 = 90. The last entry starts
    // at 80, and its tab word 0xFFFF must go out unchanged.
    const std::vector<uint8_t> bytes = tal::cashshop::BuildPurchaseRequest(cart, 250);
    ASSERT_EQ(bytes.size(), 90u);
    EXPECT_EQ(Le16(bytes, 0), 0x0848);
    EXPECT_EQ(Le16(bytes, 2), 90);
    EXPECT_EQ(Le16(bytes, 4), 8);
    EXPECT_EQ(Le32(bytes, 6), 250u);
    for (size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(Le32(bytes, 10 + 10 * k), 11701 + k) << k;
        EXPECT_EQ(Le32(bytes, 14 + 10 * k), k + 1) << k;
        EXPECT_EQ(Le16(bytes, 18 + 10 * k), k == 7 ? 0xFFFF : k) << k;
    }
    EXPECT_TRUE(tal::cashshop::BuildPurchaseRequest({}, 0).empty());
    // 204 records would pass the 2,048 bytes the server reads.
    EXPECT_EQ(tal::cashshop::BuildPurchaseRequest(std::vector<ItemInfo>(203, cart[0]), 0).size(), 2040u);
    // A cart of 203 entries makes 10 + 2030 = 2040 bytes and still fits; one more makes 2050, and
    // the answer is an empty vector, not a shortened request.
    EXPECT_TRUE(tal::cashshop::BuildPurchaseRequest(std::vector<ItemInfo>(204, cart[0]), 0).empty());
}

TEST(CashShopRulesTest, FreePointsAreDigitsWithinTheBalanceAndTheTotal) {
    // Signs, spaces, letters and an empty text are refused as not digits, and so is an
    // eleven-digit number even when the balance would allow it. 4294967296 is 2 to the 32nd and
    // would wrap to 0 in 32 bits; it must be seen as over the balance instead. With 60 typed, a
    // balance of 100 is enough but a total of 50 is not, so the total decides.
    struct Case {
        const char* text;
        int64_t balance, total;
        PointsCheck check;
        int32_t points;
    } const cases[] = {
        {"0", 100, 500, PointsCheck::kOk, 0},
        {"40", 100, 500, PointsCheck::kOk, 40},
        {"100", 100, 100, PointsCheck::kOk, 100},
        {"-5", 100, 500, PointsCheck::kNotDigits, 0},
        {"+5", 100, 500, PointsCheck::kNotDigits, 0},
        {" 5", 100, 500, PointsCheck::kNotDigits, 0},
        {"5x", 100, 500, PointsCheck::kNotDigits, 0},
        {"", 100, 500, PointsCheck::kNotDigits, 0},
        {"99999999999", INT64_MAX, INT64_MAX, PointsCheck::kNotDigits, 0},
        {"101", 100, 500, PointsCheck::kOverBalance, 0},
        {"4294967296", 100, 500, PointsCheck::kOverBalance, 0},
        {"60", 100, 50, PointsCheck::kOverTotal, 0},
        {"2147483647", INT32_MAX, 3000000000LL, PointsCheck::kOk, INT32_MAX},
    };
    for (const Case& c : cases) {
        // Starting at -1 shows that the function writes the result in every case: a refusal must
        // leave 0, not the old value.
        int32_t points = -1;
        EXPECT_EQ(tal::cashshop::ReadFreePoints(c.text, c.balance, c.total, points), c.check) << c.text;
        EXPECT_EQ(points, c.points) << c.text;
    }
}

TEST(CashShopRulesTest, TheCartTotalDoesNotWrap) {
    ItemInfo dear = Goods(1201, "Dear", INT32_MAX, 0);
    dear.count = 100;
    const std::vector<ItemInfo> cart(8, dear);
    // The sum is 2147483647 * 100 * 8 = 1717986917600, so price times amount must already be
    // worked out in 64 bits, not just the running total.
    EXPECT_EQ(tal::cashshop::CartTotal(cart), int64_t{INT32_MAX} * 800);
}

class CashShopTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        ::setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
        // The settings folder now points to this test's own directory; reading the registry again
        // drops values loaded before, such as a tab kept by another test.
        tal::platform::ReloadRegistry();
        // Only the texts whose wording matters are given. A number missing from this table shows
        // up as M and the number, which is why tests expect boxes such as M1069.
        work.Write("data/msgStringTable.txt",
                   tal::test::MessageTableText({{3771, "Buy for %d C?"},
                                                {3772, "Buy for %d C and %d points?"},
                                                {3302, "Search goods"},
                                                {3312, "At most %d goods."},
                                                {2524, "Only %d left."},
                                                {1704, "At most %d at a time."}}));
        LoadMsgStringTable(0);
        RegisterItemFamilyWindows();
        tal::ui::SetDragHost(&host);
        GetGameState().ClearAllCashTabs();
        // Addresses are collected instead of starting a browser. The lambda holds this fixture's
        // pointer, so TearDown must take it out again before the fixture is destroyed.
        tal::platform::SetWebPageStarter([this](const std::string& address) {
            opened.push_back(address);
            return true;
        });
        // The answer is static and one test changes it, so it is set anew before each test.
        InventoryMode::answer = UIMessageBox::kAnswerOk;
    }
    void TearDown() override {
        // The shop may still reach the drag host and the page starter while it closes, so the
        // windows go before those are unset.
        UIWindowMgr::ResetInstance();
        tal::platform::SetWebPageStarter(nullptr);
        tal::ui::SetDragHost(nullptr);
        GetGameState().ClearAllCashTabs();
        SetMainLuaMgr(nullptr);
        UITest::TearDown();
    }
    void InMode(const std::function<void()>& body) { RunInInventoryMode(body, sent, host, boxes); }
    UICashShopWnd* Open() { return dynamic_cast<UICashShopWnd*>(mgr().MakeWindow(UICashShopWnd::kWindowId)); }
    static std::vector<int32_t> Ids(const std::vector<ItemInfo>& items) {
        std::vector<int32_t> ids;
        for (const ItemInfo& item : items) ids.push_back(item.GetItemId());
        return ids;
    }
    static std::vector<int32_t> Counts(const UICashShopWnd_Cart& cart) {
        std::vector<int32_t> counts;
        for (const ItemInfo& entry : cart.entries) counts.push_back(entry.count);
        return counts;
    }

    tal::test::TempDir work{true};
    tal::test::TempDir config;
    Host host;
    std::vector<Sent> sent;
    // The boxes raised so far, by text and in order. Tests clear it between tries so that each
    // comparison sees only its own box.
    std::vector<std::string> boxes;
    std::vector<std::string> opened;
};

TEST_F(CashShopTest, ASearchCoversTheOrdinaryTabsOnceAnIdAndAMissKeepsTheList) {
    CGameState& state = GetGameState();
    state.AddCashTabItem(0, Goods(11701, "Dewberry Tonic", 300, 0));
    state.AddCashTabItem(0, Goods(2205, "Frost Cap", 900, 0));
    state.AddCashTabItem(3, Goods(11702, "Marsh Tonic", 250, 3));
    state.AddCashTabItem(7, Goods(11701, "Dewberry Tonic", 300, 7));
    state.AddCashTabItem(8, Goods(11703, "Hidden Tonic", 10, 0xFFFF));
    state.AddCashTabItem(9, Goods(11704, "Sale Tonic", 10, 8, 5));
    InMode([&] {
        UICashShopWnd* shop = Open();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(Ids(shop->ShownGoods()), (std::vector<int32_t>{11701, 2205}));
        shop->searchEdit->SetText("Tonic");
        // Five entries contain Tonic, but only two ids remain: 11701 is found in tab 0 and again
        // in tab 7 and counts once, while tabs 8 and 9 are left out of the search.
        shop->SendMsg(shop->searchEdit, UICashShopWnd::kMsgEnter);
        EXPECT_EQ(shop->currentTab, tal::cashshop::kSearchTab);
        EXPECT_EQ(Ids(shop->ShownGoods()), (std::vector<int32_t>{11701, 11702}));
        EXPECT_EQ(state.GetCashTabCount(tal::cashshop::kSearchTab), 2);
        // The search tab has no lit button of its own, so the ordinary ones must all go off. An
        // entry in the map may be null.
        for (const auto& [tab, button] : shop->tabButtons)
            if (button) EXPECT_EQ(button->state, 0) << tab;
        EXPECT_TRUE(boxes.empty());
        // The hint text is no search.
        shop->searchEdit->SetText("Search goods");
        shop->SendMsg(nullptr, UICashShopWnd::kMsgControl, UICashShopWnd::kSearchId);
        EXPECT_TRUE(boxes.empty());
        shop->searchEdit->SetText("Lantern");
        shop->SendMsg(nullptr, UICashShopWnd::kMsgControl, UICashShopWnd::kSearchId);
        EXPECT_EQ(boxes, std::vector<std::string>{"M1069"});
        EXPECT_EQ(Ids(shop->ShownGoods()), (std::vector<int32_t>{11701, 11702}));
        // After a miss the game state's search tab is empty while the window still shows the two
        // earlier finds, so the shown list does not simply mirror that tab.
        EXPECT_EQ(state.GetCashTabCount(tal::cashshop::kSearchTab), 0);
    });
}

TEST_F(CashShopTest, PagesHoldNineOrdinaryOrSixLimitedGoods) {
    CGameState& state = GetGameState();
    for (int i = 0; i < 10; ++i) state.AddCashTabItem(0, Goods(11701 + i, "Tonic", 10, 0));
    for (int i = 0; i < 7; ++i) state.AddCashTabItem(9, Goods(12001 + i, "Sale", 10, 8, i));
    InMode([&] {
        UICashShopWnd* shop = Open();
        ASSERT_NE(shop, nullptr);
        auto shownCells = [&] {
            int n = 0;
            for (UICashShopWnd_Item* cell : shop->cells) n += cell->shown ? 1 : 0;
            return n;
        };
        // Ten goods at nine a page make two pages, the second with a single cell. Seven limited
        // goods at six a page also make two.
        EXPECT_EQ(shop->pageCount, 2);
        EXPECT_EQ(shownCells(), 9);
        shop->SendMsg(nullptr, UICashShopWnd::kMsgControl, UICashShopWnd::kNextId);
        EXPECT_EQ(shownCells(), 1);
        shop->SendMsg(shop->tabButtons[9], UICashShopWnd::kMsgControl, UICashShopWnd::kTabId);
        EXPECT_EQ(shop->perPage, 6);
        EXPECT_EQ(shop->pageCount, 2);
        // The list was on its second page before the tab changed. Six cells here mean that a new
        // tab starts on its first page, since the second would show only one.
        ASSERT_EQ(shownCells(), 6);
        // Cell 3 opens the second row, so there are three cells to a row and the tall rows lie 192
        // pixels apart.
        EXPECT_EQ(shop->cells[3]->y, 107 + 192);
        EXPECT_EQ(shop->cells[0]->height, UICashShopWnd_Item::kTallHeight);
        // Stock 0: sold out, its add button disabled and silent.
        EXPECT_TRUE(shop->cells[0]->soldOut->shown);
        EXPECT_TRUE(shop->cells[0]->addButton->disabled);
        // The message is sent straight to the cell, past the disabled button, so the cell itself
        // has to refuse goods without stock.
        shop->cells[0]->SendMsg(nullptr, 6, UICashShopWnd_Item::kAddId);
        EXPECT_TRUE(shop->cart->entries.empty());
        shop->cells[1]->SendMsg(nullptr, 6, UICashShopWnd_Item::kAddId);
        EXPECT_EQ(shop->cart->entries.size(), 1u);
        // The same cell on an ordinary tab is enabled again at its lower place.
        shop->SendMsg(shop->tabButtons[0], UICashShopWnd::kMsgControl, UICashShopWnd::kTabId);
        EXPECT_FALSE(shop->cells[0]->soldOut->shown);
        EXPECT_FALSE(shop->cells[0]->addButton->disabled);
        EXPECT_EQ(shop->cells[0]->addButton->y, 85);
    });
}

TEST_F(CashShopTest, TheCartKeepsItsLimits) {
    InMode([&] {
        UICashShopWnd* shop = Open();
        ASSERT_NE(shop, nullptr);
        UICashShopWnd_Cart& cart = *shop->cart;
        const ItemInfo tonic = Goods(11701, "Tonic", 300, 0);
        const ItemInfo limited = Goods(12001, "Sale", 50, 8, 3);
        struct Step {
            const ItemInfo* item;
            int amount;
            std::vector<int32_t> counts;
            std::string box;
        } const steps[] = {
            {&tonic, 1, {1}, ""},
            {&tonic, 0, {1}, "M3664"},
            {&tonic, -1, {1}, ""},          // minus at 1 stays at 1
            {&tonic, 150, {100}, "At most 100 at a time."},
            {&limited, 5, {100, 3}, "Only 3 left."},
            {&limited, 1, {100, 3}, "Only 3 left."},  // nothing left to add
            {&limited, -2, {100, 1}, ""},
        };
        // The steps share one cart, so each starts from the counts the last one left. Tonic goes
        // from 1 to 1 + 150 and is cut to 100; the limited item asks for 5 and gets its stock of
        // 3, and taking 2 away leaves 1. An amount of 0 raises a box and changes nothing.
        for (const Step& step : steps) {
            boxes.clear();
            cart.SendMsg(shop, UICashShopWnd_Cart::kMsgAdd, reinterpret_cast<intptr_t>(step.item), step.amount);
            EXPECT_EQ(Counts(cart), step.counts) << step.amount;
            EXPECT_EQ(boxes, step.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{step.box});
        }
        EXPECT_EQ(shop->cartTotal, 100 * 300 + 50);
        for (int i = 2; i < 8; ++i) {
            const ItemInfo more = Goods(13000 + i, "More", 1, 0);
            // The item is a local that dies at the end of each pass, so the cart must keep copies,
            // not the pointer it is handed.
            cart.SendMsg(shop, UICashShopWnd_Cart::kMsgAdd, reinterpret_cast<intptr_t>(&more), 1);
            // At i = 6 the cart holds the two first items and 13002 to 13006, seven in all. One
            // step of scrolling at most means six rows are visible.
            if (i == 6) {
                // Seven entries scroll one row at most.
                cart.OnWheel(-1);
                cart.OnWheel(-1);
                EXPECT_EQ(cart.scrollPos, 1);
                cart.OnWheel(1);
                EXPECT_EQ(cart.scrollPos, 0);
            }
        }
        boxes.clear();
        const ItemInfo ninth = Goods(14000, "Ninth", 1, 0);
        // The eight places are taken, so a new id is refused with -1 and a box.
        EXPECT_EQ(cart.SendMsg(shop, UICashShopWnd_Cart::kMsgAdd, reinterpret_cast<intptr_t>(&ninth), 1), -1);
        EXPECT_EQ(boxes, std::vector<std::string>{"At most 8 goods."});
        cart.SendMsg(shop, UICashShopWnd_Cart::kMsgRemove, 11701);
        EXPECT_EQ(cart.entries.size(), 7u);
        EXPECT_EQ(cart.entries[0].GetItemId(), 12001);
        // A drag of two out of an entry of five leaves three; of five removes it.
        const ItemInfo five = Goods(15000, "Five", 2, 0);
        // Removing 13002 leaves six entries and so makes room for the new item, which would
        // otherwise meet the limit of eight sooner.
        cart.SendMsg(shop, UICashShopWnd_Cart::kMsgRemove, 13002);
        cart.SendMsg(shop, UICashShopWnd_Cart::kMsgAdd, reinterpret_cast<intptr_t>(&five), 5);
        for (int dragged : {2, 3}) {
            // The drag record names the item by its id written as text. The first drop takes 5 - 2
            // = 3, the second 3 - 3 = 0, and an entry at 0 leaves the cart.
            host.record.Clear();
            host.record.sourceKind = 4;
            host.record.itemName = "15000";
            host.record.count = dragged;
            shop->SendMsg(nullptr, UICashShopWnd::kMsgDropDone);
        }
        EXPECT_EQ(cart.Find(15000), nullptr);
        EXPECT_EQ(sent.back().msg, UICashShopWnd::kModeEndDrag);
    });
}

TEST_F(CashShopTest, ABuyChecksThePointsAndSendsTheCart) {
    HeldWire wire;
    ASSERT_TRUE(wire.started);
    GetGameState().AddCashTabItem(0, Goods(11701, "Tonic", 300, 0));
    GetGameState().AddCashTabItem(0, Goods(2205, "Cap", 900, 0));
    InMode([&] {
        UICashShopWnd* shop = Open();
        ASSERT_NE(shop, nullptr);
        shop->SendMsg(nullptr, UICashShopWnd::kMsgOpened, 1000, 400);
        // Anything sent while the shop opened is dropped, so that the later sizes count the
        // purchase alone.
        wire.Forget();
        shop->cells[0]->SendMsg(nullptr, 6, UICashShopWnd_Item::kAddId);
        shop->cells[1]->SendMsg(nullptr, 6, UICashShopWnd_Item::kAddId);
        ASSERT_EQ(shop->cartTotal, 1200);
        struct Try {
            const char* points;
            std::string box;
        } const refused[] = {{"-5", "M1860"}, {"401", "M1254"}, {"abc", "M1860"}, {"100", "M1254"}};
        // The cart costs 1200, with 1000 cash and 400 free points at hand. 401 is more than the
        // points held, while 100 is refused because the remaining 1100 is more than the cash. Both
        // give the same box; text that is not all digits gives the other.
        for (const Try& t : refused) {
            boxes.clear();
            shop->pointsEdit->SetText(t.points);
            shop->SendMsg(nullptr, UICashShopWnd::kMsgControl, UICashShopWnd::kBuyId);
            EXPECT_EQ(boxes, std::vector<std::string>{t.box}) << t.points;
        }
        EXPECT_EQ(wire.Sent().size(), 0u);
        boxes.clear();
        InventoryMode::answer = 172;
        // 400 points leave 1200 - 400 = 800 to pay in cash, which the balance of 1000 covers.
        shop->pointsEdit->SetText("400");
        shop->SendMsg(nullptr, UICashShopWnd::kMsgControl, UICashShopWnd::kBuyId);
        EXPECT_EQ(boxes, std::vector<std::string>{"Buy for 800 C and 400 points?"});
        const std::vector<uint8_t> bytes = wire.Sent();
        // Two entries make 10 + 2 * 10 = 30 bytes, with the item ids at 10 and 20.
        ASSERT_EQ(bytes.size(), 30u);
        EXPECT_EQ(Le16(bytes, 2), 30);
        EXPECT_EQ(Le32(bytes, 6), 400u);
        EXPECT_EQ(Le32(bytes, 10), 11701u);
        EXPECT_EQ(Le32(bytes, 20), 2205u);
        // The cart stays until the answer's balances arrive.
        EXPECT_EQ(shop->cart->entries.size(), 2u);
        // The new balances are what the purchase leaves, 1000 - 800 and 400 - 400. Their arrival
        // is what empties the cart and sets the points field back to 0.
        shop->SendMsg(nullptr, UICashShopWnd::kMsgBalances, 200, 0);
        EXPECT_TRUE(shop->cart->entries.empty());
        EXPECT_EQ(shop->cartTotal, 0);
        EXPECT_EQ(shop->pointsEdit->GetText(), "0");
    });
}

TEST_F(CashShopTest, ThePlayersTabComesBackUnlessTheServerNamesOne) {
    InMode([&] {
        UICashShopWnd* shop = Open();
        ASSERT_NE(shop, nullptr);
        shop->SendMsg(nullptr, UICashShopWnd::kMsgOpened, 10, 0);
        EXPECT_EQ(shop->currentTab, 0);
        shop->SendMsg(shop->tabButtons[5], UICashShopWnd::kMsgControl, UICashShopWnd::kTabId);
        EXPECT_EQ(shop->currentTab, 5);
        mgr().DeleteWindow(UICashShopWnd::kWindowId);
        mgr().ProcessInput();
    });
    InMode([&] {
        UICashShopWnd* shop = Open();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->currentTab, 0);
        // The kept tab is taken up only when the opened message arrives; until then the new window
        // stands on tab 0.
        shop->SendMsg(nullptr, UICashShopWnd::kMsgOpened, 10, 0);
        EXPECT_EQ(shop->currentTab, 5);
        EXPECT_EQ(shop->tabButtons[5]->state, 1);
        EXPECT_EQ(shop->tabButtons[0]->state, 0);
        mgr().DeleteWindow(UICashShopWnd::kWindowId);
        mgr().ProcessInput();
    });
    InMode([&] {
        UICashShopWnd* shop = Open();
        ASSERT_NE(shop, nullptr);
        // The server's tab comes before the opened message here, and it must win over the tab 5
        // kept from the earlier windows.
        shop->SendMsg(nullptr, UICashShopWnd::kMsgTab, 3);
        shop->SendMsg(nullptr, UICashShopWnd::kMsgOpened, 10, 0);
        EXPECT_EQ(shop->currentTab, 3);
        // Tab 0 from the server changes nothing.
        shop->SendMsg(nullptr, UICashShopWnd::kMsgTab, 0);
        EXPECT_EQ(shop->currentTab, 3);
    });
}

TEST_F(CashShopTest, TheCloseNoticeGoesOnlyForAnOpenShop) {
    HeldWire wire;
    ASSERT_TRUE(wire.started);
    EXPECT_FALSE(mgr().DeleteWindow(UICashShopWnd::kWindowId));
    EXPECT_TRUE(wire.Sent().empty());
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(mgr().DeleteWindow(UICashShopWnd::kWindowId));
    // The bytes are the id 0x084A, low byte first. Nothing was forgotten after Open, so this also
    // shows that making the window sends nothing by itself.
    EXPECT_EQ(wire.Sent(), (std::vector<uint8_t>{0x4A, 0x08}));
}

TEST_F(CashShopTest, TheBannerTurnsEveryFiveSecondsAndOpensOnlyWebLinks) {
    CLuaMgr lua;
    lua.Init();
    // The script manager must be set before the shop opens, because the banner already has its
    // entries from set_cashshop_banner when Open returns.
    SetMainLuaMgr(&lua);
    ASSERT_EQ(luaL_dostring(lua.GetState(), "function set_cashshop_banner()\n"
                                            "  add_cashshop_banner('ad_one.bmp', 'https://example.org/one')\n"
                                            "  add_cashshop_banner('ad_two.bmp', 'file:///etc/passwd')\n"
                                            "  add_cashshop_banner('ad_three.bmp', 'http://example.org/three')\n"
                                            "end"),
              0);
    InMode([&] {
        UICashShopWnd* shop = Open();
        ASSERT_NE(shop, nullptr);
        UICashShopWnd_Banner& banner = *shop->banner;
        ASSERT_EQ(banner.entries.size(), 3u);
        ASSERT_EQ(banner.dots.size(), 3u);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(banner.dots[i]->x, banner.width - 48 + 12 * i) << i;
        EXPECT_EQ(banner.dots[0]->state, 1);
        const int expected[] = {0, 1, 2, 0};
        // Each pass clicks the current picture, waits exactly 5000 ms without a turn, then 1 ms
        // more for the turn, so the wait must start again at each turn. The order runs 0, 1, 2 and
        // back to 0, and the last turn leaves picture 1 showing.
        for (int turn = 0; turn < 4; ++turn) {
            EXPECT_EQ(banner.current, expected[turn]) << turn;
            banner.OnLBtnUp(5, 5);
            clock.Advance(5000);
            shop->OnProcess();
            EXPECT_EQ(banner.current, expected[turn]) << "not before the five seconds are past";
            clock.Advance(1);
            shop->OnProcess();
        }
        EXPECT_EQ(banner.dots[1]->state, 1);
        EXPECT_EQ(banner.dots[0]->state, 0);
        // A click on a dot shows its picture and starts the five seconds again.
        banner.SendMsg(banner.dots[2], UICashShopWnd_Banner::kMsgPressed, UICashShopWnd_Banner::kDotId);
        EXPECT_EQ(banner.current, 2);
        clock.Advance(3000);
        shop->OnProcess();
        EXPECT_EQ(banner.current, 2);
    });
    // Four clicks give three addresses: the second picture has a file link, which opens nothing,
    // while both http and https pass.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/one", "http://example.org/three",
                                                "https://example.org/one"}));
}

TEST_F(CashShopTest, ABannerWithoutEntriesDrawsNothingAndNeverTurns) {
    InMode([&] {
        UICashShopWnd* shop = Open();  // no script: the set-up call fails
        ASSERT_NE(shop, nullptr);
        UICashShopWnd_Banner& banner = *shop->banner;
        EXPECT_TRUE(banner.entries.empty());
        EXPECT_TRUE(banner.dots.empty());
        // Four times the turning period goes by with an empty list. The index stays 0 although no
        // entry 0 exists, so process, draw, click and mouse shape must each cope with an empty
        // list.
        clock.Advance(20000);
        shop->OnProcess();
        banner.OnDraw();
        banner.OnLBtnUp(3, 3);
        banner.OnMouseShape(3, 3);
        EXPECT_EQ(banner.current, 0);
        // The charge page is a message text: only a web address is opened.
        shop->SendMsg(nullptr, UICashShopWnd::kMsgControl, UICashShopWnd::kChargeId);
    });
    EXPECT_TRUE(opened.empty());
}

}  // namespace cash_shop_test
