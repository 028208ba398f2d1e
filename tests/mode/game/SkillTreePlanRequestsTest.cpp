// A skill window plan as the server receives it: one raise (0x0112) per
// level, the needed skills before the skill that needs them, nothing for a
// refused click.
#include "gamestate/CPlayerSkillBundle.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/skill/SkillTreePlan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace skill_tree_plan_requests_test {

using Bytes = std::vector<uint8_t>;
using tal::skilltree::SkillTreePlan;

// One row of the test tree. A learned level equal to maxLevel leaves nothing to raise, a
// scriptValue of -1 makes a raise be refused, and each pair in needs is a skill id and the level
// wanted of it.
struct Cell {
    int tab, id, learned, maxLevel, scriptValue;
    std::vector<std::pair<int32_t, int32_t>> needs;
};

// Bolt (8) needs strike (5) at 2 and breath (7) at 1; mark (60) needs ward
// (12) at 3, whose script value refuses a raise.
const std::vector<Cell> kTree = {
    {0, 5, 1, 10, 1, {}},  {0, 7, 0, 10, 1, {}},           {0, 12, 0, 10, -1, {}},
    {0, 8, 0, 5, 1, {{5, 2}, {7, 1}}}, {1, 60, 0, 5, 1, {{12, 3}}}, {0, 9, 5, 5, 1, {}},
};

CPlayerSkillBundle MakeBundle() {
    CPlayerSkillBundle bundle;
    for (const Cell& c : kTree) {
        CSkillInfo s;
        s.InitLevelOne();
        s.m_id = c.id;
        s.m_level = c.learned;
        // The bundle holds the learned level apart from the shown one; both start equal here, so
        // the plan counts from the same number whichever it reads.
        s.m_learnedLevel = static_cast<int16_t>(c.learned);
        s.m_treeValue1 = c.maxLevel;
        s.m_treeValue2 = c.scriptValue;
        s.m_upgradable = 1;
        s.m_name = "skill " + std::to_string(c.id);
        s.m_needSkills = c.needs;
        bundle.AddTreeSkill(c.tab, s);
    }
    return bundle;
}

// Both numbers go low byte first, so skill 5 becomes 12 01 05 00.
Bytes Raise(uint16_t id) { return {0x12, 0x01, static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)}; }

Bytes Joined(std::initializer_list<uint16_t> ids) {
    Bytes all;
    for (uint16_t id : ids) {
        const Bytes one = Raise(id);
        all.insert(all.end(), one.begin(), one.end());
    }
    return all;
}

class SkillTreePlanRequestsTest : public ::testing::Test {
protected:
    void TearDown() override { UIWindowMgr::ResetInstance(); }
    // Plans clicks on the skills in order and sends the plan.
    Bytes Plan(int points, std::initializer_list<int> clicks, bool pinned = false) {
        // The bundle's levels never change here, because no server answers the raises, so each
        // call plans from the same starting tree.
        plan.Rebuild(bundle, points);
        plan.pinned = pinned;
        for (int id : clicks) {
            // RaiseInTree is given no skill id: it works on the needs list BuildNeeds has just
            // filled, so this must run before every click, even on the same skill.
            plan.BuildNeeds(bundle.FindSkill(id), 0, 2);
            results.push_back(plan.RaiseInTree(bundle, refused));
        }
        plan.ApplyTree(bundle, [this](int id) { asMode.SendMsg(67, id, 0, 0, 0); });
        // This is everything sent since the fixture was made, not just this plan's bytes; a test
        // that plans more than once has to cut off the earlier part.
        return queued.Sent();
    }

    CPlayerSkillBundle bundle = MakeBundle();
    SkillTreePlan plan;
    std::vector<SkillTreePlan::Raise> results;
    std::string refused;
    // Declared before mode, which is built on its connection and must not outlive it.
    tal::test::QueuedConnection queued;
    CGameMode mode{queued.connection};
    CMode& asMode = mode;
};

TEST_F(SkillTreePlanRequestsTest, APlanSendsTheNeededLevelsFirstOneRaiseALevel) {
    const struct {
        const char* what;
        // With 5 points, a click on the bolt takes one for itself, one for the strike (1 to 2) and
        // one for the breath (0 to 1), leaving 2. With a single point only the bolt's level is
        // planned: the clicked skill is paid first, though its needs are sent first.
        int points;
        std::initializer_list<int> clicks;
        Bytes sent;
        int left;
    } cases[] = {
        {"one click: a level of the bolt, the strike's missing one, the breath", 5, {8}, Joined({5, 7, 8}), 2},
        {"two clicks: the second only adds a bolt level", 10, {8, 8}, Joined({5, 7, 8, 8}), 6},
        {"one point: only the bolt's own level", 1, {8}, Joined({8}), 0},
        {"a skill without needs", 3, {5, 5}, Joined({5, 5}), 1},
        {"a learned skill at its top level", 3, {9}, Bytes{}, 3},
        {"no points", 0, {8}, Bytes{}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The queue still holds the earlier cases' packets, so only the bytes after this size
        // belong to the case.
        const size_t before = queued.Sent().size();
        const Bytes all = Plan(c.points, c.clicks);
        EXPECT_EQ(Bytes(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), c.sent);
        EXPECT_EQ(plan.remainingPoints, c.left);
        EXPECT_TRUE(plan.planned.empty()) << "the plan is spent";
    }
}

TEST_F(SkillTreePlanRequestsTest, APinnedListPlansNothing) {
    EXPECT_EQ(Plan(5, {8}, true), Bytes{});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], SkillTreePlan::Raise::kRefused);
}

TEST_F(SkillTreePlanRequestsTest, ANeedWithoutScriptValueStopsTheClickButKeepsWhatItPlanned) {
    // The mark's own level is planned before its need is looked at, so one of the 6 points is
    // spent and its raise is sent although the ward stops the click.
    EXPECT_EQ(Plan(6, {60}), Joined({60}));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], SkillTreePlan::Raise::kNoScriptValue);
    EXPECT_EQ(refused, "skill 12");
    EXPECT_EQ(plan.remainingPoints, 5);
}

TEST_F(SkillTreePlanRequestsTest, TheListViewSendsTheRaisesOfItsOwnTabOnly) {
    plan.Rebuild(bundle, 4);
    EXPECT_TRUE(plan.RaiseInList(0, 7));
    EXPECT_TRUE(plan.RaiseInList(0, 7));
    // The list view takes the mark without its missing ward. It costs a point, so 4 less three
    // raises leaves 1, but applying tab 0 does not send it.
    EXPECT_TRUE(plan.RaiseInList(1, 60));
    EXPECT_FALSE(plan.RaiseInList(0, 9)) << "at its top level";
    EXPECT_EQ(plan.remainingPoints, 1);
    plan.ApplyList(0, bundle, [this](int id) { asMode.SendMsg(67, id, 0, 0, 0); });
    EXPECT_EQ(queued.Sent(), Joined({7, 7}));
}

TEST(SkillTreeNeedsTest, ANeededSkillMarksItsTabWhenItIsAnotherShownOne) {
    // The tab follows from the id alone, with no bundle asked; the rows include neighbours on both
    // sides of a change, such as 54 and 55, or 2532 and 2533.
    const struct {
        int id, tab;
    } tabs[] = {{1, 0}, {54, 0}, {55, 1}, {142, 0}, {158, 1}, {444, 0}, {500, 0}, {545, 1}, {2000, 2}, {2532, 2},
                {2533, 1}};
    for (const auto& t : tabs) EXPECT_EQ(tal::skilltree::NeededSkillTab(t.id), t.tab) << t.id;

    CSkillInfo skill;
    skill.m_id = 70;
    skill.m_needSkills = {{5, 1}, {2001, 2}, {71, 1}, {5, 3}};
    SkillTreePlan plan;
    // Shown: two job tabs (0 and 1); the needs on tab 2 have no tab to mark.
    EXPECT_EQ(plan.BuildNeeds(&skill, 1, 2), std::vector<int>{0});
    // The clicked skill stands first with level 0. Skill 5 is wanted at 1 and later at 3, so its
    // first entry gives way to one at the end.
    const std::vector<tal::skilltree::SkillLevel> expected = {{70, 0}, {2001, 2}, {71, 1}, {5, 3}};
    EXPECT_EQ(plan.needs, expected) << "a skill needed twice keeps the larger level, entered last";
}

}  // namespace skill_tree_plan_requests_test
