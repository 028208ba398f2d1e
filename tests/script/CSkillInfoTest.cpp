/*
 * Checks skill data from two sources: fixed id lists in the code, and names and costs answered by
 * Lua functions in the main Lua state. The Lua lookups go through the manager given to
 * SetMainLuaMgr and fall back to defaults when a function fails, gives nothing usable or there is
 * no manager.
 */
#include "script/CLuaMgr.h"
#include "script/CSkillInfo.h"
#include "script/LuaTestSupport.h"
#include "script/MainLuaMgr.h"

#include <gtest/gtest.h>

#include <lua.hpp>

namespace {

// Counting over the whole range catches stray ids that the single cases below would miss.
int CountIds(bool (*in)(int)) {
    int count = 0;
    for (int id = -10; id <= 20000; ++id) count += in(id) ? 1 : 0;
    return count;
}

// Turned round so that the count covers the 26 exceptions, not the thousands of ids that have an
// effect.
bool NoUseEffect(int id) { return !HasSkillUseEffect(id); }

TEST(CSkillInfo, FixedListsHoldExactlyTheirIds) {
    EXPECT_EQ(CountIds(IsSkillInFirstList), 60);
    EXPECT_EQ(CountIds(IsSkillInSecondList), 128);
    EXPECT_EQ(CountIds(NoUseEffect), 26);

    // Neighbours such as 2344 and 2345, 8240 and 8241 or 458 and 459 differ in at least one
    // answer, so a list that is off by one shows up.
    struct {
        int id;
        bool first, second, effect;
    } cases[] = {
        {29, true, true, false},    {28, true, true, true},     {8221, true, false, true},
        {30, true, false, false},   {4, false, true, true},     {27, false, false, false},
        {2344, true, false, true},  {2345, true, true, true},   {8240, false, true, true},
        {8241, false, false, true}, {0, false, false, true},    {-1, false, false, true},
        {11, false, false, false},  {21, false, false, false},  {22, false, false, true},
        {5004, false, false, false}, {459, false, false, true}, {458, false, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsSkillInFirstList(c.id), c.first) << c.id;
        EXPECT_EQ(IsSkillInSecondList(c.id), c.second) << c.id;
        EXPECT_EQ(HasSkillUseEffect(c.id), c.effect) << c.id;
    }
}

TEST(CSkillInfo, EmptyAndLevelOneRecords) {
    CSkillInfo empty(-1);
    EXPECT_EQ(empty.m_listed, 0);
    EXPECT_EQ(empty.m_id, 0);
    EXPECT_EQ(empty.m_name, "Unknown-Skill");
    EXPECT_TRUE(empty.m_needSkills.empty());

    CSkillInfo listed;
    // Filled with old data first, to prove that InitLevelOne clears it.
    listed.m_needSkills.push_back({5, 3});
    listed.m_treePosition = 7;
    listed.InitLevelOne();
    EXPECT_EQ(listed.m_listed, 1);
    EXPECT_EQ(listed.m_name, "");
    EXPECT_EQ(listed.m_treePosition, 0);
    EXPECT_TRUE(listed.m_needSkills.empty());

    listed.m_needSkills.push_back({2, 1});
    CSkillInfo copy = listed;
    // Clearing the source shows that the copy owns its own list.
    listed.m_needSkills.clear();
    ASSERT_EQ(copy.m_needSkills.size(), 1u);
    EXPECT_EQ(copy.m_needSkills[0].first, 2);
}

class SkillLookup : public ::testing::Test {
protected:
    void SetUp() override {
        lua.Init();
        SetMainLuaMgr(&lua);
    }
    // The members are destroyed after TearDown, so the global pointer is reset while lua still
    // exists and never dangles.
    void TearDown() override { SetMainLuaMgr(nullptr); }
    void Run(const char* source) { ASSERT_EQ(luaL_dostring(lua.GetState(), source), 0); }

    tal::test::BoxCapture boxes;
    CLuaMgr lua;
};

TEST_F(SkillLookup, NamesAndCostsComeFromTheDataFunctions) {
    Run("function GetSkillName(id) return 'name' .. id end "
        "function GetSkillIdName(id) return 'ID_' .. id end "
        "function GetLevelUseSpAmount(id, level) return id * 100 + level end "
        "function IsLevelUseSkill(id) return id == 7 end");
    // Two skills are named after older ones; their identifier names are their own.
    EXPECT_EQ(GetSkillName(5042), "name5028");
    EXPECT_EQ(GetSkillName(5043), "name5036");
    EXPECT_EQ(GetSkillName(5044), "name5044");
    EXPECT_EQ(GetSkillIdName(5042), "ID_5042");
    EXPECT_TRUE(IsLevelUseSkill(7));
    EXPECT_FALSE(IsLevelUseSkill(8));

    CSkillInfo skill;
    skill.m_id = 12;
    EXPECT_EQ(skill.GetName(), "name12");
    EXPECT_EQ(skill.GetIdName(), "ID_12");
    // 12 * 100 + 3 = 1203, which shows that the record passes its own id and the level in that
    // order.
    EXPECT_EQ(skill.GetLevelUseSpAmount(3), 1203);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(SkillLookup, FailedOrEmptyAnswersGiveTheDefaults) {
    // Three kinds of failure: nil, an empty string and a raised error. IsLevelUseSkill is not
    // defined at all, so calling it fails too and answers false.
    Run("function GetSkillName(id) return nil end "
        "function GetSkillIdName(id) return '' end "
        "function GetLevelUseSpAmount(id, level) error('no cost') end");
    EXPECT_EQ(GetSkillName(1), "Unknown-Skill");
    EXPECT_EQ(GetSkillIdName(1), "Zero Skill");
    CSkillInfo skill;
    EXPECT_EQ(skill.GetLevelUseSpAmount(1), 0);
    EXPECT_FALSE(IsLevelUseSkill(1));
    EXPECT_FALSE(boxes.boxes.empty());
}

TEST(CSkillInfoNoState, LookupsWithoutAStateAnswerDefaults) {
    // With no manager set, the same defaults must come back without any Lua call.
    SetMainLuaMgr(nullptr);
    EXPECT_EQ(GetSkillName(1), "Unknown-Skill");
    EXPECT_EQ(GetSkillIdName(1), "Zero Skill");
    EXPECT_EQ(CSkillInfo().GetLevelUseSpAmount(1), 0);
    EXPECT_FALSE(IsLevelUseSkill(1));
}

}  // namespace
