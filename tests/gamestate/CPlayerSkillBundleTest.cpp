/*
 * Fills a skill bundle with small made-up skills and checks what its lookups, removals and level
 * records answer, with the edge ids and levels beside the plain ones. The tests write straight
 * into the public lists and maps where they need a state the methods would not produce, then call
 * one method at a time. What the bundle sends to the windows arrives as text in the fixture's
 * event list, so a test clears that list before the step it measures. Steps inside a test build on
 * each other and can't be reordered freely.
 */
#include "gamestate/CPlayerSkillBundle.h"
#include "gamestate/GameTopicTestSupport.h"

#include <gmock/gmock.h>

#include <vector>

namespace {

using ::testing::ElementsAre;

// InitLevelOne runs first, so the id, level and learned level given here replace what it set.
// Without a third argument the learned level is 0.
CSkillInfo BundleSkill(int id, int level, int learned = 0) {
    CSkillInfo s;
    s.InitLevelOne();
    s.m_id = id;
    s.m_level = level;
    s.m_learnedLevel = static_cast<int16_t>(learned);
    return s;
}

class SkillBundleTest : public tal::test::GameTopicTest {
protected:
    // The fixture is built anew for each test, so no skill carries over from one test to the next.
    CPlayerSkillBundle bundle;
};

TEST_F(SkillBundleTest, LookupsAnswerAMissingSkillWithIdMinusOne) {
    bundle.m_skills = {BundleSkill(28, 3), BundleSkill(29, 1)};
    EXPECT_EQ(bundle.GetSkillInfo(29).m_level, 1);
    EXPECT_EQ(bundle.GetSkillInfo(30).m_id, -1);
    EXPECT_EQ(bundle.GetSkillInfoAt(1).m_id, 29);
    // With two skills held, -1 and 2 are the nearest positions outside the list and 1000 is far
    // outside.
    for (int position : {-1, 2, 1000}) EXPECT_EQ(bundle.GetSkillInfoAt(position).m_id, -1);
    EXPECT_EQ(CPlayerSkillBundle().GetSkillInfo(28).m_id, -1);
    // Skill 28 sits in m_skills only, and the granted lookup does not fall back to that list.
    EXPECT_EQ(bundle.GetGrantedSkillInfo(28).m_id, -1);

    const std::list<CSkillInfo>& none = bundle.GetTabSkills(7);
    EXPECT_TRUE(none.empty());
    // Two unknown tabs answer with the same address, so a missing tab gives one shared empty list.
    EXPECT_EQ(&bundle.GetTabSkills(8), &none);
    EXPECT_EQ(bundle.GetTabSkillCount(7), 0);
}

TEST_F(SkillBundleTest, TreeLookupsTakeTheLowestTab) {
    // Tab 5 is filled before tab 3, so a lookup that followed insertion order would find level 2
    // and fail.
    bundle.AddTreeSkill(5, BundleSkill(40, 2, 2));
    bundle.AddTreeSkill(3, BundleSkill(40, 4, 1));
    bundle.AddTreeSkill(3, BundleSkill(41, 1, 1));
    EXPECT_EQ(bundle.FindSkill(40)->m_level, 4);
    EXPECT_EQ(bundle.GetSkillLevel(40), 4);
    EXPECT_EQ(bundle.GetSkillLevel(99), 0);
    // Skill 40 counts as raised because its level 4 in tab 3 is above the learned level 1; skill
    // 41 has 1 for both.
    EXPECT_TRUE(bundle.IsLevelRaisedByItem(40));
    EXPECT_FALSE(bundle.IsLevelRaisedByItem(41));
    EXPECT_FALSE(bundle.IsLevelRaisedByItem(99));
    EXPECT_EQ(bundle.GetTabSkillCount(3), 2);

    std::vector<int> seen;
    bundle.ForEachTreeSkill([&](const CSkillInfo& s) {
        seen.push_back(s.m_level);
        // Returning false ends the walk: after the second skill the size is 2, so level 2 in tab 5
        // is not visited.
        return seen.size() < 2;
    });
    EXPECT_THAT(seen, ElementsAre(4, 1));  // tab 3 first, then stopped
    bundle.ClearTabs();
    EXPECT_EQ(bundle.FindSkill(40), nullptr);
}

TEST_F(SkillBundleTest, OutsideSkillsKeepTheirOrderAndTellTheSkillList) {
    bundle.AddOutsideSkill(BundleSkill(50, 1));
    bundle.AddOutsideSkill(BundleSkill(51, 1));
    bundle.AddOutsideSkill(BundleSkill(52, 1));
    // Numbering starts at 0, which gives 52, the third skill added, tree position 2.
    bundle.NumberOutsideSkills();
    EXPECT_EQ(bundle.FindOutsideSkill(52)->m_treePosition, 2);
    EXPECT_THAT(bundle.m_outsideOrder, ElementsAre(50, 51, 52));

    bundle.m_outsideOrder.erase(bundle.m_outsideOrder.begin());  // 50 listed, not ordered
    events.clear();
    // The result tells whether the skill was listed, while the window message depends on the order
    // list: 50 is gone from it, so removal succeeds silently.
    EXPECT_TRUE(bundle.RemoveOutsideSkill(50));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(bundle.RemoveOutsideSkill(51));
    // A second removal finds nothing, and the single event checked next shows that it sent no
    // message either.
    EXPECT_FALSE(bundle.RemoveOutsideSkill(51));
    EXPECT_THAT(events, ElementsAre("SendWindowMsg 37 161"));
    EXPECT_THAT(bundle.m_outsideOrder, ElementsAre(52));
    bundle.ClearOutsideSkills();
    EXPECT_TRUE(bundle.m_outsideSkills.empty() && bundle.m_outsideOrder.empty());
}

TEST_F(SkillBundleTest, UseLevelsAndGrantedSkills) {
    bundle.ResetSkillValues();
    // Ids 0, 5390 and -3 lie outside the accepted range and are dropped; 5389 is the highest
    // accepted. The count of one below shows that none of the three landed in another slot.
    for (int id : {0, 5390, -3}) bundle.SetSkillValue(id, 7);
    bundle.SetSkillValue(5389, 7);
    EXPECT_EQ(bundle.GetSkillValue(5389), 7);
    EXPECT_EQ(bundle.GetSkillValue(0), 0);
    EXPECT_EQ(std::count(bundle.m_skillValues.begin(), bundle.m_skillValues.end(), 7), 1);

    CSkillInfo granted = BundleSkill(60, 2);
    granted.m_type = 4;
    // True means a new entry was added; false, as for the second call with id 60, means the held
    // entry was updated.
    EXPECT_TRUE(bundle.UpsertGrantedSkill(granted));
    CSkillInfo raised = BundleSkill(60, 5);
    raised.m_spCost = 30;
    raised.m_type = 9;
    EXPECT_FALSE(bundle.UpsertGrantedSkill(raised));
    const CSkillInfo held = bundle.GetGrantedSkillInfo(60);
    EXPECT_EQ(held.m_level, 5);
    EXPECT_EQ(held.m_spCost, 30);
    EXPECT_EQ(held.m_type, 4);  // not one of the fields overwritten
    EXPECT_EQ(bundle.m_grantedSkills.size(), 1u);
}

TEST_F(SkillBundleTest, LevelChangesAreRecordedAboveTheTreeLevelOnly) {
    bundle.AddTreeSkill(1, BundleSkill(70, 3));
    // The tree holds skill 70 at level 3, so 0, 2 and 3 are not above it and leave no record.
    for (int level : {0, 2, 3}) bundle.RecordLevelChange(70, level);
    bundle.RecordLevelChange(71, 9);  // not in the tree
    EXPECT_TRUE(bundle.m_levelChanges.empty());
    bundle.RecordLevelChange(70, 6);
    // The pair holds whether a record exists and its old level, which is the tree level 3 and not
    // the new level 6.
    EXPECT_EQ(bundle.FindLevelChange(70), std::make_pair(true, 3));
    EXPECT_EQ(bundle.FindLevelChange(71), std::make_pair(false, 0));

    int shown = -1;
    // With both ids equal, the old level is given only while the change flag is set, and the call
    // uses the flag up. Otherwise the caller's value stays as it was, here -1.
    bundle.TakeShownOldLevel(shown, 70, 70);
    EXPECT_EQ(shown, 3);
    shown = -1;
    bundle.TakeShownOldLevel(shown, 70, 70);  // the flag was taken
    EXPECT_EQ(shown, -1);
    bundle.TakeShownOldLevel(shown, 12, 70);  // another skill always reads it
    EXPECT_EQ(shown, 3);
    bundle.MarkAllChanged();
    EXPECT_EQ(bundle.m_changeFlags.at(70), 1);

    CSkillInfo shownSkill = BundleSkill(70, 6);
    // The shown level goes from 6 back to the recorded old level 3, and the skill is put on the
    // drop list.
    bundle.ApplyLevelChange(BundleSkill(70, 6), shownSkill);
    EXPECT_EQ(shownSkill.m_level, 3);
    EXPECT_THAT(bundle.m_dropList, ElementsAre(70));
    bundle.DropPendingChanges();
    EXPECT_TRUE(bundle.m_levelChanges.empty() && bundle.m_changeFlags.empty() && bundle.m_dropList.empty());
}

TEST_F(SkillBundleTest, ResolvingALevelDropsOrNarrowsTheRecord) {
    // Every case starts from a change of level 2 to level 6. The field oldAfter counts only where
    // the record is kept.
    struct {
        int level;
        bool kept;
        int oldAfter, levelAfter;
    } cases[] = {
        {2, false, 0, 2},  // the old level again
        {7, false, 0, 7},  // past the new level
        {4, true, 4, 6},   // between: narrowed, the shown level becomes the new one
        {6, true, 2, 6},   // the new level: kept for the windows
        {1, true, 2, 1},   // below the old level
    };
    for (const auto& c : cases) {
        // The previous case may have left a record or a flag, so both are rebuilt for each level.
        bundle.ResetLevelChanges();
        bundle.m_levelChanges[80] = {};
        bundle.m_levelChanges[80].oldLevel = 2;
        bundle.m_levelChanges[80].newLevel = 6;
        bundle.m_changeFlags[80] = 1;
        CSkillInfo s = BundleSkill(80, c.level);
        bundle.ResolveLevelChange(s);
        EXPECT_EQ(bundle.FindLevelChange(80).first, c.kept) << c.level;
        if (c.kept) {
            EXPECT_EQ(bundle.FindLevelChange(80).second, c.oldAfter) << c.level;
        }
        EXPECT_EQ(s.m_level, c.levelAfter) << c.level;
        EXPECT_EQ(bundle.m_changeFlags.count(80), c.kept ? 1u : 0u) << c.level;
    }
    // The last case kept its record, so 80 is still present with old level 2. Adding 81 shows that
    // only the first record is zeroed.
    bundle.m_levelChanges[81].oldLevel = 4;
    bundle.ZeroFirstOldLevel();
    EXPECT_EQ(bundle.m_levelChanges[80].oldLevel, 0);
    EXPECT_EQ(bundle.m_levelChanges[81].oldLevel, 4);
    bundle.RemoveChangeFlag(80);
    bundle.RemoveLevelChange(81);
    EXPECT_EQ(bundle.m_changeFlags.count(80), 0u);
    EXPECT_EQ(bundle.m_levelChanges.count(81), 0u);
}

}  // namespace
