#include "ui/controls/UIComboBoxWnd.h"

#include "ui/framework/UIWindowMgr.h"

void UIComboBoxWnd::Register() {
    UIWindowMgr::RegisterWindowClass(kWindowId, [] { return static_cast<UIWindow*>(new UIComboBoxWnd); });
}

void UIComboBoxWnd::OnCreate(int w, int h) {
    if (list) return;
    list = new UIComboBox;
    list->Setup(0, 0, w, h, 1);
    AddChild(list);
}

void UIComboBoxWnd::Resize(int w, int h) {
    UIWindow::Resize(w, h);
    if (!list) return;
    list->Resize(w, h);
    list->UpdateScrollBar();
}

void UIComboBoxWnd::OnDraw() { ClearToColorKey(); }

void UIComboBoxWnd::SetOwner(UIWindow* control) {
    if (control) owner_ = UIWindowHandle(control);
}

int UIComboBoxWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == UIComboBox::kMsgChosen) {
        UIWindow* owner = owner_.Get();
        return owner ? owner->SendMsg(this, msg, a, b, c, d) : 0;
    }
    return list ? list->SendMsg(sender, msg, a, b, c, d) : 0;
}
