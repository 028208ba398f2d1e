// What a character grew to stays with it, end to end: a level gained, a
// parameter raised with its points and a skill learned are all there again
// after a return to the character list and a new entry, and the character
// list and the party list show the new level.
#include "support/WordSession.h"
#include "gamestate/CGameState.h"
#include "mode/login/CLoginMode.h"
#include "mode/login/LoginSession.h"
#include "network/GamePackets.h"
#include "script/CSkillInfo.h"

#include <gtest/gtest.h>

#include <memory>

namespace kept_growth_session_test {

using KeptGrowthSession = tal::test::WordSession;

constexpr int kLevelParam = 11;
constexpr int kPointsParam = 9;
constexpr int kStrength = 13;
constexpr int kRaiseMsg = 30;
constexpr int kSkillRaiseMsg = 67;
constexpr int kLearnedSkill = 7;  // the practice tree's skill without needs, not learned at first
constexpr int kBackToListMsg = 25;

const IdentityState& Id() { return GetGameState().m_identity; }
int PartyLevel() { return GetGameState().GetPartyMemberByAID(Id().accountId).baseLevel; }
int SkillLevel() { return GetGameState().GetSkillInfo(kLearnedSkill).m_level; }

TEST_F(KeptGrowthSession, ALevelItsPointsAndASkillOutliveAReturnToTheList) {
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    ASSERT_TRUE(RunUntil(*game, [&] {
        return Id().statusParams[kPointsParam] > 0 && Id().statusSent[0] > 0 && PartyLevel() > 0 &&
               GetGameState().GetSkillInfo(5).m_level > 0;
    }));
    const int level = Id().statusParams[kLevelParam];
    ASSERT_EQ(PartyLevel(), level);
    ASSERT_EQ(SkillLevel(), 0);

    Say(*game, "!levelup");
    ASSERT_TRUE(RunUntil(*game, [&] { return Id().statusParams[kLevelParam] == level + 1; }));
    ASSERT_TRUE(RunUntil(*game, [&] { return PartyLevel() == level + 1; })) << "the party list hears the new level";
    const int strength = Id().statusBase[0];
    static_cast<CMode&>(*game).SendMsg(kRaiseMsg, kStrength, 1, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return Id().statusBase[0] == strength + 1 && game->statRaisePending == 0; }));
    static_cast<CMode&>(*game).SendMsg(kSkillRaiseMsg, kLearnedSkill, 0, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return SkillLevel() == 1; }));
    ASSERT_TRUE(RunUntil(*game, [&] { return Id().statusParams[kPointsParam] > 0; }));
    const int points = Id().statusParams[kPointsParam];

    // Back to the character list: it shows the new level.
    static_cast<CMode&>(*game).SendMsg(kBackToListMsg, 1, 0, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return game->m_isRunning == 0; }));
    game->Exit();
    game.reset();
    CLoginMode login(f.connection);
    login.Init("");
    ASSERT_TRUE(f.RunUntil(login, [&] { return login.m_subState == CLoginMode::kCharSelect; })) << login.message;
    ASSERT_EQ(login.characterRecords.size(), 1u);
    EXPECT_EQ(tal::net::ParseCharacterRecord(login.characterRecords[0].data()).baseLevel, level + 1);

    // In again: what the server tells at the entry is what was left.
    CGameState& state = GetGameState();
    state.m_identity.statusParams[kLevelParam] = state.m_identity.statusParams[kPointsParam] = -1;
    state.m_identity.statusBase[0] = -1;
    state.ClearParty();
    state.m_skillLists.playerSkills.m_skills.clear();
    ASSERT_TRUE(login.SelectCharacter(0));
    ASSERT_TRUE(f.RunUntil(login, [&] { return login.m_subState == CLoginMode::kHandOver; })) << login.message;
    game = std::make_unique<CGameMode>(f.connection);
    game->Init(tal::GetLoginSession().mapName.c_str());
    ASSERT_TRUE(RunUntil(*game, [&] { return game->IsMapEntered(); }));
    ASSERT_TRUE(RunUntil(*game, [&] {
        return Id().statusParams[kLevelParam] > 0 && Id().statusParams[kPointsParam] >= 0 && Id().statusBase[0] > 0 &&
               PartyLevel() > 0 && GetGameState().GetSkillInfo(kLearnedSkill).m_listed != 0;
    }));
    EXPECT_EQ(Id().statusParams[kLevelParam], level + 1);
    EXPECT_EQ(Id().statusBase[0], strength + 1);
    EXPECT_EQ(Id().statusParams[kPointsParam], points);
    EXPECT_EQ(PartyLevel(), level + 1);
    EXPECT_EQ(SkillLevel(), 1);
}

}  // namespace kept_growth_session_test
