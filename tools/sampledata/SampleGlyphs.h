#pragma once
// A 3 x 5 pixel font for the labels the sample pictures carry: digits, '+'
// and the capital letters, each row three bits (left high), top row first.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tal::tools {

inline uint8_t GlyphRow(char c, int row) {
    static constexpr std::array<std::array<uint8_t, 5>, 10> kDigits = {{
        {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
        {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
    }};
    static constexpr std::array<std::array<uint8_t, 5>, 26> kLetters = {{
        {2, 5, 7, 5, 5}, {6, 5, 6, 5, 6}, {3, 4, 4, 4, 3}, {6, 5, 5, 5, 6}, {7, 4, 6, 4, 7}, {7, 4, 6, 4, 4},
        {3, 4, 5, 5, 3}, {5, 5, 7, 5, 5}, {7, 2, 2, 2, 7}, {1, 1, 1, 5, 2}, {5, 5, 6, 5, 5}, {4, 4, 4, 4, 7},
        {5, 7, 7, 5, 5}, {6, 5, 5, 5, 5}, {2, 5, 5, 5, 2}, {6, 5, 6, 4, 4}, {2, 5, 5, 6, 3}, {6, 5, 6, 5, 5},
        {3, 4, 2, 1, 6}, {7, 2, 2, 2, 2}, {5, 5, 5, 5, 7}, {5, 5, 5, 5, 2}, {5, 5, 7, 7, 5}, {5, 5, 2, 5, 5},
        {5, 5, 2, 2, 2}, {7, 1, 2, 4, 7},
    }};
    if (row < 0 || row > 4) return 0;
    const auto r = static_cast<size_t>(row);
    if (c >= '0' && c <= '9') return kDigits[static_cast<size_t>(c - '0')][r];
    if (c >= 'A' && c <= 'Z') return kLetters[static_cast<size_t>(c - 'A')][r];
    if (c == '+') return std::array<uint8_t, 5>{0, 2, 7, 2, 0}[r];
    return 0;
}

// True where the label, centred in w x h at scale 1 (advance 4), is lit.
inline bool LabelPixel(const std::string& label, int w, int h, int x, int y) {
    const int textW = static_cast<int>(label.size()) * 4 - 1;
    const int lx = x - (w - textW) / 2, ly = y - (h - 5) / 2;
    if (lx < 0 || ly < 0 || lx >= textW || ly >= 5 || lx % 4 == 3) return false;
    return (GlyphRow(label[static_cast<size_t>(lx / 4)], ly) >> (2 - lx % 4) & 1) != 0;
}

// True where the label, its letters stacked top to bottom at the scale
// (advance 6 x scale), centred in w x h, is lit.
inline bool StackedLabelPixel(const std::string& label, int scale, int w, int h, int x, int y) {
    const int step = 6 * scale, textH = static_cast<int>(label.size()) * step - scale;
    const int left = (w - 3 * scale) / 2, top = (h - textH) / 2;
    const int lx = x - left, ly = y - top;
    if (lx < 0 || lx >= 3 * scale || ly < 0 || ly >= textH || ly % step >= 5 * scale) return false;
    return (GlyphRow(label[static_cast<size_t>(ly / step)], ly % step / scale) >> (2 - lx / scale) & 1) != 0;
}

}  // namespace tal::tools
