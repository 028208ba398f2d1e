// The replay windows' side of the game mode: the playback control made at
// each map entry of a replay, the recording control carried over a map
// change, and the per-frame messages that keep both current.
#include "app/CModeMgr.h"
#include "mode/game/CGameMode.h"
#include "network/CReplayMgr.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/UIReplayControlWnd.h"
#include "ui/windows/common/UIReplayRECControlWnd.h"

#include <string>

namespace {

constexpr int kReplayMsgRestore = 123;

bool RecordedCharacterCell(std::string& map, int& cellX, int& cellY) {
    CGameMode* mode = GetGameMode();
    if (!mode || !mode->GetPlayerCell(cellX, cellY)) return false;
    map = mode->GetMapName();
    return true;
}

}  // namespace

void CGameMode::EnterReplayMap() {
    CReplayMgr& replay = CReplayMgr::GetInstance();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    UIReplayControlWnd::location = &RecordedCharacterCell;
    if (g_replayPlaying) {
        // The control kept over a recorded map change goes on showing play; a
        // control made anew shows it once the held playback goes on.
        UIWindow* control = windows.GetWindow(UIReplayControlWnd::kWindowId);
        const bool made = !control;
        if (made) control = windows.MakeWindow(UIReplayControlWnd::kWindowId);
        if (replay.GetState() == CReplayMgr::kPlayingPaused) {
            if (control && made) control->SendMsg(nullptr, UIReplayControlWnd::kMsgSwapPlayPause);
            replay.SetState(CReplayMgr::kPlaying);
        }
        return;
    }
    if (replay.GetState() != CReplayMgr::kRecordingPaused) return;
    replay.SetState(CReplayMgr::kRecording);
    if (UIWindow* rec = windows.MakeWindow(UIReplayRECControlWnd::kWindowId)) {
        rec->Move(replay.controlWindowX, replay.controlWindowY);
        rec->SendMsg(nullptr, kReplayMsgRestore);
    }
}

void CGameMode::StepReplayWindows(bool playbackEnded) {
    const CReplayMgr& replay = CReplayMgr::GetInstance();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (replay.GetState() == CReplayMgr::kPlaying)
        if (UIWindow* control = windows.GetWindow(UIReplayControlWnd::kWindowId))
            control->SendMsg(nullptr, UIReplayControlWnd::kMsgRefresh);
    if (replay.GetState() == CReplayMgr::kRecording)
        if (UIWindow* rec = windows.GetWindow(UIReplayRECControlWnd::kWindowId))
            rec->SendMsg(nullptr, UIReplayRECControlWnd::kMsgAnimate);
    if (playbackEnded)
        if (UIWindow* control = windows.GetWindow(UIReplayControlWnd::kWindowId))
            control->SendMsg(nullptr, UIReplayControlWnd::kMsgSwapPlayPause);
}

void CGameMode::HoldReplayOverMapChange() {
    CReplayMgr& replay = CReplayMgr::GetInstance();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (replay.GetState() == CReplayMgr::kRecording) {
        replay.SetState(CReplayMgr::kRecordingPaused);
        if (UIWindow* rec = windows.GetWindow(UIReplayRECControlWnd::kWindowId))
            rec->SendMsg(nullptr, UIReplayRECControlWnd::kMsgKeepPosition);
        windows.DeleteWindow(UIReplayRECControlWnd::kWindowId);
    } else if (replay.GetState() == CReplayMgr::kPlaying) {
        replay.SetState(CReplayMgr::kPlayingPaused);
    }
}
