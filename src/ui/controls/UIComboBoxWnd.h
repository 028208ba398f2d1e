#pragma once
// The shared pop-up lists: window 26 holds a plain drop-down list, window 260
// one whose rows carry an id and an extra value. Each is one list see-through
// over the whole window; a choice (message 39) goes to the control that opened
// it, every other message goes to the list.
#include "ui/controls/UIComboBox.h"
#include "ui/framework/UIFrameWnd.h"

template <class List>
class UIComboPopupWnd : public UIFrameWnd {
public:
    void OnCreate(int w, int h) override;
    void Resize(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // A null control changes nothing.
    void SetOwner(UIWindow* control);
    UIWindow* GetOwner() const { return owner_.Get(); }

    List* list = nullptr;

private:
    // Weak: the control may go while its pop-up is still open.
    UIWindowHandle owner_;
};

extern template class UIComboPopupWnd<UIComboBox>;
extern template class UIComboPopupWnd<UIComboBoxID>;

class UIComboBoxWnd : public UIComboPopupWnd<UIComboBox> {
public:
    static constexpr int kWindowId = 26;
    // Lets the window factory make this class for its id.
    static void Register();
};

class UIComboBoxIDWnd : public UIComboPopupWnd<UIComboBoxID> {
public:
    static constexpr int kWindowId = 260;
    static void Register();
};
