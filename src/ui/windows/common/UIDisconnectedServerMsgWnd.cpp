/*
 * Builds a notice box from the shared UIMessageBox helpers and turns its OK button, which arrives
 * as message 6, into a request to the game mode.
 */
#include "ui/windows/common/UIDisconnectedServerMsgWnd.h"

#include "script/MsgStr.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIMessageBox.h"

void UIDisconnectedServerMsgWnd::OnCreate(int w, int h) {
    UIMessageBox::AddBoxButton(*this, "btn_ok", 234, 96, kOkId);
    defaultControlId = kOkId;
    textArea = UIMessageBox::AddBoxText(*this, 10, 22, w - 20, h - 55);
    UIMessageBox::SetBoxText(textArea, MsgStr(kTextMsg), UIMessageBox::kRefillLineWidth);
}

void UIDisconnectedServerMsgWnd::OnDraw() { UIMessageBox::DrawBoxBackground(*this); }

int UIDisconnectedServerMsgWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != 6) return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    // A message 6 from another control ends here too: it returns 0 and the base class does not see
    // it.
    if (a == kOkId) tal::ui::GameModeMsg(kModeBackToLogin);
    return 0;
}
