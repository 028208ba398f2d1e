// The practice guild's master against another guild and his own members, end
// to end: an alliance asked by the other guild's master and accepted in the
// guild list, ended from the guild window on both sides; a hostility
// declared; a position renamed; a member expelled with his reason. And the
// guild in the forms of each map's age: a member joining told by his
// character alone on the meadow, with his name beyond the gate; members who
// went, told to each in the form of his map.
#include "GameModeSessionFixture.h"
#include "contents/emblem/CGuildMgr.h"
#include "contents/names/CPlayerNameDictionary.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "gamestate/GuildRoster.h"
#include "mode/game/CGameMode.h"
#include "mode/login/PracticeBot.h"
#include "network/GamePackets.h"
#include "PracticeEmblems.h"
#include "PracticeGuild.h"
#include "PracticeGuildInfo.h"
#include "PracticeNames.h"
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
#include <utility>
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
        // Character ids repeat from test to test: names one test learnt must not name another's members.
        CPlayerNameDictionary::DestroyInstance();
        CPlayerNameDictionary::CreateInstance();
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
    // The master invites the member, who says yes: the invitation reaches
    // him, and his answer is the practice guild's basic data.
    void Join(CGameMode& game, tal::test::PracticeBot& member) {
        const CGameState& state = GetGameState();
        tal::ByteWriter invite;
        invite.U16(0x0168);
        invite.U32(member.accountId);
        invite.U32(state.m_identity.accountId);
        invite.U32(state.m_identity.characterId);
        FromClient(invite.Bytes());
        Bytes p;
        ASSERT_TRUE(member.Take(p, 0x016A, [&] { Frame(game); }));
        tal::ByteWriter accept;
        accept.U16(0x016B);
        accept.U32(tal::practice::kPracticeGuildId);
        accept.U32(1);
        member.Send(accept.Bytes());
        ASSERT_TRUE(member.Take(p, 0x016C, [&] { Frame(game); }));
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
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    CGameState& state = GetGameState();
    GuildRoster& roster = GetGuildRoster();
    CMode& mode = *game;
    ASSERT_TRUE(RunUntil(*game, [&] { return roster.guildId == tal::practice::kPracticeGuildId && roster.isMaster; }));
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
    ASSERT_TRUE(member.EnterMap("saltmarsh", "heron55", "Pell Marrow"));
    ASSERT_TRUE(member.Take(p, tal::practice::kSlotsReady, [&] { Frame(*game); }));
    ASSERT_NO_FATAL_FAILURE(Join(*game, member));
    const GuildMemberInfo* joined = nullptr;
    ASSERT_TRUE(RunUntil(*game, [&] {
        for (const GuildMemberInfo& m : roster.members)
            if (m.name == "Pell Marrow") joined = &m;
        return joined != nullptr;
    }));
    const int32_t ids[3] = {static_cast<int32_t>(tal::practice::kPracticeGuildId), static_cast<int32_t>(member.accountId),
                            joined->characterId};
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

// The short notices by word reach the guild's members alone, each as its
// chat line; words out of range and outsiders' words send nothing.
TEST_F(GuildRelationsSession, TheShortNoticesReachTheGuildAlone) {
    ASSERT_TRUE(f.server.Store().AddAccount("driftwood", "harbour3", 0));
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    GuildRoster& roster = GetGuildRoster();
    ASSERT_TRUE(RunUntil(*game, [&] { return roster.guildId == tal::practice::kPracticeGuildId && roster.loaded; }));
    tal::test::PracticeBot outsider(f.server);
    ASSERT_TRUE(outsider.EnterMap("driftwood", "harbour3", "Corvin Dale"));
    Bytes p;
    ASSERT_TRUE(outsider.Take(p, tal::practice::kSlotsReady, [&] { Frame(*game); }));
    outsider.Send(tal::net::BuildChatRequest("Corvin Dale : !guildline from outside"));
    for (const char* refused : {"!guildresult 1", "!guildresult 5", "!guildresult x", "!guildresult", "!guildcall me",
                                "!guildline", "!guildline a line of text far longer than its field"})
        FromClient(tal::net::BuildChatRequest(std::string("Ressa Vale : ") + refused));
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    struct Case {
        const char* word;
        uint16_t id;
        uint32_t colour;
    };
    const Case cases[] = {
        {"!guildresult 0", 0x014A, 0xFFFF00},
        {"!guildresult 3", 0x014A, 0xFFFF},
        {"!guildresult 4", 0x014A, 0xFFFF},
        {"!guildcall", 0x014B, 0xFFFF00},
        {"!guildline lamps at dusk", 0x015F, 0xFFFF},
    };
    bool first = true;
    for (const Case& c : cases) {
        windows.TakePendingChatLines();
        FromClient(tal::net::BuildChatRequest(std::string("Ressa Vale : ") + c.word));
        size_t lines = 0;
        ASSERT_TRUE(RunUntil(*game, [&] {
            lines = 0;
            for (const auto& chat : windows.PendingChatLines()) lines += chat.colour == c.colour ? 1 : 0;
            return f.server.HasSent(c.id) && lines > 0;
        })) << c.word;
        // The words refused before the first were answered before it: by nothing.
        if (std::exchange(first, false)) EXPECT_EQ(lines, 1u) << "a refused word was heard";
    }
    Frame(*game);
    EXPECT_FALSE(outsider.TakeAny(p, {0x014A, 0x014B, 0x015F}, [&] { Frame(*game); }, 50)) << "outside the guild";
    tal::test::ExpectTableRowsSent(f.server, "guild notices: \"!guildresult N\", \"!guildcall\", \"!guildline TEXT\"");
    game->Exit();
}

const GuildMemberInfo* MemberOf(int32_t characterId) {
    for (const GuildMemberInfo& m : GetGuildRoster().members)
        if (m.characterId == characterId) return &m;
    return nullptr;
}

TEST_F(GuildRelationsSession, MembersJoinInTheFormsOfEachMapsAge) {
    CPlayerNameDictionary::DestroyInstance();
    ASSERT_TRUE(CPlayerNameDictionary::CreateInstance());
    ASSERT_TRUE(f.server.Store().AddAccount("saltmarsh", "heron55", 0));
    ASSERT_TRUE(f.server.Store().AddAccount("brackwater", "reedling7", 0));
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    CGameState& state = GetGameState();
    GuildRoster& roster = GetGuildRoster();
    CMode* mode = game.get();
    const auto self = [&] { return MemberOf(static_cast<int32_t>(state.m_identity.characterId)); };
    // On the meadow the guild comes by character ids: the master by his
    // character, the player's own record by his own name.
    ASSERT_TRUE(RunUntil(*game, [&] {
        return f.server.HasSent(0x0A84) && f.server.HasSent(0x0A86) && roster.guildId == tal::practice::kPracticeGuildId &&
               roster.secondCount == 1 && roster.isMaster && roster.masterName == "Ressa Vale" && self() &&
               self()->name == "Ressa Vale";
    }));
    Bytes p;

    // One the client has never met joins: nameless until it asks his name.
    tal::test::PracticeBot ivo(f.server);
    ASSERT_TRUE(ivo.EnterMap("brackwater", "reedling7", "Ivo Thistle"));
    ASSERT_TRUE(ivo.Take(p, tal::practice::kSlotsReady, [&] { Frame(*game); }));
    ASSERT_NO_FATAL_FAILURE(Join(*game, ivo));
    const GuildMemberInfo* nameless = nullptr;
    ASSERT_TRUE(RunUntil(*game, [&] {
        for (const GuildMemberInfo& m : roster.members)
            if (m.characterId != static_cast<int32_t>(state.m_identity.characterId)) nameless = &m;
        return f.server.HasSent(0x0A85) && roster.members.size() == 2 && nameless && roster.secondCount == 2;
    }));
    EXPECT_EQ(nameless->name, GuildRoster::NamelessName());
    const int32_t ivoChar = nameless->characterId;

    // A new look reaches every member's list.
    const std::vector<uint8_t> dye = tal::net::BuildChatRequest("Ressa Vale : !dye 4");
    FromClient(dye);
    ASSERT_TRUE(RunUntil(*game, [&] { return f.server.HasSent(0x01F2) && self() && self()->headColour == 4; }));
    ASSERT_TRUE(ivo.Take(p, 0x01F2, [&] { Frame(*game); }));
    EXPECT_EQ(U32At(p, 6), state.m_identity.characterId);
    EXPECT_EQ(p[18], 4) << "the hair colour";

    // The banished list by character: the reason kept with the member.
    const int32_t ids[3] = {static_cast<int32_t>(tal::practice::kPracticeGuildId), static_cast<int32_t>(ivo.accountId),
                            ivoChar};
    mode->SendMsg(111, reinterpret_cast<intptr_t>(ids), reinterpret_cast<intptr_t>("never lit a lamp"), 0, 0);
    ASSERT_TRUE(ivo.Take(p, 0x0A82, [&] { Frame(*game); })) << "he is on the meadow: by character id";
    ASSERT_TRUE(RunUntil(*game, [&] { return MemberOf(ivoChar) == nullptr; }));
    roster.banished.clear();
    mode->SendMsg(107, 4, 0, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] {
        return f.server.HasSent(0x0A87) && roster.banished.size() == 1 &&
               roster.banished[0].reason == "never lit a lamp" && roster.banished[0].name == "Ivo Thistle";
    })) << "named once the client has asked for his name";

    // Beyond the gate the older forms name everyone: the master by his name.
    game = ThroughTheGate(std::move(game));
    ASSERT_TRUE(game);
    mode = game.get();
    ASSERT_TRUE(RunUntil(*game, [&] {
        return f.server.HasSent(0x0150) && f.server.HasSent(0x0154) && roster.isMaster &&
               roster.masterName == "Ressa Vale" && roster.members.size() == 1 && self() &&
               self()->name == "Ressa Vale";
    }));
    // That server keeps the emblem itself and hands its image to the member.
    ASSERT_TRUE(RunUntil(*game, [&] {
        return f.server.HasSent(tal::practice::kGuildEmblemImage) &&
               CGuildMgr::GetInstance().GetEmblemVersion(static_cast<int32_t>(tal::practice::kPracticeGuildId)) ==
                   static_cast<int32_t>(tal::practice::kOlderEmblemVersion);
    }));

    // There the join comes named, and the name is known from then on.
    tal::test::PracticeBot pell(f.server);
    ASSERT_TRUE(pell.EnterMap("saltmarsh", "heron55", "Pell Marrow"));
    ASSERT_TRUE(pell.Take(p, tal::practice::kSlotsReady, [&] { Frame(*game); }));
    ASSERT_NO_FATAL_FAILURE(Join(*game, pell));
    int32_t pellChar = 0;
    ASSERT_TRUE(RunUntil(*game, [&] {
        pellChar = CharOf("Pell Marrow");
        return pellChar != 0;
    }));
    EXPECT_TRUE(f.server.HasSent(0x0182));
    EXPECT_TRUE(CPlayerNameDictionary::GetInstance().HasName(static_cast<uint32_t>(pellChar)));
    // And the banished list by name.
    roster.banished.clear();
    mode->SendMsg(107, 4, 0, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] {
        return f.server.HasSent(0x0163) && roster.banished.size() == 1 && roster.banished[0].name == "Ivo Thistle" &&
               roster.banished[0].reason == "never lit a lamp";
    }));

    // The compact records: the list names the player alone; one joining
    // takes the name the client knows; the map's forms again name them all.
    const std::vector<uint8_t> compact = tal::net::BuildChatRequest("Ressa Vale : !roster");
    FromClient(compact);
    ASSERT_TRUE(RunUntil(*game, [&] {
        const GuildMemberInfo* other = MemberOf(pellChar);
        return f.server.HasSent(0x0AA5) && roster.members.size() == 2 && self() && self()->name == "Ressa Vale" &&
               self()->headColour == 4 && other && other->name.empty();
    }));
    ASSERT_NO_FATAL_FAILURE(Join(*game, ivo));
    ASSERT_TRUE(RunUntil(*game, [&] { return f.server.HasSent(0x0AA6) && MemberOf(ivoChar) != nullptr; }));
    EXPECT_EQ(MemberOf(ivoChar)->name, "Ivo Thistle") << "the name the client knows";
    const std::vector<uint8_t> named = tal::net::BuildChatRequest("Ressa Vale : !roster off");
    FromClient(named);
    ASSERT_TRUE(RunUntil(*game, [&] {
        const GuildMemberInfo* other = MemberOf(pellChar);
        return roster.members.size() == 3 && other && other->name == "Pell Marrow";
    }));

    tal::test::ExpectTableRowsSent(f.server, "guilds on the meadow (the newer forms, by character id)");
    tal::test::ExpectTableRowsSent(f.server, "guilds on the second map (the older forms, by name)");
    tal::test::ExpectTableRowsSent(f.server, "a member's arrival on the second map (that server's own emblem)");
    tal::test::ExpectTableRowsSent(f.server, "\"!roster\", \"!roster off\"");
    tal::test::ExpectTableRowsSent(f.server, "guilds: a member's new look (\"!dye N\")");
    EXPECT_TRUE(game->IsMapEntered());
    game->Exit();
    CPlayerNameDictionary::DestroyInstance();
}

// The meadow's lists give members by character id alone: a member who has
// left the game is still named when the client asks.
TEST_F(GuildRelationsSession, AMemberOffLineIsStillNamed) {
    CPlayerNameDictionary::DestroyInstance();
    ASSERT_TRUE(CPlayerNameDictionary::CreateInstance());
    ASSERT_TRUE(f.server.Store().AddAccount("brackwater", "reedling7", 0));
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    const uint32_t self = GetGameState().m_identity.characterId;
    GuildRoster& roster = GetGuildRoster();
    ASSERT_TRUE(RunUntil(*game, [&] { return roster.guildId == tal::practice::kPracticeGuildId; }));
    Bytes p;
    int32_t ivoChar = 0;
    {
        tal::test::PracticeBot ivo(f.server);
        ASSERT_TRUE(ivo.EnterMap("brackwater", "reedling7", "Ivo Thistle"));
        ASSERT_TRUE(ivo.Take(p, tal::practice::kSlotsReady, [&] { Frame(*game); }));
        ASSERT_NO_FATAL_FAILURE(Join(*game, ivo));
        ASSERT_TRUE(RunUntil(*game, [&] {
            for (const GuildMemberInfo& m : roster.members)
                if (m.characterId != static_cast<int32_t>(self)) ivoChar = m.characterId;
            return ivoChar != 0;
        }));
    }
    ASSERT_TRUE(RunUntil(*game, [&] {
        const GuildMemberInfo* ivo = MemberOf(ivoChar);
        return ivo && ivo->online == 0;
    })) << "he left the game";
    CPlayerNameDictionary::DestroyInstance();
    ASSERT_TRUE(CPlayerNameDictionary::CreateInstance());
    tal::ByteWriter ask;
    ask.U16(tal::practice::kNameRequest);
    ask.U32(static_cast<uint32_t>(ivoChar));
    FromClient(ask.Bytes());
    EXPECT_TRUE(RunUntil(*game, [&] {
        return CPlayerNameDictionary::GetInstance().HasName(static_cast<uint32_t>(ivoChar)) &&
               CPlayerNameDictionary::GetInstance().GetName(static_cast<uint32_t>(ivoChar)) == "Ivo Thistle";
    }));
    game->Exit();
}

TEST_F(GuildRelationsSession, EachMemberHearsWhoWentInTheFormOfHisMap) {
    ASSERT_TRUE(f.server.Store().AddAccount("saltmarsh", "heron55", 0));
    ASSERT_TRUE(f.server.Store().AddAccount("reedbank", "otter12", 0));
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    ASSERT_TRUE(RunUntil(*game, [&] {
        return GetGuildRoster().guildId == tal::practice::kPracticeGuildId && GetGuildRoster().isMaster;
    }));
    CMode& mode = *game;
    Bytes p;
    auto frame = [&] { Frame(*game); };
    auto inRoster = [&](const std::string& name) { return CharOf(name) != 0; };
    tal::test::PracticeBot far(f.server), near(f.server);
    const auto join = [&](tal::test::PracticeBot& bot, const char* account, const char* password, const char* name) {
        ASSERT_TRUE(bot.EnterMap(account, password, name));
        ASSERT_TRUE(bot.Take(p, tal::practice::kSlotsReady, frame));
        ASSERT_NO_FATAL_FAILURE(Join(*game, bot));
        ASSERT_TRUE(RunUntil(*game, [&] { return inRoster(name); }));
    };
    ASSERT_NO_FATAL_FAILURE(join(far, "saltmarsh", "heron55", "Pell Marrow"));
    ASSERT_NO_FATAL_FAILURE(join(near, "reedbank", "otter12", "Tobin Ashgrove"));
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
