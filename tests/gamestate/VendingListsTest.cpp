/*
 * Checks the item lists behind vending and buying shops: the mirror of what can still be offered,
 * the shop being set up, the player's own open shop, the shop being viewed, and the picks with
 * their pending copy. The tests fill the lists in m_itemLists directly or through the game state's
 * methods, then compare them as pairs of index and count. Changes to the mirror and the set-up
 * list can also notify a window; the fixture records these messages as text in notices, which has
 * to be cleared before each check.
 */
#include "gamestate/ItemTestSupport.h"

#include <gmock/gmock.h>

#include <climits>
#include <functional>

namespace {

using tal::test::ItemStateTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Entries = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(ItemStateTest, MirrorRemovalByKind) {
    struct Case {
        int kind;
        int notify;
        ItemInfo item;
        bool found;
        Entries left;
        std::vector<std::string> notices;
    };
    // Kind 0 takes the given count off the entry and erases it at zero, while the other kinds here
    // erase the whole entry, so Item(3, 1) removes all five. The kind also picks the window told.
    // The notice goes out even when the item is absent, and a negative count leaves the list as it
    // was.
    const Case cases[] = {
        {0, 1, Item(3, 2), true, {{3, 3}, {4, 1}}, {"wnd 42 msg 23"}},
        {0, 0, Item(3, 5), true, {{4, 1}}, {}},
        {1, 1, Item(3, 1), true, {{4, 1}}, {"wnd 175 msg 23"}},
        {2, 1, Item(3, 1), true, {{4, 1}}, {"wnd 179 msg 23"}},
        {2, 1, Item(9, 1), false, {{3, 5}, {4, 1}}, {"wnd 179 msg 23"}},
        {7, 1, Item(3, 1), true, {{4, 1}}, {}},  // a kind without a window
        {0, 1, Item(3, -4), true, {{3, 5}, {4, 1}}, {"wnd 42 msg 23"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        gs().m_itemLists.vendingMirror = {Item(3, 5), Item(4, 1)};
        notices.clear();
        EXPECT_EQ(gs().RemoveVendingItem(c.item, c.kind, c.notify), c.found);
        EXPECT_EQ(Pairs(gs().m_itemLists.vendingMirror), c.left);
        EXPECT_EQ(notices, c.notices);
    }
    notices.clear();
    // The mirror still holds the last case's {3, 5} and {4, 1}. Merging into index 4 gives 1 + 2 =
    // 3 and returns false; only a new entry returns true. The second add has notify 0, so one
    // notice is expected.
    EXPECT_FALSE(gs().AddMirrorItem(Item(4, 2), 1, 1));
    EXPECT_TRUE(gs().AddMirrorItem(Item(6, 2), 0, 0));
    EXPECT_EQ(gs().GetMirrorCountByIndex(4), 3);
    EXPECT_THAT(notices, ElementsAre("wnd 175 msg 23"));
}

TEST_F(ItemStateTest, ShopSetUpListNotices) {
    struct Step {
        const char* name;
        std::function<bool()> op;
        bool result;
        Entries list;
        std::vector<std::string> notices;
    };
    // The steps form one sequence, each starting from the list the step before it left, so their
    // order matters. Index 3 goes 2, 3, 4, 3 before the whole removal erases it. The bool argument
    // selects buying (window 174) or vending (window 41), and for removal it also means the entry
    // goes whatever its count. Erasing the entry at position 1 by count sends arg 2, where a
    // partial removal sends arg 0.
    const Step steps[] = {
        {"new vending item", [] { return gs().AddShopMakeItem(Item(3, 2), false, 1); }, true, {{3, 2}},
         {"wnd 41 msg 23 arg 0"}},
        {"new buying item", [] { return gs().AddShopMakeItem(Item(4, 1), true, 1); }, true, {{3, 2}, {4, 1}},
         {"wnd 174 msg 23 arg 0"}},
        {"buying twice leaves the count", [] { return gs().AddShopMakeItem(Item(4, 5), true, 1); }, false,
         {{3, 2}, {4, 1}}, {}},
        {"vending merge", [] { return gs().AddShopMakeItem(Item(3, 1), false, 1); }, false, {{3, 3}, {4, 1}},
         {"wnd 41 msg 23 arg 0"}},
        {"silent merge", [] { return gs().AddShopMakeItem(Item(3, 1), false, 0); }, false, {{3, 4}, {4, 1}}, {}},
        {"partial removal", [] { return gs().RemoveShopMakeCount(Item(3, 1), false); }, true, {{3, 3}, {4, 1}},
         {"wnd 41 msg 23 arg 0"}},
        {"removal to zero names the position", [] { return gs().RemoveShopMakeCount(Item(4, 1), false); }, true,
         {{3, 3}}, {"wnd 41 msg 23 arg 2"}},
        {"whole removal", [] { return gs().RemoveShopMakeCount(Item(3, 1), true); }, true, {},
         {"wnd 174 msg 23 arg 0"}},
        {"absent, whole", [] { return gs().RemoveShopMakeCount(Item(3, 1), true); }, false, {},
         {"wnd 174 msg 23 arg 0"}},
        {"absent", [] { return gs().RemoveShopMakeCount(Item(3, 1), false); }, false, {}, {"wnd 41 msg 23 arg 0"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        notices.clear();
        EXPECT_EQ(step.op(), step.result);
        EXPECT_EQ(Pairs(gs().m_itemLists.shopMake), step.list);
        EXPECT_EQ(notices, step.notices);
    }
}

TEST_F(ItemStateTest, ShopSetUpPositionsOutsideTheListChangeNothing) {
    gs().m_itemLists.shopMake = {Item(3, 2), Item(4, 1)};
    // With two entries, 2 is the first position past the end.
    for (int pos : {-1, 2, INT_MAX, INT_MIN}) {
        gs().SetShopMakeCountAt(pos, 99);
        gs().SetShopMakePriceAt(pos, 99);
        // The item starts with nonzero values so that index 0 afterwards proves the getter resets
        // it, rather than leaving it untouched.
        ItemInfo out = Item(8, 8);
        gs().GetShopMakeItemAt(out, pos);
        EXPECT_EQ(out.index, 0) << pos;
    }
    EXPECT_EQ(Pairs(gs().m_itemLists.shopMake), (Entries{{3, 2}, {4, 1}}));
    gs().SetShopMakeCountAt(1, 7);
    gs().SetShopMakePriceAt(1, 1500);
    ItemInfo out;
    // This looks up item index 4, which stands at position 1. Setting the price there has to fill
    // both price and secondPrice.
    gs().GetShopMakeItemByIndex(out, 4);
    EXPECT_EQ(out.count, 7);
    EXPECT_EQ(out.price, 1500);
    EXPECT_EQ(out.secondPrice, 1500);
}

TEST_F(ItemStateTest, MirrorMatchComparesTheWholeItem) {
    ItemInfo base = Item(3, 5, "1201");
    base.cards[2] = 4001;
    base.refine = 4;
    base.optionCount = 2;
    base.options[0] = {1, 10, 0};
    base.options[1] = {2, 20, 1};
    base.options[4] = {9, 9, 9};  // beyond the count: not compared

    struct Case {
        const char* name;
        std::function<void(ItemInfo&)> change;
        bool found;
    };
    const Case cases[] = {
        {"same", [](ItemInfo&) {}, true},
        {"other index and count", [](ItemInfo& i) { i.index = 8; i.count = 1; }, true},
        {"unused option differs", [](ItemInfo& i) { i.options[4] = {}; }, true},
        {"id text differs", [](ItemInfo& i) { i.itemId = "01201"; }, false},
        {"card", [](ItemInfo& i) { i.cards[2] = 0; }, false},
        {"identified", [](ItemInfo& i) { i.identified = 0; }, false},
        {"refine", [](ItemInfo& i) { i.refine = 5; }, false},
        {"option count", [](ItemInfo& i) { i.optionCount = 1; }, false},
        {"option param", [](ItemInfo& i) { i.options[1].param = 2; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first entry shares the id text but lacks the card, refine and options, so the search
        // has to pass over it to reach base.
        gs().m_itemLists.vendingMirror = {Item(1, 1, "1201"), base};
        ItemInfo wanted = base;
        c.change(wanted);
        auto [found, record] = gs().FindMirrorMatch(wanted);
        EXPECT_EQ(found, c.found);
        // A failed search hands back an item with index 0.
        EXPECT_EQ(record.index, c.found ? 3 : 0);
    }
    // Five options never match; none compare nothing.
    for (ItemInfo& e : gs().m_itemLists.vendingMirror) e.optionCount = 5;
    // This equals the second mirror entry in every field, so only the option count of five can
    // make the match fail.
    ItemInfo five = base;
    five.optionCount = 5;
    EXPECT_FALSE(gs().FindMirrorMatch(five).first);
    gs().m_itemLists.vendingMirror = {Item(1, 1, "1201")};
    EXPECT_TRUE(gs().FindMirrorMatch(Item(9, 9, "1201")).first);
}

TEST_F(ItemStateTest, MirrorFills) {
    gs().m_itemLists.cart = {Item(1, 1), Item(2, 2)};
    gs().m_itemLists.vendingMirror = {Item(9, 9)};
    // A fill replaces the old contents: the entry {9, 9} must be gone.
    gs().FillMirrorFromCart();
    EXPECT_EQ(Pairs(gs().m_itemLists.vendingMirror), (Entries{{1, 1}, {2, 2}}));

    // Item 701 is not in the allowed list written below and is left out. "0704" is let in by 704,
    // so ids are compared here as numbers, not as text.
    gs().m_itemLists.inventory = {Item(1, 1, "701"), Item(2, 1, "702"), Item(3, 1, "703"), Item(4, 1, "0704"),
                                  Item(5, 1, "705")};
    // The buying store's allowed items come from the client table loader.
    dir_.Write("data/BuyingStoreItemList.txt", "702#703#\r\n704#705#\r\n");
    ASSERT_TRUE(gs().LoadBuyingStoreItemList());
    gs().FillMirrorFromInventory();
    EXPECT_EQ(Pairs(gs().m_itemLists.vendingMirror), (Entries{{2, 1}, {3, 1}, {4, 1}, {5, 1}}));

    ItemInfo wants702 = Item(50, 1, "702");
    wants702.price = 300;
    ItemInfo refuses703 = Item(51, 1, "703");
    refuses703.price = -1;
    ItemInfo wants704 = Item(52, 1, "704");
    wants704.price = 400;
    ItemInfo wants705 = Item(53, 1, "705");
    wants705.price = 500;
    ItemInfo laterWants703 = Item(54, 1, "703");
    laterWants703.price = 999;
    // The first entry with an item's id decides: 703 is refused at price -1, and the later offer
    // of 999 does not bring it back.
    gs().m_itemLists.viewedVendingShop = {wants702, refuses703, wants704, wants705, laterWants703};
    gs().m_extraTenSlotSets.set5[0].index = 5;  // index 5 is in an equipment set
    gs().FillMirrorFromInventoryPriced();
    // Of the four allowed items, 703 falls to its price and 705 to the equipment set, which leaves
    // 702 and 704.
    ASSERT_EQ(Pairs(gs().m_itemLists.vendingMirror), (Entries{{2, 1}, {4, 1}}));
    EXPECT_EQ(gs().m_itemLists.vendingMirror.front().price, 300);
    EXPECT_EQ(gs().m_itemLists.vendingMirror.front().secondPrice, 300);
    EXPECT_EQ(gs().m_itemLists.vendingMirror.back().secondPrice, 400);
}

TEST_F(ItemStateTest, OwnShopSalesNameWhatWasSold) {
    gs().m_itemLists.myVendingShop = {Item(3, 5, "1201"), Item(4, 2, "0909")};
    // The sale arrives without an id; selling by index writes the shop entry's id text into it and
    // takes 2 off the 5 held.
    ItemInfo sale = Item(3, 2, "");
    gs().SellMyVendingItemByIndex(sale);
    EXPECT_EQ(sale.itemId, "1201");
    EXPECT_EQ(gs().m_itemLists.myVendingShop.front().count, 3);
    // The id matches by number, and the shop's own spelling is written back. Selling 9 of the 2
    // held erases the entry instead of leaving a negative count.
    ItemInfo byId = Item(0, 9, "909");
    gs().SellMyVendingItemById(byId);
    EXPECT_EQ(byId.itemId, "0909");
    ItemInfo absent = Item(8, 1, "keep");
    gs().SellMyVendingItemByIndex(absent);
    EXPECT_EQ(absent.itemId, "keep");
    EXPECT_EQ(Pairs(gs().m_itemLists.myVendingShop), (Entries{{3, 3}}));
    // The arriving item merges by index and the entry keeps its id 1201, so the lookup by id below
    // finds 3 + 1 = 4.
    gs().AddMyVendingItem(Item(3, 1));
    ItemInfo out;
    gs().GetMyVendingItemByItemId(out, 1201);
    EXPECT_EQ(out.count, 4);
    EXPECT_EQ(gs().GetMyVendingCount(), 1);
}

TEST_F(ItemStateTest, VendingPurchasePicksAndPendingCopy) {
    ItemInfo a = Item(3, 40000, "1201");
    a.secondPrice = 100000;
    ItemInfo b = Item(4, 1, "1202");
    b.secondPrice = 5;
    gs().AddVendingBuyItem(a);
    gs().AddVendingBuyItem(b);
    // This merges into the entry for index 4, which keeps its id text and its price of 5 and now
    // counts 3.
    gs().AddVendingBuyItem(Item(4, 2));
    // The total multiplies count by secondPrice in 64 bits: 40000 * 100000 is 4000000000, beyond a
    // signed 32-bit integer.
    EXPECT_EQ(gs().GetVendingBuyTotal(), 40000LL * 100000 + 3 * 5);
    EXPECT_EQ(gs().GetVendingBuyCountByIdText("1202"), 3);
    // Here the id is compared as text, so a leading zero makes it a different id.
    EXPECT_EQ(gs().GetVendingBuyCountByIdText("01202"), 0);
    gs().CopyVendingBuyToPending();
    // Erasing the pick after the copy shows that the pending list is independent: it still holds
    // all 3.
    gs().RemoveVendingBuyCount(Item(4, 3));
    EXPECT_EQ(gs().GetVendingBuyCount(), 1);
    ItemInfo out;
    gs().GetPendingPurchaseItemByIndex(out, 4);
    EXPECT_EQ(out.count, 3);
    gs().m_itemLists.viewedVendingShop = {Item(1, 1)};
    // This empties the viewed shop along with the picks; the pending list has its own clear below.
    gs().ClearVendingBuyLists();
    EXPECT_EQ(gs().GetVendingBuyCount(), 0);
    EXPECT_EQ(gs().GetViewedVendingCount(), 0);
    gs().ClearPendingPurchaseList();
    // out still holds index 4 from the lookup above, so 0 shows that a miss resets it.
    gs().GetPendingPurchaseItemByIndex(out, 4);
    EXPECT_EQ(out.index, 0);
}

// The vending lists merge an arriving item into the first entry with its
// index and append anything else at the end.
TEST_F(ItemStateTest, VendingListsMergeIntoTheFirstEntryWithTheIndex) {
    struct Adder {
        const char* name;
        // A pointer to member lets one loop check the list that each adder is meant to change.
        ItemList ItemLists::*list;
        std::function<void(const ItemInfo&)> add;
    };
    const Adder adders[] = {
        {"viewed shop", &ItemLists::viewedVendingShop, [](const ItemInfo& i) { gs().AddViewedVendingItem(i); }},
        {"mirror", &ItemLists::vendingMirror, [](const ItemInfo& i) { gs().AddMirrorItem(i, 0, 0); }},
        {"own shop", &ItemLists::myVendingShop, [](const ItemInfo& i) { gs().AddMyVendingItem(i); }},
        {"vending picks", &ItemLists::vendingPurchase, [](const ItemInfo& i) { gs().AddVendingBuyItem(i); }},
        {"shop set-up", &ItemLists::shopMake, [](const ItemInfo& i) { gs().AddShopMakeItem(i, false, 0); }},
    };
    for (const Adder& a : adders) {
        SCOPED_TRACE(a.name);
        ItemList& list = gs().m_itemLists.*a.list;
        // Index 3 appears twice: the arriving 2 goes to the first entry, 5 + 2 = 7, and the 9
        // stays.
        list = {Item(3, 5), Item(4, 2), Item(3, 9)};
        a.add(Item(3, 2, "999"));
        a.add(Item(8, 1));
        // 2 + INT_MAX would overflow, so the count has to stop at INT_MAX.
        a.add(Item(4, INT_MAX));
        EXPECT_EQ(Pairs(list), (Entries{{3, 7}, {4, INT_MAX}, {3, 9}, {8, 1}}));
        // A merge changes the count only: the entry keeps its own id text, not the arriving "999".
        EXPECT_EQ(list.front().itemId, "501");
    }
}

}  // namespace
