// The move to a map on another map server, end to end: "!hop" sends the
// player off the meadow in the newest form, the client logs in again at the
// address and port it was given and stands on the second map; back in the
// older form; "!hop warp" in the warp's form raises the warp flag.
#include "support/WordSession.h"
#include "PracticeFieldWords.h"
#include "PracticeServerMove.h"
#include "gamestate/CGameState.h"
#include "gamestate/NoticeSettings.h"
#include "mode/login/LoginSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace server_move_session_test {

using namespace tal::practice;
using Server = tal::practice::PracticeServer;

class ServerMoveSession : public tal::test::WordSession {
protected:
    // Says "!hop" (or "!hop warp"), lets the game mode leave and enters the
    // next map by a new login at the server the move named; null when the
    // way failed.
    std::unique_ptr<CGameMode> Hop(std::unique_ptr<CGameMode> game, const char* word, uint16_t form) {
        Say(*game, word);
        const bool left = RunUntil(*game, [&] { return game->m_isRunning == 0; });
        game->Exit();
        game.reset();
        EXPECT_TRUE(left && f.server.HasSent(form)) << word;
        const tal::LoginSession& session = tal::GetLoginSession();
        EXPECT_EQ(session.mapServer.ip, "127.0.0.1");
        EXPECT_EQ(session.mapServer.port, f.server.Port());
        if (!left) return nullptr;
        game = std::make_unique<CGameMode>(f.connection);
        game->Init(session.mapName.c_str());
        if (!RunUntil(*game, [&] { return game->IsMapEntered(); })) return nullptr;
        return game;
    }
};

TEST_F(ServerMoveSession, AHopMovesThePlayerToTheOtherMapsServerAndBack) {
    auto game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    const std::string meadow = tal::GetLoginSession().mapName;
    const auto on = [&](const std::string& map) { return tal::GetLoginSession().mapName == map && game->mapName.rfind(map, 0) == 0; };
    GetNoticeSettings().warpFlag = 0;

    // The HP a bolt took stays taken on the next server.
    int32_t& hp = GetGameState().m_identity.statusParams[5];
    ASSERT_TRUE(RunUntil(*game, [&] { return hp > 0; }));
    const int32_t whole = hp;
    Say(*game, "!bolt");
    ASSERT_TRUE(RunUntil(*game, [&] { return hp == whole - kBoltDamage; }));
    hp = 0;

    game = Hop(std::move(game), "!hop", kServerMove);
    ASSERT_TRUE(game);
    EXPECT_TRUE(on(tal::tools::kSampleSecondMap)) << game->mapName;
    CPlayer* player = game->world->GetPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->cellX, Server::kArrivalX);
    EXPECT_EQ(player->cellY, Server::kArrivalY);
    EXPECT_EQ(f.server.PlayersOnMap(), 1u) << "the old connection's player is gone";
    EXPECT_EQ(GetNoticeSettings().warpFlag, 0);
    EXPECT_TRUE(RunUntil(*game, [&] { return hp == whole - kBoltDamage; })) << hp;

    game = Hop(std::move(game), "!hop", kServerMoveOld);
    ASSERT_TRUE(game);
    EXPECT_TRUE(on(meadow)) << game->mapName;

    game = Hop(std::move(game), "!hop warp", kServerMoveWarp);
    ASSERT_TRUE(game);
    EXPECT_TRUE(on(tal::tools::kSampleSecondMap)) << game->mapName;
    EXPECT_EQ(GetNoticeSettings().warpFlag, 1);
    // Still the same session: the server answers a word on the new connection.
    EXPECT_TRUE(RunUntil(*game, [&] { return f.server.PlayersOnMap() == 1; }));
    ExpectTableRowsSent("\"!hop\", \"!hop warp\": the other map as on another map server");
    game->Exit();
    GetNoticeSettings().warpFlag = 0;
}

}  // namespace server_move_session_test
