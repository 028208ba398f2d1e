/*
 * Fits a map of cells into a square picture: one function works out the scale and centring
 * offsets, the other uses them to turn a cell into a picture point with y flipped.
 */
#include "ui/windows/navigation/NaviRouteDots.h"

#include <cmath>

namespace {

// Truncated towards zero; cells far outside any map stay within int.
int RouteDotsToInt(float v) {
    if (std::isnan(v)) return 0;
    // 2147483520 is the largest float below 2^31; casting a float beyond the range of int is
    // undefined.
    if (v >= 2147483520.0f) return 2147483520;
    if (v <= -2147483520.0f) return -2147483520;
    return static_cast<int>(v);
}

}  // namespace

float FitMapToSquare(int& offX, int& offY, int width, int height, float size) {
    offX = 0;
    offY = 0;
    if (width <= 0 && height <= 0) return 0.0f;
    if (width > height) {
        const float scale = size / static_cast<float>(width);
        // A 200x100 map in size 100 has scale 0.5 and offY 25, so cell y 0 lands at 75 and y 100
        // at 25.
        offY = RouteDotsToInt(static_cast<float>(static_cast<long long>(width) - height) * 0.5f * scale);
        return scale;
    }
    if (width < height) {
        const float scale = size / static_cast<float>(height);
        offX = RouteDotsToInt(static_cast<float>(static_cast<long long>(height) - width) * 0.5f * scale);
        return scale;
    }
    return size / static_cast<float>(width);
}

NaviPoint NaviCellToSquare(int x, int y, float scale, int offX, int offY, float size) {
    return {RouteDotsToInt(static_cast<float>(x) * scale + static_cast<float>(offX)),
            RouteDotsToInt(size - (static_cast<float>(y) * scale + static_cast<float>(offY)))};
}
