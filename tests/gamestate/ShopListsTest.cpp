/*
 * Runs the cart, storage and shop lists of the game state through adds, merges, removals, totals,
 * getters and clears. The tests fill gs().m_itemLists directly or through the calls under test,
 * then compare index and count pairs, and in some cases the window notices that the calls leave
 * behind. An entry is found by its index or by its item id, depending on the call, and much of
 * what is pinned here is which of the two decides. Item gives an entry the id 501 unless a test
 * names another.
 */
#include "gamestate/ItemTestSupport.h"
#include "script/ItemInfoEntries.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <climits>
#include <functional>

namespace {

using tal::test::ItemStateTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Entries = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(ItemStateTest, CartAndStorageMergeRemoveAndNotify) {
    // Both lists go through the same steps. Adding answers true for a new entry and false for a
    // merge; removal answers false when the index is not in the list.
    struct Ops {
        const char* name;
        std::function<bool(const ItemInfo&)> add;
        std::function<bool(const ItemInfo&)> remove;
        std::string window;
    };
    const Ops lists[] = {
        {"cart", [](const ItemInfo& i) { return gs().AddCartItem(i); },
         [](const ItemInfo& i) { return gs().RemoveCartCount(i); }, "wnd 40 msg 23"},
        {"storage", [](const ItemInfo& i) { return gs().AddStorageItem(i, true); },
         [](const ItemInfo& i) { return gs().RemoveStorageCount(i); }, "wnd 33 msg 23"},
    };
    for (const Ops& ops : lists) {
        SCOPED_TRACE(ops.name);
        ResetItems();
        // The window text doubles as the key to the list: window 40 goes with the cart and 33 with
        // the storage.
        ItemList& list = ops.window == "wnd 40 msg 23" ? gs().m_itemLists.cart : gs().m_itemLists.storage;
        EXPECT_TRUE(ops.add(Item(3, 4)));
        EXPECT_TRUE(ops.add(Item(5, 1)));
        EXPECT_FALSE(ops.add(Item(3, 2)));
        EXPECT_EQ(Pairs(list), (Entries{{3, 6}, {5, 1}}));
        // Set by hand to show that a removal also takes the mark off what remains of the stack: 6
        // - 2 leaves 4 with the mark at 0.
        list.front().markByte = 1;
        EXPECT_TRUE(ops.remove(Item(3, 2)));
        EXPECT_EQ(list.front().count, 4);
        EXPECT_EQ(list.front().markByte, 0);
        EXPECT_FALSE(ops.remove(Item(9, 1)));
        EXPECT_TRUE(ops.remove(Item(3, 4)));
        EXPECT_TRUE(ops.remove(Item(5, -8)));  // a negative amount takes nothing
        EXPECT_EQ(Pairs(list), (Entries{{5, 1}}));
        // Three adds and four removals make seven notices, so a merge, a removal that found
        // nothing and one that took nothing each send one too.
        EXPECT_EQ(notices, std::vector<std::string>(7, ops.window));
    }
    notices.clear();
    // With false no notice goes out; RefreshWindowA and RefreshWindowB send the same texts on
    // their own, without a change to a list.
    gs().AddStorageItem(Item(1, 1), false);
    EXPECT_THAT(notices, IsEmpty());
    gs().RefreshWindowA();
    gs().RefreshWindowB();
    EXPECT_THAT(notices, ElementsAre("wnd 33 msg 23", "wnd 40 msg 23"));
}

TEST_F(ItemStateTest, ReplayWithoutStorageAddsNothing) {
    itemHost.replayHidesStorage = true;
    // Both calls answer true, because the first leaves nothing behind for the second to merge
    // with.
    EXPECT_TRUE(gs().AddStorageItem(Item(3, 4), true));
    EXPECT_TRUE(gs().AddStorageItem(Item(3, 4), true));
    EXPECT_THAT(gs().m_itemLists.storage, IsEmpty());
    EXPECT_THAT(notices, IsEmpty());
}

TEST_F(ItemStateTest, MovePendingMarks) {
    // Two inventory entries share index 1, to show that the mark goes to the first one alone.
    gs().m_itemLists.inventory = {Item(1, 1), Item(1, 2)};
    gs().m_itemLists.cart = {Item(2, 1)};
    gs().m_itemLists.storage = {Item(3, 1)};
    gs().MarkInventoryItem(1);
    gs().MarkCartItem(2);
    gs().MarkStorageItem(3);
    gs().MarkStorageItem(4);  // absent: no refresh
    EXPECT_EQ(gs().m_itemLists.inventory.front().markByte, 1);
    EXPECT_EQ(gs().m_itemLists.inventory.back().markByte, 0);
    EXPECT_EQ(gs().m_itemLists.cart.front().markByte, 1);
    EXPECT_EQ(gs().m_itemLists.storage.front().markByte, 1);
    EXPECT_THAT(notices, ElementsAre("items", "items", "items"));
    // Taking a mark back sends no notice, so the count below stays at the three from the marking.
    gs().UnmarkInventoryItem(1);
    gs().UnmarkCartItem(2);
    gs().UnmarkStorageItem(3);
    EXPECT_EQ(gs().m_itemLists.inventory.front().markByte, 0);
    EXPECT_EQ(gs().m_itemLists.cart.front().markByte, 0);
    EXPECT_EQ(gs().m_itemLists.storage.front().markByte, 0);
    EXPECT_EQ(notices.size(), 3u);
    EXPECT_TRUE(gs().IsCartItemId(501));
    EXPECT_FALSE(gs().IsCartItemId(502));
}

TEST_F(ItemStateTest, NpcShopKeepsUnlimitedEntries) {
    struct Case {
        const char* name;
        std::function<void()> op;
        int32_t countOfIndex7;  // 0: erased
    };
    // A count of -1 stands for no limit and has to outlast adding and taking by index or by id;
    // RemoveShopCount makes no such exception. Index 99 is not in the list, so those two cases can
    // match only by id.
    const Case cases[] = {
        {"merge leaves -1", [] { gs().AddShopItem(Item(7, 5)); }, -1},
        {"merge by id leaves -1", [] { gs().AddShopItemById(Item(99, 5)); }, -1},
        {"removal by index leaves -1", [] { gs().RemoveShopItemCountByIndex(Item(7, 3)); }, -1},
        {"removal by id leaves -1", [] { gs().RemoveShopItemCountById(Item(99, 3)); }, -1},
        {"plain removal erases it", [] { gs().RemoveShopCount(Item(7, 3)); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gs().m_itemLists.npcShop = {Item(7, -1), Item(8, 2, "502")};
        c.op();
        EXPECT_EQ(gs().GetShopCountByIndex(7), c.countOfIndex7);
        EXPECT_EQ(gs().GetShopCountByIndex(8), 2);
    }
    gs().m_itemLists.npcShop = {Item(8, 2, "502")};
    // By index 8 the count goes to 2 + 3 = 5, then by id 502 to 6, although index 1 differs.
    // Taking all six by id erases the entry.
    gs().AddShopItem(Item(8, 3));
    gs().AddShopItemById(Item(1, 1, "502"));
    EXPECT_EQ(gs().GetShopCountByItemId(502), 6);
    gs().RemoveShopItemCountById(Item(0, 6, "502"));
    EXPECT_FALSE(gs().HasShopItemIndex(8));
    // AppendShopItem does not look for a match, so the same entry twice makes two entries.
    gs().AppendShopItem(Item(8, 1));
    gs().AppendShopItem(Item(8, 1));
    EXPECT_EQ(gs().GetShopItemCount(), 2);
}

// A pick is taken whole or not at all, and it is measured together with what is already listed.
// With 3 held, 2 + 2 = 4 is refused and the listed 2 stays, while 1 + 2 = 3 passes. Picks of zero
// or fewer pieces are refused as well, so a pick cannot lower a listed count.
TEST_F(ItemStateTest, SellPicksNeverExceedTheInventory) {
    struct Case {
        const char* name;
        std::vector<ItemInfo> picks;
        Entries sell;
    };
    const Case cases[] = {
        {"more than held", {Item(4, 5)}, {}},
        {"two picks beyond the stack", {Item(4, 2), Item(4, 2)}, {{4, 2}}},
        {"picks up to the stack", {Item(4, 1), Item(4, 2)}, {{4, 3}}},
        {"not in the inventory", {Item(6, 1)}, {}},
        {"an inventory entry with index 0", {Item(0, 1)}, {}},
        {"a pick of no pieces", {Item(4, 0)}, {}},
        {"a negative pick cannot lower a listed one", {Item(4, 2), Item(4, -2)}, {{4, 2}}},
        {"lowest int", {Item(4, 1), Item(4, INT_MIN)}, {{4, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gs().m_itemLists.sell.clear();
        gs().m_itemLists.inventory = {Item(4, 3), Item(0, 9)};
        for (const ItemInfo& pick : c.picks) gs().AddSellItem(pick);
        EXPECT_EQ(Pairs(gs().m_itemLists.sell), c.sell);
    }
    gs().m_itemLists.sell = {Item(4, 3)};
    // The inventory can shrink after the picks were made, so CanSellAll compares anew: 3 listed
    // against 2 held fails. An empty sell list passes.
    EXPECT_TRUE(gs().CanSellAll());
    gs().m_itemLists.inventory.front().count = 2;
    EXPECT_FALSE(gs().CanSellAll());
    gs().RemoveSellCount(Item(4, 3));
    EXPECT_TRUE(gs().CanSellAll());
    EXPECT_EQ(gs().GetSellListCount(), 0);
}

// With indexMatch set the index decides and the pick gets its own entry. Without it the id
// decides, and there 0601 and 601 are the same item, so 2 + 3 + 1 = 6 pieces gather on index 1.
// GetPurchaseCountByName sees two different texts and finds only the 2 pieces of index 11 for 601.
TEST_F(ItemStateTest, PurchasePicksMatchByIdOrByIndex) {
    ItemInfo byIndex = Item(11, 1, "601");
    byIndex.indexMatch = 1;
    gs().AddPurchaseItem(Item(1, 2, "0601"));
    gs().AddPurchaseItem(Item(2, 3, "601"));  // same id: merged
    gs().AddPurchaseItemByIndex(byIndex);     // index 11 is new
    gs().AddPurchaseItemByIndex(byIndex);
    gs().AddPurchaseItemByIndex(Item(99, 1, "601"));  // no flag: by id
    EXPECT_EQ(Pairs(gs().m_itemLists.purchase), (Entries{{1, 6}, {11, 2}}));
    EXPECT_EQ(gs().GetPurchaseCountByName("0601"), 6);
    EXPECT_EQ(gs().GetPurchaseCountByName("601"), 2);  // the text compares byte for byte
    EXPECT_EQ(gs().GetPurchaseCountByIndex(11), 2);
    ItemInfo out;
    gs().GetPurchaseItemByIdText(out, "0601");
    EXPECT_EQ(out.index, 1);
    gs().RemovePurchaseCountByIndex(byIndex);
    gs().RemovePurchaseCountByIndex(byIndex);
    // Index 0 plays no part: index 11 is gone by now, and the id takes 5 of the 6 pieces on index
    // 1.
    gs().RemovePurchaseCount(Item(0, 5, "601"));
    EXPECT_EQ(Pairs(gs().m_itemLists.purchase), (Entries{{1, 1}}));
    gs().ClearShopLists();
    EXPECT_EQ(gs().GetPurchaseListCount(), 0);
}

TEST_F(ItemStateTest, PurchaseTotalsDoNotWrap) {
    // 30000 * 100000 does not fit in 32 bits, so the product itself has to be taken in 64 bits,
    // not just the sum. The price of -1 counts as it stands and takes 2 off the total.
    ItemInfo dear = Item(1, 30000, "601");
    dear.secondPrice = 100000;  // 3e9, beyond 2^31
    ItemInfo cheap = Item(2, 2, "602");
    cheap.secondPrice = -1;
    gs().m_itemLists.purchase = {dear, cheap};
    EXPECT_EQ(gs().GetPurchaseTotal(), 3'000'000'000LL - 2);

    ItemInfo shop601 = Item(1, -1, "601");
    // In 16 signed bits 40000 is held as -25536, so the point getters have to read the word as
    // unsigned.
    shop601.barterWord = static_cast<int16_t>(40000);  // a point value above 32767
    ItemInfo shop602 = Item(5, -1, "602");
    shop602.barterWord = 3;
    gs().m_itemLists.npcShop = {shop601, shop602};
    EXPECT_EQ(gs().GetShopPointsByItemId(601), 40000);
    EXPECT_EQ(gs().GetShopPointsByIndex(5), 3);
    EXPECT_EQ(gs().GetShopPointsByIndex(6), 0);
    // Purchase index 2 finds its points through the id 602, although the shop lists that item at
    // index 5.
    EXPECT_EQ(gs().GetPurchasePointsById(), 30000LL * 40000 + 2 * 3);
    // By index: purchase index 2 has no shop entry and counts nothing.
    EXPECT_EQ(gs().GetPurchasePointsByIndex(), 30000LL * 40000);
}

// When the packet's index is held in the inventory, count and refine come from there and the price
// from the packet. The id loses its leading zeros on the way into the shop list.
TEST_F(ItemStateTest, ShopEntriesFromPackets) {
    ItemInfo held = Item(21, 4, "00512");
    held.refine = 5;
    gs().m_itemLists.inventory = {held};

    tal::CompactItemEntry entry;
    entry.index = 21;
    entry.price = 70;
    entry.secondPrice = 60;
    entry.type = 2;
    entry.itemId = "00512";
    gs().AddShopItemFromInventory(entry, true);
    entry.index = 22;  // not in the inventory
    // The two calls for an index that is not held leave one entry between them, with count 0.
    gs().AddShopItemFromInventory(entry, true);
    gs().AddShopItemFromInventory(entry, false);
    gs().AddShopItemFromEntry(entry, 9, 300);

    const ItemList& shop = gs().m_itemLists.npcShop;
    ASSERT_EQ(shop.size(), 3u);
    auto it = shop.begin();
    EXPECT_EQ(it->itemId, "512");
    EXPECT_EQ(it->count, 4);
    EXPECT_EQ(it->refine, 5);
    EXPECT_EQ(it->secondPrice, 60);
    ++it;
    EXPECT_EQ(it->index, 22);
    EXPECT_EQ(it->count, 0);
    ++it;
    EXPECT_EQ(it->count, 9);
    EXPECT_EQ(it->barterWord, 300);
    EXPECT_EQ(it->refine, 0);
    EXPECT_EQ(it->itemId, "512");
}

// Tabs 0 to 10 are in range. Outside it the count is 0, the item passed in is emptied and not left
// as it was, and a clear leaves the filled tabs alone.
TEST_F(ItemStateTest, CashTabsOutsideTheRangeReadEmpty) {
    gs().m_cashShopTabs[0] = {Item(1, 1)};
    gs().m_cashShopTabs[10] = {Item(2, 1, "12345")};
    for (int tab : {-1, 11, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(tab);
        EXPECT_EQ(gs().GetCashTabCount(tab), 0);
        ItemInfo out = Item(5, 5);
        gs().GetCashTabItemAt(out, tab, 0);
        EXPECT_EQ(out.index, 0);
        gs().ClearCashTab(tab);
    }
    ItemInfo out;
    gs().GetCashTabItemAt(out, 0, 0);
    EXPECT_EQ(out.index, 1);
    gs().GetCashTabItemAt(out, 0, 1);
    EXPECT_EQ(out.index, 0);
    // The id 12345 is found in tab 10. Tab 0 holds an entry with the id 501, yet the answer for
    // 501 is false, so an entry there does not count for this lookup.
    EXPECT_TRUE(gs().IsInItemIdList(12345));
    EXPECT_FALSE(gs().IsInItemIdList(501));
    EXPECT_FALSE(gs().AreCashTabsEmpty());
    gs().ClearCashTab(10);
    EXPECT_FALSE(gs().IsInItemIdList(12345));
    gs().ClearAllCashTabs();
    EXPECT_TRUE(gs().AreCashTabsEmpty());
}

// Every list getter hands out a copy of the first entry with the index, or
// of the entry at a position, and an empty record (index 0, no id) when
// there is none; counts answer 0 then.
TEST_F(ItemStateTest, ListGettersCopyTheFirstMatchOrAnswerEmpty) {
    using ByKey = std::function<void(ItemInfo&, int32_t)>;
    using CountOf = std::function<int32_t(int32_t)>;
    // One row for each list, so that the same checks run over all of them. The member pointer says
    // which list to fill, and an empty function makes the loop pass over its check.
    struct Getters {
        const char* name;
        ItemList ItemLists::*list;
        ByKey byIndex;  // null where the list has no such getter
        ByKey at;
        CountOf countByIndex;
        std::function<int()> size;
    };
    const Getters lists[] = {
        {"cart", &ItemLists::cart, [](ItemInfo& o, int32_t i) { gs().GetCartItemByIndex(o, i); },
         [](ItemInfo& o, int32_t p) { gs().GetCartItemAt(o, p); },
         [](int32_t i) { return gs().GetCartCountByIndex(i); }, [] { return gs().GetCartCount(); }},
        {"storage", &ItemLists::storage, [](ItemInfo& o, int32_t i) { gs().GetStorageItemByIndex(o, i); },
         [](ItemInfo& o, int32_t p) { gs().GetStorageItemAt(o, p); },
         [](int32_t i) { return gs().GetStorageCountByIndex(i); }, [] { return gs().GetStorageCount(); }},
        {"shop", &ItemLists::npcShop, nullptr, [](ItemInfo& o, int32_t p) { gs().GetShopItemAt(o, p); },
         [](int32_t i) { return gs().GetShopCountByIndex(i); }, [] { return gs().GetShopItemCount(); }},
        {"purchase", &ItemLists::purchase, nullptr, [](ItemInfo& o, int32_t p) { gs().GetPurchaseItemAt(o, p); },
         [](int32_t i) { return gs().GetPurchaseCountByIndex(i); }, [] { return gs().GetPurchaseListCount(); }},
        {"sell", &ItemLists::sell, [](ItemInfo& o, int32_t i) { gs().GetSellItemByIndex(o, i); },
         [](ItemInfo& o, int32_t p) { gs().GetSellItemAt(o, p); },
         [](int32_t i) { return gs().GetSellCountByIndex(i); }, [] { return gs().GetSellListCount(); }},
        {"viewed shop", &ItemLists::viewedVendingShop, nullptr,
         [](ItemInfo& o, int32_t p) { gs().GetViewedVendingItemAt(o, p); }, nullptr,
         [] { return gs().GetViewedVendingCount(); }},
        {"mirror", &ItemLists::vendingMirror, [](ItemInfo& o, int32_t i) { gs().GetMirrorItemByIndex(o, i); },
         [](ItemInfo& o, int32_t p) { gs().GetMirrorItemAt(o, p); },
         [](int32_t i) { return gs().GetMirrorCountByIndex(i); }, [] { return gs().GetMirrorCount(); }},
        {"own shop", &ItemLists::myVendingShop, [](ItemInfo& o, int32_t i) { gs().GetMyVendingItemByIndex(o, i); },
         [](ItemInfo& o, int32_t p) { gs().GetMyVendingItemAt(o, p); }, nullptr,
         [] { return gs().GetMyVendingCount(); }},
        {"vending picks", &ItemLists::vendingPurchase,
         [](ItemInfo& o, int32_t i) { gs().GetVendingBuyItemByIndex(o, i); },
         [](ItemInfo& o, int32_t p) { gs().GetVendingBuyItemAt(o, p); },
         [](int32_t i) { return gs().GetVendingBuyCountByIndex(i); }, [] { return gs().GetVendingBuyCount(); }},
        {"shop set-up", &ItemLists::shopMake, [](ItemInfo& o, int32_t i) { gs().GetShopMakeItemByIndex(o, i); },
         [](ItemInfo& o, int32_t p) { gs().GetShopMakeItemAt(o, p); },
         [](int32_t i) { return gs().GetShopMakeCountByIndex(i); }, [] { return gs().GetShopMakeCount(); }},
        {"pending picks", &ItemLists::pendingPurchase,
         [](ItemInfo& o, int32_t i) { gs().GetPendingPurchaseItemByIndex(o, i); }, nullptr, nullptr, nullptr},
    };
    auto expectEmpty = [](const ItemInfo& out) {
        EXPECT_EQ(out.index, 0);
        EXPECT_EQ(out.count, 0);
        EXPECT_TRUE(out.itemId.empty());
    };
    for (const Getters& g : lists) {
        SCOPED_TRACE(g.name);
        ResetItems();
        // Index 3 is there twice, so the first match (701, count 5) and the entry at position 2
        // (703, count 9) can be told apart.
        gs().m_itemLists.*g.list = {Item(3, 5, "701"), Item(4, 2, "702"), Item(3, 9, "703")};
        ItemInfo out;
        if (g.byIndex) {
            g.byIndex(out, 3);
            EXPECT_EQ(out.itemId, "701");
            out.count = 77;  // a copy: the list keeps its own
            EXPECT_EQ((gs().m_itemLists.*g.list).front().count, 5);
            for (int32_t absent : {8, 0, -1, INT_MIN}) {
                // Filled anew before each call, as a getter that returned without writing would
                // leave the 6 behind.
                out = Item(6, 6);
                g.byIndex(out, absent);
                expectEmpty(out);
            }
        }
        if (g.at) {
            g.at(out, 2);
            EXPECT_EQ(out.itemId, "703");
            for (int32_t pos : {3, -1, INT_MAX, INT_MIN}) {
                out = Item(6, 6);
                g.at(out, pos);
                expectEmpty(out);
            }
        }
        if (g.countByIndex) {
            EXPECT_EQ(g.countByIndex(3), 5);
            EXPECT_EQ(g.countByIndex(8), 0);
        }
        if (g.size) {
            EXPECT_EQ(g.size(), 3);
        }
    }
}

// Each clear empties its own lists and leaves every other one.
TEST_F(ItemStateTest, ListClearsEmptyOnlyTheirOwnLists) {
    using Member = ItemList ItemLists::*;
    // A list has to be entered here to be checked at all, both for being emptied and for being
    // left alone.
    const Member all[] = {&ItemLists::inventory,       &ItemLists::npcShop,        &ItemLists::purchase,
                          &ItemLists::sell,            &ItemLists::storage,        &ItemLists::cart,
                          &ItemLists::viewedVendingShop, &ItemLists::vendingMirror, &ItemLists::myVendingShop,
                          &ItemLists::vendingPurchase, &ItemLists::shopMake,       &ItemLists::pendingPurchase};
    struct Case {
        const char* name;
        std::function<void()> clear;
        std::vector<Member> emptied;
    };
    const Case cases[] = {
        {"shop visit", [] { gs().ClearShopLists(); }, {&ItemLists::purchase, &ItemLists::sell, &ItemLists::npcShop}},
        {"purchase", [] { gs().ClearPurchaseList(); }, {&ItemLists::purchase}},
        {"cart", [] { gs().ClearCartList(); }, {&ItemLists::cart}},
        {"storage", [] { gs().ClearStorageList(); }, {&ItemLists::storage}},
        {"viewed shop", [] { gs().ClearViewedVendingList(); }, {&ItemLists::viewedVendingShop}},
        {"vending picks", [] { gs().ClearVendingBuyLists(); },
         {&ItemLists::vendingPurchase, &ItemLists::viewedVendingShop}},
        {"mirror", [] { gs().ClearMirrorList(); }, {&ItemLists::vendingMirror}},
        {"own shop", [] { gs().ClearMyVendingList(); }, {&ItemLists::myVendingShop}},
        {"shop set-up", [] { gs().ClearShopMakeList(); }, {&ItemLists::shopMake}},
        {"pending picks", [] { gs().ClearPendingPurchaseList(); }, {&ItemLists::pendingPurchase}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Refilled for each case, since the clear before it has emptied some.
        for (Member m : all) gs().m_itemLists.*m = {Item(1, 1)};
        c.clear();
        for (size_t i = 0; i < std::size(all); ++i) {
            // Lists named in the case have to be empty and the others have to keep their entry, so
            // a clear that reaches too far fails just like one that does too little.
            const bool emptied = std::find(c.emptied.begin(), c.emptied.end(), all[i]) != c.emptied.end();
            EXPECT_EQ((gs().m_itemLists.*all[i]).empty(), emptied) << "list " << i;
        }
    }
}

}  // namespace
