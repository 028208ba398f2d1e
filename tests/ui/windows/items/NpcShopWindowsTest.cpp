// The NPC deal windows: list and cart sizes, the purchase cart's limits and
// money checks in florin and cash, the sell and conversion carts, drops and
// double clicks between list and cart, price texts, replay records and the
// para shop's stock and weight checks.
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "app/ClientInfo.h"
#include "foundation/ByteWriter.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UITestSupport.h"
#include "ui/windows/common/TradeTestSupport.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/npcshop/NpcShopCommon.h"
#include "ui/windows/items/npcshop/UIItemPurchaseWnd.h"
#include "ui/windows/items/npcshop/UIItemSellWnd2.h"
#include "ui/windows/items/npcshop/UIItemShopWnd2.h"
#include "ui/windows/items/npcshop/UIParaItemPurchaseWnd.h"
#include "ui/windows/items/npcshop/UIParaItemShopWnd.h"
#include "ui/windows/items/npcshop/UIParaResultWnd.h"

#include <array>
#include <string>
#include <vector>

namespace npcshop_test {

using Told = std::array<intptr_t, 3>;  // message, a, b

// The game mode as the windows reach it: what it is asked.
class ModeRecorder : public CMode {
public:
    int Run() override { return 0; }
    // Keeps the message and its first two values and answers 0 to whatever is asked, so a window
    // under test gets no help from the mode.
    int SendMsg(int msg, intptr_t a, intptr_t b, intptr_t, intptr_t) override {
        told.push_back({msg, a, b});
        return 0;
    }
    // In order of arrival: back() is the latest request. Tests that check for the absence of a
    // request clear this first if an earlier step could have made it.
    std::vector<Told> told;
};

// The drag record the game mode keeps, filled as the game mode fills it.
class Drags : public tal::ui::DragHost {
public:
    UIDragRecord& GetDragRecord() override { return record; }
    // Clears the record before filling it, so nothing from an earlier drag survives. Windows reach
    // this through the drag host when a row is pressed; tests call it through Drag to pretend that
    // a drag is under way.
    void BeginDragItem(int kind, const ItemInfo& item, int count, int slot) override {
        record.Clear();
        record.sourceKind = kind;
        record.itemIndex = item.index;
        record.count = count;
        record.setSlot = slot;
        record.itemType = item.type;
        record.price = item.price;
        record.dealPrice = item.secondPrice;
        record.identified = item.identified;
        record.itemName = item.itemId;
    }
    // Skill drags leave the record as it was.
    void BeginDragSkill(int, int, const std::string&, int, int) override {}
    UIDragRecord record;
};

// The count window: the modes it is asked for.
std::vector<intptr_t> g_countModes;
class CountWnd : public UIFrameWnd {
public:
    int SendMsg(UIWindow*, int msg, intptr_t a = 0, intptr_t = 0, intptr_t = 0, intptr_t = 0) override {
        // Message 13 opens the count question and its first value is the mode: in the tests below
        // 1 is buying, 2 selling and 3 taking a purchase back.
        if (msg == 13) g_countModes.push_back(a);
        return 0;
    }
};

// The chat window: the lines it is given.
std::vector<std::string> g_lines;
class ChatRecorder : public UIWindow {
public:
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) override {
        // The text is copied during the call, so the recorded line does not depend on the sender's
        // buffer afterwards.
        if (msg == 37) g_lines.emplace_back(reinterpret_cast<const char*>(a));
        return 0;
    }
};

// The item information window: the flags it is shown with.
std::vector<intptr_t> g_infoFlags;
class InfoWnd : public UIFrameWnd {
public:
    int SendMsg(UIWindow*, int msg, intptr_t, intptr_t b = 0, intptr_t = 0, intptr_t = 0) override {
        // The flag is the second value of message 24; the first one is ignored.
        if (msg == 24) g_infoFlags.push_back(b);
        return 0;
    }
};

// Carts that answer their questions from a script.
std::vector<std::string> g_asked;
// 173 answers no and 172 answers yes: with 173 the conversion cart calls the deal off, with 172
// the cash purchase goes through.
int g_answer = 173;
class ScriptedPurchase : public UIItemPurchaseWnd {
public:
    // Replaces the question box: the text is kept for the test and the scripted answer comes back
    // at once, so no dialog has to be clicked.
    int Ask(const std::string& text, int) override {
        g_asked.push_back(text);
        return g_answer;
    }
};
class ScriptedConvert : public UIItemSellWnd2 {
public:
    // Works as in ScriptedPurchase and shares its list of questions and its answer.
    int Ask(const std::string& text, int) override {
        g_asked.push_back(text);
        return g_answer;
    }
};

// Count comes before index here. Price and deal price default to the same 100, so a test that
// cares about a price difference has to pass both.
ItemInfo Item(int32_t id, int type, int count, int index, int32_t price = 100, int32_t deal = 100) {
    ItemInfo item;
    item.SetItemId(id);
    item.type = type;
    item.count = count;
    item.index = index;
    item.price = price;
    item.secondPrice = deal;
    item.identified = 1;
    return item;
}

// Opens the deal windows with their neighbours replaced by recorders: the game mode, the drag
// host, and the count, chat and information windows. Tests set up the shared game state, drive the
// windows by messages and clicks, then read the recorders.
class NpcShopWindowsTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        trade_test::LoadNumberedMessages(dir);
        RegisterItemFamilyWindows();
        // These must follow RegisterItemFamilyWindows, which registers the real classes for 23 and
        // 161; in the other order it would put the real carts back and their questions would not
        // be scripted.
        UIWindowMgr::RegisterWindowClass(23, [] { return new ScriptedPurchase; });
        UIWindowMgr::RegisterWindowClass(161, [] { return new ScriptedConvert; });
        UIWindowMgr::RegisterWindowClass(15, [] { return new CountWnd; });
        UIWindowMgr::RegisterWindowClass(1, [] { return new ChatRecorder; });
        UIWindowMgr::RegisterWindowClass(12, [] { return new InfoWnd; });
        g_lines.clear();
        g_infoFlags.clear();
        GetModeMgr().SetCurMode(&mode, 1);
        // Gives the windows a game mode that is not null. Its address is all that is used here, as
        // the requests go to the recorder set in the mode manager above.
        static int standIn = 0;
        SetGameMode(reinterpret_cast<CGameMode*>(&standIn));
        tal::ui::SetDragHost(&drags);
        g_countModes.clear();
        g_asked.clear();
        g_answer = 173;
        // Run at both ends of a test, so it neither inherits state from an earlier one nor leaves
        // any behind.
        Reset();
    }
    void TearDown() override {
        Reset();
        // The drag host and the mode are members of this fixture, so the global pointers to them
        // must be dropped before the fixture is destroyed.
        tal::ui::SetDragHost(nullptr);
        SetGameMode(nullptr);
        GetModeMgr().SetCurMode(nullptr, 0);
        UIWindowMgr::RegisterWindowClass(15, nullptr);
        UIWindowMgr::RegisterWindowClass(1, nullptr);
        UIWindowMgr::RegisterWindowClass(12, nullptr);
        // Puts the real carts back in place of the scripted ones. It follows the removals above,
        // so an id that belongs to the item family would be registered again as well.
        RegisterItemFamilyWindows();
        UITest::TearDown();
    }
    // Sets back the parts of the shared state that these tests change: shop lists, bag, money,
    // points, the two status values, the service type and the drag-all option.
    static void Reset() {
        CGameState& state = GetGameState();
        state.ClearShopLists();
        state.m_itemLists.inventory.clear();
        state.m_identity.money = 0;
        state.m_identity.cashPoints = state.m_identity.freeCashPoints = state.m_identity.partnerPortalFlag = 0;
        state.m_identity.statusParams[24] = state.m_identity.statusParams[25] = 0;
        GetClientInfo().serviceType = 0;
        UIWindowMgr::GetInstance().m_isDragAll = 0;
    }
    template <class W>
    W* Open(int id) {
        // Gives null when the window made is not a W, which is why most tests assert the result
        // before using it.
        return dynamic_cast<W*>(mgr().MakeWindow(id));
    }
    // Starts a drag without a click. Kind 3 stands for a row of the shop list and 4 for one of the
    // purchase cart; the drop itself is a separate call to DragAndDrop or message 38.
    void Drag(int kind, const ItemInfo& item, int count) { drags.BeginDragItem(kind, item, count, -1); }
    // Yields one empty line when nothing was said, so Lines().back() stays valid and a missing
    // message shows up as a failed comparison.
    static std::vector<std::string> Lines() { return g_lines.empty() ? std::vector<std::string>{""} : g_lines; }
    // Searches the requests recorded since the last clear, wherever they stand in the order.
    bool Asked(int msg) const {
        for (const Told& t : mode.told)
            if (t[0] == msg) return true;
        return false;
    }
    tal::test::TempDir dir{true};
    ModeRecorder mode;
    Drags drags;
};

TEST_F(NpcShopWindowsTest, EveryDealWindowIdOpensItsOwnClass) {
    // Set-up put scripted carts on 23 and 161; registering again makes this test look at the real
    // classes.
    RegisterItemFamilyWindows();
    EXPECT_TRUE(dynamic_cast<UIItemShopWnd*>(mgr().MakeWindow(22)));
    EXPECT_TRUE(dynamic_cast<UIItemShopWnd2*>(mgr().MakeWindow(160)));
    EXPECT_TRUE(dynamic_cast<UIItemPurchaseWnd*>(mgr().MakeWindow(23)));
    EXPECT_TRUE(dynamic_cast<UIItemSellWnd*>(mgr().MakeWindow(24)));
    EXPECT_TRUE(dynamic_cast<UIItemSellWnd2*>(mgr().MakeWindow(161)));
    EXPECT_TRUE(dynamic_cast<UIParaItemShopWnd*>(mgr().MakeWindow(254)));
    EXPECT_TRUE(dynamic_cast<UIParaItemPurchaseWnd*>(mgr().MakeWindow(255)));
    EXPECT_TRUE(dynamic_cast<UIParaResultWnd*>(mgr().MakeWindow(256)));
}

TEST_F(NpcShopWindowsTest, ListsAndCartsSnapToWholeRows) {
    struct Case {
        int wantW, wantH, w, h;
    };
    // Heights go in steps of 32 from 120 up to 312 and round down: 170 becomes 152, because the
    // next step, 184, does not fit. Widths use the same step but round up, so 249 becomes 280
    // while 248 stays, and 320 is held at 312.
    const Case cases[] = {{249, 120, 280, 120}, {248, 120, 248, 120}, {320, 120, 312, 120},
                          {280, 100, 280, 120}, {280, 400, 280, 312}, {280, 170, 280, 152}};
    auto* list = Open<UIItemShopWnd>(22);
    auto* cart = Open<UIItemPurchaseWnd>(23);
    ASSERT_TRUE(list && cart);
    for (const Case& c : cases) {
        list->SendMsg(nullptr, 14, 7, c.wantW, c.wantH);
        EXPECT_EQ(list->width, c.w) << c.wantW;
        EXPECT_EQ(list->height, c.h) << c.wantH;
        cart->SendMsg(nullptr, 14, 3, c.wantW, c.wantH);
        EXPECT_EQ(cart->height, c.h) << c.wantH;
    }
    // At 312 high, eight rows of 32 take 256 and leave 56 for the rest of the window.
    list->SendMsg(nullptr, 14, 7, 280, 312);
    list->SendMsg(nullptr, 36, 0, 0);
    EXPECT_EQ(list->rowCount, 8);
    // The last value switches the list to cash.
    list->SendMsg(nullptr, 36, 0, 1);
    EXPECT_EQ(list->rowCount, 7) << "the two balance lines take a row";
}

TEST_F(NpcShopWindowsTest, ThePurchaseCartRefusesWhatItCannotTake) {
    CGameState& state = GetGameState();
    // Enough money for the first three drops, so what is refused there is refused for the
    // equipment rule or the count limit.
    state.m_identity.money = 1000000;
    auto* cart = Open<UIItemPurchaseWnd>(23);
    ASSERT_TRUE(cart);
    cart->SendMsg(nullptr, 36, 0);

    // Type 4 is equipment. The same sword is already in the cart when it is dropped again, so the
    // count stays 1 and the chat explains why.
    const ItemInfo sword = Item(1201, 4, 1, 1, 500, 500);
    state.AddPurchaseItem(sword);
    cart->SendMsg(nullptr, 23);
    Drag(3, sword, 1);
    cart->DragAndDrop(50, 30, &drags.record);
    EXPECT_EQ(state.GetPurchaseCountByName("1201"), 1) << "one piece of the same equipment";
    EXPECT_EQ(Lines().back(), MsgStr(119));

    Drag(3, Item(4101, 6, 1, 2), 1);
    cart->DragAndDrop(50, 30, &drags.record);
    // The list holds a single entry, which also shows that the refused sword did not open the
    // count window.
    EXPECT_EQ(g_countModes, (std::vector<intptr_t>{1})) << "a card asks for its count";

    // 29,990 in the cart plus 20 dropped would be 30,010, so the entry stops at 30,000 and the
    // chat names that limit.
    state.AddPurchaseItem(Item(11701, 0, 29990, 3, 5, 5));
    cart->SendMsg(nullptr, 23);
    Drag(3, Item(11701, 0, 1, 3, 5, 5), 20);
    // Message 38 takes the current drag with its own count, without the question that DragAndDrop
    // may ask.
    cart->SendMsg(nullptr, 38);
    EXPECT_EQ(state.GetPurchaseCountByName("11701"), 30000);
    EXPECT_EQ(Lines().back(), tal::FormatMessageText(MsgStr(1704), {30000}));

    // One piece costs 50 and the character has 10, so the item gets no entry at all.
    state.m_identity.money = 10;
    Drag(3, Item(502, 0, 1, 4, 50, 50), 1);
    cart->SendMsg(nullptr, 38);
    EXPECT_EQ(state.GetPurchaseCountByName("502"), 0);
    EXPECT_EQ(Lines().back(), MsgStr(55));
    EXPECT_TRUE(Asked(18)) << "the drag ends";
}

TEST_F(NpcShopWindowsTest, TheTotalLineAndTheCashModesTenEntries) {
    CGameState& state = GetGameState();
    auto* cart = Open<UIItemPurchaseWnd>(23);
    ASSERT_TRUE(cart);
    cart->SendMsg(nullptr, 36, 0);
    state.AddPurchaseItem(Item(501, 0, 2, 1, 1000, 1000));
    state.AddPurchaseItem(Item(502, 0, 1, 2, 25000, 25000));
    state.AddPurchaseItem(Item(503, 0, 10, 3, 5, 5));
    cart->SendMsg(nullptr, 23);
    // 2 x 1,000 + 1 x 25,000 + 10 x 5 = 27,050, written with a thousands separator.
    EXPECT_EQ(cart->totalText->fullText, "Total : 27,050 Florin");

    state.ClearShopLists();
    for (int i = 0; i < 10; ++i) state.AddPurchaseItem(Item(600 + i, 0, 1, 10 + i, 1, 1));
    // Far more than the ten entries cost, so money cannot be the reason for a refusal below.
    state.m_identity.cashPoints = 1000;
    cart->SendMsg(nullptr, 36, 1);
    // 700 would be an eleventh entry, while 600 is already in the cart. Both drops are turned
    // down.
    for (int id : {700, 600}) {
        Drag(3, Item(id, 0, 1, 50, 1, 1), 1);
        cart->SendMsg(nullptr, 38);
        EXPECT_EQ(state.GetPurchaseListCount(), 10) << id << ": the test is on the number of entries";
    }
    GetClientInfo().serviceType = 6;
    cart->SendMsg(nullptr, 23);
    // Ten entries at 1 each. Had the drop of 600 added a piece to its entry, this would read 11.
    // The refresh also picks up the changed service type, which decides the currency word.
    EXPECT_EQ(cart->totalText->fullText, "Total : 10 Koin");
}

// Message 6 with 169 is the OK button. The bill is 7 x 100 = 700 throughout, and the three parts
// vary what the character holds and what is typed as free points.
TEST_F(NpcShopWindowsTest, ACashPurchaseSplitsCashAndFreePoints) {
    CGameState& state = GetGameState();
    auto* cart = Open<ScriptedPurchase>(23);
    ASSERT_TRUE(cart);
    cart->SendMsg(nullptr, 36, 1);
    state.AddPurchaseItem(Item(501, 0, 7, 1, 100, 100));

    state.m_identity.cashPoints = 500;
    state.m_identity.freeCashPoints = 300;
    // 400 is typed but 300 free points are held, so the cart uses 300 and charges 700 - 300 = 400
    // as cash. The question names both parts, and the request carries the free part.
    cart->freePointsEdit->SetText("400");
    g_answer = 172;
    cart->SendMsg(nullptr, 6, 169);
    ASSERT_EQ(g_asked.size(), 1u);
    EXPECT_EQ(g_asked[0], tal::FormatMessageText(MsgStr(3772), {400, 300}));
    EXPECT_EQ(mode.told.back(), (Told{249, 300, 0}));
    EXPECT_EQ(cart->freePointsEdit->GetText(), "0");

    // Both records are emptied so that the checks below see the second attempt alone.
    mode.told.clear();
    g_asked.clear();
    // With no free points typed the whole 700 falls on cash, and 100 does not cover it. The 1,000
    // free points held do not step in by themselves.
    state.m_identity.cashPoints = 100;
    state.m_identity.freeCashPoints = 1000;
    cart->freePointsEdit->SetText("0");
    cart->SendMsg(nullptr, 6, 169);
    EXPECT_EQ(g_asked, (std::vector<std::string>{MsgStr(1329)}));
    EXPECT_FALSE(Asked(249)) << "nothing is bought";

    state.m_identity.freeCashPoints = 50;
    cart->freePointsEdit->SetText("99999");
    // The Enter id limits the typed amount to the 50 points held and writes it back into the
    // field.
    cart->SendMsg(nullptr, 6, UIItemPurchaseWnd::kEnterId);
    EXPECT_EQ(cart->freePointsEdit->GetText(), "50");
    // The minus sign makes the whole text invalid, so the result is 0 and not 5.
    cart->freePointsEdit->SetText("-5");
    EXPECT_EQ(cart->TypedFreePoints(), 0) << "digits only";
}

TEST_F(NpcShopWindowsTest, CancelClosesTheListAndTheCartAndEndsTheDeal) {
    GetGameState().AddPurchaseItem(Item(501, 0, 1, 1));
    Open<UIItemShopWnd>(22);
    auto* cart = Open<UIItemPurchaseWnd>(23);
    // Control 170 is Cancel. Pressing it in the cart also closes the list opened above, sends the
    // end of the deal and empties the purchase list.
    cart->SendMsg(nullptr, 6, 170);
    // Closed windows are looked up after pending removals have been carried out.
    mgr().DeleteRemovedWindows();
    EXPECT_EQ(mgr().GetWindow(22), nullptr);
    EXPECT_EQ(mgr().GetWindow(23), nullptr);
    EXPECT_TRUE(Asked(40));
    EXPECT_EQ(GetGameState().GetPurchaseListCount(), 0);
}

TEST_F(NpcShopWindowsTest, StacksMoveBetweenTheSellListAndItsCart) {
    CGameState& state = GetGameState();
    // A stack for sale stands both in the bag and in the shop list, tied together by its index, 2.
    state.m_itemLists.inventory.push_back(Item(11701, 0, 7, 2, 40, 40));
    state.AppendShopItem(Item(11701, 0, 7, 2, 40, 40));
    auto* list = Open<UIItemShopWnd>(22);
    auto* cart = Open<UIItemSellWnd>(24);
    ASSERT_TRUE(list && cart);
    // Mode 1 makes this the list of things to sell; mode 0, used further down, is the list of
    // goods to buy.
    list->SendMsg(nullptr, 36, 1);
    list->SendMsg(nullptr, 23);

    list->OnLBtnDblClk(100, 30);
    EXPECT_EQ(state.GetSellListCount(), 0) << "without the drag-all option a double click does nothing";
    mgr().m_isDragAll = 1;
    list->OnLBtnDblClk(100, 30);
    EXPECT_EQ(state.GetSellCountByIndex(2), 7) << "the whole stack, no count asked";
    EXPECT_TRUE(g_countModes.empty());
    EXPECT_EQ(state.GetShopItemCount(), 0);

    mgr().m_isDragAll = 0;
    struct Case {
        int count;
        std::vector<intptr_t> modes;
    };
    // With drag-all off again, a single piece moves without a question, as there is nothing to
    // choose, while a stack of 20 asks in mode 2.
    for (const Case& c : {Case{1, {}}, Case{20, {2}}}) {
        g_countModes.clear();
        Drag(3, Item(11701, 0, 1, 2), c.count);
        cart->DragAndDrop(50, 30, &drags.record);
        EXPECT_EQ(g_countModes, c.modes) << c.count;
    }
    // Back to the buying mode, where a drop of kind 4 on the list takes an entry out of the
    // purchase cart.
    list->SendMsg(nullptr, 36, 0);
    g_countModes.clear();
    mgr().m_isDragAll = 1;
    Drag(4, Item(501, 0, 5, 3), 5);
    list->DragAndDrop(50, 30, &drags.record);
    EXPECT_EQ(g_countModes, (std::vector<intptr_t>{3})) << "a purchase entry asks even with drag-all";
}

TEST_F(NpcShopWindowsTest, TheConvertibleListShowsInformationForANameClick) {
    GetGameState().AppendShopItem(Item(1201, 4, 1, 2));
    auto* list = Open<UIItemShopWnd2>(160);
    ASSERT_TRUE(list);
    list->SendMsg(nullptr, 36, 0);
    list->SendMsg(nullptr, 23);
    // At this height the click falls on the first row; x = 50 hits the icon and x = 150 the name.
    list->OnLBtnDown(50, 30);
    EXPECT_TRUE(g_infoFlags.empty()) << "the icon only starts the drag";
    EXPECT_EQ(drags.record.sourceKind, 3);
    // Emptied so that the source kind found after the next click can come from that click alone.
    drags.record.Clear();
    list->OnLBtnDown(150, 30);
    EXPECT_EQ(g_infoFlags, (std::vector<intptr_t>{1})) << "the name shows the item, not toggled";
    EXPECT_EQ(drags.record.sourceKind, 3) << "and starts the drag";
    list->OnRBtnDown(150, 30);
    EXPECT_EQ(g_infoFlags.size(), 1u) << "a right click on the name does nothing";
}

TEST_F(NpcShopWindowsTest, SellingWhatLeftTheBagClosesWithoutARequest) {
    CGameState& state = GetGameState();
    // Put into the sell list alone: the bag stays empty, as if the items had gone after they were
    // chosen.
    state.m_itemLists.sell.push_back(Item(11701, 0, 3, 2, 1500, 1500));
    state.m_itemLists.sell.push_back(Item(502, 0, 2, 3, 10, 10));
    auto* cart = Open<UIItemSellWnd>(24);
    cart->SendMsg(nullptr, 23);
    // 3 x 1,500 + 2 x 10 = 4,520.
    EXPECT_EQ(cart->bottomText->fullText, "Total : 4,520 Florin");
    cart->SendMsg(nullptr, 6, 169);
    EXPECT_FALSE(Asked(35)) << "the items are not in the bag";
    // The deal is still ended and the sell list emptied, so the shop does not stay open on the
    // other side of the request.
    EXPECT_TRUE(Asked(40));
    EXPECT_EQ(state.GetSellListCount(), 0);
}

TEST_F(NpcShopWindowsTest, TheConversionCartAsksFirstAndKeepsItsListKind) {
    CGameState& state = GetGameState();
    auto* cart = Open<ScriptedConvert>(161);
    ASSERT_TRUE(cart);
    // The refresh message carries the list kind, which the cart keeps and sends back with its
    // answer.
    cart->SendMsg(nullptr, 23, 9);
    EXPECT_EQ(cart->listKind, 9u);
    cart->SendMsg(nullptr, 6, 169);
    EXPECT_TRUE(g_asked.empty()) << "an empty cart does nothing";

    state.m_itemLists.sell.push_back(Item(1201, 4, 1, 2));
    // The scripted answer is still 173, so the question is followed by request 267 with list kind
    // 9, and the window closes.
    cart->SendMsg(nullptr, 6, 169);
    EXPECT_EQ(g_asked, (std::vector<std::string>{MsgStr(1584)}));
    EXPECT_EQ(mode.told.back(), (Told{267, 9, 0})) << "no: the call-off";
    mgr().DeleteRemovedWindows();
    EXPECT_EQ(mgr().GetWindow(161), nullptr);

    // Replay records: a list kind of four bytes is taken, another width ignored.
    for (const auto& [width, kind] : {std::pair{4u, 0x0102u}, std::pair{3u, 0u}}) {
        // The window was deleted before each pass, so this one is new and its kind starts from a
        // known 0.
        auto* restored = Open<ScriptedConvert>(161);
        restored->listKind = 0;
        tal::ByteWriter w;
        // A record is a two-byte tag, a four-byte length and then that many bytes. 20800 opens the
        // state, 20802 holds the list kind and 20801 closes it.
        w.U16(20800), w.U32(0);
        w.U16(20802), w.U32(width);
        // The lowest byte comes first, so 2, 1, 0, 0 reads as 0x0102. With three bytes the length
        // does not match and the kind stays 0.
        for (uint32_t i = 0; i < width; ++i) w.U8(i == 0 ? 2 : i == 1 ? 1 : 0);
        w.U16(20801), w.U32(0);
        restored->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(w.Bytes().data()),
                          static_cast<intptr_t>(w.Size()));
        EXPECT_EQ(restored->listKind, kind) << width;
        // The saved state has a fixed size: 6 for the start, 6 + 4 for the kind and 6 for the end.
        EXPECT_EQ(restored->GetStateData().size(), 22u);
        mgr().DeleteWindow(161);
        mgr().DeleteRemovedWindows();
    }
}

TEST_F(NpcShopWindowsTest, PriceTextsAndCurrencies) {
    using tal::npcshop::PriceText;
    // Two differing prices are joined by an arrow and written without separators; a single price
    // gets them.
    EXPECT_EQ(PriceText(Item(501, 0, 1, 1, 1000, 950), "Z"), " 1000 -> 950 Z");
    EXPECT_EQ(PriceText(Item(501, 0, 1, 1, 12000, 12000), "Z"), " 12,000 Z");
    struct Case {
        int service, portal;
        const char* letter;
        std::string word;
    };
    // Service types 6 and 3 have currencies of their own, the portal flag is tried with type 0,
    // and with neither the word comes from the message table.
    const Case cases[] = {{6, 0, "K", "Koin"}, {3, 0, "P", "Point"}, {0, 1, "H", tal::npcshop::kPortalCoin},
                          {0, 0, "C", MsgStr(1307)}};
    for (const Case& c : cases) {
        GetClientInfo().serviceType = c.service;
        GetGameState().m_identity.partnerPortalFlag = c.portal;
        EXPECT_STREQ(tal::npcshop::PriceLetter(true), c.letter) << c.service;
        EXPECT_EQ(tal::npcshop::CurrencyWord(true), c.word) << c.service;
        EXPECT_STREQ(tal::npcshop::PriceLetter(false), "Florin") << "the unit the whole client writes";
    }
    GetClientInfo().serviceType = 6;
    auto* list = Open<UIItemShopWnd>(22);
    // Opened for buying in cash, so the balloon has to use the cash word of service type 6.
    list->SendMsg(nullptr, 36, 0, 1);
    EXPECT_NE(list->BalloonText(Item(501, 0, 1, 1, 7, 7)).find("Koin"), std::string::npos);
}

TEST_F(NpcShopWindowsTest, ThePurchaseCartRestoresFromItsRecords) {
    auto* cart = Open<UIItemPurchaseWnd>(23);
    const std::vector<uint8_t> records = cart->GetStateData();
    // Two empty records of six bytes: tag 0x50DC (20700), length 0, then tag 0x50DD (20701),
    // length 0.
    EXPECT_EQ(records, (std::vector<uint8_t>{0xDC, 0x50, 0, 0, 0, 0, 0xDD, 0x50, 0, 0, 0, 0}));
    std::vector<uint8_t> other = records;
    other[0] = 0xDE;
    cart->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(other.data()), static_cast<intptr_t>(other.size()));
    EXPECT_EQ(mgr().GetWindow(22), nullptr) << "another first tag: nothing";
    cart->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(records.data()), static_cast<intptr_t>(records.size()));
    // The cart has no content to restore; what its records bring back is the shop list window
    // beside it.
    EXPECT_NE(mgr().GetWindow(22), nullptr);
}

TEST_F(NpcShopWindowsTest, TheParaCartChecksCountStockMoneyAndWeight) {
    CGameState& state = GetGameState();
    state.m_identity.money = 100000000;
    // The weight the character can carry, against which the unit weights in barterWord below are
    // counted.
    state.m_identity.statusParams[25] = 100000;
    // A shop count of -1 sets no stock limit here: the drop of 40,000 is stopped by the cart's own
    // limit.
    ItemInfo potion = Item(701, 0, -1, 8, 1, 1);
    potion.indexMatch = 1;
    potion.barterWord = 1;
    state.AddParaShopItem(potion);
    // A copy, so the cart entry matches the shop row by index and the drop joins it: 25,000 +
    // 40,000 is cut to 30,000.
    ItemInfo held = potion;
    held.count = 25000;
    state.AddPurchaseItemByIndex(held);
    auto* cart = Open<UIParaItemPurchaseWnd>(255);
    auto* shop = Open<UIParaItemShopWnd>(254);
    ASSERT_TRUE(cart && shop);
    Drag(3, potion, 40000);
    cart->SendMsg(nullptr, 38);
    EXPECT_EQ(state.GetPurchaseCountByIndex(8), 30000);
    EXPECT_EQ(Lines().back(), tal::FormatMessageText(MsgStr(1704), {30000}));

    // Five are dragged but three are in stock. The cart takes the three, says so, and the shop row
    // is left with 0.
    ItemInfo stocked = Item(702, 0, 3, 9, 10, 10);
    stocked.indexMatch = 1;
    stocked.barterWord = 100;
    state.AddParaShopItem(stocked);
    Drag(3, stocked, 5);
    cart->SendMsg(nullptr, 38);
    EXPECT_EQ(Lines().back(), MsgStr(2531)) << "the stock is smaller";
    EXPECT_EQ(state.GetPurchaseCountByIndex(9), 3);
    EXPECT_EQ(state.GetShopCountByIndex(9), 0);

    ItemInfo heavy = Item(703, 0, 10, 10, 10, 10);
    heavy.indexMatch = 1;
    heavy.barterWord = 30000;
    state.AddParaShopItem(heavy);
    Drag(3, heavy, 10);
    cart->SendMsg(nullptr, 38);
    EXPECT_EQ(Lines().back(), MsgStr(2536)) << "300,000 more than the character carries";
    // One heavy piece weighs 30,000, which fits beside the 30,300 already in the cart, so this
    // refusal is about money.
    state.m_identity.money = 0;
    Drag(3, heavy, 1);
    cart->SendMsg(nullptr, 38);
    EXPECT_EQ(Lines().back(), MsgStr(55));
    EXPECT_EQ(state.GetPurchaseCountByIndex(10), 0);
}

TEST_F(NpcShopWindowsTest, TheParaResultWindowTakesItsHeightFromItsEntries) {
    struct Case {
        int entries, height;
    };
    for (const Case c : {Case{1, 120}, Case{2, 120}, Case{10, 312}}) {
        auto* result = Open<UIParaResultWnd>(256);
        ASSERT_TRUE(result);
        // The entries go in before the size and refresh messages, since the refresh works out the
        // total from them.
        for (int i = 0; i < c.entries; ++i) result->AddEntry(Item(701 + i, 0, 2, 1 + i, 300, 300));
        // Ten entries ask for 10 x 32 + 120 = 440, which is held at 312; one or two entries get
        // the smallest height, 120.
        result->SendMsg(nullptr, 36, c.entries < 3 ? 120 : c.entries * 32 + 120);
        result->SendMsg(nullptr, 23);
        EXPECT_EQ(result->height, c.height) << c.entries;
        EXPECT_EQ(result->totalText->fullText, "Total : " + tal::npcshop::Thousands(600 * c.entries) + " Florin");
        // Deleted so that the next case starts with an empty result window instead of adding to
        // this one.
        mgr().DeleteWindow(256);
        mgr().DeleteRemovedWindows();
    }
}

}  // namespace npcshop_test
