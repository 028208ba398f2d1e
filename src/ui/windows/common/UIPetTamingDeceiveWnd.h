#pragma once
// The slot machine shown while a monster is being tamed (window 91): a click
// starts the reels and sends the request, the server's result stops them,
// and the window closes two seconds after they stand still.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>

class UIPetTamingDeceiveWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 91;
    static constexpr int kTamingRequest = 149;
    static constexpr int kStopFrameAfterClick = 7;
    static constexpr uint32_t kCloseAfterMs = 1999;

    void OnDraw() override;
    void OnProcess() override;
    void OnLBtnDown(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // One drawing's step of the reels over an action of frameCount frames.
    void Advance(int frameCount);
    int ShownFrame() const { return divisor > 0 ? counter / divisor : 0; }

    int32_t divisor = 1;
    int32_t action = 0;
    int32_t counter = 0;
    int32_t target = 0;
    int32_t stopFrame = -1;
    int32_t divisorLimit = 10000;
    bool clicked = false;
    int64_t stopTime = -1;
};
