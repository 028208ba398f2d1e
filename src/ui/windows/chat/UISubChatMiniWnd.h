#pragma once
// The small companion of the chat window (id 133): two 32 x 32 toggle icons
// standing at the chat window's bottom-right corner. The flags only choose
// the pictures.
#include "ui/framework/UIFrameWnd.h"

class UISubChatMiniWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 133;
    static constexpr int kIdFollowChat = 182;  // the chat window's bottom-right corner
    static constexpr int kIdClickIcon = 187;
    static constexpr int kIconCount = 2;
    static constexpr int kIconSize = 32;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // The two icons' flags, shared by every instance of the window.
    static bool& IconOn(int icon);
};
