// A party formed end to end through the practice server with a second
// player: the invitation accepted, both members listed in the party window,
// both pinned in the slot column with their HP, a friendship made and
// undone with both told, the lead handed over and back, and the leader's
// leaving handing the party to the other. Friends kept for the run: listed
// at each arrival, seen going and coming; beyond the gate a member's HP
// comes in the older, 16-bit form.
#include "support/SentIdRows.h"
#include "GameModeSessionFixture.h"
#include "PracticeFriends.h"
#include "PracticeParty.h"
#include "PracticePartySettings.h"
#include "app/CMode.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/login/PracticeBot.h"
#include "ui/controls/UIPcGage.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"
#include "ui/windows/guild_party_mail/party/UIMessengerGroupWnd.h"
#include "ui/windows/guild_party_mail/party/UIMiniPartyInfoWnd.h"
#include "ui/windows/guild_party_mail/party/UIMiniPartyWnd.h"

#include <gtest/gtest.h>

#include <memory>

namespace party_window_session_test {

using tal::test::GameModeSession;

class PartyWindowSession : public GameModeSession {
protected:
    void SetUp() override {
        GameModeSession::SetUp();
        UIWindowMgr::ResetInstance();
        RegisterPartyWindows();
    }
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        CGameState& state = GetGameState();
        state.ClearParty();
        state.ClearKeyValues();
        state.ClearFriends();
        GameModeSession::TearDown();
    }
};

TEST_F(PartyWindowSession, TwoPlayersFormAPartyAndSeeEachOthersHp) {
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    CGameState& state = GetGameState();
    ASSERT_TRUE(RunUntil(*game, [&] { return state.GetPartyMemberCount() == 1; }));
    const uint32_t self = state.m_identity.accountId;

    tal::test::PracticeBot bot(f.server);
    ASSERT_TRUE(f.server.Store().AddAccount("wrenfield", "pebblelane2", 0));
    ASSERT_TRUE(bot.EnterMap("wrenfield", "pebblelane2", "Corwin Ashby"));
    // Its own party of one tells that the server has it on the map.
    std::vector<uint8_t> alone;
    ASSERT_TRUE(bot.Take(alone, 0x0AE5, [&] { Frame(*game); }));

    // The player invites by name; the other accepts.
    const std::string name = "Corwin Ashby";
    static_cast<CMode&>(*game).SendMsg(59, reinterpret_cast<intptr_t>(name.c_str()), 0, 0, 0);
    std::vector<uint8_t> invitation;
    ASSERT_TRUE(bot.Take(invitation, tal::practice::kPartyInvitation, [&] { Frame(*game); }));
    tal::ByteWriter answer;
    answer.U16(tal::practice::kPartyInviteAnswer);
    answer.U32(self);
    answer.U8(1);
    bot.Send(answer.Bytes());

    ASSERT_TRUE(RunUntil(*game, [&] { return state.GetPartyMemberCount() == 2; }));
    const PartyMemberInfo other = state.GetPartyMemberByName(name);
    ASSERT_TRUE(other.valid);
    EXPECT_EQ(state.GetPartyMemberByAID(self).role, 0) << "the inviter leads";
    EXPECT_EQ(state.m_effectWindowWords.partyWord, 1);

    // The party window lists both; pinning both makes the two mini windows.
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    auto* list = dynamic_cast<UIMessengerGroupWnd*>(windows.MakeWindow(34));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->rows.size(), 2u);
    for (int row = 0; row < 2; ++row) {
        list->selected = row;
        list->SendMsg(nullptr, 49);
        for (size_t i = 0; i < list->menuEntries.size(); ++i)
            if (list->menuEntries[i].id == tal::ui::party::kEntryPin) list->SendMsg(nullptr, 48, static_cast<intptr_t>(i));
    }
    ASSERT_EQ(windows.IconWindowCount(), 2u);
    auto* own = dynamic_cast<UIMiniPartyWnd*>(windows.FindIconWindowByMember(self));
    auto* theirs = dynamic_cast<UIMiniPartyWnd*>(windows.FindIconWindowByMember(other.accountId));
    ASSERT_TRUE(own && theirs);
    EXPECT_NE(own->slot, theirs->slot);

    // HP: the player's from the game state; the other's from the server's notice to the member in view.
    own->SendMsg(nullptr, 23, reinterpret_cast<intptr_t>(&own->member));
    EXPECT_GT(own->info->gauge->max1, 0);
    EXPECT_EQ(own->info->gauge->cur1, state.m_identity.statusParams[5]);
    ASSERT_TRUE(RunUntil(*game, [&] { return theirs->info->gauge->max1 > 0; })) << "the other's HP reaches its window";
    EXPECT_EQ(list->gauges[1]->max1, theirs->info->gauge->max1);

    // The other asks for friendship; the player's yes makes both friends, the removal tells both.
    tal::ByteWriter ask;
    ask.U16(tal::practice::kFriendRequest);
    ask.FixedString(state.GetCharName(), 24);
    bot.Send(ask.Bytes());
    // The player's client hears the request (its answer box is the common windows' own).
    for (int i = 0; i < 20; ++i) Frame(*game);
    static_cast<CMode&>(*game).SendMsg(175, other.accountId, other.characterId, 1, 0);
    std::vector<uint8_t> added;
    ASSERT_TRUE(bot.Take(added, tal::practice::kFriendAdded, [&] { Frame(*game); }));
    ASSERT_TRUE(RunUntil(*game, [&] { return state.GetFriendCount() == 1; }));
    EXPECT_EQ(state.GetFriendAt(0).name, name);
    static_cast<CMode&>(*game).SendMsg(176, other.accountId, other.characterId, 0, 0);
    std::vector<uint8_t> removed;
    ASSERT_TRUE(bot.Take(removed, tal::practice::kFriendRemoved, [&] { Frame(*game); }));
    ASSERT_TRUE(RunUntil(*game, [&] { return state.GetFriendCount() == 0; }));

    // The lead handed to the other and back: both hear of it.
    tal::ByteWriter handOver;
    handOver.U16(tal::practice::kPartyLeaderRequest);
    handOver.U32(other.accountId);
    game->GetConnection().Send(static_cast<int>(handOver.Size()), handOver.Bytes().data());
    ASSERT_TRUE(RunUntil(*game, [&] {
        return f.server.HasSent(tal::practice::kPartyLeaderChanged) && state.GetPartyMemberByAID(self).role == 1 &&
               state.GetPartyMemberByAID(other.accountId).role == 0 && state.m_effectWindowWords.partyWord == 0;
    }));
    std::vector<uint8_t> handed;
    ASSERT_TRUE(bot.Take(handed, tal::practice::kPartyLeaderChanged, [&] { Frame(*game); }));
    tal::ByteWriter handBack;
    handBack.U16(tal::practice::kPartyLeaderRequest);
    handBack.U32(self);
    bot.Send(handBack.Bytes());
    ASSERT_TRUE(RunUntil(*game, [&] { return state.GetPartyMemberByAID(self).role == 0 && state.m_effectWindowWords.partyWord == 1; }));
    // The leader leaves: the other is told and leads what remains.
    static_cast<CMode&>(*game).SendMsg(61, 0, 0, 0, 0);
    std::vector<uint8_t> leader;
    ASSERT_TRUE(bot.Take(leader, 0x0AE5, [&] { Frame(*game); }));
    ASSERT_TRUE(RunUntil(*game, [&] { return state.GetPartyMemberCount() == 0; }));
    EXPECT_EQ(windows.IconWindowCount(), 0u);
    tal::test::ExpectTableRowsSent(f.server, "parties and friends: invite, hand the lead, leave");
}

TEST_F(PartyWindowSession, FriendsAreKeptAndTheOlderMapShowsHpInShort) {
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    CGameState& state = GetGameState();
    const uint32_t self = state.m_identity.accountId;
    ASSERT_TRUE(RunUntil(*game, [&] { return f.server.HasSent(tal::practice::kFriendList) && state.GetFriendCount() == 0; }));
    ASSERT_TRUE(f.server.Store().AddAccount("wrenfield", "pebblelane2", 0));
    const std::string name = "Corwin Ashby";
    std::vector<uint8_t> p;
    auto bot = std::make_unique<tal::test::PracticeBot>(f.server);
    ASSERT_TRUE(bot->EnterMap("wrenfield", "pebblelane2", name));
    ASSERT_TRUE(bot->Take(p, 0x0AE5, [&] { Frame(*game); }));

    // A party first: its list tells the other's character.
    static_cast<CMode&>(*game).SendMsg(59, reinterpret_cast<intptr_t>(name.c_str()), 0, 0, 0);
    ASSERT_TRUE(bot->Take(p, tal::practice::kPartyInvitation, [&] { Frame(*game); }));
    tal::ByteWriter join;
    join.U16(tal::practice::kPartyInviteAnswer);
    join.U32(self);
    join.U8(1);
    bot->Send(join.Bytes());
    ASSERT_TRUE(RunUntil(*game, [&] { return state.GetPartyMemberCount() == 2; }));
    const PartyMemberInfo other = state.GetPartyMemberByName(name);

    // A yes nobody asked for befriends nobody; the asked one's yes does.
    tal::ByteWriter forged;
    forged.U16(tal::practice::kFriendAnswer);
    forged.U32(self);
    forged.U32(state.m_identity.characterId);
    forged.U32(1);
    bot->Send(forged.Bytes());
    tal::ByteWriter ask;
    ask.U16(tal::practice::kFriendRequest);
    ask.FixedString(state.GetCharName(), 24);
    bot->Send(ask.Bytes());
    ASSERT_TRUE(RunUntil(*game, [&] { return f.server.HasSent(tal::practice::kFriendAsked); }));
    EXPECT_FALSE(f.server.HasSent(tal::practice::kFriendAdded)) << "the forged yes";
    static_cast<CMode&>(*game).SendMsg(175, other.accountId, other.characterId, 1, 0);
    ASSERT_TRUE(bot->Take(p, tal::practice::kFriendAdded, [&] { Frame(*game); }));
    ASSERT_TRUE(RunUntil(*game, [&] { return state.GetFriendCount() == 1; }));

    // He leaves and comes back: off line, then on line, and his list names the player.
    bot.reset();
    ASSERT_TRUE(RunUntil(*game, [&] { return state.GetFriendCount() == 1 && state.GetFriendAt(0).state == 1; }))
        << "gone off line";
    bot = std::make_unique<tal::test::PracticeBot>(f.server);
    ASSERT_TRUE(bot->EnterMap("wrenfield", "pebblelane2", name));
    ASSERT_TRUE(bot->Take(p, tal::practice::kFriendList, [&] { Frame(*game); }));
    ASSERT_EQ(p.size(), 4u + 32u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.data()) + 12), "Ressa Vale");
    ASSERT_TRUE(RunUntil(*game, [&] { return state.GetFriendAt(0).state == 0; })) << "back on line";

    // Beyond the gate the list comes again, its friend on line; the party
    // shares again and his HP comes in 16 bits.
    game = ThroughTheGate(std::move(game));
    ASSERT_TRUE(game);
    ASSERT_TRUE(RunUntil(*game, [&] { return state.GetFriendCount() == 1 && state.GetFriendAt(0).state == 0; }));
    static_cast<CMode&>(*game).SendMsg(59, reinterpret_cast<intptr_t>(name.c_str()), 0, 0, 0);
    ASSERT_TRUE(bot->Take(p, tal::practice::kPartyInvitation, [&] { Frame(*game); }));
    bot->Send(join.Bytes());
    ASSERT_TRUE(RunUntil(*game, [&] {
        return f.server.HasSent(tal::practice::kPartyMemberHpOld) && game->partyMemberHp.count(other.accountId) &&
               game->partyMemberHp[other.accountId].second > 0;
    }));
    tal::test::ExpectTableRowsSent(f.server, "friends: the list at map entry, a friend arriving and leaving");
    tal::test::ExpectTableRowsSent(f.server, "a party member's HP on the second map (the older form)");
    game->Exit();
}

}  // namespace party_window_session_test
