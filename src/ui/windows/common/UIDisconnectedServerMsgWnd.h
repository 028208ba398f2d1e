#pragma once
// Window 332: the server connection is gone; OK returns to the login screen.
#include "ui/framework/UIFrameWnd.h"

class UIDisconnectedServerMsgWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 332;
    static constexpr int kOkId = 169;
    static constexpr int kTextMsg = 2;
    static constexpr int kModeBackToLogin = 141;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    UIWindow* textArea = nullptr;  // owned as a child
};
