#pragma once
// The road-icon chooser (id 306): eight icons in two rows; the chosen number
// goes to the navigation window, which draws the route on the ground with it.
#include "ui/framework/UIFrameWnd.h"

class UIStaticBitmap;

class UINavigationroadiconWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 306;

    UINavigationroadiconWnd() { windowId = kWindowId; }

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnUp(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // The icon under a point of the window; 0 for none.
    static int IconAt(int px, int py);
    // Where the selection frame sits for an icon number.
    static void FramePosition(int number, int& fx, int& fy);

    UIStaticBitmap* frame = nullptr;
};
