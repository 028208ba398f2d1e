// The older cash shop: tabs, pages and the saved tab, the cart filled and
// emptied by drags, and the requests it sends itself.
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "platform/Registry.h"
#include "script/MsgStr.h"
#include "support/ConfigHome.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UInCashWnd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace cash_shop_test {

using namespace tal::platform;

class CashPacketHost : public tal::GameStateHost {
public:
    void SendPacket(const std::vector<uint8_t>& packet) override { sent.push_back(packet); }
    std::vector<std::vector<uint8_t>> sent;
};

class CashDragHost : public tal::ui::DragHost {
public:
    // The host hands out a reference to its own record, so a test sets up a drag by filling
    // drags.record before it sends the shop a message.
    UIDragRecord& GetDragRecord() override { return record; }
    // The start of a drag is noted down and goes no further. The record is left alone, so a press
    // in a test does not change the drag that a later drop reads.
    void BeginDragItem(int kind, const ItemInfo& item, int count, int slot) override {
        begun.push_back({kind, item.itemId, count, slot});
    }
    void BeginDragSkill(int, int, const std::string&, int, int) override {}
    struct Begun {
        int kind;
        std::string id;
        int count, slot;
        bool operator==(const Begun&) const = default;
    };
    UIDragRecord record;
    std::vector<Begun> begun;
};

// The chat window: the lines it is given.
std::vector<std::string> g_cashChatLines;
class CashChatWindow : public UIWindow {
public:
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) override {
        // Message 37 carries its text as a C string pointer. It is copied here, so the sender's
        // buffer need not outlive the call.
        if (msg == 37) g_cashChatLines.emplace_back(reinterpret_cast<const char*>(a));
        return 0;
    }
};

// An entry with index 0 counts as not valid and is left out of the shop's goods, so the index is
// -1 here. The text "Cash goods <id>" gives the search test something to match, as "goods 170"
// does for 17001.
ItemInfo CashItem(int id, int price, int count = 1, uint16_t category = 0) {
    ItemInfo item;
    item.Clear();
    item.SetItemId(id);
    item.index = -1;
    item.identified = 1;
    item.type = 4;
    item.price = item.secondPrice = price;
    item.count = count;
    // The category travels in bindWord and ends up as the last two bytes of the entry in the buy
    // request.
    item.bindWord = category;
    item.SetExtraText("Cash goods " + std::to_string(id));
    return item;
}

// Builds an expected packet from pairs of size and value. Size 2 writes two bytes and any other
// size writes four, so {2, 0x09C3}, {4, 2000417} makes six bytes.
std::vector<uint8_t> Bytes(std::initializer_list<std::pair<int, uint32_t>> fields) {
    tal::ByteWriter w;
    for (const auto& [size, value] : fields) {
        if (size == 2) w.U16(static_cast<uint16_t>(value));
        else w.U32(value);
    }
    return w.Bytes();
}

class UInCashWndTest : public tal::test::UIHarnessTest {
protected:
    UInCashWndTest() : UIHarnessTest(800, 600) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // checked here before the rest relies on the harness.
        if (HasFatalFailure()) return;
        ::setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
        // The registry is read again once the config home points into the temporary folder.
        // Without this, a saved tab from elsewhere would still be in memory and the "missing
        // value" check would not hold.
        ReloadRegistry();
        RegisterCommonWindows();
        tal::SetGameStateHost(&host);
        tal::ui::SetDragHost(&drags);
        CGameState& state = GetGameState();
        // The tab lists belong to the global game state, so they are cleared before and after each
        // test, the search tab included.
        for (int tab = 0; tab <= UInCashWnd::kSearchTab; ++tab) state.ClearCashTab(tab);
        state.ClearPurchaseList();
        // The refresh request carries this account number, and the test of that packet expects it.
        state.m_identity.accountId = 2000417;
    }
    void TearDown() override {
        // The windows go first, while the packet and drag hosts are still set, so that a closing
        // window does not find its host already gone.
        UIWindowMgr::ResetInstance();
        CGameState& state = GetGameState();
        for (int tab = 0; tab <= UInCashWnd::kSearchTab; ++tab) state.ClearCashTab(tab);
        state.ClearPurchaseList();
        state.m_identity.accountId = 0;
        tal::ui::SetDragHost(nullptr);
        tal::SetGameStateHost(nullptr);
        tal::test::RestoreConfigHome();
        ReloadRegistry();
        // Out of the test's own folder by now: the built-in texts come back.
        LoadMsgStringTable(0);
        UIHarnessTest::TearDown();
    }
    static void PutSavedTab(int32_t value) {
        RegKey key = 0;
        // ASSERT_TRUE returns from this helper alone. The calling test goes on after a failure
        // here.
        ASSERT_TRUE(CreateRegistryKey(HKEY_LOCAL_MACHINE, "Software\\Vestmar Soft\\Talvenor\\MoxCash", key));
        ASSERT_TRUE(SetRegistryValue(key, "CASH_CATEGORY", REG_DWORD, &value, 4));
        CloseRegistryKey(key);
    }
    static UIWindowMgr& Mgr() { return UIWindowMgr::GetInstance(); }
    // The two balances go to the shop as the arguments of the open message. The window manager
    // keeps the window, so tests must not delete it, and the result is null when none was made. A
    // saved tab has to be put in place before this call.
    UInCashWnd* Open(int cash = 5000, int freeCash = 300) {
        auto* shop = dynamic_cast<UInCashWnd*>(Mgr().MakeWindow(UInCashWnd::kWindowId));
        if (shop) shop->SendMsg(nullptr, UInCashWnd::kMsgOpen, cash, freeCash);
        return shop;
    }
    // This relies on the refresh button being the last one in the shop's button list. A button
    // added after it would make the position checks look at the wrong control.
    static UIWindow* Refresh(UInCashWnd& shop) { return shop.buttons.back(); }

    tal::test::TempDir dir;
    CashPacketHost host;
    CashDragHost drags;
};

TEST(UInCashWndBuy, TheBuyRequestCarriesTheCartAndStopsAt2048Bytes) {
    const std::vector<ItemInfo> two = {CashItem(12010, 500, 3, 1), CashItem(12099, 20, 1, 0xFFFF)};
    // The header takes 10 bytes: request number, total length, entry count and the free cash of
    // 150. Each entry adds 10 more for id, count and category, so two entries give the length 30.
    EXPECT_EQ(UInCashWnd::BuildBuyRequest(two, 150),
              Bytes({{2, 0x0848}, {2, 30}, {2, 2}, {4, 150},
                     {4, 12010}, {4, 3}, {2, 1}, {4, 12099}, {4, 1}, {2, 0xFFFF}}));
    struct Case {
        size_t entries;
        size_t bytes;  // 0: nothing is sent
    };
    // The length is 10 + 10 * entries. 203 entries make 2040 bytes and still fit, while 204 would
    // make 2050, past the limit of 2048, so the result is empty. An empty cart gives an empty
    // result as well, not a bare header.
    const Case cases[] = {{0, 0}, {1, 20}, {8, 90}, {203, 2040}, {204, 0}, {5000, 0}};
    for (const Case& c : cases) {
        const std::vector<ItemInfo> cart(c.entries, CashItem(12010, 1));
        const std::vector<uint8_t> request = UInCashWnd::BuildBuyRequest(cart, 0);
        EXPECT_EQ(request.size(), c.bytes) << c.entries;
        // The length field sits in bytes 2 and 3, low byte first, and must agree with the real
        // size.
        if (!request.empty()) EXPECT_EQ(request[2] | request[3] << 8, static_cast<int>(c.bytes));
    }
}

TEST_F(UInCashWndTest, TheSavedTabIsReadWithinRangeAndWrittenOnEverySelection) {
    // Values outside 0 to 10 are moved to the nearer end: 42 is read as 10 and -3 as 0.
    const std::pair<int32_t, int> saved[] = {{5, 5}, {42, 10}, {-3, 0}, {10, 10}, {0, 0}};
    EXPECT_EQ(UInCashWnd::ReadSavedTab(), 0) << "a missing value";
    for (const auto& [value, tab] : saved) {
        PutSavedTab(value);
        EXPECT_EQ(UInCashWnd::ReadSavedTab(), tab) << value;
    }
    // The value must be stored before Open, because the shop picks its first tab from it while
    // opening.
    PutSavedTab(3);
    UInCashWnd* shop = Open();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->selectedTab, 3);
    ASSERT_NE(shop->savedInfo, nullptr);
    EXPECT_EQ(std::pair(shop->x, shop->y), std::pair(shop->savedInfo->x, shop->savedInfo->y));
    // Message 6 with a control's id stands for a press on that control. Picking tab 6 here must
    // write 6 over the stored 3.
    shop->SendMsg(nullptr, 6, UInCashWnd::kFirstTabId + 6);
    EXPECT_EQ(UInCashWnd::ReadSavedTab(), 6);
}

TEST_F(UInCashWndTest, TabsPagesAndTheRefreshButton) {
    CGameState& state = GetGameState();
    // Nine goods are one more than a page of eight holds, which gives tab 2 its second page.
    for (int i = 0; i < 9; ++i) state.AddCashTabItem(2, CashItem(13000 + i, 100 + i));
    ItemInfo gone = CashItem(13100, 1);
    gone.index = 0;  // not valid: never shown
    state.AddCashTabItem(8, gone);
    state.AddCashTabItem(8, CashItem(13101, 900, 5, 8));
    // This entry differs from 13101 in its category, 0xFFFF instead of 8, and is not shown on tab
    // 8 either. That leaves one of the three entries put there.
    state.AddCashTabItem(8, CashItem(13102, 900, 5, 0xFFFF));
    UInCashWnd* shop = Open();
    ASSERT_NE(shop, nullptr);
    // The button is placed from the right edge by its own width, so the expected x is worked out
    // from the width it has.
    const int refreshWidth = Refresh(*shop)->width;

    struct Step {
        int control;
        int tab, pages, page;
        size_t shown;
        int refreshX, refreshY;
    };
    // The steps build on each other, so their order matters. Next on the last page and previous on
    // the first stay where they are, and an empty tab still counts one page. The goods list keeps
    // all nine items on both pages, since paging does not cut it. The refresh button stands at
    // (-100, -100), out of view, except on tab 8.
    const Step steps[] = {
        {UInCashWnd::kFirstTabId + 2, 2, 2, 1, 9, -100, -100},
        {UInCashWnd::kNextPageId, 2, 2, 2, 9, -100, -100},
        {UInCashWnd::kNextPageId, 2, 2, 2, 9, -100, -100},
        {UInCashWnd::kFirstPageId, 2, 2, 1, 9, -100, -100},
        {UInCashWnd::kLastPageId, 2, 2, 2, 9, -100, -100},
        {UInCashWnd::kFirstTabId + 8, 8, 1, 1, 1, 640 - refreshWidth - 10, 22},
        {UInCashWnd::kPrevPageId, 8, 1, 1, 1, 640 - refreshWidth - 10, 22},
        {UInCashWnd::kFirstTabId + 0, 0, 1, 1, 0, -100, -100},
    };
    for (const Step& s : steps) {
        shop->SendMsg(nullptr, 6, s.control);
        EXPECT_EQ(shop->selectedTab, s.tab) << s.control;
        EXPECT_EQ(shop->pageCount, s.pages) << s.control;
        EXPECT_EQ(shop->page, s.page) << s.control;
        EXPECT_EQ(shop->goods.size(), s.shown) << s.control;
        EXPECT_EQ(std::pair(Refresh(*shop)->x, Refresh(*shop)->y), std::pair(s.refreshX, s.refreshY)) << s.control;
    }

    // The second page of nine shows the ninth item first at (71, 56).
    shop->SendMsg(nullptr, 6, UInCashWnd::kFirstTabId + 2);
    shop->SendMsg(nullptr, 6, UInCashWnd::kNextPageId);
    // Page 2 starts after eight items, so its first cell holds item 8 of the tab, 13000 + 8 =
    // 13008. The cell one row of 106 pixels lower is past the end and must give null.
    const ItemInfo* hit = shop->HitTestItem(71 + 5, 56 + 5);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->GetItemId(), 13008);
    EXPECT_EQ(shop->HitTestItem(71 + 5, 56 + 106 + 5), nullptr);
    EXPECT_EQ(shop->HitTestItem(71 + 5, 50), nullptr) << "above the first row";

    // The refresh asks after every shown item of the limited tab.
    shop->SendMsg(nullptr, 6, UInCashWnd::kFirstTabId + 8);
    // Opening the shop and changing tabs may have sent packets of their own. Clearing them here
    // leaves the refresh request alone in the record.
    host.sent.clear();
    shop->SendMsg(nullptr, 6, UInCashWnd::kRefreshId);
    EXPECT_EQ(host.sent, (std::vector<std::vector<uint8_t>>{Bytes({{2, 0x09C3}, {4, 2000417}, {4, 13101}})}));
}

TEST_F(UInCashWndTest, DragsFillAndEmptyTheCart) {
    CGameState& state = GetGameState();
    for (int i = 0; i < 9; ++i) state.AddCashTabItem(1, CashItem(14000 + i, 250, 1, 1));
    // With tab 1 saved, the shop opens on the goods just added and no tab press is needed.
    PutSavedTab(1);
    UInCashWnd* shop = Open();
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(shop->scrollBar, nullptr);
    // The bar's place is noted before anything is in the cart, to be compared once the cart is
    // full.
    const int barX = shop->scrollBar->x, barY = shop->scrollBar->y;

    // A press on a shop item starts its drag with its category.
    shop->OnLBtnDown(257 + 5, 56 + 106 + 5);
    ASSERT_EQ(drags.begun.size(), 1u);
    EXPECT_EQ(drags.begun[0], (CashDragHost::Begun{UInCashWnd::kShopItemKind, "14005", 1, 5}));
    EXPECT_EQ(shop->dragCategory, 1);

    // The message is sent directly, without Drop and its question for a count. The record filled
    // here holds no category: that comes from dragCategory, left by the press above, so the press
    // has to come first.
    auto drop = [&](int id, int count) {
        drags.record.Clear();
        drags.record.sourceKind = UInCashWnd::kShopItemKind;
        drags.record.itemName = std::to_string(id);
        drags.record.count = count;
        shop->SendMsg(nullptr, UInCashWnd::kAddDraggedItem);
    };
    for (int i = 0; i < 3; ++i) drop(14000 + i, 2);
    EXPECT_EQ(shop->selection.size(), 3u);
    EXPECT_EQ(shop->total, 3 * 2 * 250);
    EXPECT_FALSE(shop->scrollBar->shown) << "three rows fit";
    // Three rows are visible, so the fourth entry moves the first visible row to 4 - 3 = 1, which
    // keeps the new entry in view.
    drop(14003, 1);
    EXPECT_EQ(shop->firstSelection, 1);
    EXPECT_TRUE(shop->scrollBar->shown);
    EXPECT_EQ(shop->scrollBar->totalAmount, 5);
    // Four of these five drops bring the cart from four to its limit of eight. The last, 14008,
    // changes neither the window's list nor the game state's.
    for (int i = 4; i < 9; ++i) drop(14000 + i, 1);
    EXPECT_EQ(shop->selection.size(), 8u) << "the ninth is refused";
    EXPECT_EQ(state.GetPurchaseListCount(), 8);
    EXPECT_EQ(std::pair(shop->scrollBar->x, shop->scrollBar->y), std::pair(barX, barY)) << "the bar never moves";
    ItemInfo first;
    state.GetPurchaseItemAt(first, 0);
    EXPECT_EQ(first.bindWord, 1) << "the drag's category goes with the entry";

    // Drops on the wrong pane end the drag; a cart row dropped on the goods leaves.
    UIDragRecord shopItem;
    shopItem.sourceKind = UInCashWnd::kShopItemKind;
    EXPECT_EQ(shop->Drop(100, 60, shopItem), 0);
    UIDragRecord cartRow;
    cartRow.sourceKind = UInCashWnd::kCartRowKind;
    cartRow.itemName = "14007";
    cartRow.count = 1;
    EXPECT_EQ(shop->Drop(445, 60, cartRow), 0);
    EXPECT_EQ(shop->selection.size(), 8u);
    // The host's record gets the same row as Drop's argument, so the shop finds the same drag
    // whichever of the two it reads.
    drags.record = cartRow;
    // At x 444 the drop lands on the goods side. The row 14007 had a count of 1, so taking one out
    // removes the whole entry and leaves seven.
    shop->Drop(444, 60, cartRow);
    EXPECT_EQ(shop->selection.size(), 7u);

    // Double clicks take whole rows out; the bar follows what is left.
    while (shop->selection.size() > 3) shop->OnLBtnDblClk(453 + 5, 56 + 5);
    // Each double click hits the top visible row. As the list shrinks to three entries the first
    // visible row has to come back to 0, or the view would run past the end.
    EXPECT_EQ(shop->firstSelection, 0);
    EXPECT_FALSE(shop->scrollBar->shown);

    // Emptying the cart clears the game state's list and the total.
    shop->SendMsg(nullptr, 6, UInCashWnd::kEmptyCartId);
    EXPECT_EQ(shop->total, 0);
    EXPECT_EQ(state.GetPurchaseListCount(), 0);
}

TEST_F(UInCashWndTest, BuyingMoreThanTheBalancesAllowIsRefusedWithAChatLine) {
    // "M<number>" for every message, so that every line has a text.
    tal::test::TempDir work(true);
    work.Write("data/msgStringTable.txt", tal::test::MessageTableText());
    // The table has to be loaded after the file is written and before the shop sends a line, so
    // that a refusal shows up in the chat as "M" and its message number.
    LoadMsgStringTable(0);
    UIWindowMgr::RegisterWindowClass(1, [] { return new CashChatWindow; });
    // The chat window must exist before the purchase is tried, as the refusal is checked through
    // the lines it receives.
    Mgr().MakeWindow(1);
    GetGameState().AddCashTabItem(0, CashItem(16000, 1000, 1, 0));
    UInCashWnd* shop = Open(/*cash*/ 500, /*free cash*/ 300);
    ASSERT_NE(shop, nullptr);
    drags.record.sourceKind = UInCashWnd::kShopItemKind;
    drags.record.itemName = "16000";
    drags.record.count = 1;
    shop->SendMsg(nullptr, UInCashWnd::kAddDraggedItem);
    // The balances of 500 and 300 add up to 800, short of this total, so no amount of free cash
    // typed in could pay for the cart.
    ASSERT_EQ(shop->total, 1000);
    struct Case {
        const char* freeCash;
        size_t lines;
    };
    const Case cases[] = {
        {"400", 1},   // more free cash than there is
        {"100", 1},   // 100 + 500 cash fall short of 1,000
        {"-50", 1},   // never a negative amount
        {"", 1},      // 0 + 500 fall short
    };
    for (const Case& c : cases) {
        // Both records are emptied for each case, so a line or packet from the case before cannot
        // count for this one.
        g_cashChatLines.clear();
        host.sent.clear();
        shop->freeCashEdit->SetText(c.freeCash);
        shop->SendMsg(nullptr, 6, UInCashWnd::kBuyId);
        EXPECT_EQ(g_cashChatLines, std::vector<std::string>(c.lines, "M1254")) << c.freeCash;
        EXPECT_TRUE(host.sent.empty()) << c.freeCash;
    }
    // Free cash beyond the total is refused as well.
    shop->cash = 5000;
    // With both balances at 5000 the typed 1500 is covered, and what stands against it is the
    // total of 1000. That is why a different message is expected here.
    shop->freeCash = 5000;
    g_cashChatLines.clear();
    shop->freeCashEdit->SetText("1500");
    shop->SendMsg(nullptr, 6, UInCashWnd::kBuyId);
    EXPECT_EQ(g_cashChatLines, std::vector<std::string>{"M1860"});
    EXPECT_TRUE(host.sent.empty());
    // The chat window's factory is removed at the end, so tests that follow do not get this
    // recording window under id 1.
    UIWindowMgr::RegisterWindowClass(1, nullptr);
}

TEST_F(UInCashWndTest, SearchFillsTheSearchTabFromTheFirstNineTabs) {
    CGameState& state = GetGameState();
    state.AddCashTabItem(0, CashItem(17001, 10));
    state.AddCashTabItem(4, CashItem(17002, 20));
    state.AddCashTabItem(8, CashItem(17003, 30));
    state.AddCashTabItem(9, CashItem(17004, 40));  // the newer shop's list: not searched
    // This item lies in a searched tab, but its text "Cash goods 18000" does not contain "goods
    // 170", so it must not be found.
    state.AddCashTabItem(2, CashItem(18000, 50));
    UInCashWnd* shop = Open();
    ASSERT_NE(shop, nullptr);
    shop->searchEdit->SetText("goods 170");
    shop->SendMsg(nullptr, 6, UInCashWnd::kFindId);
    EXPECT_EQ(shop->selectedTab, UInCashWnd::kSearchTab);
    EXPECT_EQ(shop->searchEdit->GetText(), "");
    std::vector<int> found;
    for (const ItemInfo& item : shop->goods) found.push_back(item.GetItemId());
    // The results follow the order of the tabs 0, 4 and 8. 17004 matches the text too and is left
    // out because of its tab.
    EXPECT_EQ(found, (std::vector<int>{17001, 17002, 17003}));
    // The search tab is stored like one chosen by hand, so the shop would read it as its saved
    // tab.
    EXPECT_EQ(UInCashWnd::ReadSavedTab(), UInCashWnd::kSearchTab);
}

TEST_F(UInCashWndTest, CloseSendsItsRequestAndClosesTheShop) {
    UInCashWnd* shop = Open();
    ASSERT_NE(shop, nullptr);
    // Packets sent while opening are dropped, so the check below sees what closing sends.
    host.sent.clear();
    shop->SendMsg(nullptr, 6, UInCashWnd::kCloseButtonId);
    // One frame passes before the window is looked up, so a window that the manager removes at the
    // next frame counts as closed too.
    Frame();
    // The close request is its two-byte number and nothing more.
    EXPECT_EQ(host.sent, (std::vector<std::vector<uint8_t>>{Bytes({{2, 0x084A}})}));
    EXPECT_EQ(Mgr().GetWindow(UInCashWnd::kWindowId), nullptr);
}

}  // namespace cash_shop_test
