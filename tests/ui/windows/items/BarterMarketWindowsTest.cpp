// The barter market (334) and its cart (335): what a drop into the cart is
// refused for, the purchase check that ends the barter when it fails, the
// way back to the market, the grips' sizes and the buy button's tool tip.
#include "BarterWindowTestSupport.h"
#include "foundation/MessageFormat.h"
#include "script/MsgStr.h"
#include "ui/windows/items/barter/BarterWindowParts.h"
#include "ui/windows/items/barter/UIBarterItemPurchaseWnd.h"
#include "ui/windows/items/barter/UIBartermarketWnd.h"
#include "ui/windows/items/barter/UIPurchaseButton.h"

#include <gtest/gtest.h>

namespace barter_window_test {

// Checks the market list and the cart through the messages a drag, a click or a grip sends them,
// and reads the outcome from the market manager, the chat notes and the game-mode messages. Offers
// are found by their key, not by item id, so two offers may sell the same item. A completed drop
// is a filled drag record followed by message 38, with source kind 31 for goods going into the
// cart and 4 for goods going back. Message 18 in the answers ends the drag, and message 40 ends
// the barter.
constexpr int32_t kTonic = 7001, kPebble = 7002;

// Builds an offer whose key becomes its entryIndex. A stock of -1 also sets the unlimited flag,
// and the weight is that of one unit.
ItemCombineEntry Offer(int32_t key, int32_t id, int32_t type, int32_t stock, int32_t exchange, int32_t price,
                       int32_t weight = 1) {
    ItemCombineEntry e;
    e.itemId = std::to_string(id);
    e.type = type;
    e.count = stock;
    e.unlimited = stock == -1;
    e.exchangeItemId = exchange;
    e.price = price;
    e.weight = weight;
    e.entryIndex = key;
    return e;
}

class BarterMarketWindowsTest : public BarterWindowFixture {
protected:
    CBarterMarketItemMgr& market() { return *CBarterMarketItemMgr::GetInstance(); }
    UIBarterItemPurchaseWnd* Cart() { return dynamic_cast<UIBarterItemPurchaseWnd*>(mgr().MakeWindow(335)); }
    UIBartermarketWnd* List() { return dynamic_cast<UIBartermarketWnd*>(mgr().MakeWindow(334)); }
    // A drop of count units of the offer with that key completed on the window.
    std::vector<int> Complete(UIWindow* window, int kind, int32_t key, int count, int type = 3) {
        // The record is cleared first, so nothing left from an earlier drop can affect this one.
        // The return value is the list of game-mode messages sent while the drop completed.
        drags.record.Clear();
        drags.record.sourceKind = kind;
        drags.record.entryKey = key;
        drags.record.count = count;
        drags.record.itemType = type;
        return InGameMode([&] { window->SendMsg(nullptr, 38); });
    }
};

TEST_F(BarterMarketWindowsTest, ADropIntoTheCartIsRefusedForEachReason) {
    // One drop and its expected outcome: the message number shown in the chat, whether the chat
    // window was brought up for it, and whether the drag ended.
    struct Case {
        const char* what;
        std::function<void(CBarterMarketItemMgr&)> setUp;
        int32_t key;
        int count;
        int message;      // 0: taken
        bool chatFirst;
        bool endsDrag;
    };
    // Weight is counted over the whole drop. Offer 8 weighs 3 a unit, so against a limit of 10
    // four units make 12 and are refused, while three make 9 and are taken. The refusal over
    // 30,000 is the one case that leaves the drag running.
    const Case cases[] = {
        {"no such offer", [](auto&) {}, 99, 1, 3554, false, true},
        {"the exchange item is worn",
         [](auto&) { GetGameState().SetEquipSlot(2, Held(kTonic, 40, 1, 0, 4)); }, 1, 1, 3665, true, true},
        {"a second piece of equipment, even of another offer",
         [](auto& m) { m.SelectItem(Offer(4, 1201, 4, 5, kTonic, 2)); }, 5, 1, 119, true, true},
        {"a second item of type 18", [](auto& m) { m.SelectItem(Offer(6, 1301, 18, 5, kTonic, 2)); }, 7, 1, 3569, true,
         true},
        {"more than 30,000 of one item id over the cart",
         [](auto& m) { m.SelectItem(Offer(2, 501, 0, 29999, kPebble, 1, 0)); }, 3, 2, 1704, true, false},
        {"heavier than the free weight", [](auto&) { GetGameState().m_identity.statusParams[25] = 10; }, 8, 4, 56,
         false, true},
        {"just within the free weight", [](auto&) { GetGameState().m_identity.statusParams[25] = 10; }, 8, 3, 0,
         false, true},
        {"weightless goods never weigh", [](auto&) { GetGameState().m_identity.statusParams[25] = 0; }, 3, 500, 0,
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        market().ClearAll();
        ChatNotes().clear();
        ChatShown() = 0;
        GetGameState().ClearInventoryAndEquip();
        GetGameState().m_identity.statusParams[25] = 10000;
        market().AddItem(Offer(1, 1101, 3, 50, kTonic, 2));
        // Offers 2 and 3 sell the same item 501 under different keys. With 29999 of the one in the
        // cart, 2 of the other make 30001, which shows that the limit is counted by item id and
        // not by offer.
        market().AddItem(Offer(2, 501, 0, -1, kPebble, 1, 0));
        market().AddItem(Offer(3, 501, 0, -1, kPebble, 1, 0));
        market().AddItem(Offer(5, 1201, 4, 5, kTonic, 2));
        market().AddItem(Offer(7, 1301, 18, 5, kTonic, 2));
        market().AddItem(Offer(8, 1401, 3, 50, kTonic, 2, 3));
        // The case's own change comes after the common state, because some cases lower the free
        // weight that was just set.
        c.setUp(market());
        const int count = c.count;
        // Taken after the set-up, since some cases have already put an item in the cart.
        const int before = market().GetSelectedItemCount();
        UIBarterItemPurchaseWnd* cart = Cart();
        ASSERT_NE(cart, nullptr);
        const std::vector<int> sent = Complete(cart, 31, c.key, count);
        EXPECT_EQ(sent == std::vector<int>{18}, c.endsDrag);
        if (c.message == 0) {
            EXPECT_TRUE(ChatNotes().empty());
            EXPECT_EQ(market().GetSelectedCount(c.key), count);
            continue;
        }
        ASSERT_EQ(ChatNotes().size(), 1u);
        const std::string expected = tal::FormatMessageText(MsgStr(c.message), {30000});
        EXPECT_EQ(ChatNotes()[0].text, expected);
        EXPECT_EQ(ChatNotes()[0].colour, 0x0000FFu);
        EXPECT_EQ(ChatShown() > 0, c.chatFirst);
        EXPECT_EQ(market().GetSelectedItemCount(), before) << "a refused drop changes nothing";
    }
}

TEST_F(BarterMarketWindowsTest, EquipmentGoesInOneAtATimeAndNothingMovesDuringATrade) {
    market().AddItem(Offer(5, 1201, 4, 5, kTonic, 2));
    UIBarterItemPurchaseWnd* cart = Cart();
    drags.record.Clear();
    drags.record.sourceKind = 31;
    drags.record.entryKey = 5;
    drags.record.count = 1;
    drags.record.itemType = 4;
    // A single piece of equipment needs no question about the count, so the drop itself puts it in
    // the cart and ends the drag.
    EXPECT_EQ(InGameMode([&] { cart->DragAndDrop(50, 30, &drags.record); }), (std::vector<int>{18}));
    EXPECT_EQ(market().GetSelectedCount(5), 1) << "no count asked for";

    // With window 31 open a drop back onto the market still ends the drag, but the item stays in
    // the cart.
    ASSERT_NE(mgr().MakeWindow(31), nullptr);
    drags.record.sourceKind = 4;
    drags.record.count = 1;
    EXPECT_EQ(InGameMode([&] { List()->DragAndDrop(50, 30, &drags.record); }), (std::vector<int>{18}));
    EXPECT_EQ(market().GetSelectedCount(5), 1) << "a trade is open: the drop is cancelled";
}

TEST_F(BarterMarketWindowsTest, ReturningBringsASoldOutOfferBackAtTheEnd) {
    market().AddItem(Offer(1, 1101, 3, 4, kTonic, 2));
    market().AddItem(Offer(2, 1102, 3, 9, kTonic, 2));
    // Taking all 4 removes offer 1 from the market's list, so only offer 2 is left there.
    market().SelectItem(Offer(1, 1101, 3, 4, kTonic, 2));
    UIBartermarketWnd* list = List();
    ASSERT_EQ(market().GetItemList().size(), 1u) << "the whole stock taken";
    // Three of the four go back. The offer is no longer in the list, so it is added again behind
    // offer 2 with a stock of 3, and one unit stays in the cart.
    EXPECT_EQ(Complete(list, 4, 1, 3), (std::vector<int>{18}));
    ASSERT_EQ(market().GetItemList().size(), 2u);
    EXPECT_EQ(market().GetItemList()[1].entryIndex, 1);
    EXPECT_EQ(market().GetItemList()[1].count, 3);
    EXPECT_EQ(market().GetSelectedCount(1), 1);
    EXPECT_EQ(list->items.size(), 2u) << "the list rebuilt";

    // A key that the cart does not hold gives message 3554, and the drag ends all the same.
    EXPECT_EQ(Complete(list, 4, 42, 1), (std::vector<int>{18}));
    EXPECT_EQ(ChatTexts(), (std::vector<std::string>{MsgStr(3554)}));
}

TEST_F(BarterMarketWindowsTest, AFailedPurchaseCheckEndsTheBarter) {
    struct Case {
        const char* what;
        std::function<void(CGameState&, CBarterMarketItemMgr&)> setUp;
        int message;
    };
    // The cart holds 2 units at a price of 2, so 4 tonics are needed: 3 fall one short and 4 are
    // just enough. Holding 29999 of item 1101 and buying 2 would make 30001. In the first case 99
    // fillers and the tonics take up 100 stacks, and the two items bought are both new.
    const Case cases[] = {
        {"no room for two new stacks",
         [](CGameState& s, auto& m) {
             // The fillers have ids and indexes of their own, so none of them merges with the
             // tonics at index 2 or with the goods being bought.
             for (int i = 0; i < 99; ++i) s.AddInventoryItem(Held(9000 + i, 100 + i, 1), false);
             s.AddInventoryItem(Held(kTonic, 2, 500), false);
             m.SelectItem(Offer(2, 1102, 3, 9, kTonic, 1));
         },
         3568},
        {"one exchange item short",
         [](CGameState& s, auto&) { s.AddInventoryItem(Held(kTonic, 2, 3), false); }, 3556},
        {"more than 30,000 held afterwards",
         [](CGameState& s, auto&) {
             s.AddInventoryItem(Held(kTonic, 2, 500), false);
             s.AddInventoryItem(Held(1101, 3, 29999), false);
         },
         3567},
        {"everything in order", [](CGameState& s, auto&) { s.AddInventoryItem(Held(kTonic, 2, 4), false); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        market().ClearAll();
        ChatNotes().clear();
        GetGameState().ClearInventoryAndEquip();
        market().AddItem(Offer(1, 1101, 3, -1, kTonic, 2));
        market().AddItem(Offer(2, 1102, 3, -1, kTonic, 1));
        market().SelectItem(Offer(1, 1101, 3, 2, kTonic, 2));
        c.setUp(GetGameState(), market());
        UIBarterItemPurchaseWnd* cart = Cart();
        const std::vector<int> sent = InGameMode([&] { cart->SendMsg(nullptr, 6, 169); });
        EXPECT_TRUE(market().GetSelectedItemList().empty()) << "the barter is over either way";
        if (c.message == 0) {
            // Message 308 carries the purchase and comes before 40. A failed check sends 40 alone.
            EXPECT_EQ(sent, (std::vector<int>{308, 40}));
            EXPECT_TRUE(ChatNotes().empty());
            continue;
        }
        EXPECT_EQ(sent, (std::vector<int>{40})) << "nothing is bought";
        ASSERT_EQ(ChatNotes().size(), 1u);
        EXPECT_EQ(ChatNotes()[0].text, tal::FormatMessageText(MsgStr(c.message), {30000}));
    }
}

TEST_F(BarterMarketWindowsTest, GripsSnapTheListsToWholeRows) {
    struct Case {
        int window, kind, wantW, wantH, w, h;
    };
    // The expected sizes lie on a grid: widths of 248, 280 and 312, and heights of 56 plus 32 a
    // row, from 2 rows to 8. A wanted 320 x 200 becomes 312 x 184, since 200 holds 4 whole rows,
    // while 500 is held at 312 and 100 raised to 120.
    const Case cases[] = {
        {334, 7, 296, 500, 280, 312}, {334, 7, 240, 100, 248, 120}, {334, 7, 320, 200, 312, 184},
        {334, 3, 312, 200, 280, 400},  // the market's grip is kind 7 only
        {335, 3, 312, 200, 280, 184},  // the cart keeps its width
        {335, 3, 280, 999, 280, 312}, {335, 7, 280, 312, 280, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window << " " << c.kind << " " << c.wantW << "x" << c.wantH);
        mgr().DeleteWindow(c.window);
        mgr().DeleteRemovedWindows();
        auto* window = dynamic_cast<UIItemBaseWnd*>(mgr().MakeWindow(c.window));
        ASSERT_NE(window, nullptr);
        // Each window starts from a known size, so a grip kind it does not answer to shows as that
        // size left unchanged: 400 high for the market, 120 for the cart.
        window->Resize(280, c.window == 334 ? 400 : 120);
        window->SendMsg(nullptr, 14, c.kind, c.wantW, c.wantH);
        EXPECT_EQ(window->width, c.w);
        EXPECT_EQ(window->height, c.h);
        if (c.window == 335 && c.kind == 3) {
            // The integer division drops the remainder: a height of 184 gives 146 / 32 = 4 rows,
            // and 312 gives 274 / 32 = 8.
            EXPECT_EQ(window->rowCount, (c.h - 38) / 32);
            EXPECT_EQ(window->controls[0]->x, c.w - 106);
            EXPECT_EQ(window->controls[1]->y, c.h - 24);
        }
    }
}

TEST_F(BarterMarketWindowsTest, TheBuyButtonListsTwentyNineNeedsAndACut) {
    // Each offer asks for a different exchange item, so no needs are added together and 35 lines
    // compete for the tip.
    for (int i = 0; i < 35; ++i) {
        market().AddItem(Offer(i, 1101 + i, 3, -1, 7100 + i, 3));
        market().SelectItem(Offer(i, 1101 + i, 3, 2, 7100 + i, 3));
    }
    int lines = 0;
    const std::string text = UIPurchaseButton::NeedText(lines);
    EXPECT_EQ(lines, 30);
    // Twenty-nine needs and the closing dots make 30 lines, with a break between each pair and
    // none at the end.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 29);
    EXPECT_EQ(text.substr(text.size() - 4), "\n...");
    // The first need is for item 7100: a price of 3 times the 2 units chosen gives 6.
    EXPECT_EQ(text.substr(0, text.find('\n')), tal::barter_ui::NeedLine(tal::barter_ui::ItemTableName(7100), 6)) << "price times count";
}

}  // namespace barter_window_test
