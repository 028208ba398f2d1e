/*
 * Sets up a window that is just the shared image control at its corner and a close button, and
 * deletes the window when that button is pressed.
 */
#include "ui/windows/progress_events_options/events/UICaptchaPreviewWnd.h"

#include "ui/framework/UIWindowMgr.h"

void UICaptchaPreviewWnd::OnCreate(int, int) {
    MakeImageControl(0, 0);
    MakeCloseButton(nullptr);
}

void UICaptchaPreviewWnd::OnDraw() { ClearDC(0xFFFFFF); }

int UICaptchaPreviewWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == 6 && a == kCloseId) {
        UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
