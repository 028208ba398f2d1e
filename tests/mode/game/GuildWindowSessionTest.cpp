// Two players and the practice server's shared guilds: the first player
// gives up the sample guild, founds another, takes the second player in,
// moves him to another position and posts a notice; each side sees it.
#include "GameModeSessionFixture.h"
#include "app/CMode.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "gamestate/GuildRoster.h"
#include "mode/game/CGameMode.h"
#include "mode/login/PracticeBot.h"
#include "PracticeGuild.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace guild_window_session_test {

using tal::test::GameModeSession;
using Bytes = std::vector<uint8_t>;

uint32_t U32At(const Bytes& p, size_t at) {
    return p[at] | p[at + 1] << 8 | p[at + 2] << 16 | static_cast<uint32_t>(p[at + 3]) << 24;
}

const GuildMemberInfo* MemberNamed(const std::string& name) {
    for (const GuildMemberInfo& m : GetGuildRoster().members)
        if (m.name == name) return &m;
    return nullptr;
}

TEST_F(GameModeSession, TwoPlayersShareAGuildTheFirstFounds) {
    GuildRoster& roster = GetGuildRoster();
    roster.Reset();
    ASSERT_TRUE(f.server.Store().AddAccount("driftwood", "harbour3", 0));
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    ASSERT_TRUE(RunUntil(*game, [&] { return roster.guildId == tal::practice::kPracticeGuildId && roster.isMaster; }));
    tal::test::PracticeBot other(f.server);
    ASSERT_TRUE(other.EnterMap("driftwood", "harbour3", "Corvin Dale"));
    const auto frame = [&] { Frame(*game); };
    CMode& mode = *game;

    // A wrong name disbands nothing; the guild's own name does.
    mode.SendMsg(106, reinterpret_cast<intptr_t>("Lanternwright"), 0, 0, 0);
    mode.SendMsg(106, reinterpret_cast<intptr_t>(tal::practice::kPracticeGuildName), 0, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return roster.guildId == 0; }));

    // A blank in the name is refused before it leaves; the next one founds the guild.
    mode.SendMsg(112, reinterpret_cast<intptr_t>("Ash grove"), 0, 0, 0);
    mode.SendMsg(112, reinterpret_cast<intptr_t>("Ashgrove"), 0, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return roster.guildName == "Ashgrove" && roster.isMaster; }));
    const uint32_t guildId = static_cast<uint32_t>(roster.guildId);
    EXPECT_NE(guildId, tal::practice::kPracticeGuildId);

    // The invitation reaches the other player, who takes it.
    const CGameState& state = GetGameState();
    tal::ByteWriter invite;
    invite.U16(0x0168);
    invite.U32(other.accountId);
    invite.U32(state.m_identity.accountId);
    invite.U32(state.m_identity.characterId);
    f.connection.Send(static_cast<int>(invite.Size()), invite.Bytes().data());
    Bytes p;
    ASSERT_TRUE(other.Take(p, 0x016A, frame));
    EXPECT_EQ(U32At(p, 2), guildId);
    tal::ByteWriter accept;
    accept.U16(0x016B);
    accept.U32(guildId);
    accept.U32(1);
    other.Send(accept.Bytes());
    ASSERT_TRUE(RunUntil(*game, [&] { return MemberNamed("Corvin Dale") != nullptr; }));
    EXPECT_EQ(roster.members.size(), 2u);

    // The master moves him to the second position; the other player is told.
    const GuildMemberInfo joined = *MemberNamed("Corvin Dale");
    roster.pendingMemberPositions[joined.characterId] = {joined.accountId, joined.characterId, 1};
    mode.SendMsg(103, 0, 0, 0, 0);
    ASSERT_TRUE(other.Take(p, 0x0156, frame));
    ASSERT_EQ(p.size(), 16u);
    EXPECT_EQ(U32At(p, 8), static_cast<uint32_t>(joined.characterId));
    EXPECT_EQ(U32At(p, 12), 1u);
    ASSERT_TRUE(RunUntil(*game, [&] { return MemberNamed("Corvin Dale")->positionId == 1; }));

    // The notice goes to both.
    const std::string subject = "Muster at dusk", text = "Bring lamp oil.";
    mode.SendMsg(118, static_cast<intptr_t>(guildId), reinterpret_cast<intptr_t>(subject.c_str()),
                 reinterpret_cast<intptr_t>(text.c_str()), 0);
    ASSERT_TRUE(other.Take(p, 0x016F, frame));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&p[2])), subject);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&p[62])), text);
    ASSERT_TRUE(RunUntil(*game, [&] { return roster.noticeSubject == subject && roster.noticeBody == text; }));

    game->Exit();
    roster.Reset();
}

}  // namespace guild_window_session_test
