/*
 * Keeps one drop-down list filling the whole pop-up, written as a template so that each list type
 * gets its own window. OnCreate makes the list and Resize holds it at the window's size. SendMsg
 * hands a choice to the owner while the weak handle still finds one.
 */
#include "ui/controls/UIComboBoxWnd.h"

#include "ui/framework/UIWindowMgr.h"

template <class List>
void UIComboPopupWnd<List>::OnCreate(int w, int h) {
    // A repeated call keeps the first list and adds no second child.
    if (list) return;
    list = new List;
    list->Setup(0, 0, w, h, 1);
    AddChild(list);
}

template <class List>
void UIComboPopupWnd<List>::Resize(int w, int h) {
    UIWindow::Resize(w, h);
    if (!list) return;
    list->Resize(w, h);
    list->UpdateScrollBar();
}

template <class List>
void UIComboPopupWnd<List>::OnDraw() {
    ClearToColorKey();
}

template <class List>
void UIComboPopupWnd<List>::SetOwner(UIWindow* control) {
    if (control) owner_ = UIWindowHandle(control);
}

template <class List>
int UIComboPopupWnd<List>::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // Without an owner the choice goes to the list like any other message.
    if (msg == List::kMsgChosen)
        if (UIWindow* owner = owner_.Get()) return owner->SendMsg(this, msg, a, b, c, d);
    return list ? list->SendMsg(sender, msg, a, b, c, d) : 0;
}

// The bodies live in this source file, so both list types are instantiated here for other sources
// to link.
template class UIComboPopupWnd<UIComboBox>;
template class UIComboPopupWnd<UIComboBoxID>;

void UIComboBoxWnd::Register() {
    UIWindowMgr::RegisterWindowClass(kWindowId, [] { return static_cast<UIWindow*>(new UIComboBoxWnd); });
}

void UIComboBoxIDWnd::Register() {
    UIWindowMgr::RegisterWindowClass(kWindowId, [] { return static_cast<UIWindow*>(new UIComboBoxIDWnd); });
}
