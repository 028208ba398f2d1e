#pragma once
// Field-by-field comparison of item records, so a failure names the field.
#include "script/ItemInfo.h"

#include <gtest/gtest.h>

namespace tal::test {

// The fields the tagged binary form carries.
inline void ExpectTaggedFieldsEqual(const ItemInfo& a, const ItemInfo& b) {
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.location, b.location);
    EXPECT_EQ(a.index, b.index);
    EXPECT_EQ(a.wearState, b.wearState);
    EXPECT_EQ(a.count, b.count);
    EXPECT_EQ(a.price, b.price);
    EXPECT_EQ(a.secondPrice, b.secondPrice);
    for (int i = 0; i < ItemInfo::kCardSlots; ++i) EXPECT_EQ(a.cards[i], b.cards[i]) << "card " << i;
    EXPECT_EQ(a.itemId, b.itemId);
    EXPECT_EQ(a.extraText, b.extraText);
    EXPECT_EQ(a.identified, b.identified);
    EXPECT_EQ(a.damaged, b.damaged);
    EXPECT_EQ(a.refine, b.refine);
    EXPECT_EQ(a.bindWord, b.bindWord);
    EXPECT_EQ(a.expireTime, b.expireTime);
    EXPECT_EQ(a.lookId, b.lookId);
}

}  // namespace tal::test
