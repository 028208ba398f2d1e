#pragma once
// Window 288: a registered captcha image, shown to the player who may register them.
#include "ui/windows/progress_events_options/events/UICaptchaImageWnd.h"

class UICaptchaPreviewWnd : public UICaptchaImageWnd {
public:
    static constexpr int kWindowId = 288;
    UICaptchaPreviewWnd() : UICaptchaImageWnd("UICaptchaPreviewWnd", true) {}
};
