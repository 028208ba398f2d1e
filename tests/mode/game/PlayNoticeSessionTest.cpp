// Script and file errors during play: they are told without a box, so that
// the frames and the keep-alive go on while the player reads them.
#include "GameModeSessionFixture.h"
#include "app/CMode.h"
#include "foundation/Log.h"
#include "foundation/UserNotice.h"
#include "gamestate/CGameState.h"
#include "platform/MessageBox.h"
#include "script/CLuaMgr.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace pf = tal::platform;
using tal::test::GameModeSession;

std::vector<std::string> g_log;
std::vector<std::string> g_chat;
int g_boxes = 0;
tal::test::ManualMillisecondClock* g_clock = nullptr;

size_t CountContaining(const std::vector<std::string>& lines, const std::string& part) {
    return static_cast<size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

TEST_F(GameModeSession, AnErrorInPlayHoldsNoFrameAndTheKeepAliveGoesOn) {
    std::unique_ptr<CGameMode> game = EnterMapOnProgramConnection();
    ASSERT_EQ(f.server.PlayersOnMap(), 1u);
    // The program's own routes: notices to the shell, lines to the chat.
    tal::SetErrorMsgHandler([](const std::string& text, int type) { return CMode::ErrorMsg(text, type); });
    tal::SetNoticeBoxHandler([](const std::string& caption, const std::string& text, int type) {
        return CMode::NoticeBox(caption, text, type);
    });
    tal::SetChatLineHandler([](const std::string& text, uint32_t) { g_chat.push_back(text); });
    tal::SetLogSink([](const std::string& line) { g_log.push_back(line); });
    tal::test::ManualMillisecondClock clock(pf::TimeGetTime());
    g_clock = &clock;
    // A box stands for as long as the player leaves it: here, longer than
    // the server waits for a silent client.
    pf::SetMessageBoxHandler([](const std::string&, const std::string&, int) {
        ++g_boxes;
        g_clock->Advance(70000);
        return static_cast<int>(pf::IDOK);
    });

    // Scripts without the function the game calls, and an effect file that is missing.
    CGameState& state = GetGameState();
    auto scripts = std::make_unique<CLuaMgr>();
    scripts->Init();
    std::unique_ptr<CLuaMgr> kept = std::move(state.m_luaMgr);
    state.m_luaMgr = std::move(scripts);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(state.HasSkillEffectInfo(7));
        tal::ErrorMsg("Str::Cannot find File : texture\\effect\\lantern_glow.str");
        Frame(*game);
    }

    // A minute and a half of play in keep-alive steps: each step waits for
    // the server's answer to the keep-alive.
    for (int step = 0; step < 8; ++step) {
        clock.Advance(CGameMode::kKeepAliveMs);
        const uint32_t handled = game->PacketsHandled();
        for (int i = 0; i < 5000 && game->PacketsHandled() == handled; ++i) Frame(*game);
        ASSERT_NE(game->PacketsHandled(), handled) << "no answer in step " << step;
    }
    EXPECT_EQ(g_boxes, 0);
    EXPECT_EQ(game->m_isRunning, 1);
    EXPECT_EQ(f.server.PlayersOnMap(), 1u);
    // Each error told once, in the chat and the log.
    EXPECT_EQ(CountContaining(g_chat, "[HaveSkillEffectInfo] attempt to call a nil value"), 1u);
    EXPECT_EQ(CountContaining(g_chat, "[Error] Str::Cannot find File : texture\\effect\\lantern_glow.str"), 1u);
    EXPECT_EQ(CountContaining(g_log, "[HaveSkillEffectInfo] attempt to call a nil value"), 1u);
    EXPECT_EQ(CountContaining(g_log, "lantern_glow.str"), 1u);

    state.m_luaMgr = std::move(kept);
    pf::SetMessageBoxHandler(nullptr);
    tal::SetLogSink(nullptr);
    tal::SetChatLineHandler(nullptr);
    tal::SetNoticeBoxHandler(nullptr);
    tal::SetErrorMsgHandler(nullptr);
    game->Exit();
    LeaveProgramConnection();
}

// Without a running mode (start-up, shut-down) and for a question, the box
// is still the way: nothing else would show it or answer it.
TEST(PlayNotices, BoxesStayBeforeTheModesAndForQuestions) {
    g_boxes = 0;
    pf::SetMessageBoxHandler([](const std::string&, const std::string&, int type) {
        ++g_boxes;
        return static_cast<int>((type & 0xF) == pf::MB_YESNO ? pf::IDNO : pf::IDOK);
    });
    ASSERT_EQ(GetModeMgr().GetCurMode(), nullptr);
    EXPECT_EQ(CMode::NoticeBox("Start", "the display cannot be made", pf::MB_OK), pf::IDOK);
    EXPECT_EQ(g_boxes, 1);
    CMode mode;
    GetModeMgr().SetCurMode(&mode, 1);
    EXPECT_EQ(CMode::NoticeBox("Play", "a script failed", pf::MB_OK), pf::IDOK);
    EXPECT_EQ(g_boxes, 1);
    EXPECT_EQ(CMode::NoticeBox("Play", "leave the map?", pf::MB_YESNO), pf::IDNO);
    EXPECT_EQ(g_boxes, 2);
    GetModeMgr().SetCurMode(nullptr, 0);
    pf::SetMessageBoxHandler(nullptr);
}

}  // namespace
