// The expanded barter market (341) and its cart (342): refusals of a drop
// (worn materials, the 30,000 per offer, weight, florin in 64 bits), the
// purchase check, the sold-out offer, the grips and the cart's tool tip.
#include "BarterWindowTestSupport.h"
#include "foundation/MessageFormat.h"
#include "script/MsgStr.h"
#include "ui/windows/items/barter/BarterWindowParts.h"
#include "ui/windows/items/barter/UIExpandedBarterItemPurchaseWnd.h"
#include "ui/windows/items/barter/UIExpandedBarterPurchaseButton.h"
#include "ui/windows/items/barter/UIExpandedBartermarketWnd.h"

#include <gtest/gtest.h>

namespace barter_window_test {

constexpr uint32_t kOre = 7301, kFang = 7302;

// Builds an offer as the market would hold it. A stock of -1 sets no limit that these tests run
// into: three of offer 1 are taken with it. The weight is in tenths, so the default 10 is a weight
// of 1.
ExpandedBarterOfferItem Received(int32_t key, uint32_t id, int32_t type, int32_t stock, int32_t price,
                                 std::vector<BarterCurrency> materials, int32_t weightTenths = 10) {
    ExpandedBarterOfferItem item;
    item.itemId = id;
    item.type = type;
    item.count = stock;
    item.weight = weightTenths;
    item.slotIndex = key;
    item.price = price;
    item.currencies = std::move(materials);
    return item;
}

class ExpandedBarterWindowsTest : public BarterWindowFixture {
protected:
    CExpandedBarterMarketItemMgr& market() { return *CExpandedBarterMarketItemMgr::GetInstance(); }
    UIExpandedBarterItemPurchaseWnd* Cart() {
        return dynamic_cast<UIExpandedBarterItemPurchaseWnd*>(mgr().MakeWindow(342));
    }
    UIExpandedBartermarketWnd* List() { return dynamic_cast<UIExpandedBartermarketWnd*>(mgr().MakeWindow(341)); }
    // Plays the end of a drag: fills the record by hand, sends the window message 38 and returns
    // what it sent to the game mode. Clearing first means only the kind, the key and the count are
    // set.
    std::vector<int> Complete(UIWindow* window, int kind, int32_t key, int count) {
        drags.record.Clear();
        drags.record.sourceKind = kind;
        drags.record.entryKey = key;
        drags.record.count = count;
        return InGameMode([&] { window->SendMsg(nullptr, 38); });
    }
    void Choose(int32_t key, int32_t count) {
        ItemListEntry e;
        // A failed assertion leaves only this helper, so the calling test goes on without the
        // selection.
        ASSERT_TRUE(market().FindItem(key, e));
        // The entry found carries the stock as its count; it is overwritten with the number wanted
        // before the entry is selected.
        e.count = count;
        market().SelectItem(e);
    }
};

TEST_F(ExpandedBarterWindowsTest, ADropIntoTheCartIsRefusedForEachReason) {
    struct Case {
        const char* what;
        std::function<void(CGameState&)> setUp;
        int32_t key;
        int count;
        int message;  // 0: taken
        bool endsDrag;
    };
    // Offer 2 wants one ore of +7 or better. The worn +9 piece does not count towards it, a +6 in
    // the bag is too low and a +8 will do. Only the case of 30,001 leaves the drag open.
    const Case cases[] = {
        {"no such offer", [](CGameState&) {}, 99, 1, 3554, true},
        {"a +7 material worn and none in the bag",
         [](CGameState& s) { s.SetEquipSlot(2, Held(kOre, 40, 1, 9, 4)); }, 2, 1, 3665, true},
        {"a +7 material worn and only a +6 in the bag",
         [](CGameState& s) {
             s.SetEquipSlot(2, Held(kOre, 40, 1, 9, 4));
             s.AddInventoryItem(Held(kOre, 41, 1, 6, 4), false);
         },
         2, 1, 3665, true},
        {"a +7 material worn and a +8 in the bag",
         [](CGameState& s) {
             s.SetEquipSlot(2, Held(kOre, 40, 1, 9, 4));
             s.AddInventoryItem(Held(kOre, 41, 1, 8, 4), false);
         },
         2, 1, 0, true},
        {"a material id that is also an inventory index is no reason",
         [](CGameState& s) { s.AddInventoryItem(Held(9999, static_cast<int32_t>(kOre), 1), false); }, 2, 1, 0, true},
        {"more than 30,000 of one offer", [](CGameState&) {}, 1, 30001, 3692, false},
        {"heavier than the free weight", [](CGameState& s) { s.m_identity.statusParams[25] = 29; }, 3, 10, 56, true},
        {"one florin short", [](CGameState& s) { s.m_identity.money = 2999; }, 1, 3, 55, true},
        {"exactly the florin held", [](CGameState& s) { s.m_identity.money = 3000; }, 1, 3, 0, true},
        {"a price times a count past 32 bits", [](CGameState& s) { s.m_identity.money = 0x7FFFFFFF; }, 4, 3, 55,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        market().ClearAll();
        ChatNotes().clear();
        GetGameState().ClearInventoryAndEquip();
        // Weight and florin are set high so that nothing but the reason under test can refuse the
        // drop. The case's own setUp has to run after these lines, or its values would be
        // overwritten.
        GetGameState().m_identity.statusParams[25] = 100000;
        GetGameState().m_identity.money = 100000;
        // Three of these cost 3 * 1000 = 3000, which is why 2999 florin is refused and 3000 is
        // enough.
        market().AddItem(Received(1, 501, 0, -1, 1000, {}, 0));
        market().AddItem(Received(2, 1201, 3, 5, 0, {{kOre, 7, 1, 4}}));
        // Ten of these weigh 10 * 30 tenths, that is 30, one more than the 29 the weight case
        // leaves free.
        market().AddItem(Received(3, 1301, 3, 50, 0, {}, 30));
        // Three cost 6,000,000,000. Cut to 32 bits that would be 1,705,032,704, less than the
        // 2,147,483,647 held, so the drop would wrongly be taken if the product were not formed in
        // 64 bits.
        market().AddItem(Received(4, 1401, 3, -1, 2000000000, {}, 0));
        c.setUp(GetGameState());
        UIExpandedBarterItemPurchaseWnd* cart = Cart();
        ASSERT_NE(cart, nullptr);
        const std::vector<int> sent = Complete(cart, 31, c.key, c.count);
        // Compares two truths: whether message 18 was the one and only message sent, and whether
        // the case expects the drag to end.
        EXPECT_EQ(sent == std::vector<int>{18}, c.endsDrag);
        if (c.message == 0) {
            EXPECT_TRUE(ChatNotes().empty());
            EXPECT_EQ(market().GetSelectedCount(c.key), c.count);
            continue;
        }
        ASSERT_EQ(ChatNotes().size(), 1u);
        EXPECT_EQ(ChatNotes()[0].text, tal::FormatMessageText(MsgStr(c.message), {30000}));
        // A refused drop must leave nothing behind in the selection.
        EXPECT_EQ(market().GetSelectedItemCount(), 0);
    }
}

TEST_F(ExpandedBarterWindowsTest, ASoldOutOfferStaysListedAndCannotBePicked) {
    market().AddItem(Received(1, 1201, 3, 2, 10, {{kFang, 0, 3, 3}}));
    // Takes the whole stock of two, so the offer is left with 0 and has to stay in the list all
    // the same.
    Choose(1, 2);
    UIExpandedBartermarketWnd* list = List();
    list->SendMsg(nullptr, 23);
    ASSERT_EQ(list->entries.size(), 1u);
    EXPECT_EQ(list->entries.front().count, 0);
    drags.record.Clear();
    // Presses on the first row, where a drag would begin if the offer had any stock left.
    InGameMode([&] { list->OnLBtnDown(50, 30); });
    EXPECT_EQ(drags.record.sourceKind, 0) << "nothing dragged";
    EXPECT_EQ(ChatTexts(), (std::vector<std::string>{MsgStr(3557)}));
    EXPECT_GT(ChatShown(), 0);

    // Drops one unit from the cart back on the list: the stock goes from 0 to 1, the selection
    // from 2 to 1, and the fang total falls to the 3 needed for one unit.
    EXPECT_EQ(Complete(list, 32, 1, 1), (std::vector<int>{18}));
    EXPECT_EQ(market().GetItems()[0].count, 1) << "one unit back";
    EXPECT_EQ(market().GetSelectedCount(1), 1);
    ASSERT_EQ(market().GetMaterialTotals().size(), 1u);
    EXPECT_EQ(market().GetMaterialTotals()[0].total, 3);
}

TEST_F(ExpandedBarterWindowsTest, AFailedPurchaseCheckEndsTheBarter) {
    struct Case {
        const char* what;
        std::function<void(CGameState&)> setUp;
        int message;
    };
    const Case cases[] = {
        {"no room",
         [](CGameState& s) {
             s.AddInventoryItem(Held(kOre, 2, 50, 7), false);
             // With the ore this makes 100 separate entries, each with its own id and index, so
             // there is no place for the new item.
             for (int i = 0; i < 99; ++i) s.AddInventoryItem(Held(9000 + i, 100 + i, 1), false);
         },
         3568},
        {"the material only below its refine", [](CGameState& s) { s.AddInventoryItem(Held(kOre, 2, 50, 6), false); },
         3556},
        {"more than 30,000 held afterwards",
         [](CGameState& s) {
             s.AddInventoryItem(Held(kOre, 2, 50, 9), false);
             // The 29,999 held and the two bought make 30,001, one over the limit.
             s.AddInventoryItem(Held(1201, 3, 29999), false);
         },
         3691},
        {"everything in order", [](CGameState& s) { s.AddInventoryItem(Held(kOre, 2, 50, 7), false); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        market().ClearAll();
        ChatNotes().clear();
        GetGameState().ClearInventoryAndEquip();
        market().AddItem(Received(1, 1201, 3, -1, 10, {{kOre, 7, 2, 4}}));
        // Selects two units before the bag is filled; the stack of 50 ore covers them, so the
        // second case fails on the refine alone.
        Choose(1, 2);
        c.setUp(GetGameState());
        UIExpandedBarterItemPurchaseWnd* cart = Cart();
        const std::vector<int> sent = InGameMode([&] { cart->SendMsg(nullptr, 6, 169); });
        // The selection is emptied whether the check passes or fails. What differs is message 321,
        // which goes out ahead of 40 only when all is in order.
        EXPECT_TRUE(market().GetSelectedItems().empty());
        if (c.message == 0) {
            EXPECT_EQ(sent, (std::vector<int>{321, 40}));
            continue;
        }
        EXPECT_EQ(sent, (std::vector<int>{40}));
        ASSERT_EQ(ChatNotes().size(), 1u);
        EXPECT_EQ(ChatNotes()[0].text, tal::FormatMessageText(MsgStr(c.message), {30000}));
    }
}

TEST_F(ExpandedBarterWindowsTest, GripsSnapToWholeRowsAndTheCartKeepsItsWidth) {
    struct Case {
        int window, kind, wantW, wantH, w, h, rows;
    };
    // A snapped height is 64 * (rows + 1): 400 asked for gives 384 with 5 rows. The cart stays
    // between 4 and 7 rows and at width 366, while the list's width is held between 366 and 439.
    // Grip kind 3 does not resize the list, so it keeps 366 x 366.
    const Case cases[] = {
        {342, 3, 500, 400, 366, 384, 5}, {342, 3, 366, 600, 366, 512, 7}, {342, 3, 366, 300, 366, 320, 4},
        {341, 7, 500, 450, 439, 448, 6}, {341, 7, 100, 100, 366, 320, 4}, {341, 3, 500, 500, 366, 366, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window << " " << c.wantW << "x" << c.wantH);
        // Removes the window of the case before and flushes the removal, so each case starts from
        // the size of a newly made window.
        mgr().DeleteWindow(c.window);
        mgr().DeleteRemovedWindows();
        auto* window = dynamic_cast<tal::barter_ui::ExpandedBarterList*>(mgr().MakeWindow(c.window));
        ASSERT_NE(window, nullptr);
        window->SendMsg(nullptr, 14, c.kind, c.wantW, c.wantH);
        EXPECT_EQ(window->width, c.w);
        EXPECT_EQ(window->height, c.h);
        EXPECT_EQ(window->rowCount, c.rows);
        // The buy button is placed from the right edge: 366 - 105 gives 261.
        if (c.window == 342) EXPECT_EQ(window->buyButton->x, c.w - 105);
    }
}

TEST_F(ExpandedBarterWindowsTest, TheCartToolTipCutsAtThirtyMaterialsAndEndsWithTheFlorin) {
    std::vector<BarterCurrency> materials;
    // Thirty-five materials, five more than the tip shows; only the first has a refine, which
    // gives the "+7 " at the start of the text.
    for (uint32_t i = 0; i < 35; ++i) materials.push_back({7400 + i, i == 0 ? 7 : 0, 2, 3});
    market().AddItem(Received(1, 1201, 3, -1, 1500000000, materials));
    Choose(1, 3);
    int lines = 0;
    const std::string text = UIExpandedBarterPurchaseButton::CartText(lines);
    EXPECT_EQ(lines, 30);
    EXPECT_EQ(text.substr(0, 3), "+7 ");
    // Three units at 1,500,000,000 make 4,500,000,000, which is past even an unsigned 32-bit
    // number.
    const std::string florin = tal::FormatMessageText(MsgStr(3699), {int64_t{4500000000}});
    EXPECT_EQ(text.substr(text.size() - florin.size() - 5), "\n...\n" + florin) << "the total in 64 bits";
    // Thirty material lines have 29 breaks between them, and the dots add one before and one
    // after, which makes 31.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 31);
}

}  // namespace barter_window_test
