/*
 * Ties the captcha and macro windows to their ids, so that the window manager can create them on
 * request, and adds a step to the closing of window 269. The factories only run when a window is
 * wanted; registering creates none. It has to run before any of these ids is opened.
 */
#include "ui/windows/progress/ProgressWindows.h"

#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress/CRoulletteMgr.h"
#include "ui/windows/progress/UICaptchaPreviewWnd.h"
#include "ui/windows/progress/UICaptchaRegisterWnd.h"
#include "ui/windows/progress/UIMacroDetectorWnd.h"
#include "ui/windows/progress/UIMacroReporterWnd.h"

void RegisterProgressWindows() {
    UIWindowMgr::RegisterWindowClass(UICaptchaRegisterWnd::kWindowId, [] { return new UICaptchaRegisterWnd; });
    UIWindowMgr::RegisterWindowClass(UIMacroDetectorWnd::kWindowId, [] { return new UIMacroDetectorWnd; });
    UIWindowMgr::RegisterWindowClass(UIMacroReporterWnd::kWindowId, [] { return new UIMacroReporterWnd; });
    UIWindowMgr::RegisterWindowClass(UICaptchaPreviewWnd::kWindowId, [] { return new UICaptchaPreviewWnd; });
    // Closing the roulette forgets its board; the server sends it again on the next opening.
    UIWindowMgr::RegisterCloseStep(269, [] { CRoulletteMgr::GetInstance().Reset(); });
}
