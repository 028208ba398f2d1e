#pragma once
#include <cstdint>

// A colour from its red, green and blue parts as the canvas takes it (0x00BBGGRR).
inline uint32_t GdiColour(int r, int g, int b) {
    return static_cast<uint32_t>(b & 0xFF) << 16 | static_cast<uint32_t>(g & 0xFF) << 8 |
           static_cast<uint32_t>(r & 0xFF);
}
