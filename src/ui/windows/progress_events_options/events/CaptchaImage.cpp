#include "ui/windows/progress_events_options/events/CaptchaImage.h"

#include "foundation/Log.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>

namespace tal {
namespace {

// One line for the first bad image; a server that keeps sending them does
// not fill the log.
void LogBadCaptchaOnce(const char* what) {
    static std::atomic<bool> logged{false};
    if (!logged.exchange(true)) Logf("captcha image refused: %s", what);
}

}  // namespace

bool CaptchaImage::Begin(int size) {
    buffer_.clear();
    announced_ = 0;
    if (size <= 0 || size > kMaxAnnouncedBytes) {
        LogBadCaptchaOnce("announced size out of range");
        return false;
    }
    announced_ = size;
    buffer_.reserve(static_cast<size_t>(size));
    return true;
}

CaptchaImage::Step CaptchaImage::AddChunk(const uint8_t* chunk, int length) {
    if (announced_ == 0 || !chunk || length <= 0) return Step::kWaiting;
    const int room = announced_ - Received();
    buffer_.insert(buffer_.end(), chunk, chunk + std::min(length, room));
    if (Received() < announced_) return Step::kWaiting;
    announced_ = 0;
    return Decode() ? Step::kShown : Step::kRefused;
}

void CaptchaImage::ResetImage() {
    announced_ = 0;
    buffer_.clear();
    compressed_.clear();
    image_.Reset();
}

bool CaptchaImage::Decode() {
    std::vector<uint8_t> bmp(kMaxImageBytes);
    uLongf size = static_cast<uLongf>(bmp.size());
    const int status = uncompress(bmp.data(), &size, buffer_.data(), static_cast<uLong>(buffer_.size()));
    compressed_.swap(buffer_);
    buffer_.clear();
    // The BMP reader checks its header's sizes against the inflated bytes; a
    // colour depth it does not read is refused here, where it is logged once.
    const bool readableDepth = status == Z_OK && CBitmapRes::ReadsBmpDepth(bmp.data(), size);
    if (!readableDepth || !image_.LoadBmp(bmp.data(), size, false)) {
        image_.Reset();
        compressed_.clear();
        LogBadCaptchaOnce(status != Z_OK ? "not a zlib stream within 39600 bytes" : "not a BMP image of 8 or 24 bits");
        return false;
    }
    return true;
}

}  // namespace tal
