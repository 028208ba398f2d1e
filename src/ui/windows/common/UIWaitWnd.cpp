/*
 * Shows a replaceable message above a centred Cancel button, which passes the request to the
 * current mode and leaves the window itself open.
 */
#include "ui/windows/common/UIWaitWnd.h"

#include "script/MsgStr.h"
#include "ui/framework/UIControlKit.h"
#include "ui/framework/UIMessageBox.h"
#include "ui/windows/common/StateWindows.h"

void UIWaitWnd::OnCreate(int w, int h) {
    cancelButton = UIMessageBox::AddBoxButton(*this, "btn_cancel", 0, 50, kCancelId);
    // The button's width is known only once it exists, hence the second placement: 280 wide with a
    // 42 wide button gives x 119.
    cancelButton->Move((w - cancelButton->width) / 2, 50);
    if (UIControlKit* kit = GetControlKit()) kit->SetToolTip(cancelButton, "");
    textArea = UIMessageBox::AddBoxText(*this, 10, 22, w - 20, h - 55);
    // Has to follow the creation of textArea, which SetMessage fills.
    SetMessage(MsgStr(kFirstTextMsg));
}

void UIWaitWnd::SetMessage(const std::string& text) {
    shown = text;
    UIMessageBox::SetBoxText(textArea, text, UIMessageBox::kRefillLineWidth);
    Invalidate();
}

void UIWaitWnd::OnDraw() { UIMessageBox::DrawBoxBackground(*this); }

int UIWaitWnd::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) {
    // Only Cancel and the re-placing message: Enter and Escape do not cancel a wait.
    if (msg == 6 && a == kCancelId) {
        tal::ui::CurrentModeMsg(kModeCancelMsg);
    } else if (msg == 88 && cancelButton) {
        cancelButton->Move((width - cancelButton->width) / 2, height - cancelButton->height - 5);
    }
    return 0;
}
