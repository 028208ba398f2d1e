#pragma once
// The shared pop-up list (window 26): one drop-down list see-through over
// the whole window. A choice (message 39) goes to the control that opened
// it; every other message goes to the list.
#include "ui/controls/UIComboBox.h"
#include "ui/framework/UIFrameWnd.h"

class UIComboBoxWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 26;

    // Lets the window factory make this class for its id.
    static void Register();

    void OnCreate(int w, int h) override;
    void Resize(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // A null control changes nothing.
    void SetOwner(UIWindow* control);
    UIWindow* GetOwner() const { return owner_.Get(); }

    UIComboBox* list = nullptr;

private:
    // Weak: the control may go while its pop-up is still open.
    UIWindowHandle owner_;
};
