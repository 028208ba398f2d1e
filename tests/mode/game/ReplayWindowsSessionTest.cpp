// A replay made and watched through its windows against the practice server:
// the menu bar opens the recording window, a named recording starts there,
// outlasts a map change (held in state 3 and its window carried over) and
// stops there; a client started for replays lists it, and the playback
// control plays it through the recorded map change (held in state 8) to its
// end.
#include "GameModeSessionFixture.h"
#include "actor/CPlayer.h"
#include "app/CModeMgr.h"
#include "app/CommandLine.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "network/CReplayFileList.h"
#include "network/CReplayMgr.h"
#include "platform/Fs.h"
#include "script/MsgStr.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIReplayButton.h"
#include "ui/controls/UIReplayListBox.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIMenuIconWnd.h"
#include "ui/windows/common/UIReplayControlWnd.h"
#include "ui/windows/common/UIReplayRECControlWnd.h"
#include "ui/windows/common/UISelectReplayDataWnd.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace replay_windows_session_test {

using tal::test::GameModeSession;
using Rec = UIReplayRECControlWnd;

class ReplayWindowsSession : public GameModeSession {
protected:
    void SetUp() override {
        GameModeSession::SetUp();
        UIWindowMgr::ResetInstance();
        UIMenuIconWnd::expanded = 0;
        RegisterCommonWindows();
    }
    void TearDown() override {
        GetModeMgr() = CModeMgr();
        GetLaunchArguments().replay = false;
        CReplayMgr& replay = CReplayMgr::GetInstance();
        replay.SetState(CReplayMgr::kIdle);
        replay.CloseFile();
        replay.SetSpeed(1.0f);
        CReplayFileList::GetInstance().useName = true;
        UIReplayControlWnd::location = nullptr;
        UIWindowMgr::ResetInstance();
        UIMenuIconWnd::expanded = 0;
        GameModeSession::TearDown();
    }
    // The windows reach the mode the test runs as the current one.
    static void Current(CMode* mode, int type) { GetModeMgr().SetCurMode(mode, type); }
    static UISelectReplayDataWnd* ReplayList() {
        for (UIWindow* w : UIWindowMgr::GetInstance().Windows())
            if (auto* list = dynamic_cast<UISelectReplayDataWnd*>(w)) return list;
        return nullptr;
    }
    // Frames of a playback until done holds or the mode stops.
    static bool PlayUntil(CGameMode& game, const std::function<bool()>& done) {
        const uint32_t until = tal::platform::TimeGetTime() + 20000;
        while (!done() && game.m_isRunning) {
            if (tal::platform::TimeGetTime() > until) return false;
            game.ProcessReceivedPackets();
        }
        return done();
    }
    // The portal cell: the server moves the player to the second map (0x0091, which a replay keeps).
    static void WalkThroughThePortal(CGameMode& game) {
        game.world->GetPlayer()->SendMsg(nullptr, 91, tal::practice::PracticeServer::kPortalX,
                                         tal::practice::PracticeServer::kPortalY);
    }
};

TEST_F(ReplayWindowsSession, ARecordingFromTheRecordingWindowPlaysBackThroughThePlaybackControl) {
    CReplayMgr& replay = CReplayMgr::GetInstance();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    Current(game.get(), 1);
    EXPECT_EQ(replay.GetState(), CReplayMgr::kIdle);

    // The menu bar's rec icon opens the recording window.
    UIWindow* bar = windows.MakeWindow(UIMenuIconWnd::kWindowId);
    ASSERT_NE(bar, nullptr);
    bar->SendMsg(nullptr, 6, UIMenuIconWnd::kRec);
    auto* rec = dynamic_cast<Rec*>(windows.GetWindow(Rec::kWindowId));
    ASSERT_NE(rec, nullptr);
    rec->nameBoxes[Rec::kUserDefinedName]->SetCheck(1);
    rec->SendMsg(nullptr, 6, Rec::kStartId);
    ASSERT_EQ(rec->mode, Rec::kNameEntry);
    rec->nameBox->SetText("hunt at dawn");
    rec->SendMsg(nullptr, 6, Rec::kNameAndStartId);
    ASSERT_EQ(replay.GetState(), CReplayMgr::kRecording);
    EXPECT_EQ(rec->mode, Rec::kRecording);
    ASSERT_TRUE(RunUntil(*game, [&] { return game->world->GetActorByAID(20001) != nullptr; }));
    // Each recording frame moves the running picture and, past 201 ms, the time.
    const uint32_t later = tal::platform::TimeGetTime() + 1100;
    ASSERT_TRUE(RunUntil(*game, [&] { return tal::platform::TimeGetTime() > later; }));
    EXPECT_NE(rec->timeText->shownText, "000:00:00");

    // A map change holds the recording; its window goes and comes back where it stood.
    rec->Move(300, 200);
    WalkThroughThePortal(*game);
    ASSERT_TRUE(RunUntil(*game, [&] { return game->m_isRunning == 0; }));
    EXPECT_EQ(replay.GetState(), CReplayMgr::kRecordingPaused);
    EXPECT_EQ(windows.GetWindow(Rec::kWindowId), nullptr);
    game->Exit();
    game.reset();
    game = std::make_unique<CGameMode>(f.connection);
    Current(game.get(), 1);
    game->Init(tal::tools::kSampleSecondMap);
    ASSERT_TRUE(game->IsMapEntered());
    EXPECT_EQ(replay.GetState(), CReplayMgr::kRecording);
    rec = dynamic_cast<Rec*>(windows.GetWindow(Rec::kWindowId));
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->mode, Rec::kRecording);
    EXPECT_EQ(std::pair(rec->x, rec->y), std::pair(300, 200));
    ASSERT_TRUE(RunUntil(*game, [&] { return game->world->GetActorByAID(20001) != nullptr; }));
    rec->SendMsg(nullptr, 6, Rec::kStopId);
    EXPECT_EQ(replay.GetState(), CReplayMgr::kIdle);
    EXPECT_EQ(rec->mode, Rec::kIdle);
    EXPECT_TRUE(tal::platform::PathExists("Replay\\hunt at dawn.trf"));
    Current(nullptr, 0);
    game->Exit();
    game.reset();
    f.connection.Disconnect();

    // A client started for replays: the list of the folder, the recording chosen.
    UIWindowMgr::ResetInstance();
    RegisterCommonWindows();
    UIWindowMgr& shown = UIWindowMgr::GetInstance();
    tal::GetLoginSession() = {};
    GetLaunchArguments().replay = true;
    auto login = std::make_unique<CLoginMode>(f.connection);
    Current(login.get(), 0);
    login->Init("");
    EXPECT_EQ(login->m_subState, CLoginMode::kReplaySelect);
    UISelectReplayDataWnd* list = ReplayList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->list->rows, (std::vector<std::string>{"hunt at dawn.trf"}));
    EXPECT_EQ(list->list->selectedRow, 0);
    EXPECT_EQ(list->infoLines[1]->shownText,
              tal::FormatMessageText(MsgStr(1965), {std::string(GetGameState().GetCharName())}));
    list->SendMsg(nullptr, 0);  // Enter: OK
    ASSERT_EQ(replay.GetState(), CReplayMgr::kLoaded);
    EXPECT_EQ(login->m_subState, CLoginMode::kReplayStart);
    Current(nullptr, 0);
    login.reset();

    game = std::make_unique<CGameMode>(f.connection);
    Current(game.get(), 1);
    game->Init(tal::GetLoginSession().mapName.c_str());
    ASSERT_TRUE(game->IsMapEntered());
    auto* control = dynamic_cast<UIReplayControlWnd*>(shown.GetWindow(UIReplayControlWnd::kWindowId));
    ASSERT_NE(control, nullptr) << "the playback control comes with the replay's map";
    control->playButton->OnLBtnDown(0, 0);
    control->playButton->OnLBtnUp(0, 0);
    ASSERT_EQ(replay.GetState(), CReplayMgr::kPlaying);
    EXPECT_EQ(control->playing, 1);
    for (int i = 0; i < 2; ++i) control->SendMsg(nullptr, 6, UIReplayControlWnd::kFasterId);
    EXPECT_EQ(replay.GetSpeed(), 4.0f);

    // The recorded map change holds the playback; the next map plays on.
    ASSERT_TRUE(PlayUntil(*game, [&] { return game->m_isRunning == 0; }));
    EXPECT_EQ(replay.GetState(), CReplayMgr::kPlayingPaused);
    game->Exit();
    game.reset();
    game = std::make_unique<CGameMode>(f.connection);
    Current(game.get(), 1);
    game->Init(tal::tools::kSampleSecondMap);
    EXPECT_EQ(replay.GetState(), CReplayMgr::kPlaying);
    EXPECT_EQ(shown.GetWindow(UIReplayControlWnd::kWindowId), control) << "the control stays";
    EXPECT_EQ(control->playing, 1);

    // A server change in a replay is a map change like any other: no server is taken.
    const std::string serverBefore = tal::GetLoginSession().mapServer.ip;
    game->ChangeMapServer("sample_vale.gat", 20, 20, "192.0.2.7", 5121, "");
    EXPECT_EQ(replay.GetState(), CReplayMgr::kPlayingPaused);
    EXPECT_TRUE(tal::GetLoginSession().mapChange);
    EXPECT_EQ(tal::GetLoginSession().mapServer.ip, serverBefore);
    game->Exit();
    game.reset();
    game = std::make_unique<CGameMode>(f.connection);
    Current(game.get(), 1);
    game->Init(tal::tools::kSampleSecondMap);
    EXPECT_EQ(replay.GetState(), CReplayMgr::kPlaying);

    // At the end the play button shows again; the end button leaves the replay.
    ASSERT_TRUE(PlayUntil(*game, [&] { return replay.GetState() == CReplayMgr::kLoaded; }));
    EXPECT_EQ(control->playing, 0);
    EXPECT_EQ(control->lines[1]->shownText, MsgStr(1960));
    control->SendMsg(nullptr, 6, UIReplayControlWnd::kEndId);
    EXPECT_EQ(replay.GetState(), CReplayMgr::kIdle);
    EXPECT_EQ(replay.GetSpeed(), 1.0f);
    EXPECT_EQ(game->m_isRunning, 0);
    EXPECT_EQ(f.connection.GetSendQueue().Size(), 0) << "a playback sends nothing";
    Current(nullptr, 0);
    game->Exit();
}

}  // namespace replay_windows_session_test
