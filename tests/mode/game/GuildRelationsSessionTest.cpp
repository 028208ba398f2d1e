// The practice guild's master against another guild and his own members, end
// to end: an alliance asked by the other guild's master and accepted in the
// guild list, ended from the guild window on both sides; a hostility
// declared; a position renamed; a member expelled with his reason; members
// who went, told to each in the form of his map.
#include "GameModeSessionFixture.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "gamestate/GuildRoster.h"
#include "mode/game/CGameMode.h"
#include "mode/login/PracticeBot.h"
#include "PracticeGuild.h"
#include "PracticeGuildInfo.h"
#include "PracticeServer.h"
#include "PracticeShortcuts.h"
#include "script/MsgStr.h"
#include "support/SentIdRows.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace guild_relations_session_test {

using tal::test::GameModeSession;
using Bytes = std::vector<uint8_t>;

constexpr int kAllyQuestionWindow = 72;

uint32_t U32At(const Bytes& p, size_t at) {
    return p[at] | p[at + 1] << 8 | p[at + 2] << 16 | static_cast<uint32_t>(p[at + 3]) << 24;
}

bool Related(uint32_t guildId, int32_t kind) {
    const auto& relations = GetGuildRoster().relations;
    return std::any_of(relations.begin(), relations.end(), [&](const GuildRelationInfo& r) {
        return static_cast<uint32_t>(r.guildId) == guildId && r.kind == kind;
    });
}

// A chat line of this text and colour (the table's texts may be missing
// here; the colour tells the answers apart).
bool ChatHas(const std::string& text, uint32_t colour) {
    for (const auto& chat : UIWindowMgr::GetInstance().PendingChatLines())
        if (chat.text == text && chat.colour == colour) return true;
    return false;
}

class GuildRelationsSession : public GameModeSession {
protected:
    void SetUp() override {
        GameModeSession::SetUp();
        tal::practice::ResetPracticeGuildInfo();
        GetGuildRoster().Reset();
        UIWindowMgr::ResetInstance();
        RegisterGuildPartyMailWindows();
        RegisterTradeWindows();  // the questions of joining and of an alliance
    }
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        GetGuildRoster().Reset();
        tal::practice::ResetPracticeGuildInfo();
        GameModeSession::TearDown();
    }
    void FromClient(const Bytes& packet) { f.connection.Send(static_cast<int>(packet.size()), packet.data()); }
    // On the map as the practice guild's master; null when that failed.
    std::unique_ptr<CGameMode> EnterAsMaster() {
        std::unique_ptr<CGameMode> game = EnterMap();
        if (!game || !game->IsMapEntered()) return nullptr;
        GuildRoster& roster = GetGuildRoster();
        if (!RunUntil(*game, [&] { return roster.guildId == tal::practice::kPracticeGuildId && roster.isMaster; }))
            return nullptr;
        return game;
    }
    // The bot comes onto the map, is invited by the master and accepts:
    // the master's list then holds him.
    void Join(CGameMode& game, tal::test::PracticeBot& bot, const char* account, const char* password,
              const std::string& name) {
        Bytes p;
        auto frame = [&] { Frame(game); };
        ASSERT_TRUE(bot.EnterMap(account, password, name));
        ASSERT_TRUE(bot.Take(p, tal::practice::kSlotsReady, frame));
        const CGameState& state = GetGameState();
        tal::ByteWriter invite;
        invite.U16(0x0168);
        invite.U32(bot.accountId);
        invite.U32(state.m_identity.accountId);
        invite.U32(state.m_identity.characterId);
        FromClient(invite.Bytes());
        ASSERT_TRUE(bot.Take(p, 0x016A, frame));
        tal::ByteWriter accept;
        accept.U16(0x016B);
        accept.U32(tal::practice::kPracticeGuildId);
        accept.U32(1);
        bot.Send(accept.Bytes());
        ASSERT_TRUE(RunUntil(game, [&] { return CharOf(name) != 0; }));
    }
    // The member's character id in the master's list; 0 when he is not there.
    static int32_t CharOf(const std::string& name) {
        for (const GuildMemberInfo& m : GetGuildRoster().members)
            if (m.name == name) return m.characterId;
        return 0;
    }
};

TEST_F(GuildRelationsSession, TheMasterAlliesEndsDeclaresRenamesAndExpels) {
    ASSERT_TRUE(f.server.Store().AddAccount("driftwood", "harbour3", 0));
    ASSERT_TRUE(f.server.Store().AddAccount("saltmarsh", "heron55", 0));
    std::unique_ptr<CGameMode> game = EnterAsMaster();
    ASSERT_TRUE(game);
    CGameState& state = GetGameState();
    GuildRoster& roster = GetGuildRoster();
    CMode& mode = *game;
    // The guild window's first pages: the relations and the positions.
    mode.SendMsg(107, 0, 0, 0, 0);
    mode.SendMsg(107, 2, 0, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return roster.relationFlag && roster.positionFlag; }));

    // Another player founds his own guild and asks the master for an alliance.
    tal::test::PracticeBot rival(f.server);
    ASSERT_TRUE(rival.EnterMap("driftwood", "harbour3", "Corvin Dale"));
    Bytes p;
    ASSERT_TRUE(rival.Take(p, tal::practice::kSlotsReady, [&] { Frame(*game); }));
    tal::ByteWriter create;
    create.U16(0x0165);
    create.U32(0);
    create.FixedString("Tidecallers", 24);
    rival.Send(create.Bytes());
    ASSERT_TRUE(rival.Take(p, 0x016C, [&] { Frame(*game); }));
    const uint32_t tide = U32At(p, 2);
    tal::ByteWriter ask;
    ask.U16(0x0170);
    ask.U32(state.m_identity.accountId);
    ask.U32(rival.accountId);
    ask.U32(0);
    rival.Send(ask.Bytes());
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    ASSERT_TRUE(RunUntil(*game, [&] { return windows.GetWindow(kAllyQuestionWindow) != nullptr; }))
        << "the question of the alliance";

    // The master accepts: both guilds list each other.
    mode.SendMsg(120, static_cast<intptr_t>(tide), 1, 0, 0);
    ASSERT_TRUE(rival.Take(p, 0x0173, [&] { Frame(*game); }));
    EXPECT_EQ(p[2], 2) << "accepted";
    ASSERT_TRUE(rival.Take(p, 0x0185, [&] { Frame(*game); }));
    EXPECT_EQ(U32At(p, 6), tal::practice::kPracticeGuildId);
    ASSERT_TRUE(RunUntil(*game, [&] { return Related(tide, 0); }));

    // The guild window's menu ends it: gone from his list and from the other's.
    mode.SendMsg(127, static_cast<intptr_t>(tide), 0, 0, 0);
    ASSERT_TRUE(rival.Take(p, 0x0184, [&] { Frame(*game); }));
    EXPECT_EQ(U32At(p, 2), tal::practice::kPracticeGuildId);
    ASSERT_TRUE(RunUntil(*game, [&] { return !Related(tide, 0); }));

    // The older player menu's hostility: one side's, told in the chat.
    windows.TakePendingChatLines();
    tal::ByteWriter hostile;
    hostile.U16(0x0180);
    hostile.U32(rival.accountId);
    FromClient(hostile.Bytes());
    ASSERT_TRUE(RunUntil(*game, [&] { return Related(tide, 1) && ChatHas(MsgStr(495), 0xFFFF00); }));
    FromClient(hostile.Bytes());
    EXPECT_TRUE(RunUntil(*game, [&] { return ChatHas(MsgStr(1718), 0x0000FF); })) << "already hostile";
    EXPECT_EQ(std::count_if(roster.relations.begin(), roster.relations.end(),
                            [&](const GuildRelationInfo& r) { return static_cast<uint32_t>(r.guildId) == tide; }),
              1);

    // A position renamed in the positions tab.
    GuildPendingPosition lamp;
    lamp.positionId = 3;
    lamp.order = 4;
    lamp.rights = 0x01;
    lamp.tributePercent = 10;
    lamp.name = "Wickwright";
    roster.pendingPositions[3] = lamp;
    mode.SendMsg(104, 0, 0, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return roster.positionNames[3] == "Wickwright"; }));

    // A member invited, then expelled with a reason: the list loses him and
    // the banished list keeps him.
    tal::test::PracticeBot member(f.server);
    Join(*game, member, "saltmarsh", "heron55", "Pell Marrow");
    const int32_t ids[3] = {static_cast<int32_t>(tal::practice::kPracticeGuildId), static_cast<int32_t>(member.accountId),
                            CharOf("Pell Marrow")};
    mode.SendMsg(111, reinterpret_cast<intptr_t>(ids), reinterpret_cast<intptr_t>("left the lamps dark"), 0, 0);
    ASSERT_TRUE(member.Take(p, 0x0A82, [&] { Frame(*game); })) << "the meadow's form, by character id";
    ASSERT_TRUE(RunUntil(*game, [&] {
        return std::none_of(roster.members.begin(), roster.members.end(),
                            [](const GuildMemberInfo& m) { return m.name == "Pell Marrow"; }) &&
               std::any_of(roster.banished.begin(), roster.banished.end(), [](const GuildBanishedInfo& b) {
                   return b.name == "Pell Marrow" && b.reason == "left the lamps dark";
               });
    }));

    tal::test::ExpectTableRowsSent(f.server, "guilds: alliances, hostility, positions renamed, a member expelled");
    EXPECT_TRUE(game->IsMapEntered());
    game->Exit();
}

// Who went reaches each member in the form of his map: the master on the
// meadow hears it by character id, a member on the second map by name.
TEST_F(GuildRelationsSession, EachMemberHearsWhoWentInTheFormOfHisMap) {
    ASSERT_TRUE(f.server.Store().AddAccount("saltmarsh", "heron55", 0));
    ASSERT_TRUE(f.server.Store().AddAccount("reedbank", "otter12", 0));
    std::unique_ptr<CGameMode> game = EnterAsMaster();
    ASSERT_TRUE(game);
    CMode& mode = *game;
    Bytes p;
    auto frame = [&] { Frame(*game); };
    auto inRoster = [&](const std::string& name) { return CharOf(name) != 0; };
    tal::test::PracticeBot far(f.server), near(f.server);
    Join(*game, far, "saltmarsh", "heron55", "Pell Marrow");
    Join(*game, near, "reedbank", "otter12", "Tobin Ashgrove");
    // Pell walks through the gate onto the second map.
    far.Send(tal::net::BuildMoveRequest(tal::practice::PracticeServer::kPortalX, tal::practice::PracticeServer::kPortalY));
    ASSERT_TRUE(far.Take(p, tal::net::kMapChange, frame));
    far.Send(tal::net::BuildBare(tal::net::kMapLoaded));
    ASSERT_TRUE(far.Take(p, tal::practice::kSlotsReady, frame));

    // Tobin expelled on the meadow: Pell hears it by name.
    const int32_t tobin = CharOf("Tobin Ashgrove"), pell = CharOf("Pell Marrow");
    const int32_t ids[3] = {static_cast<int32_t>(tal::practice::kPracticeGuildId), static_cast<int32_t>(near.accountId),
                            tobin};
    mode.SendMsg(111, reinterpret_cast<intptr_t>(ids), reinterpret_cast<intptr_t>("snored at muster"), 0, 0);
    ASSERT_TRUE(near.Take(p, 0x0A82, frame));
    ASSERT_TRUE(far.Take(p, 0x0839, frame));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.data() + 2)), "Tobin Ashgrove");
    ASSERT_TRUE(RunUntil(*game, [&] { return !inRoster("Tobin Ashgrove"); }));

    // Pell leaves from the second map: he hears it by name, the master by id.
    tal::ByteWriter leave;
    leave.U16(0x0159);
    leave.U32(tal::practice::kPracticeGuildId);
    leave.U32(far.accountId);
    leave.U32(static_cast<uint32_t>(pell));
    leave.FixedString("the tide calls", 40);
    far.Send(leave.Bytes());
    ASSERT_TRUE(far.Take(p, 0x015A, frame));
    ASSERT_TRUE(RunUntil(*game, [&] { return !inRoster("Pell Marrow") && f.server.HasSent(0x0A83); }));

    tal::test::ExpectTableRowsSent(f.server, "guild members: who left or was expelled, in the form of each member's map");
    game->Exit();
}

}  // namespace guild_relations_session_test
