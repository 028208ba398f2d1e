/*
 * Keeps a list of items and shows it as a scrolled grid; the visible page follows from firstRow,
 * rowCount and columnCount. Resizing sets the two counts, and UpdateScrollBar then brings firstRow
 * back into range. Drawing and hit testing both start at firstRow * columnCount and step over
 * unlisted entries in the same way, so that a click finds the icon under it. Code that fills the
 * list has to call UpdateScrollBar afterwards, because firstRow may lie past the new end.
 */
#include "ui/windows/items/base/UIItemBaseWnd.h"

#include "gamestate/CGameState.h"
#include "resource/CBitmapRes.h"
#include "ui/controls/UIResizer.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

constexpr const char* kLeftEdge = TAL_UI_FOLDER "basic_interface\\itemwin_left.bmp";
constexpr const char* kRightEdge = TAL_UI_FOLDER "basic_interface\\itemwin_right.bmp";
constexpr int kEdgeTile = 8;
constexpr int kCancelDrag = 18;

}  // namespace

UIItemBaseWnd::~UIItemBaseWnd() { items.clear(); }

void UIItemBaseWnd::DragAndDrop(int, int, void*) { tal::ui::GameModeMsg(kCancelDrag); }

bool UIItemBaseWnd::IsUnlisted(const ItemInfo& item) {
    return CGameState::IsId9001To9499(item.GetItemId()) && item.damaged != 0;
}

// Unlisted entries take no cell, so cell number and list position drift apart. With 7 columns and
// firstRow 2 the walk starts at position 14; if position 15 is unlisted, cell 1 answers 16.
int UIItemBaseWnd::PositionInCell(int cell) const {
    if (cell < 0 || columnCount <= 0) return -1;
    const int start = firstRow * columnCount;
    if (start >= static_cast<int>(items.size())) return -1;
    int position = start, shown = 0;
    for (auto it = std::next(items.begin(), start); it != items.end(); ++it, ++position) {
        if (IsUnlisted(*it)) continue;
        if (shown == cell) return position;
        ++shown;
    }
    return -1;
}

// The column is not limited here, so a point past the last column yields a cell number of the next
// row; callers have to check the right edge themselves, as GetItemAt does.
int UIItemBaseWnd::CellAt(int x, int y, int gridLeft) const {
    if (x < gridLeft || y < kGridTop || y >= kGridTop + kCell * rowCount || columnCount <= 0) return -1;
    const int column = (x - gridLeft) / kCell;
    return column + ((y - kGridTop) / kCell) * columnCount;
}

int UIItemBaseWnd::GetIndexAt(int x, int y) const {
    if (x < kGridLeft || y < kGridTop || y >= kGridTop + kCell * rowCount || columnCount <= 0) return -1;
    const int column = std::min((x - kGridLeft) / kCell, columnCount - 1);
    return PositionInCell(column + ((y - kGridTop) / kCell) * columnCount);
}

ItemInfo UIItemBaseWnd::GetItemAt(int x, int y) const {
    // A point left of the grid passes this test, but CellAt answers -1 for it and the result is an
    // empty record.
    if (x >= width - 20 || (x - kGridLeft) / kCell > columnCount - 1) return ItemInfo();
    return GetItemByIndex(PositionInCell(CellAt(x, y, kGridLeft)));
}

ItemInfo UIItemBaseWnd::GetItemByIndex(int position) const {
    if (position < 0 || position >= static_cast<int>(items.size())) return ItemInfo();
    return *std::next(items.begin(), position);
}

bool UIItemBaseWnd::HasItemId(const std::string& idText) const {
    return std::any_of(items.begin(), items.end(), [&](const ItemInfo& item) { return item.itemId == idText; });
}

void UIItemBaseWnd::UpdateScrollBar() {
    if (!scrollBar) return;
    // Rounds up to whole rows: 15 entries in 7 columns give (15 + 6) / 7 = 3. Unlisted entries are
    // counted too.
    const int total = columnCount > 0 ? (static_cast<int>(items.size()) + columnCount - 1) / columnCount : 0;
    const int most = std::max(0, total - rowCount);
    scrollable = most != 0;
    if (scrollable) {
        scrollBar->SetRange(most, rowCount, total);
        firstRow = std::clamp(firstRow, 0, most);
        scrollBar->SetPos(firstRow);
    } else {
        firstRow = 0;
        scrollBar->SetRange(0, rowCount, total);
    }
    scrollBar->Invalidate();
}

int UIItemBaseWnd::ScrollRows(int delta) {
    const int old = firstRow;
    if (old + delta == old) return 0;
    firstRow = old + delta;
    UpdateScrollBar();
    if (!scrollBar) firstRow = std::max(0, firstRow);
    Invalidate();
    // With a bar, UpdateScrollBar has clamped firstRow by now, so this can be less than asked:
    // from row 4 with a last start of 5, a delta of 3 answers 1.
    return firstRow - old;
}

void UIItemBaseWnd::ResizeTo(int kind, int wantedWidth, int wantedHeight) {
    if (kind != kResizeBoth) return;
    // Snaps the width in steps of one cell around 280. Division rounds towards zero, so 232 gives
    // 280 - 32 = 248, 250 gives 280 and 320 gives 312: 6, 7 or 8 columns.
    const int w = 280 + (std::clamp(wantedWidth, 232, 320) - 280) / kCell * kCell;
    // Leaves 2 to 6 rows: (102 - 38) / 32 = 2 and (240 - 38) / 32 = 6.
    const int rows = (std::clamp(wantedHeight, 102, 240) - kChromeHeight) / kCell;
    const int h = kChromeHeight + kCell * rows;
    if (w != width || h != height) {
        Resize(w, h);
        columnCount = (w - kGridLeft) / kCell;
        rowCount = rows;
        if (resizer) resizer->Move(w - 15, h - 15);
        if (scrollBar) {
            scrollBar->Move(w - 15, kGridTop);
            scrollBar->Resize(scrollBar->width, h - kChromeHeight);
        }
        UpdateScrollBar();
    }
    UIWindowMgr::GetInstance().UpdateSnapRect(this);
}

int UIItemBaseWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case kMsgPageUp:
            // Goes through SendMsg rather than ScrollRows, so a derived window that overrides
            // SendMsg sees the scroll too.
            if (scrollable) SendMsg(scrollBar, kMsgScrollRows, -rowCount);
            return 0;
        case kMsgPageDown:
            if (scrollable) SendMsg(scrollBar, kMsgScrollRows, rowCount);
            return 0;
        case kMsgControl:
        case kMsgRebuild:
            return 0;
        case kMsgScrollRows:
            return ScrollRows(static_cast<int>(a));
        case kMsgBarPageUp:
            // One row less than a page, so a row of the old page stays in view.
            return ScrollRows(-(rowCount - 1));
        case kMsgBarPageDown:
            return ScrollRows(rowCount - 1);
        case kMsgResize:
            ResizeTo(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c));
            return 0;
        default:
            return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

void UIItemBaseWnd::MarkRebuild() {
    rebuildPending = true;
    Invalidate();
}

void UIItemBaseWnd::BuildIfPending() {
    // RebuildList has to call BeginRebuild, which clears the mark; otherwise the list would be
    // filled again on each frame.
    if (rebuildPending) RebuildList();
}

void UIItemBaseWnd::OnWheel(int delta) {
    if (!scrollable) return;
    // The step stays below the page height, so an old row remains visible: 3 rows scroll by 2,
    // while 4 or more scroll by 3.
    const int step = rowCount <= 3 ? rowCount - 1 : 3;
    SendMsg(this, kMsgScrollRows, delta < 0 ? step : -step);
}

void UIItemBaseWnd::OnDraw() {
    DrawTitleBar(false, "");
    // At this height there is just the title bar, and the body computed below would be negative.
    if (height == kGridTop) return;
    CBitmapRes* left = tal::ui::GetUiBitmap(kLeftEdge);
    CBitmapRes* right = tal::ui::GetUiBitmap(kRightEdge);
    const int body = height - kChromeHeight;
    const int tiles = body / kEdgeTile + (body % kEdgeTile != 0 ? 1 : 0);
    for (int k = 0; k < tiles; ++k) {
        DrawBitmap(0, kGridTop + kEdgeTile * k, left, false);
        if (right) DrawBitmap(width - right->width, kGridTop + kEdgeTile * k, right, false);
    }
    const uint32_t margin = GetColorChipGdi(2, 2);
    FillBox(20, kGridTop, (width - 60) % kCell, body, margin);
    FillBox(20, kGridTop + kCell * (body / kCell), width - 24, body % kCell, margin);
    DrawButtonBar(buttonBarVariant ? 2 : 0, width, 1);
    // Cell backgrounds follow the window's size, not rowCount and columnCount, so empty cells are
    // drawn even when there is no item.
    const int columns = (width - kGridLeft) / kCell, rows = body / kCell;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) DrawItemWinMid(CellX(c), CellY(r));
    if (columnCount <= 0) return;
    const int start = firstRow * columnCount;
    if (start >= static_cast<int>(items.size())) return;
    int cell = 0;
    for (auto it = std::next(items.begin(), start); it != items.end() && cell < rowCount * columnCount; ++it) {
        if (IsUnlisted(*it)) continue;
        const int ix = CellX(cell % columnCount) + 4, iy = CellY(cell / columnCount) + 4;
        if (showCount)
            DrawItemIconWithCount(ix, iy, *it, false, false);
        else
            DrawItemIconByName(ix, iy, *it, false);
        // Advances just for drawn items, which keeps the numbering equal to PositionInCell's.
        ++cell;
    }
}

int UIItemBaseWnd::GetItemSortGroup(int kind) {
    switch (kind) {
        case 0: case 1: case 2: return 0;
        case 18: return 1;
        case 4: case 11: case 12: case 13: case 14: return 2;
        case 5: case 8: case 9: case 15: return 3;
        case 10: case 16: case 17: case 19: return 4;
        case 6: return 5;
        case 3: case 7: return 6;
        default: return 10;
    }
}

bool UIItemBaseWnd::CompareForSort(const ItemInfo& a, const ItemInfo& b) {
    const int ga = GetItemSortGroup(a.type), gb = GetItemSortGroup(b.type);
    if (ga != gb) return ga < gb;
    const std::string na = a.GetDisplayName(), nb = b.GetDisplayName();
    // Bytes as unsigned characters, the shorter first when one starts the other.
    return std::lexicographical_compare(na.begin(), na.end(), nb.begin(), nb.end(), [](char x, char y) {
        // Where char is signed, bytes from 0x80 up would otherwise compare as negative and sort
        // before ASCII letters.
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

void UIItemBaseWnd::SortPersonalItems() {
    items.clear();
    const CGameState& state = GetGameState();
    std::vector<ItemInfo> personal;
    for (int i = 0, n = state.GetInventoryCount(); i < n; ++i) {
        ItemInfo item;
        state.GetInventoryItemAt(item, i);
        if (item.thirdFlag == 1) personal.push_back(item);
    }
    // Entries equal in group and name keep their inventory order.
    std::stable_sort(personal.begin(), personal.end(), CompareForSort);
    items.assign(personal.begin(), personal.end());
    Invalidate();
    UpdateScrollBar();
}
