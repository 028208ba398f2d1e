#include "ui/windows/progress_events_options/events/UICaptchaImageWnd.h"

void UICaptchaImageWnd::AddImageChunk(const uint8_t* chunk, int length) {
    if (image.AddChunk(chunk, length) != tal::CaptchaImage::Step::kShown) return;
    if (showOnImage_) SetShow(1);
    Invalidate();
}
