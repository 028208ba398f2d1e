// The skill tree against the practice server: the character enters with
// skill points, a planned bolt goes out as its needed breath and then the
// bolt, and the server's answers raise the levels and take the points; a
// raise whose needs are missing changes nothing.
#include "support/SentIdRows.h"
#include "GameModeSessionFixture.h"
#include "SampleSkillTreeAssets.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "PracticeSkillTree.h"
#include "ui/windows/progress_events_options/skill/SkillTreePlan.h"

#include <gtest/gtest.h>

namespace {

using tal::test::GameModeSession;
using tal::skilltree::SkillTreePlan;

constexpr int kSkillPointParam = 12;

void MakeSampleTree(CPlayerSkillBundle& bundle) {
    bundle.ClearTabs();
    bundle.ClearOutsideSkills();
    for (const tal::tools::SampleTreeSkill& cell : tal::tools::SampleSkillTree()) {
        CSkillInfo s;
        s.InitLevelOne();
        s.m_id = cell.id;
        s.m_name = cell.name;
        s.m_treePosition = cell.position;
        s.m_treeValue1 = cell.maxLevel;
        s.m_treeValue2 = 1;
        for (const auto& need : cell.needs) s.m_needSkills.emplace_back(need.first, need.second);
        bundle.AddTreeSkill(cell.tab, s);
    }
}

TEST_F(GameModeSession, APlannedSkillIsRaisedWithItsNeedsAndTakesThePoints) {
    CGameState& state = GetGameState();
    CPlayerSkillBundle& bundle = state.m_skillLists.playerSkills;
    MakeSampleTree(bundle);
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game);
    const int32_t& points = state.m_identity.statusParams[kSkillPointParam];
    auto level = [&](int id) {
        const CSkillInfo* s = bundle.FindSkill(id);
        return s ? s->m_level : -1;
    };
    ASSERT_TRUE(RunUntil(*game, [&] {
        return points == tal::practice::PracticeSkillTree::kStartPoints && level(5) == 3 && bundle.FindSkill(8) &&
               bundle.FindSkill(8)->m_upgradable == 1;
    })) << "the tree shows the listed levels and the points";

    SkillTreePlan plan;
    plan.Rebuild(bundle, points);
    plan.BuildNeeds(bundle.FindSkill(8), 0, 2);
    std::string refused;
    ASSERT_EQ(plan.RaiseInTree(bundle, refused), SkillTreePlan::Raise::kPlanned);
    EXPECT_EQ(plan.remainingPoints, points - 2) << "the bolt and the breath it needs; the strike is high enough";
    CMode& asMode = *game;
    plan.ApplyTree(bundle, [&](int id) { asMode.SendMsg(67, id, 0, 0, 0); });
    ASSERT_TRUE(RunUntil(*game, [&] { return level(8) == 1 && level(7) == 1; }));
    EXPECT_EQ(points, tal::practice::PracticeSkillTree::kStartPoints - 2);
    EXPECT_EQ(level(5), 3);
    EXPECT_EQ(bundle.FindSkill(8)->m_learnedLevel, 1) << "an answered raise is learned, not lent by an item";

    // The lance needs the guard, which is not learned: refused; the ward next is granted.
    asMode.SendMsg(67, 62, 0, 0, 0);
    asMode.SendMsg(67, 12, 0, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return level(12) == 2; }));
    EXPECT_EQ(level(62), 0);
    EXPECT_EQ(points, tal::practice::PracticeSkillTree::kStartPoints - 3);
    tal::test::ExpectTableRowsSent(f.server, "the skill tree: raising a skill");
}

}  // namespace
