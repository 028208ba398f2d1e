#include "effect/skill/ShownStatusList.h"

#include <cstddef>

namespace tal {

ShownStatusArray& ShownStatuses() {
    static ShownStatusArray statuses = [] {
        ShownStatusArray empty;
        empty.fill(-1);
        return empty;
    }();
    return statuses;
}

void ClearShownStatuses() { ShownStatuses().fill(-1); }

bool StatusColumnHasRoom(int inColumn, int screenHeight) {
    return inColumn * kStatusIconRowStep + kStatusIconTop < screenHeight - kStatusIconBottomMargin;
}

int StatusIconsPerColumn(int screenHeight) {
    int count = 0;
    while (count < kShownStatusSlots && StatusColumnHasRoom(count, screenHeight)) ++count;
    return count;
}

int32_t StatusAtPointer(int x, int y, int screenWidth, int screenHeight) {
    const int perColumn = StatusIconsPerColumn(screenHeight);
    // A screen too low for one row puts every icon in a column of its own,
    // the first one already a step to the left.
    const int rows = perColumn > 0 ? perColumn : 1;
    const int firstColumn = perColumn > 0 ? 0 : 1;
    const int fromRight = screenWidth - kStatusIconRight + kStatusIconHalf - x;
    const int fromTop = y - (kStatusIconTop + kStatusIconRowStep - kStatusIconHalf);
    if (fromRight < 0 || fromTop < 0) return -1;
    const int column = fromRight / kStatusIconColumnStep - firstColumn;
    const int row = fromTop / kStatusIconRowStep;
    if (column < 0 || row >= rows) return -1;
    // The gaps between icons belong to none.
    if (fromRight % kStatusIconColumnStep >= 2 * kStatusIconHalf) return -1;
    if (fromTop % kStatusIconRowStep >= 2 * kStatusIconHalf) return -1;
    const long entry = static_cast<long>(row) + static_cast<long>(column) * rows;
    if (entry < 0 || entry >= kShownStatusSlots) return -1;
    return ShownStatuses()[static_cast<size_t>(entry)];
}

}  // namespace tal
