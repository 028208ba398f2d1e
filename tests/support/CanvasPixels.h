#pragma once
// A window canvas's pixels, read the two ways the interface tests compare them.
#include "3dlib/CDCBitmap.h"
#include "ui/framework/UIWindow.h"

#include <cstdint>

namespace tal::test {

// The pixel without its alpha: 0xRRGGBB.
inline uint32_t Rgb(const UIWindow& w, int x, int y) { return w.canvas->pixels[y * w.canvas->width + x] & 0xFFFFFF; }

// The pixel as a GDI colour value, red in the low byte.
inline uint32_t GdiColor(const UIWindow& w, int x, int y) {
    const uint32_t p = w.canvas->pixels[y * w.canvas->width + x];
    return (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
}

}  // namespace tal::test
