#pragma once
// A captcha image as the server sends it: announced by size, then appended
// chunk by chunk; once the announced size is reached the bytes are inflated
// (zlib) and read as a BMP. The question, preview and register windows each
// keep one. Main thread only.
#include "resource/CBitmapRes.h"

#include <cstdint>
#include <vector>

namespace tal {

class CaptchaImage {
public:
    // The inflated BMP never exceeds this many bytes.
    static constexpr int kMaxImageBytes = 39600;
    // What zlib may make of kMaxImageBytes at worst (compressBound); a larger
    // announcement cannot be a captcha and is refused.
    static constexpr int kMaxAnnouncedBytes = kMaxImageBytes + (kMaxImageBytes >> 12) + (kMaxImageBytes >> 14) + 13;

    enum class Step { kWaiting, kShown, kRefused };

    // A new transfer of size bytes; the image shown so far stays until the
    // new one is complete. False (no transfer) for a size of 0 or above
    // kMaxAnnouncedBytes.
    bool Begin(int size);
    // Appends the chunk, cut to the room the announcement leaves. kShown when
    // the transfer completed into a readable image, kRefused when it
    // completed into bytes that are not one (nothing is shown then), and
    // kWaiting otherwise, also without a transfer.
    Step AddChunk(const uint8_t* chunk, int length);
    // No image shown and no transfer.
    void ResetImage();

    bool HasImage() const { return image_.width > 0; }
    const CBitmapRes& Image() const { return image_; }
    // The compressed bytes of the last complete image (the register window
    // uploads them as they came).
    const std::vector<uint8_t>& Compressed() const { return compressed_; }
    int Announced() const { return announced_; }
    int Received() const { return static_cast<int>(buffer_.size()); }

private:
    bool Decode();

    int announced_ = 0;  // 0: no transfer
    std::vector<uint8_t> buffer_;
    std::vector<uint8_t> compressed_;
    CBitmapRes image_;
};

}  // namespace tal
