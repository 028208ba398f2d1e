// The expanded barter market: offers that cost money and currency items with
// a minimum refine, the needs per currency and refine, the money total, and
// whether the inventory pays the needs.
#include "contents/barter/CExpandedBarterMarketItemMgr.h"

#include "BarterWindowHost.h"
#include "gamestate/CGameState.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace barter_test {

constexpr uint32_t kAmber = 7101, kJade = 7102;

// Every offer built here shares item id 6201 and weight 45, so tests tell entries apart by slot
// alone. The manager divides the weight by ten in integers, 45 / 10 = 4, which is why later checks
// expect 4.0 and not 4.5.
ExpandedBarterOfferItem Received(int32_t slot, int32_t count, int32_t price, std::vector<BarterCurrency> currencies = {}) {
    ExpandedBarterOfferItem item;
    item.itemId = 6201;
    item.type = 3;
    item.count = count;
    item.weight = 45;
    item.slotIndex = slot;
    item.price = price;
    item.currencies = std::move(currencies);
    return item;
}

class CExpandedBarterMarketItemMgrTest : public ::testing::Test {
protected:
    // The manager is a singleton and the inventory belongs to the global game state, so both
    // outlive a test. CreateInstance fails while an instance exists, hence the assertion: it also
    // proves that the previous test destroyed its manager.
    void SetUp() override {
        ASSERT_TRUE(CExpandedBarterMarketItemMgr::CreateInstance());
        mgr = CExpandedBarterMarketItemMgr::GetInstance();
        GetGameState().ClearInventory();
    }
    void TearDown() override {
        CExpandedBarterMarketItemMgr::DestroyInstance();
        GetGameState().ClearInventory();
    }
    // The market entry of a slot with the count the player moves.
    ItemListEntry Moving(int32_t slot, int32_t count) const {
        // Selecting and unselecting read the amount to move from the entry's count, so the stock
        // count copied from the market is overwritten here. An unknown slot records a failure but
        // does not stop the test; the entry then goes back without market data.
        ItemListEntry e;
        EXPECT_TRUE(mgr->FindItem(slot, e)) << slot;
        e.count = count;
        return e;
    }
    using Needs = std::vector<std::tuple<uint32_t, int32_t, int64_t, int32_t>>;
    // Flattens the totals into tuples so that one comparison covers currency, refine, total, extra
    // and also the order in which the manager lists them.
    Needs NeedsNow() const {
        Needs needs;
        for (const BarterNeed& n : mgr->GetMaterialTotals()) needs.emplace_back(n.currencyId, n.minRefine, n.total, n.extra);
        return needs;
    }

    // Constructed with the fixture, so it is in place before SetUp creates the manager and remains
    // until after TearDown has destroyed it.
    BarterWindowHost host;
    // Borrowed from the singleton; the pointer dangles once TearDown has run.
    CExpandedBarterMarketItemMgr* mgr = nullptr;
};

TEST_F(CExpandedBarterMarketItemMgrTest, AReceivedItemBecomesAMarketEntry) {
    // SetUp already made the instance, so a second creation is refused and the first one stays in
    // use.
    EXPECT_FALSE(CExpandedBarterMarketItemMgr::CreateInstance());
    // The currency fields are id, minimum refine, amount and extra, in that order: amber of refine
    // 4 or more, two per unit, with extra 9.
    ExpandedBarterOfferItem light = Received(5, -1, 300, {{kAmber, 4, 2, 9}});
    // -15 / 10 gives -1 when cut toward zero, where rounding down would give -2. The result equals
    // the -1 that GetItemWeight returns for an unknown slot, as with slot 77 below.
    light.weight = -15;
    mgr->AddItem(Received(2, 8, 100));
    mgr->AddItem(light);
    ASSERT_EQ(mgr->GetItems().size(), 2u);
    const ItemListEntry& e = mgr->GetItems()[1];
    EXPECT_EQ(e.itemId, "6201");
    EXPECT_EQ(e.type, 3);
    EXPECT_EQ(e.count, -1);
    EXPECT_TRUE(e.unlimited);
    EXPECT_EQ(e.price, 300);
    EXPECT_EQ(e.identified, 1);
    EXPECT_EQ(e.refine, 0);
    EXPECT_EQ(e.entryIndex, 5);
    EXPECT_FLOAT_EQ(e.weight, -1.0f) << "divided in integers, toward zero";
    ASSERT_EQ(e.exchangeItems.size(), 1u);
    EXPECT_EQ(e.exchangeItems[0].minRefine, 4);
    EXPECT_EQ(e.exchangeItems[0].extra, 9);
    EXPECT_FLOAT_EQ(mgr->GetItemWeight(2), 4.0f);
    EXPECT_FLOAT_EQ(mgr->GetItemWeight(77), -1.0f);
    EXPECT_FALSE(mgr->GetItems()[0].unlimited);
}

TEST_F(CExpandedBarterMarketItemMgrTest, ASoldOutEntryStaysWithCountZero) {
    host.open = {341, 342};
    mgr->AddItem(Received(0, 2, 10));
    mgr->AddItem(Received(1, -1, 10));
    // Three units are taken from a stock of two. The count must stop at 0, because a plain 2 - 3 =
    // -1 would read as an unlimited offer. The selection still records all three.
    mgr->SelectItem(Moving(0, 3));
    mgr->SelectItem(Moving(1, 40));
    EXPECT_EQ(mgr->GetItemCount(0), 0);
    EXPECT_EQ(mgr->GetItems().size(), 2u);
    // A count of -1 marks an unlimited offer and is not reduced, although 40 units were moved out.
    EXPECT_EQ(mgr->GetItemCount(1), -1);
    EXPECT_EQ(mgr->GetSelectedCount(0), 3);
    EXPECT_EQ(mgr->GetSelectedItemCount(), 2);
    // 3 units of slot 0 and 40 of slot 1 make 43, each at the whole-number weight 4.
    EXPECT_FLOAT_EQ(mgr->GetSelectedWeight(), 4.0f * 43);
    EXPECT_TRUE(host.sent.empty()) << "the expanded windows rebuild themselves";

    mgr->UnselectItem(Moving(0, 3));
    EXPECT_EQ(mgr->GetItemCount(0), 3);
    EXPECT_EQ(mgr->GetSelectedItemCount(), 1);
    EXPECT_EQ(mgr->GetSelectedItems()[0].entryIndex, 1) << "later entries move up";
    EXPECT_TRUE(mgr->IsSelectedItemId("6201"));
    mgr->ClearAll();
    EXPECT_TRUE(mgr->GetItems().empty());
    EXPECT_EQ(mgr->GetPriceTotal(), 0);
}

TEST_F(CExpandedBarterMarketItemMgrTest, NeedsAreKeptPerCurrencyAndMinimumRefine) {
    // One offer may name the same currency twice with different minimum refines, and these stay
    // separate needs. Four units ask for 4 * 2 = 8 amber of any refine and 4 * 1 = 4 of refine 7
    // or more.
    mgr->AddItem(Received(0, -1, 0, {{kAmber, 0, 2, 0}, {kAmber, 7, 1, 3}}));
    mgr->AddItem(Received(1, -1, 0, {{kJade, 0, 5, 0}, {kAmber, 7, 2, 0}}));
    mgr->SelectItem(Moving(0, 4));
    EXPECT_EQ(NeedsNow(), (Needs{{kAmber, 0, 8, 0}, {kAmber, 7, 4, 3}}));

    mgr->SelectItem(Moving(1, 1));
    // The second offer's amber at refine 7 joins the existing need, 4 + 1 * 2 = 6, and the extra
    // of 3 from the first offer is kept. Jade opens a need of its own.
    EXPECT_EQ(NeedsNow(), (Needs{{kAmber, 0, 8, 0}, {kAmber, 7, 6, 3}, {kJade, 0, 5, 0}}));

    mgr->UnselectItem(Moving(0, 4));
    // Giving back slot 0 takes 8 from the first need, which reaches 0 and is dropped, and 4 from
    // the second, 6 - 4 = 2. The extra stays 3 even though the offer that brought it is no longer
    // selected.
    EXPECT_EQ(NeedsNow(), (Needs{{kAmber, 7, 2, 3}, {kJade, 0, 5, 0}})) << "a need paid down to 0 goes";

    // An amount times a count past 32 bits.
    mgr->AddItem(Received(2, -1, 0, {{kJade, 1, 1'500'000'000, 0}}));
    mgr->SelectItem(Moving(2, 4));
    EXPECT_EQ(std::get<2>(NeedsNow().back()), 6'000'000'000);
}

TEST_F(CExpandedBarterMarketItemMgrTest, ThePriceTotalIsSixtyFourBitsThroughout) {
    // Each entry costs 2 * 1,000,000,000, which still fits a signed 32-bit number, so this part
    // tests the running sum alone. The single entry further down tests the product.
    for (int32_t slot = 0; slot < 3; ++slot) mgr->AddItem(Received(slot, -1, 1'000'000'000));
    for (int32_t slot = 0; slot < 3; ++slot) mgr->SelectItem(Moving(slot, 2));
    EXPECT_EQ(mgr->GetPriceTotal(), 6'000'000'000);

    mgr->ClearAll();
    mgr->AddItem(Received(0, -1, 2'000'000'000));
    mgr->SelectItem(Moving(0, 3));
    EXPECT_EQ(mgr->GetPriceTotal(), 6'000'000'000) << "one entry's product does not wrap";
    mgr->UnselectItem(Moving(0, 1));
    // Unselecting part of an entry subtracts just that part: 6,000,000,000 - 1 * 2,000,000,000.
    EXPECT_EQ(mgr->GetPriceTotal(), 4'000'000'000);
}

TEST_F(CExpandedBarterMarketItemMgrTest, HasMaterialsPaysLowerRefinesFirst) {
    struct Held {
        uint32_t id;
        int32_t refine;
        int32_t count;
        bool identified = true;
    };
    struct Case {
        const char* what;
        std::vector<BarterCurrency> needs;  // one unit chosen: the amount is the need
        std::vector<Held> inventory;
        bool paid;
        // Compared only for cases that are paid, and only for amber, so an unpaid case leaves it
        // empty without claiming that nothing was left.
        std::vector<std::pair<int32_t, int32_t>> left;  // refine, count of what the check left
    };
    // In the spread case a need of 3 takes the one item of refine 0, the one of refine 2 and one
    // of the four at refine 9, leaving three. With two needs, 2 of any refine and 1 of refine 5 or
    // more, stacks of 1 and 1 hold two items for three demands and fail; two items at refine 5 and
    // one at refine 0 cover both.
    const Case cases[] = {
        {"no need, no inventory", {}, {}, true, {}},
        {"a need and no inventory", {{kAmber, 0, 1, 0}}, {}, false, {}},
        {"a need of nothing is paid without the item", {{kAmber, 0, 0, 0}}, {}, true, {}},
        {"the minimum refine picks the item", {{kAmber, 7, 1, 0}}, {{kAmber, 5, 1}, {kAmber, 7, 1}}, true, {{5, 1}}},
        {"one item short", {{kAmber, 0, 2, 0}}, {{kAmber, 0, 1}}, false, {}},
        {"part of a stack", {{kAmber, 0, 3, 0}}, {{kAmber, 0, 5}}, true, {{0, 2}}},
        {"spread over stacks, lowest refine first",
         {{kAmber, 0, 3, 0}},
         {{kAmber, 9, 4}, {kAmber, 2, 1}, {kAmber, 0, 1}},
         true,
         {{9, 3}}},
        {"another item does not pay", {{kAmber, 0, 1, 0}}, {{kJade, 0, 9}}, false, {}},
        {"an unidentified item does not pay", {{kAmber, 0, 1, 0}}, {{kAmber, 0, 9, false}}, false, {}},
        {"two needs of one item need enough for both",
         {{kAmber, 0, 2, 0}, {kAmber, 5, 1, 0}},
         {{kAmber, 0, 1}, {kAmber, 5, 1}},
         false,
         {}},
        {"two needs of one item, enough for both",
         {{kAmber, 0, 2, 0}, {kAmber, 5, 1, 0}},
         {{kAmber, 5, 2}, {kAmber, 0, 1}},
         true,
         {}},
        {"needs of two items", {{kAmber, 0, 1, 0}, {kJade, 0, 2, 0}}, {{kJade, 0, 2}, {kAmber, 0, 1}}, true, {}},
    };
    for (const Case& c : cases) {
        mgr->ClearAll();
        GetGameState().ClearInventory();
        int32_t index = 2;
        for (const Held& h : c.inventory) {
            ItemInfo item;
            item.index = index++;
            item.SetItemId(static_cast<int32_t>(h.id));
            item.refine = h.refine;
            item.count = h.count;
            item.identified = h.identified ? 1 : 0;
            GetGameState().AddInventoryItem(item, false);
        }
        // Each need gets an offer and slot of its own, and the manager gathers them into its
        // totals when they are selected.
        for (size_t i = 0; i < c.needs.size(); ++i) {
            mgr->AddItem(Received(static_cast<int32_t>(i), -1, 0, {c.needs[i]}));
            mgr->SelectItem(Moving(static_cast<int32_t>(i), 1));
        }
        EXPECT_EQ(mgr->HasMaterials(), c.paid) << c.what;
        if (!c.paid) continue;
        std::vector<std::pair<int32_t, int32_t>> left;
        // HasMaterials fills and reduces this list, so it can be read only after that call. Keys
        // are refines, and the jade that the two-item case uses is passed over.
        for (const auto& [refine, item] : mgr->GetInventoryCandidates())
            if (item.GetItemId() == static_cast<int32_t>(kAmber)) left.emplace_back(refine, item.count);
        EXPECT_EQ(left, c.left) << c.what;
    }
}

TEST_F(CExpandedBarterMarketItemMgrTest, HasMaterialsRebuildsItsCandidatesEachTime) {
    ItemInfo item;
    item.index = 2;
    item.SetItemId(static_cast<int32_t>(kAmber));
    item.count = 1;
    item.identified = 1;
    GetGameState().AddInventoryItem(item, false);
    mgr->AddItem(Received(0, -1, 0, {{kAmber, 0, 1, 0}}));
    mgr->SelectItem(Moving(0, 1));
    EXPECT_TRUE(mgr->HasMaterials());
    // The check draws from a working list and leaves the inventory itself alone. Were the list not
    // refilled, the second call would find nothing and fail.
    EXPECT_TRUE(mgr->GetInventoryCandidates().empty()) << "the one item was used";
    EXPECT_TRUE(mgr->HasMaterials()) << "a second check starts from the inventory again";
}

}  // namespace barter_test
