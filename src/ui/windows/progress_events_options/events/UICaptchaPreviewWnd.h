#pragma once
// Window 288: a registered captcha image the server sends back by its id,
// shown to the player who may register them.
#include "ui/windows/progress_events_options/events/UICaptchaImageWnd.h"

class UICaptchaPreviewWnd : public UICaptchaImageWnd {
public:
    static constexpr int kWindowId = 288;
    UICaptchaPreviewWnd() : UICaptchaImageWnd(true) {}

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
};
