// The actor look and status notices against the practice server, end to end:
// the hair dyed, an ailment set and cleared, the attack range and the base
// stats restated; then the older forms on the second map.
#include "GameModeSessionFixture.h"
#include "PracticeLookNotices.h"
#include "PracticeServer.h"
#include "actor/CGameActor.h"
#include "actor/CPlayer.h"
#include "gamestate/CGameState.h"
#include "gamestate/PlayerValues.h"
#include "mode/game/CGameMode.h"
#include "mode/login/LoginSession.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace look_notices_session_test {

using Server = tal::practice::PracticeServer;
using namespace tal::practice;

class LookNoticesSession : public tal::test::GameModeSession {
protected:
    void SetUp() override {
        GameModeSession::SetUp();
        UIWindowMgr::ResetInstance();
    }
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        GameModeSession::TearDown();
    }
    static void Say(CGameMode& game, const std::string& line) {
        const std::vector<uint8_t> chat = tal::net::BuildChatRequest("Ressa Vale : " + line);
        game.GetConnection().Send(static_cast<int>(chat.size()), chat.data());
    }
    struct Step {
        const char* word;
        std::vector<uint16_t> ids;
        std::function<bool()> seen;
    };
    void Play(CGameMode& game, const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            Say(game, step.word);
            EXPECT_TRUE(RunUntil(game, [&] {
                return std::all_of(step.ids.begin(), step.ids.end(), [&](uint16_t id) { return f.server.HasSent(id); }) &&
                       step.seen();
            })) << step.word;
        }
    }
};

TEST_F(LookNoticesSession, EachWordChangesThePlayersLooksOrStatus) {
    CGameState& state = GetGameState();
    auto game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    const uint32_t self = tal::GetLoginSession().accountId;
    CGameActor* player = game->world->GetGameActorByAID(self);
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(RunUntil(*game, [&] { return state.m_identity.statusBase[0] > 0; }));
    const int strength = state.m_identity.statusBase[0];
    state.m_identity.statusBase[0] = -1;

    Play(*game, {
        {"!dye 3", {kLookChangeWide}, [&] { return state.m_looks.own.hairPalette == 3; }},
        {"!ail", {kStateWordsWide}, [&] { return player->healthState == static_cast<uint32_t>(kAilment); }},
        {"!ail off", {}, [&] { return player->healthState == 0; }},
        {"!range 5", {kAttackRange}, [] { return GetPlayerValues().attackRange == 5; }},
        {"!stats", {kBaseStat}, [&] { return state.m_identity.statusBase[0] == strength; }},
    });

    // Through the gate: the older forms.
    game->world->GetPlayer()->SendMsg(nullptr, 91, Server::kPortalX, Server::kPortalY);
    ASSERT_TRUE(RunUntil(*game, [&] { return game->m_isRunning == 0; }));
    game->Exit();
    game.reset();
    game = std::make_unique<CGameMode>(f.connection);
    game->Init(tal::tools::kSampleSecondMap);
    ASSERT_TRUE(game->IsMapEntered());
    player = game->world->GetGameActorByAID(self);
    ASSERT_NE(player, nullptr);
    Play(*game, {
        {"!dye 4", {kLookChangeByte}, [&] { return state.m_looks.own.hairPalette == 4; }},
        {"!ail", {kStateWordsNarrow}, [&] { return player->healthState == static_cast<uint32_t>(kAilment); }},
    });
    game->Exit();
}

TEST(LookWords, TheNumbersSaidAreBounded) {
    struct Case {
        const char* argument;
        int value;
    };
    for (const Case& c : std::vector<Case>{{"", 7}, {"0", 0}, {"8", 8}, {"9", 7}, {"08", 8}, {"123", 7}, {"-1", 7}, {"x", 7}})
        EXPECT_EQ(SaidInRange(c.argument, 0, 8, 7), c.value) << c.argument;
}

}  // namespace look_notices_session_test
