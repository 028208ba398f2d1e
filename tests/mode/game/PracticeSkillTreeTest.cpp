// The practice server's skill tree: a raise is granted one level at a time
// while points, the top level and the needed levels allow it; damaged or
// foreign requests change nothing.
#include "PracticeSkillTree.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using tal::practice::PracticeSkillTree;
using Bytes = std::vector<uint8_t>;

Bytes Raise(uint16_t id) { return {0x12, 0x01, static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)}; }

TEST(PracticeSkillTreeTest, ARaiseAnswersThePointsAndTheSkillsNewLevel) {
    PracticeSkillTree tree;
    const Bytes request = Raise(7);
    const PracticeSkillTree::Packets out = tree.Raise(request.data(), request.size());
    ASSERT_EQ(out.size(), 2u);
    const int32_t points = PracticeSkillTree::kStartPoints - 1;
    EXPECT_EQ(out[0], (Bytes{0xB0, 0x00, 12, 0, static_cast<uint8_t>(points), 0, 0, 0}));
    EXPECT_EQ(out[1], (Bytes{0x0E, 0x01, 7, 0, 1, 0, 0, 0, 0, 0, 1})) << "level 1, still upgradable";
    EXPECT_EQ(tree.LevelOf(7), 1);
    EXPECT_EQ(tree.Points(), points);
}

TEST(PracticeSkillTreeTest, RefusedAndDamagedRaisesChangeNothing) {
    const struct {
        const char* what;
        Bytes packet;
    } cases[] = {
        {"empty", {}},
        {"truncated", {0x12, 0x01, 7}},
        {"oversized", {0x12, 0x01, 7, 0, 0}},
        {"another packet", {0x13, 0x01, 7, 0}},
        {"a guild skill", Raise(10000)},
        {"an unknown skill", Raise(4000)},
        {"needs not learned", Raise(62)},
    };
    for (const auto& c : cases) {
        PracticeSkillTree tree;
        EXPECT_TRUE(tree.Raise(c.packet.data(), c.packet.size()).empty()) << c.what;
        EXPECT_EQ(tree.Points(), PracticeSkillTree::kStartPoints) << c.what;
    }
}

TEST(PracticeSkillTreeTest, PointsAndTheTopLevelEndTheRaises) {
    PracticeSkillTree tree;
    const Bytes strike = Raise(5);
    int granted = 0;
    while (!tree.Raise(strike.data(), strike.size()).empty()) ++granted;
    EXPECT_EQ(granted, PracticeSkillTree::kStartPoints) << "the points run out before the strike's top level";
    EXPECT_EQ(tree.Points(), 0);

    PracticeSkillTree second;
    const Bytes bolt = Raise(8);
    for (int i = 0; i < 2; ++i) second.Raise(Raise(7).data(), 4);
    int bolts = 0;
    while (!second.Raise(bolt.data(), bolt.size()).empty()) ++bolts;
    EXPECT_EQ(bolts, 4) << "the points left after the breath";
    EXPECT_EQ(second.LevelOf(8), 4);
}

// The levels a tree keeps give the same tree back; what a damaged store
// could hold is cut to the tree: unknown skills passed over, levels above a
// top and points beyond reason brought into range.
TEST(PracticeSkillTreeTest, KeptLevelsRestoreTheTreeWithinItsBounds) {
    PracticeSkillTree tree;
    const Bytes request = Raise(7);
    ASSERT_FALSE(tree.Raise(request.data(), request.size()).empty());
    PracticeSkillTree again;
    again.Restore(tree.Points(), tree.KeptLevels());
    EXPECT_EQ(again.LevelOf(7), 1);
    EXPECT_EQ(again.LevelOf(5), 3);
    EXPECT_EQ(again.Points(), tree.Points());
    EXPECT_EQ(again.Enter(), tree.Enter());

    PracticeSkillTree damaged;
    damaged.Restore(-4, {{7, 999}, {4000, 2}, {5, 0}});
    EXPECT_EQ(damaged.LevelOf(7), 10) << "the skill's top";
    EXPECT_EQ(damaged.LevelOf(4000), -1);
    EXPECT_EQ(damaged.LevelOf(5), 0);
    EXPECT_EQ(damaged.Points(), 0);
    damaged.Restore(1 << 30, {});
    EXPECT_LE(damaged.Points(), 1000);
}

}  // namespace
