#pragma once
// Window 20: a notice with OK, which sends the mode its OK action, and
// Cancel, which quits.
#include "ui/framework/UIFrameWnd.h"

class UINoticeConfirmWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 20;
    static constexpr int kOkId = 169;
    static constexpr int kCancelId = 170;
    static constexpr int kDefaultOkAction = 28;
    static constexpr int kModeQuitMsg = 2;
    static constexpr int kTextMsg = 0;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    int32_t okAction = kDefaultOkAction;
    UIWindow* textArea = nullptr;  // owned as a child
};
