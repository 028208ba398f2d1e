#pragma once
// The captcha and bot-report windows in the sample data: their buttons, and
// a captcha folder with one picture to register. The practice server puts
// the same picture to the player (PracticeCaptcha).
#include "foundation/ByteWriter.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// What the sample captcha reads.
inline constexpr const char kSampleCaptchaAnswer[] = "4817";
inline constexpr const char kSampleCaptchaFile[] = "captcha/heron_4817.bmp";

namespace antibot_detail {
inline constexpr int kCaptchaW = 220, kCaptchaH = 90;
// 5 x 7 digits, one row a byte (bit 4 the left column).
inline constexpr uint8_t kDigits[10][7] = {
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
};

}  // namespace antibot_detail

// A 220 x 90 8-bit bitmap file with the digits drawn large over a few lines
// (inline: the practice server draws the same picture).
inline std::vector<uint8_t> SampleCaptchaBmp(const std::string& digits) {
    // Index 0 paper, 1 ink, 2 the lines that cross it.
    std::vector<uint8_t> pixels(static_cast<size_t>(antibot_detail::kCaptchaW) * antibot_detail::kCaptchaH, 0);
    const int scale = 6, advance = 6 * scale;
    const int left = (antibot_detail::kCaptchaW - advance * static_cast<int>(digits.size()) + scale) / 2;
    const int top = (antibot_detail::kCaptchaH - 7 * scale) / 2;
    for (int y = 0; y < antibot_detail::kCaptchaH; ++y)
        for (int x = 0; x < antibot_detail::kCaptchaW; ++x)
            if ((x + 2 * y) % 37 == 0 || (3 * x - y + 400) % 53 == 0) pixels[static_cast<size_t>(y) * antibot_detail::kCaptchaW + x] = 2;
    for (size_t i = 0; i < digits.size() && i < 5; ++i) {
        if (digits[i] < '0' || digits[i] > '9') continue;
        const uint8_t* glyph = antibot_detail::kDigits[digits[i] - '0'];
        const int gx = left + advance * static_cast<int>(i), gy = top + (i % 2 ? 4 : -4);
        for (int row = 0; row < 7 * scale; ++row)
            for (int column = 0; column < 5 * scale; ++column)
                if (glyph[row / scale] & (0x10 >> (column / scale)))
                    pixels[static_cast<size_t>(gy + row) * antibot_detail::kCaptchaW + gx + column] = 1;
    }
    const uint32_t palette[3] = {0xF4F1E8, 0x1E2A6B, 0x9A9A9A};
    ByteWriter w;
    const uint32_t offset = 14 + 40 + 256 * 4;
    w.U16(0x4D42);
    w.U32(offset + static_cast<uint32_t>(pixels.size()));
    w.U32(0);
    w.U32(offset);
    w.U32(40);
    w.I32(antibot_detail::kCaptchaW);
    w.I32(antibot_detail::kCaptchaH);
    w.U16(1);
    w.U16(8);
    w.U32(0);
    w.U32(static_cast<uint32_t>(pixels.size()));
    w.U32(2835);
    w.U32(2835);
    w.U32(256);
    w.U32(0);
    for (int i = 0; i < 256; ++i) w.U32(i < 3 ? palette[i] : 0);
    // Bottom row first; 220 bytes a row need no padding.
    for (int y = antibot_detail::kCaptchaH - 1; y >= 0; --y) w.Raw(pixels.data() + static_cast<size_t>(y) * antibot_detail::kCaptchaW, antibot_detail::kCaptchaW);
    return w.Bytes();
}


void AddSampleAntiBotAssets(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
