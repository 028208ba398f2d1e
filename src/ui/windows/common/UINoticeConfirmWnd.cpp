/*
 * Builds a fixed notice from the shared message box helpers and turns its two buttons into
 * messages to the current mode. It does not close itself on either press.
 */
#include "ui/windows/common/UINoticeConfirmWnd.h"

#include "script/MsgStr.h"
#include "ui/framework/UIMessageBox.h"
#include "ui/windows/common/StateWindows.h"

void UINoticeConfirmWnd::OnCreate(int w, int h) {
    UIMessageBox::AddBoxButton(*this, "btn_ok", 189, 96, kOkId);
    UIMessageBox::AddBoxButton(*this, "btn_cancel", 234, 96, kCancelId);
    defaultControlId = kOkId;
    textArea = UIMessageBox::AddBoxText(*this, 10, 22, w - 20, h - 55);
    UIMessageBox::SetBoxText(textArea, MsgStr(kTextMsg), UIMessageBox::kRefillLineWidth);
}

void UINoticeConfirmWnd::OnDraw() { UIMessageBox::DrawBoxBackground(*this); }

int UINoticeConfirmWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // Only stores the action; it is sent when OK is pressed, so the last value received before
    // that counts.
    if (msg == 80) {
        okAction = static_cast<int32_t>(a);
        return 0;
    }
    // Presses of other controls are swallowed with 0 and do not reach the base class.
    if (msg != 6) return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    if (a == kOkId) tal::ui::CurrentModeMsg(okAction);
    else if (a == kCancelId) tal::ui::CurrentModeMsg(kModeQuitMsg);
    return 0;
}
