// The practice guild end to end: entering the map puts the player in the
// guild "Lanternwrights" as its master, and the guild notice prints.
#include "support/SentIdRows.h"
#include "GameModeSessionFixture.h"
#include "PracticeGuild.h"
#include "gamestate/CGameState.h"
#include "gamestate/GuildRoster.h"
#include "mode/game/CGameMode.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using tal::test::GameModeSession;

bool ChatHas(const std::string& text) {
    for (const auto& chat : UIWindowMgr::GetInstance().PendingChatLines())
        if (chat.text == text) return true;
    return false;
}

TEST_F(GameModeSession, ThePracticeGuildsNoticePrintsAtEntry) {
    GuildRoster& roster = GetGuildRoster();
    roster.Reset();
    roster.printNotice = true;
    UIWindowMgr::GetInstance().TakePendingChatLines();
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game);
    const std::string subject = std::string("[ ") + tal::practice::kPracticeGuildSubject + " ]";
    const std::string notice = std::string("[ ") + tal::practice::kPracticeGuildNotice + " ]";
    ASSERT_TRUE(RunUntil(*game, [&] { return ChatHas(notice); }));
    EXPECT_TRUE(ChatHas(subject));
    EXPECT_TRUE(roster.loaded);
    EXPECT_EQ(roster.guildName, tal::practice::kPracticeGuildName);
    EXPECT_EQ(roster.isMaster, 1) << "the master's name is the player's";
    ASSERT_EQ(roster.members.size(), 1u);
    EXPECT_EQ(roster.members[0].name, GetGameState().GetCharName());
    EXPECT_FLOAT_EQ(roster.members[0].share, 100.0f);
    game->Exit();
    roster.Reset();
}

// A line typed to the guild comes back as guild chat; one to the party (a
// party of one) reaches nobody, and neither drops the session.
TEST_F(GameModeSession, GuildAndPartyChatKeepTheSession) {
    GuildRoster& roster = GetGuildRoster();
    roster.Reset();
    UIWindowMgr::GetInstance().TakePendingChatLines();
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game);
    ASSERT_TRUE(RunUntil(*game, [&] { return roster.guildId != 0 && GetGameState().GetPartyMemberCount() > 0; }));
    CMode& mode = *game;
    for (int group : {1, 2}) {
        GetGameState().m_chatWindowMaps.sendMode = group;
        std::array<std::string, 3> texts{group == 1 ? "party ho" : "guild ho", "", ""};
        EXPECT_EQ(mode.SendMsg(42, 0, reinterpret_cast<intptr_t>(&texts), 0, 0), 1) << group;
    }
    GetGameState().m_chatWindowMaps.sendMode = 0;
    const std::string heard = GetGameState().GetCharName() + std::string(" : guild ho");
    ASSERT_TRUE(RunUntil(*game, [&] { return ChatHas(heard); }));
    EXPECT_TRUE(game->IsMapEntered()) << "the server kept the player";
    tal::test::ExpectTableRowsSent(f.server, "guild chat among the members");
    game->Exit();
    roster.Reset();
}

}  // namespace
