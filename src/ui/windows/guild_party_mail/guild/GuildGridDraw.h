#pragma once
// The grid the guild's list tabs share: a header row and rows of 19 pixels
// in fixed columns, the selection bar, and the scroll state under it.
#include <cstdint>
#include <vector>

class UIWindow;
class UIScrollBar;

namespace tal::ui {

struct GuildGridScroll {
    int firstRow = 0;
    int selected = -1;
    int step = 1;
    int page = 11;
    int scrollable = 0;

    // The scroll bar follows; the first row is kept in range.
    void Update(int records, UIScrollBar* bar);
    // The change of the first row.
    int ScrollBy(int rows, int records, UIScrollBar* bar);
    // The record under (px, py) of rows from y 65; -1 for none.
    int RecordAt(int px, int py, int windowWidth, int rows, int records) const;
};

// Cells of 12 rows (header and 11) or more from x 5, y 46 in chip (2, 2)
// over a background in chip (14, 6).
void DrawGuildGrid(UIWindow& window, const std::vector<int>& widths, int rows, int backgroundHeight);
uint32_t GuildChipColour(int column, int row);

}  // namespace tal::ui
