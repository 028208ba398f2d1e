// Registers replay file list, playback and recording controls.
#include "network/CReplayMgr.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIReplayControlWnd.h"
#include "ui/windows/common/UIReplayRECControlWnd.h"
#include "ui/windows/common/UISelectReplayDataWnd.h"

void RegisterReplayWindows() {
    UIWindowMgr::RegisterWindowClass(UISelectReplayDataWnd::kWindowId, [] { return new UISelectReplayDataWnd; });
    UIWindowMgr::RegisterWindowClass(UIReplayControlWnd::kWindowId, [] { return new UIReplayControlWnd; });
    // A window made while a recording runs shows it running.
    UIWindowMgr::RegisterWindowClass(UIReplayRECControlWnd::kWindowId, [] {
        const bool recording = CReplayMgr::GetInstance().GetState() == CReplayMgr::kRecording;
        return new UIReplayRECControlWnd(recording ? UIReplayRECControlWnd::kRecording : UIReplayRECControlWnd::kIdle);
    });
}
