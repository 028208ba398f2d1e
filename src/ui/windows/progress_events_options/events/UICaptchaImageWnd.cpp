/*
 * Hands arriving bytes to the image and, once a transfer has ended, mirrors the result into the
 * image control: a held picture is copied, otherwise the control is blanked.
 */
#include "ui/windows/progress_events_options/events/UICaptchaImageWnd.h"

#include "ui/controls/UIString.h"
#include "ui/windows/progress_events_options/events/CaptchaPicture.h"

tal::CaptchaImage::Step UICaptchaImageWnd::AddImageChunk(const uint8_t* chunk, int length) {
    const tal::CaptchaImage::Step step = image.AddChunk(chunk, length);
    if (step == tal::CaptchaImage::Step::kWaiting) return step;
    ShowImage();
    if (step == tal::CaptchaImage::Step::kShown && showOnImage_) SetShow(1);
    Invalidate();
    return step;
}

void UICaptchaImageWnd::ResetImage() {
    image.ResetImage();
    ShowImage();
}

void UICaptchaImageWnd::MakeImageControl(int ix, int iy) {
    imageControl = new UICaptchaImage;
    imageControl->Create(kImageWidth, kImageHeight);
    imageControl->Move(ix, iy);
    AddChild(imageControl);
    ShowImage();
}

void UICaptchaImageWnd::ShowImage() {
    // The image can complete before the control exists; MakeImageControl calls this again, so a
    // picture that came early still appears.
    if (!imageControl) return;
    if (image.HasImage())
        tal::antibot::CopyPicture(imageControl->picture, image.Image());
    else
        imageControl->picture.Reset();
    imageControl->Invalidate();
}
