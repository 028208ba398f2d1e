#pragma once
// A small see-through overlay of the game camera's current distance,
// rotation and latitude. The game switches it on and off; while it is on it
// comes back on every map.
#include "ui/framework/UIFrameWnd.h"

class UIViewCameraInfoWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 289;
    static constexpr uint32_t kNoticeColour = 0x64FFFF;

    // Makes the window when it is not open, flips the flag, opens the chat
    // window, says "Camera Info On" or "Camera Info Off" and shows or hides
    // the window by the flag.
    static void Toggle();
    // The flag the game keeps; it starts off.
    static bool IsOn();
    static void SetOn(bool on);

    bool IsInputTransparent() override { return true; }
    void OnCreate(int, int) override {}
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
};
