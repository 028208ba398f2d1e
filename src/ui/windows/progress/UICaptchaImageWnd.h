#pragma once
// What the captcha question and preview windows share: the 4-byte key of
// the image they show and the image itself. Least seam: the frame of the
// placeholder stands for their drawing until their layouts are built.
#include "ui/framework/UIPlaceholderWnd.h"
#include "ui/windows/progress/CaptchaImage.h"

#include <array>
#include <cstdint>

class UICaptchaImageWnd : public UIPlaceholderWnd {
public:
    using Key = std::array<uint8_t, 4>;

    explicit UICaptchaImageWnd(std::string className) : UIPlaceholderWnd(std::move(className)) {}

    void BeginImage(int size) { image.Begin(size); }
    // The window is shown once its image is complete and readable.
    void AddImageChunk(const uint8_t* chunk, int length);
    void ResetImage() { image.ResetImage(); }

    Key key{};
    tal::CaptchaImage image;
};
