#pragma once
// What the captcha question and preview windows share: the 4-byte key of
// the image they show, the image as it arrives, and the image control it is
// shown in once complete.
#include "ui/framework/UIFrameWnd.h"
#include "ui/windows/progress_events_options/events/CaptchaImage.h"

#include <array>
#include <cstdint>

class UICaptchaImage;

class UICaptchaImageWnd : public UIFrameWnd {
public:
    using Key = std::array<uint8_t, 4>;
    static constexpr int kImageWidth = 220;
    static constexpr int kImageHeight = 90;

    // showOnImage: the window shows itself once its image is complete (the
    // question waits to be put instead).
    explicit UICaptchaImageWnd(bool showOnImage) : showOnImage_(showOnImage) {}

    void BeginImage(int size) { image.Begin(size); }
    // kShown or kRefused once the transfer completed.
    tal::CaptchaImage::Step AddImageChunk(const uint8_t* chunk, int length);
    void ResetImage();

    Key key{};
    tal::CaptchaImage image;
    UICaptchaImage* imageControl = nullptr;

protected:
    // The image control at (ix, iy), 220 x 90.
    void MakeImageControl(int ix, int iy);

private:
    void ShowImage();
    bool showOnImage_;
};
