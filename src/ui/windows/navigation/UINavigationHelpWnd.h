#pragma once
// The navigation help (id 229): a fixed help text about the navigation
// commands and the navigation window.
#include "ui/framework/UIFrameWnd.h"

class UITextViewer;

class UINavigationHelpWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 229;

    UINavigationHelpWnd() { windowId = kWindowId; }

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    UITextViewer* viewer = nullptr;
};
