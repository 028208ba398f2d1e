/*
 * Turns a BMP file into a picture to show and compressed bytes to upload. LoadCaptchaPicture
 * checks the name and the size on disk, then passes the bytes to PrepareCaptchaPicture, which
 * reports the first check that fails in result.
 */
#include "ui/windows/progress_events_options/events/CaptchaPicture.h"

#include "platform/Fs.h"
#include "ui/windows/progress_events_options/events/CaptchaImage.h"

#include <zlib.h>

namespace tal::antibot {

// The two must be different objects, because the target is reset before the source is read.
void CopyPicture(CBitmapRes& to, const CBitmapRes& from) {
    to.Reset();
    to.width = from.width;
    to.height = from.height;
    to.hasAlpha = from.hasAlpha;
    to.pixels = from.pixels;
}

std::vector<std::string> ListCaptchaFiles() { return tal::platform::ListFolder(kCaptchaFolder, "*.bmp"); }

CaptchaPicture PrepareCaptchaPicture(const std::vector<uint8_t>& file) {
    CaptchaPicture out;
    if (file.empty() || !out.picture->LoadBmp(file.data(), file.size(), false)) {
        out.result = CaptchaPicture::kUnreadable;
        out.picture->Reset();
        return out;
    }
    // From here on a refused file still returns its decoded picture; only an unreadable one is
    // reset.
    if (out.picture->width != kCaptchaWidth || out.picture->height != kCaptchaHeight) {
        out.result = CaptchaPicture::kWrongSize;
        return out;
    }
    if (file.size() > static_cast<size_t>(tal::CaptchaImage::kMaxImageBytes)) {
        out.result = CaptchaPicture::kTooLarge;
        return out;
    }
    // Room for the worst case, so compress never runs out of buffer.
    uLongf size = compressBound(static_cast<uLong>(file.size()));
    out.compressed.resize(size);
    // The length must fit the 16-bit size field that BuildRegister writes.
    if (compress(out.compressed.data(), &size, file.data(), static_cast<uLong>(file.size())) != Z_OK ||
        size == 0 || size > 0xFFFF) {
        out.compressed.clear();
        out.result = CaptchaPicture::kCompressFailed;
        return out;
    }
    // Drops the unused tail: 39600 bytes of input reserve 39624, and compress sets size to what it
    // really wrote.
    out.compressed.resize(size);
    out.result = CaptchaPicture::kOk;
    return out;
}

CaptchaPicture LoadCaptchaPicture(const std::string& name) {
    CaptchaPicture out;
    // Only a bare file name is accepted; anything that could name another folder or drive returns
    // the default result.
    if (name.empty() || name == "." || name == ".." || name.find_first_of("\\/:") != std::string::npos ||
        name.find('\0') != std::string::npos)
        return out;
    const std::string path = std::string(kCaptchaFolder) + "\\" + name;
    if (!tal::platform::StaysInsideFolder(path)) return out;
    uint64_t size = 0;
    if (!tal::platform::FileSize(path, size)) return out;
    // Measured before it is read: a file this large is refused unread.
    if (size > static_cast<uint64_t>(tal::CaptchaImage::kMaxImageBytes) * 64) {
        out.result = CaptchaPicture::kTooLarge;
        return out;
    }
    std::vector<uint8_t> bytes;
    if (!tal::platform::ReadWholeFile(path, bytes)) return out;
    return PrepareCaptchaPicture(bytes);
}

}  // namespace tal::antibot
