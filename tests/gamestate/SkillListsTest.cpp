/*
 * Checks how the game state files skill records and chosen levels by id, and how updates move
 * through its lists. An id's range selects the homun, merc, guild or player list, and an id
 * outside the tables reads as zero or as an unlisted record. Player skills may sit in a tab, in
 * the outside list and in the owned list, so update and refresh have to keep these copies in step.
 * Window effects are compared through the fixture's events list, which the tests clear after their
 * own setup so that only the calls under test remain.
 */
#include "gamestate/GameTopicTestSupport.h"

#include <gmock/gmock.h>

#include <climits>

namespace {

using tal::test::GameTopicTest;
using ::testing::ElementsAre;

// SP cost is derived from the level, so an update that raises the level but forgets the cost is
// noticed: level 3 must bring cost 6.
CSkillInfo Skill(int id, int level, int type = 1) {
    CSkillInfo s;
    s.InitLevelOne();
    s.m_id = id;
    s.m_level = level;
    s.m_type = type;
    s.m_spCost = level * 2;
    s.m_attackRange = 9;
    s.m_upgradable = 1;
    return s;
}

// Prepares the skill tables and a Lua IsLevelUseSkill that is true for id 28 alone. The
// chosen-level test depends on this, using 28 as a skill with a selectable level and 29 as one
// without.
class SkillTest : public GameTopicTest {
protected:
    void SetUp() override {
        GameTopicTest::SetUp();
        State().InitSkillTables();
        RunLua("function IsLevelUseSkill(id) return id == 28 end");
    }
};

// Hits and misses go through the same GetSkillInfo call. 8044 lies inside the homun range but is
// not in the list, while 8045 lies just past it; both must give the same blank record with level
// 0, id 0 and not listed.
TEST_F(SkillTest, RecordsComeFromTheListOfTheIdsRange) {
    CGameState& s = State();
    s.m_skillLists.homunSkills.push_back(Skill(8001, 1));
    s.m_skillLists.mercSkills.push_back(Skill(8201, 2));
    s.m_skillLists.mercSkills.push_back(Skill(8401, 3));
    s.m_skillLists.guildSkills.push_back(Skill(10001, 4));
    s.m_skillLists.playerSkills.m_skills.push_back(Skill(28, 5));
    s.m_skillLists.playerSkills.m_skills.push_back(Skill(8001, 6));  // never reached through its id

    struct {
        int id, level;
    } cases[] = {{8001, 1}, {8201, 2}, {8401, 3}, {10001, 4}, {28, 5},  {8045, 0},
                 {8044, 0}, {10020, 0}, {0, 0},    {-1, 0},     {INT_MAX, 0}, {INT_MIN, 0}};
    for (const auto& c : cases) {
        const CSkillInfo info = s.GetSkillInfo(c.id);
        EXPECT_EQ(info.m_level, c.level) << c.id;
        EXPECT_EQ(info.m_listed, c.level ? 1 : 0) << c.id;
        if (!c.level) {
            EXPECT_EQ(info.m_id, 0) << c.id;
        }
    }
    // The homun and guild lists hold one record each, so position 1 is already one past the end.
    for (int position : {1, -1, INT_MAX}) {
        EXPECT_EQ(s.GetHomunSkillAt(position).m_id, 0);
        EXPECT_EQ(s.GetGuildSkillAt(position).m_id, 0);
    }
    // Positions count from zero, across both merc id ranges: 8201 is at 0 and 8401 at 1.
    EXPECT_EQ(s.GetMercenarySkillAt(1).m_id, 8401);
}

TEST_F(SkillTest, CompanionAndGuildSkillsMergeById) {
    CGameState& s = State();
    // These update functions return true when they add a record and false when they merge into an
    // existing one.
    EXPECT_TRUE(s.UpdateGuildSkill(Skill(10003, 1, 4)));
    CSkillInfo again = Skill(10003, 3, 6);
    again.m_attackRange = 2;
    again.m_upgradable = 0;
    EXPECT_FALSE(s.UpdateGuildSkill(again));
    ASSERT_EQ(s.m_skillLists.guildSkills.size(), 1u);
    const CSkillInfo& g = s.m_skillLists.guildSkills.front();
    EXPECT_EQ(g.m_level, 3);
    EXPECT_EQ(g.m_spCost, 6);
    EXPECT_EQ(g.m_attackRange, 2);
    EXPECT_EQ(g.m_upgradable, 0);
    EXPECT_EQ(g.m_type, 4);  // the type stays

    events.clear();
    EXPECT_TRUE(s.UpdateHomunSkill(Skill(8002, 1, 4), true));
    EXPECT_FALSE(s.UpdateHomunSkill(Skill(8002, 2, 6), false));
    // Unlike the guild merge above, the homun merge does take the new type.
    EXPECT_EQ(s.GetHomunSkillInfo(8002).m_type, 6);
    EXPECT_TRUE(s.UpdateMercenarySkill(Skill(8203, 1), true));
    // Two homun updates leave one redraw: the call that added with true caused it, and the merge
    // with false caused none.
    EXPECT_THAT(events, ElementsAre("RedrawHomunSkillWindows", "RedrawMercSkillWindows"));
}

// For id 28 a chosen level above the new level drops to it (5 becomes 3), a lower one stays (2),
// and 0 or -1 is replaced by the new level. A new level of 0 leaves the choice at 5, and id 29
// keeps 5 because it has no selectable level.
TEST_F(SkillTest, UpdateSkillBringsTheChosenLevelDownWithTheSkill) {
    struct {
        int id, chosen, newLevel, expected;
    } cases[] = {
        {28, 5, 3, 3}, {28, 2, 3, 2}, {28, 0, 3, 3}, {28, -1, 3, 3}, {28, 5, 0, 5}, {29, 5, 3, 5},
    };
    for (const auto& c : cases) {
        CGameState& s = State();
        // State() is shared between the rows, so the bundle is replaced and its values reset
        // before each one; otherwise an earlier row's choice could leak into the next.
        s.m_skillLists.playerSkills = CPlayerSkillBundle();
        s.m_skillLists.playerSkills.ResetSkillValues();
        s.m_skillLists.playerSkills.AddTreeSkill(1, Skill(c.id, 5));
        s.m_skillLists.playerSkills.SetSkillValue(c.id, c.chosen);
        s.UpdateSkill(Skill(c.id, c.newLevel), false, false);
        EXPECT_EQ(s.GetSkillValue(c.id), c.expected) << c.id << " " << c.chosen << " " << c.newLevel;
    }
}

TEST_F(SkillTest, UpdateSkillFillsTabsNewSkillsAndTheOwnedList) {
    CGameState& s = State();
    CPlayerSkillBundle& bundle = s.m_skillLists.playerSkills;
    bundle.AddTreeSkill(2, Skill(28, 1, 4));
    events.clear();

    // Held in a tab: the tab record takes the values; the owned list gets a copy.
    EXPECT_TRUE(s.UpdateSkill(Skill(28, 2, 5), true, false));
    EXPECT_EQ(s.FindSkill(28)->m_level, 2);
    EXPECT_EQ(s.FindSkill(28)->m_type, 5);
    // Owned already: the type only with take type.
    EXPECT_FALSE(s.UpdateSkill(Skill(28, 3, 6), false, false));
    EXPECT_EQ(bundle.FindInSkillList(28)->m_type, 5);
    EXPECT_EQ(bundle.FindInSkillList(28)->m_level, 3);
    EXPECT_FALSE(s.UpdateSkillRefresh(Skill(28, 3, 6), true));
    EXPECT_EQ(bundle.FindInSkillList(28)->m_type, 6);

    // Not in a tab: a newly learnable skill without a tree cell.
    CSkillInfo fresh = Skill(40, 1);
    // A tree position and value that mean nothing outside a tab; the stored copy must reset them
    // to -1 and 0.
    fresh.m_treePosition = 7;
    fresh.m_treeValue2 = 3;
    EXPECT_TRUE(s.UpdateSkill(fresh, false, false));
    ASSERT_NE(bundle.FindOutsideSkill(40), nullptr);
    EXPECT_EQ(bundle.FindOutsideSkill(40)->m_treePosition, -1);
    EXPECT_EQ(bundle.FindOutsideSkill(40)->m_treeValue2, 0);
    EXPECT_THAT(bundle.m_outsideOrder, ElementsAre(40));
    // The record is now in the outside list, so it is changed in place and no second one is
    // appended.
    EXPECT_FALSE(s.UpdateSkill(Skill(40, 2), false, false));
    EXPECT_EQ(bundle.FindOutsideSkill(40)->m_level, 2);
    EXPECT_EQ(bundle.m_outsideSkills.size(), 1u);

    // An unlisted record goes only to the owned list.
    CSkillInfo unlisted = Skill(41, 1);
    unlisted.m_listed = 0;
    EXPECT_TRUE(s.UpdateSkill(unlisted, false, false));
    EXPECT_EQ(bundle.FindOutsideSkill(41), nullptr);

    // Six updates leave three events, so at least three of them go through without touching a
    // window.
    EXPECT_THAT(events, ElementsAre("RedrawSkillWindows", "RedrawSkillWindows", "SendWindowMsg 37 161"));
}

// A pending entry in m_levelChanges decides the outcome: 28 has one and moves from level 1 to 4,
// while 50 and 51 have none and are removed.
TEST_F(SkillTest, RefreshSkillLevelTakesThePendingLevelOrDropsTheSkill) {
    CGameState& s = State();
    CPlayerSkillBundle& bundle = s.m_skillLists.playerSkills;
    bundle.AddTreeSkill(1, Skill(28, 1));
    bundle.m_levelChanges[28].oldLevel = 4;  // the level shown until the rise is seen
    bundle.m_skills.push_back(Skill(50, 1));
    bundle.m_skills.push_back(Skill(51, 1));
    bundle.AddOutsideSkill(Skill(51, 1));
    events.clear();

    s.RefreshSkillLevel(28);
    EXPECT_EQ(s.FindSkill(28)->m_level, 4);
    s.RefreshSkillLevel(50);  // owned only: removed, nothing redrawn
    EXPECT_EQ(bundle.FindInSkillList(50), nullptr);
    s.RefreshSkillLevel(51);
    EXPECT_EQ(bundle.FindInSkillList(51), nullptr);
    // 51 was held twice, and both copies must go or the skill would linger in the outside list.
    EXPECT_EQ(bundle.FindOutsideSkill(51), nullptr);
    s.RefreshSkillLevel(-7);  // held nowhere
    EXPECT_THAT(events, ElementsAre("RedrawSkillWindows", "SendWindowMsg 37 161", "RedrawSkillWindows"));
}

// Each row pairs an id with what GetSkillValue and GetAnySkillValue return. The merc value at 8457
// shows the difference: the first gives 0, and only the second reaches the merc table and gives
// 13.
TEST_F(SkillTest, ChosenLevelsReadOnlyInsideTheirTables) {
    CGameState& s = State();
    s.m_skillLists.playerSkills.SetSkillValue(5389, 11);
    s.SetHomunSkillValue(8044, 12);
    s.SetMercenarySkillValue(8457, 13);
    s.m_skillValues.guildSkillLevels[19] = 14;
    // The guild index is the id minus 10000, so slot 19 answers for 10019. Slot 0 is filled to
    // show that id 10000 still reads 0: guild ids start at 10001.
    s.m_skillValues.guildSkillLevels[0] = 15;
    struct {
        int id, value, any;
    } cases[] = {
        {5389, 11, 11}, {5390, 0, 0}, {8044, 12, 12},   {8045, 0, 0},    {8457, 0, 13},     {8458, 0, 0},
        {10019, 14, 14}, {10000, 0, 0}, {10020, 0, 0}, {0, 0, 0},       {-1, 0, 0},        {INT_MIN, 0, 0},
        {INT_MAX, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(s.GetSkillValue(c.id), c.value) << c.id;
        EXPECT_EQ(s.GetAnySkillValue(c.id), c.any) << c.id;
    }
    // Ids outside the companion tables are neither stored nor read.
    for (int id : {7999, 8045, 8199, 8458, INT_MIN, INT_MAX}) {
        // Both setters get each id, so an id just outside one table is also tried against the
        // other.
        s.SetHomunSkillValue(id, 99);
        s.SetMercenarySkillValue(id, 99);
        EXPECT_EQ(s.GetHomunSkillValue(id), 0) << id;
        EXPECT_EQ(s.GetMercenarySkillValue(id), 0) << id;
    }
    s.m_skillLists.playerSkills.SetSkillValue(INT_MAX, 1);
    s.m_skillLists.playerSkills.SetSkillValue(0, 1);
    EXPECT_EQ(s.GetSkillValue(0), 0);
}

// The rows sit on either side of each limit: homun ids run from 8000 to 8044, merc ids from 8200
// to 8241 and again from 8400 to 8457, with 8242 in the gap between.
TEST_F(SkillTest, IdTestsHoldTheirRanges) {
    struct {
        int id;
        bool homun, merc;
    } cases[] = {{7999, false, false}, {8000, true, false},  {8044, true, false}, {8045, false, false},
                 {8200, false, true},   {8241, false, true}, {8242, false, false}, {8400, false, true},
                 {8457, false, true},   {8458, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(CGameState::IsHomunSkill(c.id), c.homun) << c.id;
        EXPECT_EQ(CGameState::IsMercenarySkill(c.id), c.merc) << c.id;
    }
    EXPECT_TRUE(CGameState::IsId6001To6052(6001));
    EXPECT_FALSE(CGameState::IsId6001To6052(6053));
    EXPECT_FALSE(CGameState::IsId6018To6052(6017));
    // Two separate ranges are joined here, so 6048 matches while 6017, just past the first range,
    // does not.
    EXPECT_TRUE(CGameState::IsId6001To6016Or6048To6052(6048));
    EXPECT_FALSE(CGameState::IsId6001To6016Or6048To6052(6017));
    EXPECT_TRUE(CGameState::IsId6048To6052(6052));
}

TEST_F(SkillTest, CompanionIdsNeverMatchNone) {
    CGameState& s = State();
    s.m_companions.homun.id = 11;
    s.m_companions.merc.id = 12;
    s.m_pet.id = 13;
    // -1 stands for no companion, so looking up -1 must fail even though this field holds the same
    // value.
    s.m_companions.otherCompanionId = -1;
    struct {
        int id;
        bool homun, merc, any, pet;
    } cases[] = {{11, true, false, true, false}, {12, false, true, true, false}, {13, false, false, true, true},
                 {-1, false, false, false, false}, {14, false, false, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(s.IsOwnHomun(c.id), c.homun) << c.id;
        EXPECT_EQ(s.IsOwnMercenary(c.id), c.merc) << c.id;
        EXPECT_EQ(s.IsCompanionId(c.id), c.any) << c.id;
        // Of the ids tried, this test accepts the pet's alone, while IsCompanionId also accepts
        // homun and merc.
        EXPECT_EQ(s.IsCompanionId3(c.id), c.pet) << c.id;
    }
    // Clearing a companion's status zeroes its six command words, nothing else.
    s.m_companions.homun.values.fill(7);
    s.ClearHomunStatus();
    // The fill of 7 makes a stray write visible: words 21 to 26 must be 0 and their neighbours 20
    // and 27 still 7.
    for (size_t i = 0; i < s.m_companions.homun.values.size(); ++i)
        EXPECT_EQ(s.m_companions.homun.values[i], i >= 21 && i < 27 ? 0 : 7) << i;
    s.m_companions.merc.values.fill(7);
    s.ClearMercenaryStatus();
    // The merc block starts two words earlier, at 19 to 24, so the two clears cannot share one
    // offset.
    for (size_t i = 0; i < s.m_companions.merc.values.size(); ++i)
        EXPECT_EQ(s.m_companions.merc.values[i], i >= 19 && i < 25 ? 0 : 7) << i;
}

}  // namespace
