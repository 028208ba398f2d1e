/*
 * Checks the starting values of the two barter offer types and their conversion to ItemInfo. Each
 * conversion test fills an offer, calls ToItemInfo and compares the record field by field. The
 * expanded offer also passes its weight through barterWord, so its test runs a table of floats.
 */
#include "script/BarterItem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(BarterItem, StartsEmptyWithoutEntryKey) {
    const BarterItem item;
    EXPECT_TRUE(item.itemId.empty());
    EXPECT_EQ(item.count, 0);
    EXPECT_EQ(item.type, 0);
    EXPECT_EQ(item.reserved0, 0);
    EXPECT_EQ(item.identified, 1);
    EXPECT_EQ(item.price, 0);
    EXPECT_EQ(item.exchangeItemId, 0);
    EXPECT_EQ(item.weight, 0);
    EXPECT_EQ(item.reserved1, 0);
    EXPECT_FALSE(item.unlimited);
    EXPECT_EQ(item.entryIndex, -1);
}

TEST(BarterItem, ExpandedStartsEmptyAtEntryZero) {
    const ExpandedBarterItem item;
    EXPECT_EQ(item.type, 0);
    EXPECT_EQ(item.count, 0);
    EXPECT_EQ(item.price, 0);
    EXPECT_TRUE(item.itemId.empty());
    EXPECT_EQ(item.identified, 1);
    EXPECT_EQ(item.refine, 0);
    EXPECT_EQ(item.weight, 0.0f);
    EXPECT_FALSE(item.unlimited);
    EXPECT_EQ(item.entryIndex, 0);
    EXPECT_TRUE(item.exchangeItems.empty());
}

TEST(BarterItem, ToItemInfoGivesAClearedIdentifiedRecord) {
    BarterItem offer;
    offer.itemId = "607";
    offer.count = 3;
    offer.type = 2;
    offer.price = 40;
    offer.exchangeItemId = 7227;
    offer.weight = 5;
    offer.entryIndex = 9;
    // The offer's exchangeItemId, weight and entryIndex are nonzero here, so the zeros expected in
    // index, secondPrice and barterWord show that none of them leaks into those fields.
    const ItemInfo item = offer.ToItemInfo();
    EXPECT_EQ(item.itemId, "607");
    EXPECT_EQ(item.count, 3);
    EXPECT_EQ(item.type, 2);
    EXPECT_EQ(item.price, 40);
    EXPECT_EQ(item.identified, 1);
    EXPECT_EQ(item.index, 0);
    EXPECT_EQ(item.secondPrice, 0);
    EXPECT_EQ(item.barterWord, 0);
}

TEST(BarterItem, ExpandedToItemInfoTruncatesTheWeightIntoTheBarterWord) {
    // The fraction is dropped toward zero, so -3.7 gives -3. A whole number that fits 32 bits then
    // keeps its low 16 bits: 70000 - 65536 = 4464. Values beyond 32 bits, infinity and NaN give 0
    // instead of wrapping; the low 16 bits of 3.0e9 would be 24064.
    const struct {
        float weight;
        int16_t word;
    } cases[] = {
        {0.0f, 0},
        {12.9f, 12},
        {-3.7f, -3},
        {32767.0f, 32767},
        {70000.0f, 4464},  // low 16 bits of 70000
        {3.0e9f, 0},
        {-3.0e9f, 0},
        {std::numeric_limits<float>::infinity(), 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        ExpandedBarterItem offer;
        offer.type = 4;
        offer.count = 2;
        offer.price = 1500;
        offer.itemId = "1201";
        offer.refine = 7;
        offer.weight = c.weight;
        offer.exchangeItems.push_back({6242, 5, 3, 0});
        const ItemInfo item = offer.ToItemInfo();
        EXPECT_EQ(item.barterWord, c.word) << c.weight;
        EXPECT_EQ(item.type, 4);
        EXPECT_EQ(item.count, 2);
        EXPECT_EQ(item.price, 1500);
        EXPECT_EQ(item.itemId, "1201");
        EXPECT_EQ(item.refine, 7);
        EXPECT_EQ(item.identified, 1);
    }
}

}  // namespace
