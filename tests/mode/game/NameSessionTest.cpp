// Names and name cards end to end through the practice server: another
// player's name, asked for by character id, arrives through the client's own
// request, and the card of that player's figure comes when something asks
// for it.
#include "support/SentIdRows.h"
#include "GameModeSessionFixture.h"
#include "PracticeNames.h"
#include "app/ShellHosts.h"
#include "contents/names/CPlayerNameDictionary.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "mode/game/CGameMode.h"
#include "mode/game/GameModeServices.h"
#include "mode/login/PracticeBot.h"
#include "script/MsgStr.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace name_session_test {

using tal::test::GameModeSession;

class NameSession : public GameModeSession {
protected:
    void SetUp() override {
        GameModeSession::SetUp();
        LoadMsgStringTable(0);
        CPlayerNameDictionary::DestroyInstance();
        ASSERT_TRUE(CPlayerNameDictionary::CreateInstance());
        // Windows reach the dictionary through the game-state host.
        tal::InstallGameModeServices();
        tal::InstallShellHosts();
    }
    void TearDown() override {
        tal::UninstallShellHosts();
        tal::UninstallGameModeServices();
        CPlayerNameDictionary::DestroyInstance();
        GameModeSession::TearDown();
    }
};

TEST_F(NameSession, AnotherPlayersNameAndCardArriveByRequest) {
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    EXPECT_EQ(GetPlayerName(GetGameState().m_identity.characterId), GetGameState().GetCharName())
        << "the player's own name is known on entry";

    tal::test::PracticeBot bot(f.server);
    ASSERT_TRUE(f.server.Store().AddAccount("brambleton", "quillmoss4", 0));
    ASSERT_TRUE(bot.EnterMap("brambleton", "quillmoss4", "Hollis Brae"));
    const uint32_t otherAccount = bot.accept.accountId;
    const uint32_t otherCharacter = static_cast<uint32_t>(bot.chosen.charId);
    ASSERT_TRUE(RunUntil(*game, [&] { return game->world && game->world->GetActorByAID(otherAccount); }));

    // A window that shows a character by id gets the placeholder at once,
    // then the name once the server has answered the request.
    EXPECT_EQ(tal::GetGameStateHost().GetPlayerName(otherCharacter), MsgStr(581));
    ASSERT_TRUE(RunUntil(*game, [&] { return GetPlayerName(otherCharacter) == "Hollis Brae"; }));
    EXPECT_TRUE(CPlayerNameDictionary::GetInstance().HasName(otherCharacter));
    // An id the server does not know is answered with the placeholder as its name.
    GetPlayerName(otherCharacter + 7000);
    ASSERT_TRUE(RunUntil(*game, [&] { return CPlayerNameDictionary::GetInstance().HasName(otherCharacter + 7000); }));
    EXPECT_EQ(GetPlayerName(otherCharacter + 7000), MsgStr(581));

    // The name plate over the figure asks for its card; it shows once whole.
    EXPECT_EQ(game->actorNameCards.GetCard(otherAccount).isComplete, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return game->actorNameCards.GetCard(otherAccount).isComplete == 1; }));
    const CActorNameCard& card = game->actorNameCards.GetCard(otherAccount);
    EXPECT_EQ(card.name, "Hollis Brae");
    EXPECT_EQ(card.secondLine, tal::practice::kCardLine);
    EXPECT_EQ(card.secondLineTag, tal::practice::kCardTag);
    EXPECT_EQ(game->actorNameCards.FindIdByName("Hollis Brae"), otherAccount);
    tal::test::ExpectTableRowsSent(f.server, "name requests of the client");
    game->Exit();
}

}  // namespace name_session_test
