#pragma once
// The plain barter windows' single column of 32-pixel rows and their grips'
// size rules.
#include <algorithm>

namespace tal::barter_ui {

// The list position in the row under the point of a list whose rows start
// at 17 and whose list area is 40 <= x < width - 20; -1 outside.
inline int RowPosition(int x, int y, int width, int rowCount, int firstRow, int listSize) {
    if (x < 40 || x >= width - 20 || y < 17 || y >= 17 + 32 * rowCount) return -1;
    const int position = firstRow + (y - 17) / 32;
    return position < listSize ? position : -1;
}

// 248, 280 or 312.
inline int SnapWidth(int wanted) { return 280 + (std::clamp(wanted, 232, 320) - 280) / 32 * 32; }
// 120, 152, ..., 312.
inline int SnapHeight(int wanted) { return 120 + 32 * ((std::clamp(wanted, 120, 336) - 120) / 32); }

}  // namespace tal::barter_ui
