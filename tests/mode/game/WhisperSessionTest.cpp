// Whispers end to end through the practice server: another player's whisper
// opens its window, a line typed there reaches that player and comes back
// into the window once the server confirms it; the meadow's hermit greets
// each arrival and answers.
#include "support/SentIdRows.h"
#include "GameModeSessionFixture.h"
#include "PracticeWhispers.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/login/PracticeBot.h"
#include "network/NoticePackets.h"
#include "ui/controls/UIChatEditCtrl.h"
#include "ui/controls/UIChatHisBox.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIWhisperWnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace whisper_session_test {

using tal::test::GameModeSession;

class WhisperSession : public GameModeSession {
protected:
    void SetUp() override {
        GameModeSession::SetUp();
        UIWindowMgr::ResetInstance();
        RegisterCommonWindows();
        CGameState& state = GetGameState();
        saved = {state.m_options.m_isShowWhisperWnd, state.m_options.m_isShowWhisperWnd_Friend};
        state.m_options.m_isShowWhisperWnd = 1;
        state.m_options.m_isShowWhisperWnd_Friend = 1;
    }
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        GetGameState().m_options.m_isShowWhisperWnd = saved.first;
        GetGameState().m_options.m_isShowWhisperWnd_Friend = saved.second;
        GameModeSession::TearDown();
    }
    static UIWhisperWnd* WindowOf(const std::string& name) {
        return dynamic_cast<UIWhisperWnd*>(UIWindowMgr::GetInstance().GetWhisperWindow(name));
    }
    static bool LastRowIs(const std::string& name, const std::string& text) {
        UIWhisperWnd* window = WindowOf(name);
        return window && !window->history->sourceTexts.empty() && window->history->sourceTexts.back() == text;
    }
    static void Whisper(CGameMode& game, const std::string& partner, const std::string& text) {
        UIWindowMgr::GetInstance().SetChatText(text);
        UIWindowMgr::GetInstance().m_pendingWhisperText = text;
        static_cast<CMode&>(game).SendMsg(11, reinterpret_cast<intptr_t>(partner.c_str()), 0, 0, 0);
    }
    std::pair<int32_t, int32_t> saved;
};

TEST_F(WhisperSession, AWhisperOpensItsWindowAndTheAnswerTypedThereComesBack) {
    f.server.SetHermit(true);
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    const std::string own = GetGameState().GetCharName();

    // The hermit greets each arrival in a window of his own.
    ASSERT_TRUE(RunUntil(*game, [&] {
        return LastRowIs(tal::practice::kHermitName,
                         std::string(tal::practice::kHermitName) + " : " + tal::practice::HermitGreeting());
    }));

    tal::test::PracticeBot bot(f.server);
    ASSERT_TRUE(f.server.Store().AddAccount("wrenfield", "pebblelane2", 0));
    ASSERT_TRUE(bot.EnterMap("wrenfield", "pebblelane2", "Corwin Ashby"));
    bot.Send(tal::net::BuildWhisperRequest({own, "the ferry leaves at dusk"}));
    ASSERT_TRUE(RunUntil(*game, [&] { return LastRowIs("Corwin Ashby", "Corwin Ashby : the ferry leaves at dusk"); }));
    UIWhisperWnd* window = WindowOf("Corwin Ashby");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Caption(), "With  Corwin Ashby");

    // What the window asks the current mode for a typed line (the window's own tests type into it):
    // the answer reaches the other player...
    Whisper(*game, "Corwin Ashby", "see you at the pier");
    // (The hermit greeted the other player too.)
    std::vector<uint8_t> whisper;
    do {
        ASSERT_TRUE(bot.Take(whisper, tal::net::kWhisperReceived, [&] { Frame(*game); }));
        ASSERT_GE(whisper.size(), 32u);
    } while (std::string(reinterpret_cast<const char*>(whisper.data() + 4)) == tal::practice::kHermitName);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(whisper.data() + 4)), own);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(whisper.data() + 32)), "see you at the pier");
    // ...and, confirmed by the server, joins the conversation in the player's colour.
    ASSERT_TRUE(RunUntil(*game, [&] { return LastRowIs("Corwin Ashby", own + " : see you at the pier"); }));
    EXPECT_EQ(WindowOf("Corwin Ashby")->history->sourceColours.back(), UIWhisperWnd::kOwnColour);

    // The hermit answers what he is told.
    UIWhisperWnd* hermit = WindowOf(tal::practice::kHermitName);
    ASSERT_NE(hermit, nullptr);
    Whisper(*game, tal::practice::kHermitName, "who are you?");
    ASSERT_TRUE(RunUntil(*game, [&] {
        return LastRowIs(tal::practice::kHermitName,
                         std::string(tal::practice::kHermitName) + " : " + tal::practice::HermitAnswer("who are you?"));
    }));
    tal::test::ExpectTableRowsSent(f.server, "whispers: to a player on the map or to the hermit");
    game->Exit();
}

}  // namespace whisper_session_test
