#pragma once
// The roulette's icon near the top-right corner: a click asks the server to
// open the roulette, whose reply opens the board.
#include "ui/framework/UIFrameWnd.h"

class UIOpenRoulletteWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 268;
    static constexpr int kIconId = 177;
    static constexpr uint16_t kOpenRequest = 0x0A19;

    void OnCreate(int w, int h) override;
    void OnDraw() override {}
    void OnProcess() override {}
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
};
