// The game mode's side of the tip box: "/tip" and the box at the first map
// entry of a run.
#include "app/CModeMgr.h"
#include "app/SetupSettings.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/GameModeHosts.h"
#include "mode/game/QueuedConnection.h"
#include "network/CReplayMgr.h"
#include "script/CTipBoxMgr.h"
#include "script/MsgStr.h"
#include "support/TempDir.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"

#include <gtest/gtest.h>

namespace {

using tal::test::QueuedConnection;

// Sets up what the tip box needs: messages, the chat command table, the window classes, a state
// host, the current mode and one tip with a page. Whether the first map entry has passed is static
// in CGameMode, so it is reset before and after each test.
class GameModeTipsTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadMsgStringTable(0);
        GetGameState().BuildChatCommandTable();
        RegisterCommonWindows();
        tal::SetGameStateHost(&host);
        SetGameMode(&mode);
        CGameMode::ResetStartupTips();
        CTipBoxMgr::CreateInstance();
        CTipBoxMgr::GetInstance()->AddTip(4, "Ferries", 1, "");
        // The page names its tip by the id given to AddTip, 4.
        CTipBoxMgr::GetInstance()->AddPage(4, "Boats leave at dawn.");
        GetSetupSettings().showTipsAtStartup = 1;
    }
    void TearDown() override {
        // The windows go first, while the tip manager, the mode and the host are still there. The
        // pointers to the mode and the host are cleared before those members are destroyed.
        UIWindowMgr::ResetInstance();
        CTipBoxMgr::DestroyInstance();
        g_replayPlaying = 0;
        GetSetupSettings().showTipsAtStartup = 1;
        CGameMode::ResetStartupTips();
        SetGameMode(nullptr);
        tal::SetGameStateHost(nullptr);
    }
    static bool TipboxOpen() { return UIWindowMgr::GetInstance().GetWindow(315) != nullptr; }

    tal::test::TempDir dir{true};
    tal::GameModeStateHost host;
    QueuedConnection queued;
    CGameMode mode{queued.connection};
};

// The command toggles: the same call that opens window 315 closes it when it is already open.
TEST_F(GameModeTipsTest, TipCommandOpensAndClosesTheTipBox) {
    const int command = CGameMode::GetCmdOnOff("/tip").first;
    ASSERT_EQ(command, 42);
    EXPECT_EQ(mode.ProcessCommand(command, {}), 0);
    EXPECT_TRUE(TipboxOpen());
    mode.ProcessCommand(command, {});
    EXPECT_FALSE(TipboxOpen());
}

TEST_F(GameModeTipsTest, TheTipBoxOpensOncePerRunAtMapEntry) {
    mode.OpenStartupTips();
    EXPECT_TRUE(TipboxOpen());
    // The box is closed by hand so that one found after the next call could only be a new one.
    UIWindowMgr::GetInstance().DeleteWindow(315);
    mode.OpenStartupTips();  // the next map
    EXPECT_FALSE(TipboxOpen());

    // The box opens only with the option on, no replay and a tip manager. Each later row takes
    // away one of these. The row without a manager must stay last, as nothing creates the manager
    // again.
    const struct {
        int option;
        int replayPlaying;
        bool manager;
        bool opens;
    } cases[] = {{1, 0, true, true}, {0, 0, true, false}, {1, 1, true, false}, {1, 0, false, false}};
    for (const auto& c : cases) {
        CGameMode::ResetStartupTips();
        GetSetupSettings().showTipsAtStartup = static_cast<uint32_t>(c.option);
        g_replayPlaying = c.replayPlaying;
        if (!c.manager) CTipBoxMgr::DestroyInstance();
        mode.OpenStartupTips();
        EXPECT_EQ(TipboxOpen(), c.opens) << c.option << c.replayPlaying << c.manager;
        UIWindowMgr::GetInstance().DeleteWindow(315);
        // Once the first map has passed, nothing opens later in the run.
        GetSetupSettings().showTipsAtStartup = 1;
        g_replayPlaying = 0;
        // The blocked call has used up the run's one chance. In the second row, for example, the
        // option is back at 1 by now and still nothing opens.
        mode.OpenStartupTips();
        EXPECT_FALSE(TipboxOpen());
    }
}

}  // namespace
