// Two players, one in the practice guild and one outside it: the guild's
// skills, castles, chat and skill changes reach the member alone, the emblem
// marks only the member's actor, and once the second player joins he hears
// them too; when he leaves the game the master sees him off line.
#include "GameModeSessionFixture.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "gamestate/GuildRoster.h"
#include "mode/game/CGameMode.h"
#include "mode/login/PracticeBot.h"
#include "network/GamePackets.h"
#include "PracticeEmblems.h"
#include "PracticeGuild.h"
#include "PracticeGuildInfo.h"
#include "PracticeServer.h"
#include "PracticeShortcuts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace guild_members_only_session_test {

using tal::test::GameModeSession;
using Bytes = std::vector<uint8_t>;

uint16_t IdOf(const Bytes& p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32At(const Bytes& p, size_t at) {
    return p[at] | p[at + 1] << 8 | p[at + 2] << 16 | static_cast<uint32_t>(p[at + 3]) << 24;
}

const GuildMemberInfo* MemberNamed(const std::string& name) {
    for (const GuildMemberInfo& m : GetGuildRoster().members)
        if (m.name == name) return &m;
    return nullptr;
}

class GuildMembersOnly : public GameModeSession {
protected:
    // A public line: the bot hears it after whatever the server sent it
    // before (as another's line when the client speaks, as its own when the
    // bot does), so it fences what came first.
    std::vector<Bytes> BeforeFence(tal::test::PracticeBot& bot, CGameMode& game, std::initializer_list<uint16_t> ids,
                                   bool botSpeaks = false) {
        uint16_t fence = tal::net::kChatOther;
        if (botSpeaks) {
            bot.Send(tal::net::BuildChatRequest("Corvin Dale : fence"));
            fence = tal::net::kChatOwn;
        } else {
            SendFromClient(tal::net::BuildChatRequest(std::string(GetGameState().GetCharName()) + " : fence"));
        }
        const std::vector<uint16_t> wanted(ids);
        auto at = [&](size_t i) { return i < wanted.size() ? wanted[i] : fence; };
        std::vector<Bytes> seen;
        Bytes p;
        for (;;) {
            if (!bot.TakeAny(p, {at(0), at(1), at(2), fence}, [&] { Frame(game); })) {
                ADD_FAILURE() << "the fence never came";
                return seen;
            }
            if (IdOf(p) == fence) return seen;
            seen.push_back(p);
        }
    }
    void SendFromClient(const Bytes& packet) { f.connection.Send(static_cast<int>(packet.size()), packet.data()); }
};

TEST_F(GuildMembersOnly, TheGuildsNewsReachItsMembersAndALeaverGoesOffLine) {
    tal::practice::ResetPracticeGuildInfo();
    GuildRoster& roster = GetGuildRoster();
    roster.Reset();
    CGameState& state = GetGameState();
    state.m_skillLists.guildSkills.clear();
    ASSERT_TRUE(f.server.Store().AddAccount("driftwood", "harbour3", 0));
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    ASSERT_TRUE(RunUntil(*game, [&] {
        return roster.guildId == tal::practice::kPracticeGuildId && roster.isMaster && roster.castles.size() == 2 &&
               !state.m_skillLists.guildSkills.empty();
    })) << "the master of the practice guild has its skills and castles";
    const uint32_t masterAccount = state.m_identity.accountId;

    tal::test::PracticeBot other(f.server);
    ASSERT_TRUE(other.EnterMap("driftwood", "harbour3", "Corvin Dale"));
    Bytes p;
    ASSERT_TRUE(other.Take(p, tal::practice::kSlotsReady, [&] { Frame(*game); }));
    EXPECT_TRUE(BeforeFence(other, *game, {tal::practice::kGuildSkillList, tal::practice::kGuildCastleList}).empty())
        << "a player outside the guild is sent neither its skills nor its castles";

    // The master's guild chat, a raised skill and a new emblem.
    SendFromClient(tal::net::BuildGroupChatRequest(tal::net::kGuildChatRequest,
                                                   std::string(state.GetCharName()) + " : lamps at dusk"));
    tal::ByteWriter raise;
    raise.U16(tal::practice::kSkillUpRequest);
    raise.U16(10001);
    SendFromClient(raise.Bytes());
    tal::ByteWriter emblem;
    emblem.U16(tal::practice::kEmblemUploaded);
    emblem.U32(tal::practice::kPracticeGuildId);
    emblem.U32(tal::practice::PracticeEmblemVersion() + 1);
    SendFromClient(emblem.Bytes());
    const std::vector<Bytes> heard = BeforeFence(
        other, *game, {tal::net::kGuildChatLine, tal::practice::kGuildSkillList, tal::practice::kActorGuildEmblem});
    ASSERT_EQ(heard.size(), 1u) << "only the emblem over the member's actor";
    EXPECT_EQ(IdOf(heard[0]), tal::practice::kActorGuildEmblem);
    EXPECT_EQ(U32At(heard[0], 10), masterAccount);
    EXPECT_EQ(state.m_identity.guildSkillPoints, 2) << "the master's own skill list came back";

    // An outsider's emblem upload and guild chat change nothing for anyone.
    const uint32_t version = tal::practice::PracticeEmblemVersion();
    tal::ByteWriter foreign;
    foreign.U16(tal::practice::kEmblemUploaded);
    foreign.U32(tal::practice::kPracticeGuildId);
    foreign.U32(version + 1);
    other.Send(foreign.Bytes());
    other.Send(tal::net::BuildGroupChatRequest(tal::net::kGuildChatRequest, "Corvin Dale : let me in"));
    EXPECT_TRUE(BeforeFence(other, *game, {tal::net::kGuildChatLine, tal::practice::kActorGuildEmblem}, true).empty());
    EXPECT_EQ(tal::practice::PracticeEmblemVersion(), version);

    // He joins: the guild's skills and castles follow, and he is on line.
    tal::ByteWriter invite;
    invite.U16(0x0168);
    invite.U32(other.accountId);
    invite.U32(masterAccount);
    invite.U32(state.m_identity.characterId);
    SendFromClient(invite.Bytes());
    ASSERT_TRUE(other.Take(p, 0x016A, [&] { Frame(*game); }));
    tal::ByteWriter accept;
    accept.U16(0x016B);
    accept.U32(tal::practice::kPracticeGuildId);
    accept.U32(1);
    other.Send(accept.Bytes());
    ASSERT_TRUE(other.Take(p, tal::practice::kGuildSkillList, [&] { Frame(*game); }));
    EXPECT_EQ(p[4] | p[5] << 8, 2) << "the points the master left";
    ASSERT_TRUE(other.Take(p, tal::practice::kGuildCastleList, [&] { Frame(*game); }));
    ASSERT_TRUE(RunUntil(*game, [&] { return MemberNamed("Corvin Dale") != nullptr; }));
    EXPECT_EQ(MemberNamed("Corvin Dale")->online, 1);

    // Now the guild's chat reaches him.
    SendFromClient(tal::net::BuildGroupChatRequest(tal::net::kGuildChatRequest,
                                                   std::string(state.GetCharName()) + " : welcome"));
    const std::vector<Bytes> chat = BeforeFence(other, *game, {tal::net::kGuildChatLine});
    ASSERT_EQ(chat.size(), 1u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&chat[0][4])), std::string(state.GetCharName()) + " : welcome");

    // He leaves the game: the master's list shows him off line.
    other.Close();
    ASSERT_TRUE(RunUntil(*game, [&] { return MemberNamed("Corvin Dale")->online == 0; }));
    EXPECT_EQ(roster.onlineCount, 1) << "the master alone";

    game->Exit();
    roster.Reset();
    state.m_skillLists.guildSkills.clear();
    tal::practice::ResetPracticeGuildInfo();
}

}  // namespace guild_members_only_session_test
