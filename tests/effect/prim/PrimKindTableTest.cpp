/*
 * Checks the table that maps a primitive kind, 0 to 173, to its steps: the path taken before a
 * step, how the kind is processed and how it is drawn. The tests only look kinds up and compare
 * the pointers and path values they get, so no primitive is launched. The lists of kinds are the
 * expected record: moving a kind to another step means changing them too.
 */
#include "effect/prim/PrimKindTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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

// Among the later kinds exactly these twelve take the owner's position
// before their step.
TEST(PrimKindTable, TwelveLaterKindsFollowTheirOwner) {
    const std::vector<int> followers = {138, 139, 144, 145, 146, 147, 149, 151, 158, 161, 171, 173};
    // Each kind in the range is checked both ways, so a missing follower fails as well as one too
    // many: 171 and 173 must follow, 172 must not.
    for (int kind = 135; kind <= 173; ++kind) {
        const bool follows = std::find(followers.begin(), followers.end(), kind) != followers.end();
        EXPECT_EQ(PrimKindTable::Find(kind)->prePath, follows ? PrimPrePath::kFollowOwner : PrimPrePath::kPlain)
            << "kind " << kind;
    }
}

TEST(PrimKindTable, NoFamilyClaimsAStepAnotherHasSet) { EXPECT_EQ(PrimKindTable::Replaced(), 0); }

// Kinds drawn by one render step share it, whichever family registers them.
TEST(PrimKindTable, SharedRenderStepsAreOneStep) {
    const std::vector<std::vector<int>> groups = {
        {0, 1},
        {5, 6, 7, 8, 21, 40, 46, 51, 84, 85, 124},
        {9, 117},
        {10, 11},
        {23, 24, 25, 30, 31, 41, 50, 57, 60, 63, 65, 107, 108, 113, 118, 139},
        {26, 28, 39, 67, 88, 161},
        {29, 80},
        {33, 42, 45, 47, 49, 53, 58, 59, 87, 97, 116, 123, 127},
        {36, 110, 169},
        {68, 147},
        {82, 95, 128, 140},
    };
    for (const auto& group : groups) {
        const PrimRenderStep first = PrimKindTable::Find(group.front())->render;
        // Null steps compare equal to each other, so without this check a group with nothing
        // registered would pass.
        ASSERT_NE(first, nullptr) << "kind " << group.front();
        for (int kind : group) EXPECT_EQ(PrimKindTable::Find(kind)->render, first) << "kind " << kind;
    }
}

// Kinds that share one process step.
TEST(PrimKindTable, SharedProcessStepsAreOneStep) {
    // Sharing a process step does not imply sharing a render step: 60 and 110 are together here
    // but sit in separate render groups above.
    const std::vector<std::vector<int>> groups = {{0, 2}, {10, 11}, {15, 16}, {35, 99}, {60, 110}, {72, 172}};
    for (const auto& group : groups) {
        const PrimProcessStep first = PrimKindTable::Find(group.front())->process;
        ASSERT_NE(first, nullptr) << "kind " << group.front();
        for (int kind : group) EXPECT_EQ(PrimKindTable::Find(kind)->process, first) << "kind " << kind;
    }
}

TEST(PrimKindTable, EveryKindHasItsSteps) {
    for (int kind = 0; kind <= 173; ++kind) {
        const PrimKindSteps* steps = PrimKindTable::Find(kind);
        // 17 has no steps at all and 18 draws nothing; 83 is the life cycle's illegal-kind report.
        if (kind == 83 || kind == 17) continue;
        EXPECT_NE(steps->process, nullptr) << "kind " << kind;
        if (kind != 18) {
            EXPECT_NE(steps->render, nullptr) << "kind " << kind;
        }
    }
    // The loop skips 17 and leaves out the render step of 18, so their empty render steps are
    // pinned here.
    EXPECT_EQ(PrimKindTable::Find(17)->render, nullptr);
    EXPECT_EQ(PrimKindTable::Find(18)->render, nullptr);
}
