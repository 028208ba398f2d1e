// The practice guild's skills and castles end to end: entering the map
// brings the guild's skill list and its castles, the open information tab
// names the castles from their script, and a skill raised by the master
// comes back a level higher with a point fewer in the open skill tab.
#include "GameModeSessionFixture.h"
#include "PracticeGuildInfo.h"
#include "SampleGuildInfoAssets.h"
#include "gamestate/CGameState.h"
#include "gamestate/GuildRoster.h"
#include "mode/game/CGameMode.h"
#include "script/CLuaMgr.h"
#include "script/MainLuaMgr.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"
#include "ui/windows/guild_party_mail/guild/UIGuildInfoManageWnd.h"
#include "ui/windows/guild_party_mail/guild/UIGuildSkillWnd.h"
#include "ui/windows/guild_party_mail/guild/UIListBoxAgit.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

namespace guildinfo_session_test {

using tal::test::GameModeSession;

int GuildSkillLevel(int skillId) { return GetGameState().GetGuildSkillInfo(skillId).m_level; }

TEST_F(GameModeSession, TheGuildsSkillsAndCastlesArriveAndASkillIsRaised) {
    tal::practice::ResetPracticeGuildInfo();
    RegisterGuildPartyMailWindows();
    CLuaMgr lua;
    lua.Init();
    ASSERT_EQ(luaL_dostring(lua.GetState(), tal::tools::SampleCastleScript()), 0);
    SetMainLuaMgr(&lua);
    GuildRoster& roster = GetGuildRoster();
    roster.Reset();
    CGameState& state = GetGameState();
    state.m_skillLists.guildSkills.clear();
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game);
    ASSERT_TRUE(RunUntil(*game, [&] { return roster.castles.size() == 2 && !state.m_skillLists.guildSkills.empty(); }));
    EXPECT_EQ(state.m_identity.guildSkillPoints, 3);
    ASSERT_TRUE(RunUntil(*game, [&] { return roster.isMaster == 1; }));

    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    auto* info = dynamic_cast<UIGuildInfoManageWnd*>(windows.MakeWindow(UIGuildInfoManageWnd::kWindowId));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->castleList->rows, (std::vector<std::string>{"Thornwick Keep", "Saltmere Hold"}));
    windows.DeleteWindow(59);
    windows.DeleteRemovedWindows();

    auto* skills = dynamic_cast<UIGuildSkillWnd*>(windows.MakeWindow(UIGuildSkillWnd::kWindowId));
    ASSERT_NE(skills, nullptr);
    ASSERT_EQ(skills->skills.size(), 5u);
    const int before = GuildSkillLevel(10001);
    // What the skill-up button of the skill's row asks of the game mode.
    static_cast<CMode&>(*game).SendMsg(UIGuildSkillWnd::kSkillUpRequest, 10001, 0, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return GuildSkillLevel(10001) == before + 1; }));
    EXPECT_EQ(state.m_identity.guildSkillPoints, 2);
    EXPECT_EQ(skills->skills[1].m_level, before + 1) << "the open tab was rebuilt";
    EXPECT_TRUE(game->IsMapEntered());
    game->Exit();
    windows.DeleteWindow(59);
    windows.DeleteRemovedWindows();
    SetMainLuaMgr(nullptr);
    state.m_skillLists.guildSkills.clear();
    roster.Reset();
    tal::practice::ResetPracticeGuildInfo();
}

}  // namespace guildinfo_session_test
