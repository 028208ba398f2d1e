// The actor look and status notices against the practice server, end to end:
// the hair dyed, an ailment set and cleared, the attack range and the base
// stats restated, a fall and the rise where the player fell; then the older
// forms on the second map.
#include "support/WordSession.h"
#include "PracticeLookNotices.h"
#include "PracticeNotices.h"
#include "PracticeServer.h"
#include "actor/CGameActor.h"
#include "actor/CPlayer.h"
#include "gamestate/CGameState.h"
#include "gamestate/PlayerValues.h"
#include "mode/game/CGameMode.h"
#include "mode/login/LoginSession.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/occasions/OccasionWindows.h"
#include "ui/windows/occasions/UIRebirthWnd.h"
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

class LookNoticesSession : public tal::test::WordSession {
protected:
    void SetUp() override {
        WordSession::SetUp();
        RegisterOccasionWindows();
    }
    void TearDown() override {
        UIWindowMgr::RegisterWindowClass(UIRebirthWnd::kWindowId, nullptr);
        WordSession::TearDown();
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
        // Fallen, then up where the player fell: the ways back go, the HP is whole.
        {"!fall", {}, [&] { return game->IsPlayerDead() && UIWindowMgr::GetInstance().GetWindow(UIRebirthWnd::kWindowId); }},
        {"!rise", {kActorRisen}, [&] {
             return !game->IsPlayerDead() && !UIWindowMgr::GetInstance().GetWindow(UIRebirthWnd::kWindowId) &&
                    state.m_identity.statusParams[5] > 0;
         }},
    });

    // Through the gate: the older forms.
    game = ThroughTheGate(std::move(game));
    ASSERT_TRUE(game);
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
