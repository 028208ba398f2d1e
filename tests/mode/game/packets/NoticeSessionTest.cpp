// Against the practice server: the welcome line at entry, whispers between
// the client and a second player, and "!warp" moving the player with the
// flagged map change.
#include "../GameModeSessionFixture.h"
#include "PracticeNotices.h"
#include "StatusTestSupport.h"
#include "actor/CPlayer.h"
#include "gamestate/CGameState.h"
#include "gamestate/NoticeSettings.h"
#include "mode/game/CGameMode.h"
#include "mode/login/LoginSession.h"
#include "mode/login/PracticeBot.h"
#include "network/NoticePackets.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

namespace {

using tal::test::GameModeSession;

// The server's line opens the chat window: lines are looked for there and
// among those still waiting for it.
bool NoticeHasChatLine(const std::string& text) {
    for (const auto& line : UIWindowMgr::GetInstance().PendingChatLines())
        if (line.text == text) return true;
    for (const auto& line : tal::test::ChatRecorder::Lines())
        if (line.text == text) return true;
    return false;
}

TEST_F(GameModeSession, AWhisperReachesTheNamedPlayerAndAnAbsentNameIsReported) {
    CGameState& state = GetGameState();
    const int32_t savedWhisperOption = state.m_options.m_isShowWhisperWnd;
    state.m_options.m_isShowWhisperWnd = 0;  // whispers come to the chat
    UIWindowMgr::RegisterWindowClass(1, [] { return new tal::test::ChatRecorder; });
    tal::test::ChatRecorder::Lines().clear();
    f.server.SetWelcome(true);
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    ASSERT_TRUE(RunUntil(*game, [&] { return NoticeHasChatLine(tal::practice::WelcomeText(state.GetCharName())); }));

    tal::test::PracticeBot bot(f.server);
    ASSERT_TRUE(f.server.Store().AddAccount("quillby", "fernpath3", 0));
    ASSERT_TRUE(bot.EnterMap("quillby", "fernpath3", "Tamsin Reed"));

    // The bot whispers to the client's character.
    bot.Send(tal::net::BuildWhisperRequest({state.GetCharName(), "meet at the well"}));
    ASSERT_TRUE(RunUntil(*game, [&] { return NoticeHasChatLine("Tamsin Reed : meet at the well"); }));

    // The client whispers back with the pending whisper text.
    UIWindowMgr::GetInstance().m_pendingWhisperText = "on my way";
    EXPECT_EQ(static_cast<CMode&>(*game).SendMsg(11, reinterpret_cast<intptr_t>("Tamsin Reed"), 0, 0, 0), 1);
    std::vector<uint8_t> whisper;
    ASSERT_TRUE(bot.Take(whisper, tal::net::kWhisperReceived, [&] { Frame(*game); }));
    ASSERT_GE(whisper.size(), 32u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(whisper.data() + 4)), state.GetCharName());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(whisper.data() + 32)), "on my way");

    // Nobody of the name: the sender hears so from the server.
    UIWindowMgr::GetInstance().m_pendingWhisperText = "anyone?";
    static_cast<CMode&>(*game).SendMsg(11, reinterpret_cast<intptr_t>("Nobody Here"), 0, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return NoticeHasChatLine(tal::practice::NobodyText("Nobody Here")); }));
    state.m_options.m_isShowWhisperWnd = savedWhisperOption;
    game->Exit();
    UIWindowMgr::RegisterWindowClass(1, nullptr);
}

TEST_F(GameModeSession, TheWarpWordMovesThePlayerWithTheFlaggedMapChange) {
    GetNoticeSettings().warpFlag = 0;
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    static_cast<CMode&>(*game).SendMsg(6, reinterpret_cast<intptr_t>("!warp"), 0, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return game->m_isRunning == 0; }));
    EXPECT_EQ(GetNoticeSettings().warpFlag, 1);
    const tal::LoginSession& session = tal::GetLoginSession();
    EXPECT_TRUE(session.mapChange);
    game->Exit();
    game.reset();

    game = std::make_unique<CGameMode>(f.connection);
    game->Init("sample");
    ASSERT_TRUE(game->IsMapEntered());
    CPlayer* player = game->world->GetPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->cellX, tal::practice::kWarpX);
    EXPECT_EQ(player->cellY, tal::practice::kWarpY);
    // The server placed the player there too: the map's actors come again.
    ASSERT_TRUE(RunUntil(*game, [&] { return game->world->GetActorByAID(20001) != nullptr; }));
    game->Exit();
    GetNoticeSettings().warpFlag = 0;
}

}  // namespace
