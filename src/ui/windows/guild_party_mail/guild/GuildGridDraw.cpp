/*
 * Keeps a list's scroll position in range, maps clicks to records and paints the cells, all on one
 * 19-pixel row pitch. ScrollBy goes through Update, so firstRow is clamped before it is used
 * again. The header row starts at y 46 and the first record row at 65, which RecordAt counts from.
 */
#include "ui/windows/guild_party_mail/guild/GuildGridDraw.h"

#include "ui/controls/GdiColour.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIWindow.h"

#include <algorithm>

namespace tal::ui {

uint32_t GuildChipColour(int column, int row) {
    int r = 0, g = 0, b = 0;
    GetColorChipColor(column, row, r, g, b);
    return GdiColour(r, g, b);
}

void GuildGridScroll::Update(int records, UIScrollBar* bar) {
    // Rounds up to whole rows: 25 records at step 2 take 13. step must not be 0.
    const int total = (records + step - 1) / step;
    // With 30 rows and a page of 11 the last first row is 19; a list that fits gives 0 and returns
    // to the top.
    const int maximum = std::max(0, total - page);
    scrollable = maximum > 0 ? 1 : 0;
    firstRow = scrollable ? std::clamp(firstRow, 0, maximum) : 0;
    if (bar) {
        bar->SetRange(maximum, page, total);
        bar->SetPos(firstRow);
    }
}

int GuildGridScroll::ScrollBy(int rows, int records, UIScrollBar* bar) {
    const int before = firstRow;
    firstRow += rows;
    Update(records, bar);
    // This is the movement left after clamping: from row 18 with a maximum of 19, asking for 3
    // returns 1.
    return firstRow - before;
}

int GuildGridScroll::RecordAt(int px, int py, int windowWidth, int rows, int records) const {
    if (px < 4 || px > windowWidth - 14 || py < 65 || py > 65 + 19 * rows - 1) return -1;
    // With firstRow 5 and step 1, a click at y 103 gives 5 + 38 / 19 = record 7. Rows past the
    // last record give -1.
    const int record = firstRow * step + (py - 65) / 19;
    return record < records ? record : -1;
}

void DrawGuildGrid(UIWindow& window, const std::vector<int>& widths, int rows, int backgroundHeight) {
    window.FillBox(4, 45, window.width - 22, backgroundHeight, GuildChipColour(14, 6));
    const uint32_t cell = GuildChipColour(2, 2);
    for (int row = 0; row < rows; ++row) {
        int x = 0;
        for (int w : widths) {
            // Cells are 18 high on a 19 pitch and one pixel apart sideways, so the background
            // shows through as grid lines.
            window.FillBox(x + 5, 46 + 19 * row, w, 18, cell);
            x += w + 1;
        }
    }
}

}  // namespace tal::ui
