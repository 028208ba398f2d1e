#pragma once
// A captcha picture as staff register it: a plain file name of the captcha
// folder, read once, checked to be a 220 x 90 bitmap the receivers can
// inflate (their buffer holds 39,600 bytes), and compressed whole with zlib
// into a size the 16-bit announcement can carry.
#include "resource/CBitmapRes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tal::antibot {

inline constexpr const char* kCaptchaFolder = "captcha";
inline constexpr int kCaptchaWidth = 220;
inline constexpr int kCaptchaHeight = 90;

// Pictures are not copyable resources: the pixels are copied instead.
void CopyPicture(CBitmapRes& to, const CBitmapRes& from);

// "*.bmp" names of the captcha folder.
std::vector<std::string> ListCaptchaFiles();

struct CaptchaPicture {
    enum Result { kOk, kUnreadable, kWrongSize, kTooLarge, kCompressFailed };
    Result result = kUnreadable;
    std::unique_ptr<CBitmapRes> picture = std::make_unique<CBitmapRes>();
    std::vector<uint8_t> compressed;
};

// The file's bytes: kTooLarge when the receivers could not inflate them
// (24-bit and 16-bit pictures), kCompressFailed when the stream would not
// fit its 16-bit size.
CaptchaPicture PrepareCaptchaPicture(const std::vector<uint8_t>& file);

// A name with a separator, a drive or ".." is refused before any file is
// touched; so is a file larger than any captcha could be.
CaptchaPicture LoadCaptchaPicture(const std::string& name);

}  // namespace tal::antibot
