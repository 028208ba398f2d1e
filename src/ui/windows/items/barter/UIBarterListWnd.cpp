/*
 * Fills the item rows from whatever list the subclass returns from Entries(), sizes the grid and
 * finds the entry under a point. MakeList has to run first, since RowEntryAt measures against the
 * row count it sets.
 */
#include "ui/windows/items/barter/UIBarterListWnd.h"

#include "contents/barter/CBarterMarketItemMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/items/barter/BarterWindowParts.h"
#include "ui/windows/items/barter/UIBarterListGeometry.h"

namespace tal::barter_ui {

void UIBarterListWnd::StoreInfo() {
    if (!layout) return;
    layout->x = x, layout->y = y, layout->width = width, layout->height = height;
}

int UIBarterListWnd::RowEntryAt(int px, int py) const {
    const auto* list = Entries();
    // A null list counts as empty, so no point hits an entry.
    return RowPosition(px, py, width, rowCount, firstRow, list ? static_cast<int>(list->size()) : 0);
}

void UIBarterListWnd::MakeList(int gripKind, int h, int bottomSpace) {
    resizer = MakeGrip(*this, gripKind);
    scrollBar = MakeBar(*this, h - bottomSpace);
    columnCount = 1;
    rowCount = (h - bottomSpace) / kCell;
}

void UIBarterListWnd::Rebuild() {
    items.clear();
    if (const auto* list = Entries())
        for (const ItemCombineEntry& e : *list) items.push_back(e.ToItemInfo());
    Invalidate();
    UpdateScrollBar();
}

}  // namespace tal::barter_ui
