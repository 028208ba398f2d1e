#pragma once
// Window 19: restart at the save point, back to character selection, leave
// the game, or close.
#include "ui/framework/UIFrameWnd.h"

class UIRestartWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 19;
    static constexpr int kSavePointId = 205;
    static constexpr int kCharacterSelectId = 237;
    static constexpr int kLeaveGameId = 236;
    static constexpr int kCloseId = 170;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
};
