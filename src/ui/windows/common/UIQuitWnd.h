#pragma once
// Window 48: back to character selection, leave the game, or close.
#include "ui/framework/UIFrameWnd.h"

class UIQuitWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 48;
    static constexpr int kCharacterSelectId = 205;
    static constexpr int kLeaveGameId = 206;
    static constexpr int kCloseId = 170;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
};
