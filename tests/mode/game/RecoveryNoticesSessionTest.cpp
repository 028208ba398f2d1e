// The recovery, cast and small notices against the practice server, end to
// end: each chat word of the family on the meadow, then on the second map,
// which speaks the older forms; what the player sees after each.
#include "support/SentIdRows.h"
#include "support/WordSession.h"
#include "PracticePartySettings.h"
#include "PracticeRecoveryNotices.h"
#include "mode/login/PracticeBot.h"
#include "PracticeServer.h"
#include "actor/CGameActor.h"
#include "actor/CPlayer.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/login/LoginSession.h"
#include "foundation/ByteWriter.h"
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

class RecoveryNoticesSession : public tal::test::WordSession {
protected:
    void SetUp() override {
        WordSession::SetUp();
        RegisterNpcWindows();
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
        {"!partynews", {kPartyMember, kPartyMemberState},
         [&] { return state.GetPartyMemberByAID(self).valid != 0 && state.GetPartyMemberByAID(self).name == "Ressa Vale"; }},
        // Its chat line is a text of the message table, which this session does not load.
        {"!actioncheck", {kActionResult}, [] { return true; }},
    });
    EXPECT_EQ(state.GetPartyMemberByAID(self).mapName, "sample.rsw");

    // A tonic used: the answer ends its pending state.
    const auto tonics = [&] {
        ItemInfo item;
        state.GetInventoryItemByIndex(item, 2);
        return item.count;
    };
    const auto useTonic = [&] {
        const std::vector<uint8_t> use = tal::net::BuildUseItemRequest(2, self);
        game->GetConnection().Send(static_cast<int>(use.size()), use.data());
    };
    const int before = tonics();
    ASSERT_GT(before, 1);
    useTonic();
    EXPECT_TRUE(RunUntil(*game, [&] { return f.server.HasSent(kItemPendingCleared) && tonics() == before - 1; }));

    // Through the gate: the second map speaks the older forms.
    game = ThroughTheGate(std::move(game));
    ASSERT_TRUE(game);
    CGameActor* selfActor = game->world->GetGameActorByAID(self);
    ASSERT_NE(selfActor, nullptr);
    EXPECT_FALSE(f.server.HasSent(kRecoveryOld));
    // The party came at entry in the older list, which has no character ids.
    EXPECT_TRUE(RunUntil(*game, [&] { return f.server.HasSent(kPartyListOld) && state.GetPartyMemberByAID(self).valid != 0; }));
    EXPECT_EQ(state.GetPartyMemberByAID(self).characterId, 0u);
    // A tonic used there: the older answer counts it down too.
    useTonic();
    EXPECT_TRUE(RunUntil(*game, [&] { return f.server.HasSent(kOwnItemUsedOld) && tonics() == before - 2; }));
    Play(*game, {
        {"!rest", {kRecoveryOld}, whole},
        {"!cast", {kCastNoticeOld}, [&] { return selfActor->castEndTime != 0; }},
        {"!partynews", {kPartyMemberCompact}, [&] { return state.GetPartyMemberByAID(self).mapName == "sample_vale.rsw"; }},
    });
    // An invitation from a player on the meadow reaches this map in the older form.
    tal::test::PracticeBot bot(f.server);
    ASSERT_TRUE(f.server.Store().AddAccount("thistlebrook", "candlewick9", 0));
    ASSERT_TRUE(bot.EnterMap("thistlebrook", "candlewick9", "Odran Pell"));
    state.m_effectWindowWords.partyName.clear();
    tal::ByteWriter invite;
    invite.U16(kPartyInviteRequest);
    invite.FixedString("Ressa Vale", 24);
    bot.Send(invite.Bytes());
    EXPECT_TRUE(RunUntil(*game, [&] {
        return f.server.HasSent(kPartyInvitationOld) && !state.m_effectWindowWords.partyName.empty();
    }));
    tal::test::ExpectTableRowsSent(f.server, "using a tonic on the second map (the older answer)");
    tal::test::ExpectTableRowsSent(f.server, "using a tonic: the answer ends its pending state");
    game->Exit();
}

}  // namespace recovery_notices_session_test
