/*
 * Builds a framed list with two fixed rows and an OK and a Cancel button; message 6 from either id
 * removes the window.
 */
#include "ui/windows/common/UIToolTipWnd.h"

#include "ui/controls/UIListBox.h"
#include "ui/framework/UIMessageBox.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>

void UIToolTipWnd::OnCreate(int w, int h) {
    list = new UIListBox;
    list->Setup(12, 22, std::max(w - 24, 20), std::max(h - 60, 30), 1);
    // The list shares the OK button's id, so message 6 carrying kOkId closes the window whichever
    // of the two sent it.
    list->windowId = kOkId;
    AddChild(list);
    list->AddString("__________");
    list->AddString("**********");
    UIMessageBox::AddBoxButton(*this, "btn_ok", w - 91, h - 24, kOkId);
    UIMessageBox::AddBoxButton(*this, "btn_cancel", w - 46, h - 24, kCancelId);
}

void UIToolTipWnd::OnDraw() {
    ClearToColorKey();
    DrawSysBox(0, 0, 0, 0);
}

int UIToolTipWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == 6 && (a == kOkId || a == kCancelId)) {
        UIWindowMgr::GetInstance().RemoveWindow(this);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
