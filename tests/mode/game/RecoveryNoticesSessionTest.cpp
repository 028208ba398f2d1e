// The recovery, cast and small notices against the practice server, end to
// end: each chat word of the family on the meadow, then on the second map,
// which speaks the older forms; what the player sees after each.
#include "GameModeSessionFixture.h"
#include "PracticeRecoveryNotices.h"
#include "PracticeServer.h"
#include "actor/CGameActor.h"
#include "actor/CPlayer.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/login/LoginSession.h"
#include "network/ItemPackets.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace recovery_notices_session_test {

using Server = tal::practice::PracticeServer;
using namespace tal::practice;

class RecoveryNoticesSession : public tal::test::GameModeSession {
protected:
    void SetUp() override {
        GameModeSession::SetUp();
        UIWindowMgr::ResetInstance();
        RegisterNpcWindows();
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
        std::vector<uint16_t> ids;             // what the server sends for it
        std::function<bool()> seen;            // what the player then sees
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

TEST_F(RecoveryNoticesSession, EachWordShowsItsNoticeInBothForms) {
    CGameState& state = GetGameState();
    auto game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    const uint32_t self = tal::GetLoginSession().accountId;
    CGameActor* wanderer = nullptr;
    ASSERT_TRUE(RunUntil(*game, [&] { return (wanderer = game->world->GetActorByAID(Server::kWandererGid)) != nullptr; }));
    // HP and SP as the status window shows them: whole after a rest.
    const auto& params = state.m_identity.statusParams;
    const auto whole = [&] { return params[6] > 0 && params[kRecoveryHp] == params[6] && params[kRecoverySp] == params[8]; };

    using namespace tal::practice;
    Play(*game, {
        {"!rest", {kRecovery}, whole},
        {"!cast", {kCastNotice}, [&] { return wanderer->castEndTime != 0; }},
        {"!warpchoice", {kWarpChoice}, [&] { return windows.GetWindow(39) != nullptr; }},
        {"!partynews", {kPartyMemberCompact, kPartyMemberState},
         [&] { return state.GetPartyMemberByAID(self).valid != 0 && state.GetPartyMemberByAID(self).name == "Ressa Vale"; }},
        // Its chat line is a text of the message table, which this session does not load.
        {"!actioncheck", {kActionResult}, [] { return true; }},
    });
    EXPECT_EQ(state.GetPartyMemberByAID(self).mapName, "sample.rsw");

    // A tonic used: the answer ends its pending state.
    const std::vector<uint8_t> use = tal::net::BuildUseItemRequest(2, self);
    game->GetConnection().Send(static_cast<int>(use.size()), use.data());
    EXPECT_TRUE(RunUntil(*game, [&] { return f.server.HasSent(kItemPendingCleared); }));

    // Through the gate: the second map speaks the older forms.
    game->world->GetPlayer()->SendMsg(nullptr, 91, Server::kPortalX, Server::kPortalY);
    ASSERT_TRUE(RunUntil(*game, [&] { return game->m_isRunning == 0; }));
    game->Exit();
    game.reset();
    game = std::make_unique<CGameMode>(f.connection);
    game->Init(tal::tools::kSampleSecondMap);
    ASSERT_TRUE(game->IsMapEntered());
    CGameActor* selfActor = game->world->GetGameActorByAID(self);
    ASSERT_NE(selfActor, nullptr);
    EXPECT_FALSE(f.server.HasSent(kRecoveryOld));
    Play(*game, {
        {"!rest", {kRecoveryOld}, whole},
        {"!cast", {kCastNoticeOld}, [&] { return selfActor->castEndTime != 0; }},
        {"!partynews", {}, [&] { return state.GetPartyMemberByAID(self).mapName == "sample_vale.rsw"; }},
    });
    game->Exit();
}

}  // namespace recovery_notices_session_test
