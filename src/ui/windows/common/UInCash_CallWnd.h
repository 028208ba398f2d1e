#pragma once
// Window 190: the small cash-shop icon near the top right; a click asks the
// game mode to open the shop.
#include "ui/framework/UIFrameWnd.h"

class UInCash_CallWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 190;
    static constexpr int kCallId = 177;
    static constexpr int kModeMsgOpenShop = 323;

    void OnCreate(int w, int h) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
};
