/*
 * Ties five captcha and bot-report windows to their ids by giving the window manager a function
 * that makes each one.
 */
#include "ui/windows/progress_events_options/events/AntiBotWindows.h"

#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/events/UICaptchaPreviewWnd.h"
#include "ui/windows/progress_events_options/events/UICaptchaRegisterWnd.h"
#include "ui/windows/progress_events_options/events/UIMacroDetectorWnd.h"
#include "ui/windows/progress_events_options/events/UIMacroReporterWnd.h"
#include "ui/windows/progress_events_options/events/UIMacroUserInfoWnd.h"

// Each lambda captures nothing and returns a new object on every call, which the caller then has
// to own. The id comes from the window class itself, so it is not repeated here.
void RegisterAntiBotWindows() {
    UIWindowMgr::RegisterWindowClass(UICaptchaRegisterWnd::kWindowId, [] { return new UICaptchaRegisterWnd; });
    UIWindowMgr::RegisterWindowClass(UIMacroDetectorWnd::kWindowId, [] { return new UIMacroDetectorWnd; });
    UIWindowMgr::RegisterWindowClass(UIMacroReporterWnd::kWindowId, [] { return new UIMacroReporterWnd; });
    UIWindowMgr::RegisterWindowClass(UIMacroUserInfoWnd::kWindowId, [] { return new UIMacroUserInfoWnd; });
    UIWindowMgr::RegisterWindowClass(UICaptchaPreviewWnd::kWindowId, [] { return new UICaptchaPreviewWnd; });
}
