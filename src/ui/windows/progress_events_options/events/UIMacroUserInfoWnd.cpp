/*
 * Draws the two strings that other code stores in name and jobName, and deletes itself by window
 * id when the close button's message arrives.
 */
#include "ui/windows/progress_events_options/events/UIMacroUserInfoWnd.h"

#include "ui/framework/UIWindowMgr.h"

void UIMacroUserInfoWnd::OnCreate(int, int) { MakeCloseButton(nullptr); }

void UIMacroUserInfoWnd::OnDraw() {
    ClearDC(0xFAFAFA);
    TextOut(5, 5, name.c_str(), 0, 0, 12, 0, true, false);
    TextOut(5, 20, jobName.c_str(), 0, 0, 12, 0, false, false);
}

int UIMacroUserInfoWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == 6 && a == kCloseId) {
        UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
