#pragma once
// The new-mail icon near the top-right corner: a click opens the mail inbox,
// or closes it when it is open.
#include "ui/framework/UIFrameWnd.h"

class UIOpenMailBoxWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 262;
    static constexpr int kIconId = 177;
    static constexpr int kInboxWindowId = 263;
    static constexpr int kRefineWindowId = 295;
    static constexpr int kRefiningRefusal = 2992;

    void OnCreate(int w, int h) override;
    void OnDraw() override {}
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
};
