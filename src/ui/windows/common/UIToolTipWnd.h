#pragma once
// Window 9: a small framed list with OK and Cancel, either of which closes it.
#include "ui/framework/UIFrameWnd.h"

class UIListBox;

class UIToolTipWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 9;
    static constexpr int kOkId = 169;
    static constexpr int kCancelId = 170;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    UIListBox* list = nullptr;  // owned as a child
};
