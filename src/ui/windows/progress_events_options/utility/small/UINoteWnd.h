#pragma once
// One text of the message table in a scrolling, word-wrapped panel with a
// close button: a help or notice text.
#include "ui/framework/UIFrameWnd.h"

class UINoteWnd_Scroll;

class UINoteWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 333;
    static constexpr int kShowText = 34;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    UINoteWnd_Scroll* panel = nullptr;

private:
    void ShowText(int message);
};
