// The inventory's picture: title, edges, the lock shading of the personal
// tab, cells, new-item marks, icons with their counts and the used/capacity
// counter.
#include "ui/windows/items/inventory/UIItemWnd.h"

#include "gamestate/CGameState.h"
#include "resource/CBitmapRes.h"
#include "script/MsgStr.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"

#include <iterator>
#include <string>

namespace {

constexpr int kDrawMsgTitle = 106;
constexpr int kDrawEdgeTile = 8;
constexpr int kDrawCounterFont = 11;
constexpr uint32_t kDrawCounterColour = 0x232323;
// Colour values here run blue, green, red from the high byte down, so 0x0000FF is pure red.
constexpr uint32_t kDrawCounterFullColour = 0x0000FF;
constexpr const char* kDrawLeftEdge = TAL_UI_FOLDER "basic_interface\\itemwin_left.bmp";
constexpr const char* kDrawRightEdge = TAL_UI_FOLDER "basic_interface\\itemwin_right.bmp";
constexpr const char* kDrawLockedCell = TAL_UI_FOLDER "inventory\\itemwin_mid_lock.bmp";
constexpr const char* kDrawLockedNewMark = TAL_UI_FOLDER "inventory\\itemwin_new_lock.bmp";
constexpr const char* kDrawSetMarkBack = TAL_UI_FOLDER "swap_equipment\\bg_change.bmp";
constexpr const char* kDrawSetMark = TAL_UI_FOLDER "swap_equipment\\ico_change.bmp";

}  // namespace

void UIItemWnd::OnDraw() {
    // A pending rebuild has to run first, because the drawing below reads items, firstRow and
    // columnCount.
    BuildIfPending();
    DrawTitleBar(true, MsgStr(kDrawMsgTitle).c_str());
    // A collapsed window is just its title bar, so the grid, the cells and the counter are
    // skipped.
    if (height <= kCollapsedHeight) return;
    const CGameState& state = GetGameState();
    const int body = height - kChromeHeight;
    // The tile count is rounded up so that the edge has no gap at the bottom: a body of 60 gives 7
    // whole tiles and one more for the remaining 4 pixels.
    const int tiles = body / kDrawEdgeTile + (body % kDrawEdgeTile != 0 ? 1 : 0);
    CBitmapRes* left = height > 120 ? tal::ui::GetUiBitmap(kDrawLeftEdge) : nullptr;
    CBitmapRes* right = tal::ui::GetUiBitmap(kDrawRightEdge);
    for (int k = 0; k < tiles; ++k) {
        if (left) DrawBitmap(0, kGridTop + kDrawEdgeTile * k, left, false);
        if (right) DrawBitmap(width - right->width, kGridTop + kDrawEdgeTile * k, right, false);
    }
    // The lock shading needs both conditions: the sale lock alone changes nothing in the other
    // three tabs.
    const bool locked = curTab == kPersonalTab && state.m_inventoryFlags.sellLock;
    if (locked) {
        FillBox(20, kGridTop, width - 21, body, GetColorChipGdi(0, 8));
    } else {
        // Cells cover the rest of the body, so only the strips left over by whole cells are
        // filled: one beside the columns and one below the last full row. A body that is an exact
        // multiple of kCell makes the lower strip zero high.
        const uint32_t margin = GetColorChipGdi(2, 2);
        FillBox(20, kGridTop, (width - 60) % kCell, body, margin);
        FillBox(20, kGridTop + kCell * (body / kCell), width - 24, body % kCell, margin);
    }
    DrawButtonBar(0, width, 1);
    FillBox(20, kGridTop, 1, body, 0xC0C0C0);
    FillBox(18, height - 21, 2, 1, 0xFFFFFF);

    CBitmapRes* lockedCell = locked ? tal::ui::GetUiBitmap(kDrawLockedCell) : nullptr;
    // The empty grid is sized from the window itself, not from rowCount and columnCount, so it is
    // drawn even when the tab holds no items.
    const int columns = (width - kGridLeft) / kCell, rows = body / kCell;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            if (locked) DrawBitmap(CellX(c), CellY(r), lockedCell, false);
            else DrawItemWinMid(CellX(c), CellY(r));
        }

    const int start = firstRow * columnCount;
    // The check on columnCount keeps the division and remainder below from dividing by zero, and
    // the check on start keeps std::next inside the list.
    if (columnCount > 0 && start < static_cast<int>(items.size())) {
        CBitmapRes* lockedMark = locked ? tal::ui::GetUiBitmap(kDrawLockedNewMark) : nullptr;
        CBitmapRes* setBack = tal::ui::GetUiBitmap(kDrawSetMarkBack);
        CBitmapRes* setMark = tal::ui::GetUiBitmap(kDrawSetMark);
        int cell = 0;
        for (auto it = std::next(items.begin(), start); it != items.end() && cell < rowCount * columnCount; ++it) {
            // A skipped entry does not advance cell, so the items after it close up and leave no
            // hole.
            if (IsUnlisted(*it)) continue;
            // Cells fill row by row: with 7 columns, cell 9 lands in column 2 of row 1.
            const int cx = CellX(cell % columnCount), cy = CellY(cell / columnCount);
            // The mark is drawn before the icon, so the icon lies on top of it; the set marks
            // further down come after the icon and cover it instead.
            if (it->newMark) {
                if (locked) DrawBitmap(cx, cy, lockedMark, false);
                else DrawNewItemMark(cx, cy);
            }
            DrawItemIconWithCount(cx + 4, cy + 4, *it, false, false);
            if (state.IsEquippedInSet5Or6(it->index)) {
                DrawBitmap(cx + 4, cy + 4, setBack, true);
                DrawBitmap(cx + 4, cy + 4, setMark, true);
            }
            ++cell;
        }
    }

    const int used = UsedSlots(), capacity = Capacity();
    const std::string usedText = std::to_string(used);
    // Only the used number changes colour, and it does so on reaching the capacity: 99 of 100
    // stays dark, 100 of 100 turns red.
    TextOut(35, height - 15, usedText.c_str(), 0, 0, kDrawCounterFont, used >= capacity ? kDrawCounterFullColour : kDrawCounterColour,
            false, false);
    const int usedWidth = GetTextWidth(usedText.c_str(), 0, 0, kDrawCounterFont, false, false);
    // The capacity starts one pixel after the measured width of the used number, so it shifts
    // right as that number gains digits. Both measurements must use the same font size.
    TextOut(36 + usedWidth, height - 15, ("/" + std::to_string(capacity)).c_str(), 0, 0, kDrawCounterFont, kDrawCounterColour,
            false, false);
}
