// The hot-key window's canvas: the chrome, two columns of key and
// description cells, the page number and the frame lines; the row under the
// pointer and its tool tip.
#include "ui/windows/shortcut/UIHotKeyWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UITab.h"

#include <cstdio>
#include <string>

namespace {

// Turns the current page's entries into pixels, and a point back into a row. Both directions share
// one geometry: title, tab bar and margin on top, then 18 rows of 20 pixels in each half. OnDraw
// measures the title and button bars first, because the rows, the frame lines and HitTestRow all
// count from those heights. EntrySlot turns an entry number into the scripts' slot, and
// ShownBinding supplies the text, so unsaved edits show in cells and tool tip alike.
constexpr int kHotKeyDrawTitle = 1494;
constexpr int kHotKeyDrawUnknownKey = 1700;
constexpr int kHotKeyDrawNoKey = 1518;
constexpr uint32_t kHotKeyDrawLine = 0xC0C0C0;
constexpr uint32_t kHotKeyDrawSelected = 0xE1E1FF;
constexpr uint32_t kHotKeyDrawText = 0x000000;
constexpr uint32_t kHotKeyDrawPage = 0x7F3CFF;
constexpr uint32_t kHotKeyDrawPageCount = 0x666666;
constexpr uint32_t kHotKeyDrawOutline = 0xFFFFFF;
// Indexed by curTab: with a larger kTabCount and no colour added here, the new tab's key cells
// would be filled with 0, black.
constexpr uint32_t kHotKeyDrawKeyCell[UIHotKeyWnd::kTabCount] = {0xFFEFD6, 0xEFD6FF, 0xDFFFFE, 0xDFFFFE};
constexpr int kHotKeyDrawDescWidth = 130;
constexpr int kHotKeyDrawRowLine = 215;

}  // namespace

// Rows count down the left half first, then the right. With a title height of 17 they start at y
// 40, so y 85 is line (85 - 40) / 20 = 2; in the right half that is row 20, and on page 2 entry
// 56, which must be below the tab's entry count.
int UIHotKeyWnd::HitTestRow(int px, int py) const {
    const int top = titleHeight + kTabBarHeight + kMargin;
    if (px < kMargin || px > width - kMargin || py < top || py > height - bottomBarHeight - kMargin) return -1;
    const int line = (py - top) / kRowHeight;
    // A window taller than its rows has room below the last one.
    if (line >= kRowsPerColumn) return -1;
    const int row = line + (px > width / 2 ? kRowsPerColumn : 0);
    return row + kRowsPerPage * (page - 1) < EntryCount(curTab) ? row : -1;
}

void UIHotKeyWnd::OnMouseHover(int px, int py) {
    const int row = HitTestRow(px, py);
    if (row < 0) return;
    const int slot = EntrySlot(curTab, row + kRowsPerPage * (page - 1));
    if (slot < 0) return;
    const HotKeyInfo info = ShownBinding(curTab, slot);
    if (info.desc.empty()) return;
    // The half comes from row / 18, which is 0 or 1; the - 1 in the next line puts the tip one row
    // above the entry.
    int sx = 20 + (row / kRowsPerColumn) * width / 2;
    int sy = kRowHeight * (row % kRowsPerColumn - 1) + kMargin + kTabBarHeight + titleHeight;
    ToScreen(sx, sy);
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->ShowBalloonText(info.desc, sx, sy, 0xFFFFFFFF, 0);
}

void UIHotKeyWnd::OnDraw() {
    if (height == titleHeight) return;
    ClearDC(kColourKey);
    DrawBody(titleHeight, 0, nullptr);
    // A missing picture draws nothing: the layout keeps its heights then.
    if (const int drawn = DrawTitleBar(false, MsgStr(kHotKeyDrawTitle).c_str()); drawn > 0) titleHeight = drawn;
    if (const int drawn = DrawButtonBar(0, 0, 1); drawn > 0) bottomBarHeight = drawn;

    const int count = EntryCount(curTab);
    const int first = paging ? kRowsPerPage * (page - 1) : 0;
    for (int row = 0; row < kRowsPerPage && first + row < count; ++row) {
        const int slot = EntrySlot(curTab, first + row);
        // A skipped entry leaves its row blank and the later ones do not move up, so each row
        // still matches what HitTestRow reports.
        if (slot < 0) continue;
        const HotKeyInfo info = ShownBinding(curTab, slot);
        if (!info.desc.empty()) DrawEntry(row, info);
    }
    if (paging) DrawPageText();
    DrawFrameLines();
}

void UIHotKeyWnd::DrawEntry(int row, const HotKeyInfo& info) {
    const bool left = row < kRowsPerColumn;
    const int x0 = left ? kMargin : width / 2;
    const int right = left ? width / 2 : width - kMargin;
    const int rowY = kRowHeight * (row % kRowsPerColumn) + kMargin + kTabBarHeight + titleHeight;
    std::string keyText = info.keyDes;
    if (keyText.empty()) keyText = MsgStr(info.key1 != 0 ? kHotKeyDrawUnknownKey : kHotKeyDrawNoKey);

    FillBox(right - kKeyCellWidth, rowY, kKeyCellWidth, kRowHeight - 1,
            kHotKeyDrawKeyCell[static_cast<size_t>(curTab)]);
    // Painted over the key cell's colour but before the lines and texts, which must stay visible.
    // In the left column it ends at the column's edge: 3 + 1 + width / 2 - 4 = width / 2.
    if (row == selectedRow) FillBox(x0 + 1, rowY, width / 2 - 4, kRowHeight - 1, kHotKeyDrawSelected);
    FillBox(x0, rowY + kRowHeight - 1, kHotKeyDrawRowLine, 1, kHotKeyDrawLine);
    FillBox(right - kKeyCellWidth, rowY, 1, kRowHeight, kHotKeyDrawLine);

    const std::string shown = MakeDisplayText(info.desc.c_str(), kHotKeyDrawDescWidth, 0, 12, 0);
    const int descWidth = right - kKeyCellWidth - x0;
    DrawTextCentered(x0, rowY + 5, shown.c_str(), descWidth, 0, 12, kHotKeyDrawText, false);
    DrawTextCentered(right - kKeyCellWidth, rowY + 5, keyText.c_str(), kKeyCellWidth, 0, 12, kHotKeyDrawText, false);
}

void UIHotKeyWnd::DrawPageText() {
    char both[32], number[16], rest[20];
    std::snprintf(both, sizeof both, "%d / %d", page, pageCount);
    std::snprintf(number, sizeof number, "%d", page);
    std::snprintf(rest, sizeof rest, " / %d", pageCount);
    const int arrowX = leftArrow ? leftArrow->x : width - 80;
    const int arrowWidth = leftArrow ? leftArrow->width : 0;
    // Centres the whole text in a span that starts at the left arrow and is 60 pixels wider than
    // it: an arrow of 12 and a text of 30 give an offset of (12 - 30 + 60) / 2 = 21.
    const int tx = arrowX + (arrowWidth - GetTextWidth(both, 0, 0, 11, true, false) + 60) / 2;
    DrawTextOutlined(tx, 25, number, 0, kHotKeyDrawPage, kHotKeyDrawOutline, 0, 11, true, false);
    DrawTextOutlined(tx + GetTextWidth(number, 0, 0, 11, true, false), 25, rest, 0, kHotKeyDrawPageCount,
                     kHotKeyDrawOutline, 0, 11, true, false);
}

void UIHotKeyWnd::DrawFrameLines() {
    const int top = kMargin + kTabBarHeight + titleHeight;
    const int frameHeight = height - 2 * kMargin - bottomBarHeight - kTabBarHeight - titleHeight;
    if (frameHeight <= 0) return;
    DrawRect(kMargin, top, width - 2 * kMargin, frameHeight, kHotKeyDrawLine);
    FillBox(width / 2, top, 1, frameHeight, kHotKeyDrawLine);
    // Two short posts join the frame to the tab bar's lower edge; width - 4 is the frame's last
    // pixel column, 3 + (width - 6) - 1.
    FillBox(kMargin, top - 3, 1, 3, kHotKeyDrawLine);
    FillBox(width - 4, top - 3, 1, 3, kHotKeyDrawLine);
    if (tabs) {
        const int tabsRight = tabs->x + tabs->width;
        if (tabsRight < width - kMargin) FillBox(tabsRight, top - 1, width - kMargin - tabsRight, 1, kHotKeyDrawLine);
    }
}
