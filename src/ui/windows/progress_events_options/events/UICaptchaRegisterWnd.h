#pragma once
// Window 284: registers a captcha image with the server. Least seam: the
// image it uploads and its busy state; choosing the image comes with its layout.
#include "ui/framework/UIPlaceholderWnd.h"

#include <cstdint>
#include <vector>

class UICaptchaRegisterWnd : public UIPlaceholderWnd {
public:
    static constexpr int kWindowId = 284;
    UICaptchaRegisterWnd() : UIPlaceholderWnd("UICaptchaRegisterWnd") {}

    void SetBusy(int state) { busy = state; }

    std::vector<uint8_t> imageData;  // compressed, as it is uploaded
    int busy = 0;
};
