#include "effect/prim/PrimKindTable.h"

#include <gtest/gtest.h>

TEST(PrimKindTable, KindsOutsideTheTableHaveNoSteps) {
    EXPECT_EQ(PrimKindTable::Find(-1), nullptr);
    EXPECT_EQ(PrimKindTable::Find(174), nullptr);
    ASSERT_NE(PrimKindTable::Find(173), nullptr);
}

TEST(PrimKindTable, PrePaths) {
    EXPECT_EQ(PrimKindTable::Find(0)->prePath, PrimPrePath::kMode);
    EXPECT_EQ(PrimKindTable::Find(16)->prePath, PrimPrePath::kMode);
    EXPECT_EQ(PrimKindTable::Find(23)->prePath, PrimPrePath::kFollowOwner);
    EXPECT_EQ(PrimKindTable::Find(173)->prePath, PrimPrePath::kFollowOwner);
    EXPECT_EQ(PrimKindTable::Find(24)->prePath, PrimPrePath::kPlain);
}
