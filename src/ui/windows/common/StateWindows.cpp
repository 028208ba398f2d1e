// Registers the wait, loading, tool tip, restart, notice-confirm, quit and disconnect windows.
#include "ui/windows/common/StateWindows.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIDisconnectedServerMsgWnd.h"
#include "ui/windows/common/UILoadingWnd.h"
#include "ui/windows/common/UINoticeConfirmWnd.h"
#include "ui/windows/common/UIQuitWnd.h"
#include "ui/windows/common/UIRestartWnd.h"
#include "ui/windows/common/UIToolTipWnd.h"
#include "ui/windows/common/UIWaitWnd.h"

namespace tal::ui {

// Looks the mode up on every call instead of keeping it, so a message goes to whichever mode is
// current at that moment. The three remaining arguments are sent as 0. A result of 0 may be the
// mode's own answer or mean that there is no mode, and callers cannot tell the two apart.
int CurrentModeMsg(int msg, intptr_t a) {
    CMode* mode = GetModeMgr().GetCurMode();
    return mode ? mode->SendMsg(msg, a, 0, 0, 0) : 0;
}

}  // namespace tal::ui

// Registers factories only and needs no current mode. Each window is constructed when its factory
// is called, not here.
void RegisterStateWindows() {
    UIWindowMgr::RegisterWindowClass(UIWaitWnd::kWindowId, [] { return new UIWaitWnd; });
    UIWindowMgr::RegisterWindowClass(UILoadingWnd::kWindowId, [] { return new UILoadingWnd; });
    UIWindowMgr::RegisterWindowClass(UIToolTipWnd::kWindowId, [] { return new UIToolTipWnd; });
    UIWindowMgr::RegisterWindowClass(UIRestartWnd::kWindowId, [] { return new UIRestartWnd; });
    UIWindowMgr::RegisterWindowClass(UINoticeConfirmWnd::kWindowId, [] { return new UINoticeConfirmWnd; });
    UIWindowMgr::RegisterWindowClass(UIQuitWnd::kWindowId, [] { return new UIQuitWnd; });
    UIWindowMgr::RegisterWindowClass(UIDisconnectedServerMsgWnd::kWindowId,
                                     [] { return new UIDisconnectedServerMsgWnd; });
}
