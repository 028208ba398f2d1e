#pragma once
#include <cstdint>

// A colour from its red, green and blue parts as the canvas takes it (0x00BBGGRR).
inline uint32_t GdiColour(int r, int g, int b) {
    return static_cast<uint32_t>(b & 0xFF) << 16 | static_cast<uint32_t>(g & 0xFF) << 8 |
           static_cast<uint32_t>(r & 0xFF);
}

// Behind selected text when the colour chip cannot give its highlight cell
// (6, 2): light, so that the dark text drawn over it stays readable.
inline constexpr uint32_t kHighlightWithoutChip = 0xF8D5C4;
