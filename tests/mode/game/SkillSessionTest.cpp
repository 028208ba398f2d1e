// The practice character's skills end to end: the list arrives at entry, a
// strike on a monster shows its damage number over it and starts the
// cooldown clock on the shortcut bar, a ward on a cell shows the cells it
// covers and leaves a ground unit that goes when its time is over, and the
// keeper's heal puts its
// number over the player round after round.
#include "support/SentIdRows.h"
#include "GameModeSessionFixture.h"
#include "actor/CMsgEffect.h"
#include "actor/CPlayer.h"
#include "actor/CSkill.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "PracticeSkillUse.h"
#include "SampleLookupScripts.h"
#include "script/CLuaMgr.h"
#include "support/FakeWorldHost.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <memory>

namespace {

using tal::test::GameModeSession;
using tal::practice::PracticeSkills;

constexpr uint32_t kStrikeTargetId = 20001;

// The ground grid's cells as the game mode lays them.
class GridCells : public tal::test::FakeEffectHost {
public:
    GridCells() { managerMakes.insert(1114); }
    void AddGridCell(CEffect*, const float at[3]) override { cells.push_back({at[0], at[2]}); }
    std::vector<std::pair<float, float>> cells;
};

TEST_F(GameModeSession, AStrikeShowsItsDamageOverTheMonsterAndAWardLeavesAUnitUntilItsEnd) {
    CGameState& state = GetGameState();
    state.m_cooldowns.clear();
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game);
    ASSERT_TRUE(RunUntil(*game, [&] {
        return state.m_skillLists.playerSkills.GetSkillInfo(PracticeSkills::kStrikeSkill).m_level == 3;
    }));
    ASSERT_TRUE(RunUntil(*game, [&] { return game->world->GetActorByAID(kStrikeTargetId) != nullptr; }));
    // The shortcut bar shows the strike.
    state.m_shortcutIcons = {{PracticeSkills::kStrikeSkill, 200, 300, 24}};

    // The request the skill windows make (message 69: skill, target, level).
    CMode& asMode = *game;
    asMode.SendMsg(69, PracticeSkills::kStrikeSkill, kStrikeTargetId, 3, 0);
    ASSERT_TRUE(RunUntil(*game, [&] {
        for (CGameObject* object : game->world->objects)
            if (auto* number = dynamic_cast<CMsgEffect*>(object); number && number->ownerGid == kStrikeTargetId) return true;
        return false;
    })) << "the monster shows the strike's damage";
    ASSERT_TRUE(RunUntil(*game, [&] { return !state.m_cooldowns.empty(); }));
    const CooldownRecord& cooldown = state.m_cooldowns.front();
    EXPECT_EQ(cooldown.skillId, PracticeSkills::kStrikeSkill);
    EXPECT_EQ(cooldown.total, static_cast<int32_t>(PracticeSkills::kCooldownMs));
    ASSERT_EQ(cooldown.shortcutClocks.size(), 1u);
    EXPECT_EQ(cooldown.shortcutClocks.front().x, 200);

    // A ward on the player's cell: the unit stands, then goes.
    CPlayer* player = game->world->GetPlayer();
    ASSERT_NE(player, nullptr);
    struct {
        int32_t skillId, x, y, level;
    } ward{PracticeSkills::kWardSkill, player->cellX, player->cellY, 1};
    // The sample's lookup script sizes the ward's grid.
    if (!state.m_luaMgr) {
        state.m_luaMgr = std::make_unique<CLuaMgr>();
        state.m_luaMgr->Init();
    }
    for (const auto& [name, text] : tal::tools::BuildSampleLookupScripts())
        if (text.find("function GetSkillScale") != std::string::npos) {
            ASSERT_EQ(luaL_dostring(state.GetLuaMgr()->GetState(), text.c_str()), 0) << name;
        }
    auto grid = std::make_unique<GridCells>();
    asMode.SendMsg(70, reinterpret_cast<intptr_t>(&ward), 0, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return !game->world->skills.empty() && grid->cells.size() == 9; }))
        << "three by three cells round the ward";
    float centreX = 0, centreZ = 0;
    ASSERT_TRUE(game->CellToWorld(ward.x, ward.y, centreX, centreZ));
    EXPECT_EQ(grid->cells[4], std::make_pair(centreX, centreZ)) << "the middle cell is the ward's";
    grid.reset();
    luaL_dostring(state.GetLuaMgr()->GetState(), "GetSkillScale = nil");
    ASSERT_TRUE(RunUntil(*game, [&] { return game->world->skills.empty(); }, PracticeSkills::kWardMs + 10000));
    tal::test::ExpectTableRowsSent(f.server, "skills: a strike on a monster, a ward on a cell");
}

TEST_F(GameModeSession, TheKeepersHealShowsItsNumberOverThePlayer) {
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game);
    CPlayer* player = game->world->GetPlayer();
    ASSERT_NE(player, nullptr);
    auto numberOverPlayer = [&] {
        for (CGameObject* object : game->world->objects)
            if (auto* number = dynamic_cast<CMsgEffect*>(object); number && number->ownerGid == player->gid) return true;
        return false;
    };
    // The map's spring greets only the arrival; the keeper heals the player,
    // who enters within its reach, round after round. So a number that comes
    // back after the first ones have gone is the keeper's.
    const uint32_t round = tal::practice::PracticeKeeperHeal::kEveryMs;
    ASSERT_TRUE(RunUntil(*game, numberOverPlayer, round + 10000));
    ASSERT_TRUE(RunUntil(*game, [&] { return !numberOverPlayer(); }, round + 10000));
    EXPECT_TRUE(RunUntil(*game, numberOverPlayer, round + 10000)) << "the next heal shows its number again";
    tal::test::ExpectTableRowsSent(f.server, "the keeper's heal near the keeper");
}

}  // namespace
