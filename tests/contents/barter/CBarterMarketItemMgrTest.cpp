// The barter market's lists: moves between the offer and the purchase list,
// the windows told when an entry disappears, and the cost per currency item.
#include "contents/barter/CBarterMarketItemMgr.h"

#include "BarterWindowHost.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace barter_test {

using Sent = std::vector<std::pair<int, int>>;

// Makes a market entry for a slot, which is what the manager finds entries by. As in the packet, a
// count of -1 marks the offer unlimited. The weight is 3 throughout, so expected weight sums are
// three times the count.
ItemCombineEntry Offer(int32_t slot, int32_t count, int32_t currency = 7001, int32_t price = 1, const char* id = "5101") {
    ItemCombineEntry e;
    e.itemId = id;
    e.entryIndex = slot;
    e.count = count;
    e.unlimited = count == -1;
    e.exchangeItemId = currency;
    e.price = price;
    e.weight = 3;
    return e;
}

// The same entry with the count the player moves.
ItemCombineEntry Moving(ItemCombineEntry e, int32_t count) {
    // The unlimited flag stays as it was: an entry made with -1 and moved with 3 has a count of 3
    // and is still marked unlimited.
    e.count = count;
    return e;
}

class CBarterMarketItemMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CBarterMarketItemMgr::CreateInstance());
        mgr = CBarterMarketItemMgr::GetInstance();
    }
    void TearDown() override { CBarterMarketItemMgr::DestroyInstance(); }

    // Registers itself as the game-state host when the fixture is built, so it is in place before
    // SetUp creates the manager and stays until after TearDown destroys it.
    BarterWindowHost host;
    CBarterMarketItemMgr* mgr = nullptr;
};

TEST_F(CBarterMarketItemMgrTest, OneInstanceAtATime) {
    EXPECT_TRUE(mgr->IsInitialised());
    // A second creation is refused and leaves the first instance in place, so pointers to it stay
    // good.
    EXPECT_FALSE(CBarterMarketItemMgr::CreateInstance());
    EXPECT_EQ(CBarterMarketItemMgr::GetInstance(), mgr);
    CBarterMarketItemMgr::DestroyInstance();
    EXPECT_EQ(CBarterMarketItemMgr::GetInstance(), nullptr);
    // Leaves an instance for TearDown to destroy. The fixture's mgr still points to the destroyed
    // one and must not be used after this.
    EXPECT_TRUE(CBarterMarketItemMgr::CreateInstance());
}

TEST_F(CBarterMarketItemMgrTest, MovingAllOfALimitedOfferRemovesItAndRebuildsTheOpenMarketWindow) {
    host.open = {334};
    mgr->AddItem(Offer(0, 3));
    mgr->AddItem(Offer(1, 5));

    // The count in the passed entry is the amount to move, not what the market holds: 2 of 5 leave
    // 3 on offer and 2 chosen.
    mgr->SelectItem(Moving(Offer(1, 5), 2));
    EXPECT_EQ(mgr->GetItemCount(1), 3);
    EXPECT_EQ(mgr->GetSelectedCount(1), 2);
    EXPECT_TRUE(host.sent.empty()) << "nothing left the market";

    // Taking all 3 empties slot 0, so its entry goes and window 334 gets its one message. Only a
    // removed entry causes a message; a changed count does not.
    mgr->SelectItem(Moving(Offer(0, 3), 3));
    ItemCombineEntry found;
    EXPECT_FALSE(mgr->FindItem(0, found));
    EXPECT_EQ(found.entryIndex, -1) << "a default entry when none";
    EXPECT_EQ(host.sent, (Sent{{334, 23}}));

    mgr->SelectItem(Moving(Offer(1, 5), 1));
    ASSERT_EQ(mgr->GetSelectedItemList().size(), 2u) << "a slot chosen again adds to its entry";
    EXPECT_EQ(mgr->GetSelectedItemList()[0].entryIndex, 1) << "kept in the order first chosen";
    EXPECT_EQ(mgr->GetSelectedCount(1), 3);
    EXPECT_EQ(mgr->GetSelectedItemCount(), 2);

    host.open.clear();
    // Slot 1 had 5 and gave 2 and then 1, so these 2 are the rest and its entry is removed as
    // well. With the window closed, the number of messages stays at 1.
    mgr->SelectItem(Moving(Offer(1, 5), 2));
    EXPECT_TRUE(mgr->GetItemList().empty());
    EXPECT_EQ(host.sent.size(), 1u) << "a closed window is not told";
}

TEST_F(CBarterMarketItemMgrTest, AnUnlimitedOfferNeverRunsOut) {
    mgr->AddItem(Offer(4, -1));
    // The market count stays at -1 in both directions, while the chosen side counts normally: 250
    // - 50 = 200.
    mgr->SelectItem(Moving(Offer(4, -1), 250));
    mgr->UnselectItem(Moving(Offer(4, -1), 50));
    EXPECT_EQ(mgr->GetItemCount(4), -1);
    EXPECT_EQ(mgr->GetSelectedCount(4), 200);
}

TEST_F(CBarterMarketItemMgrTest, MovingBackReturnsTheCountAndDropsAnEmptiedChoice) {
    host.open = {334, 335};
    mgr->AddItem(Offer(0, 4));
    mgr->SelectItem(Moving(Offer(0, 4), 3));
    // Returning 1 of the 3 chosen leaves 2 on each side. Both entries still exist, so neither
    // window is told.
    mgr->UnselectItem(Moving(Offer(0, 4), 1));
    EXPECT_EQ(mgr->GetItemCount(0), 2);
    EXPECT_EQ(mgr->GetSelectedCount(0), 2);
    EXPECT_TRUE(host.sent.empty());

    // The last 2 go back, which empties the choice and removes it. Only 335 is told, as no entry
    // left the market list.
    mgr->UnselectItem(Moving(Offer(0, 4), 2));
    EXPECT_EQ(mgr->GetItemCount(0), 4);
    EXPECT_EQ(mgr->GetSelectedItemCount(), 0);
    EXPECT_EQ(host.sent, (Sent{{335, 23}}));

    // A market entry taken whole comes back as a new entry at the end, and a
    // slot that was never chosen still reaches the market.
    mgr->AddItem(Offer(1, 2));
    // Takes slot 0 whole, so only slot 1 is left in the market. The 1 returned next therefore
    // makes a new entry behind slot 1, with 3 still chosen.
    mgr->SelectItem(Moving(Offer(0, 4), 4));
    mgr->UnselectItem(Moving(Offer(0, 4), 1));
    mgr->UnselectItem(Moving(Offer(9, 6), 6));
    ASSERT_EQ(mgr->GetItemList().size(), 3u);
    EXPECT_EQ(mgr->GetItemList()[0].entryIndex, 1);
    EXPECT_EQ(mgr->GetItemList()[1].entryIndex, 0);
    EXPECT_EQ(mgr->GetItemList()[1].count, 1);
    EXPECT_EQ(mgr->GetItemList()[2].entryIndex, 9);
    EXPECT_EQ(mgr->GetSelectedCount(0), 3);
    EXPECT_EQ(mgr->GetSelectedItemCount(), 1) << "the unknown slot left the chosen list alone";
}

TEST_F(CBarterMarketItemMgrTest, NeedTotalsAreKeptPerCurrencyItem) {
    constexpr int32_t kShells = 7001, kPearls = 7002;
    struct Case {
        const char* what;
        std::vector<ItemCombineEntry> chosen;  // each moved whole from an unlimited offer
        // The expected totals are 64-bit because both a product and a sum can pass the 32-bit
        // range: 1'000'000'000 * 3 in one case, and 2 + 2 + 4 thousand million in another.
        std::map<int32_t, int64_t> need;
    };
    const Case cases[] = {
        {"nothing chosen", {}, {}},
        {"two entries share a currency, a third pays another",
         {Moving(Offer(0, -1, kShells, 5), 1), Moving(Offer(1, -1, kShells, 7), 1), Moving(Offer(2, -1, kPearls, 2), 1)},
         {{kShells, 12}, {kPearls, 2}}},
        {"price times count", {Moving(Offer(0, -1, kShells, 40), 3)}, {{kShells, 120}}},
        {"one product past 32 bits", {Moving(Offer(0, -1, kShells, 1'000'000'000), 3)}, {{kShells, 3'000'000'000}}},
        {"a total past 32 bits",
         {Moving(Offer(0, -1, kPearls, 2'000'000'000), 1), Moving(Offer(1, -1, kPearls, 2'000'000'000), 1),
          Moving(Offer(2, -1, kPearls, 2'000'000'000), 2)},
         {{kPearls, 8'000'000'000}}},
    };
    for (const Case& c : cases) {
        // Slots start from 0 again in each case, so entries left from the case before would add to
        // the choices and the totals.
        mgr->ClearAll();
        for (const ItemCombineEntry& e : c.chosen) {
            mgr->AddItem(Offer(e.entryIndex, -1, e.exchangeItemId, e.price));
            mgr->SelectItem(e);
        }
        EXPECT_EQ(mgr->GetNeedItemMap(), c.need) << c.what;
    }

    // Moving back recomputes: a currency no longer paid has no key.
    mgr->ClearAll();
    mgr->AddItem(Offer(0, -1, kShells, 5));
    mgr->AddItem(Offer(1, -1, kPearls, 2));
    mgr->SelectItem(Moving(Offer(0, -1, kShells, 5), 2));
    mgr->SelectItem(Moving(Offer(1, -1, kPearls, 2), 1));
    mgr->UnselectItem(Moving(Offer(1, -1, kPearls, 2), 1));
    // The whole map is compared, so a currency left behind with a total of 0 would fail. The
    // shells are 5 * 2 = 10.
    EXPECT_EQ(mgr->GetNeedItemMap(), (std::map<int32_t, int64_t>{{kShells, 10}}));
    mgr->ClearAll();
    EXPECT_TRUE(mgr->GetNeedItemMap().empty());
    EXPECT_TRUE(mgr->GetItemList().empty());
}

TEST_F(CBarterMarketItemMgrTest, LookupsByIndexAndName) {
    mgr->AddItem(Offer(0, 9, 7001, 1, "5101"));
    mgr->AddItem(Offer(1, 9, 7001, 1, "5102"));
    // The same item id is offered in two slots. They stay separate entries by slot, while lookups
    // by id have to take both together.
    mgr->AddItem(Offer(2, 9, 7001, 1, "5101"));
    mgr->SelectItem(Moving(Offer(0, 9, 7001, 1, "5101"), 2));
    mgr->SelectItem(Moving(Offer(2, 9, 7001, 1, "5101"), 5));

    EXPECT_EQ(mgr->GetItemWeight(1), 3);
    EXPECT_EQ(mgr->GetItemWeight(42), -1);
    // An unknown slot answers 0 here, since -1 as a count would mean unlimited; the weight lookup
    // uses -1 for the same case.
    EXPECT_EQ(mgr->GetItemCount(42), 0);
    EXPECT_EQ(mgr->GetSelectedCount(1), 0);
    // Weight counts every piece chosen: 2 + 5 pieces of weight 3 make 21.
    EXPECT_FLOAT_EQ(mgr->GetSelectedWeight(), 21.0f);
    EXPECT_TRUE(mgr->IsSelectedItemId("5101"));
    EXPECT_FALSE(mgr->IsSelectedItemId("5102"));
    EXPECT_FALSE(mgr->IsSelectedItemId("510")) << "the whole text must match";
    EXPECT_EQ(mgr->GetSelectedCountByItemId("5101"), 7);
    ItemCombineEntry found;
    ASSERT_TRUE(mgr->FindSelectedItem(2, found));
    EXPECT_EQ(found.count, 5);
    // Slot 1 is on offer but was never chosen, and this lookup sees only the chosen list.
    EXPECT_FALSE(mgr->FindSelectedItem(1, found));
}

}  // namespace barter_test
