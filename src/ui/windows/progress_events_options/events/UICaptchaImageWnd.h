#pragma once
// What the captcha question and preview windows share: the 4-byte key of
// the image they show and the image itself. Least seam: the frame of the
// placeholder stands for their drawing until their layouts are built.
#include "ui/framework/UIPlaceholderWnd.h"
#include "ui/windows/progress_events_options/events/CaptchaImage.h"

#include <array>
#include <cstdint>

class UICaptchaImageWnd : public UIPlaceholderWnd {
public:
    using Key = std::array<uint8_t, 4>;

    // showOnImage: the window shows itself once its image is complete (the
    // question waits to be put instead).
    UICaptchaImageWnd(std::string className, bool showOnImage)
        : UIPlaceholderWnd(std::move(className)), showOnImage_(showOnImage) {}

    void BeginImage(int size) { image.Begin(size); }
    void AddImageChunk(const uint8_t* chunk, int length);
    void ResetImage() { image.ResetImage(); }

    Key key{};
    tal::CaptchaImage image;

private:
    bool showOnImage_;
};
