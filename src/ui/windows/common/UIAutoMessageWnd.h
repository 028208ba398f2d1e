#pragma once
// Window 116: the text sent in reply to whispers while the player is away.
// OK (or Enter) keeps the text in the game state and closes the box.
#include "ui/framework/UIFrameWnd.h"

class UIEditCtrl;

class UIAutoMessageWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 116;
    static constexpr int kOkId = 169;
    static constexpr int kMaxChars = 100;
    static constexpr int kSetMsg = 942;
    static constexpr uint32_t kSetColour = 0x64FFFF;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    UIEditCtrl* textEdit = nullptr;
};
