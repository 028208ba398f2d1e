#pragma once
// Window 285: the question put to a player suspected of unattended play.
#include "ui/windows/progress_events_options/events/UICaptchaImageWnd.h"

class UIMacroDetectorWnd : public UICaptchaImageWnd {
public:
    static constexpr int kWindowId = 285;
    UIMacroDetectorWnd() : UICaptchaImageWnd("UIMacroDetectorWnd", false) {}

    // The two values of the question (what they show comes with the
    // window's layout).
    void SetInfo(int value1, int32_t value2) {
        info1 = value1;
        info2 = value2;
    }
    int info1 = 0;
    int32_t info2 = 0;
};
