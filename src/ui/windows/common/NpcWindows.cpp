// Registers the NPC dialog and warp choice windows.
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIChooseWarpWnd.h"
#include "ui/windows/common/UIChooseWnd.h"
#include "ui/windows/common/UINpcEditDialogWnd.h"
#include "ui/windows/common/UINpcTextEditDialogWnd.h"
#include "ui/windows/common/UISayDialogWnd.h"

// The factories pass no arguments, so each dialog class must be constructible without any, and
// nothing about the current conversation is handed over at this point. A further dialog needs its
// header included above and a line here that pairs its own id with its class.
void RegisterNpcWindows() {
    UIWindowMgr::RegisterWindowClass(UISayDialogWnd::kWindowId, [] { return new UISayDialogWnd; });
    UIWindowMgr::RegisterWindowClass(UIChooseWnd::kWindowId, [] { return new UIChooseWnd; });
    UIWindowMgr::RegisterWindowClass(UINpcEditDialogWnd::kWindowId, [] { return new UINpcEditDialogWnd; });
    UIWindowMgr::RegisterWindowClass(UINpcTextEditDialogWnd::kWindowId, [] { return new UINpcTextEditDialogWnd; });
    UIWindowMgr::RegisterWindowClass(UIChooseWarpWnd::kWindowId, [] { return new UIChooseWarpWnd; });
}
