/*
 * Keeps a cart's place in its layout record and refits the rows, grip and scroll bar to a snapped
 * size, while the buttons are placed by a separate call.
 */
#include "ui/windows/items/npcshop/UINpcCartWnd.h"

#include "ui/controls/UIResizer.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/items/npcshop/NpcShopCommon.h"

using tal::npcshop::SnapHeight;
using tal::npcshop::SnapWidth;

void UINpcCartWnd::StoreInfo() {
    // Without a record there is nowhere to keep the place.
    if (!layout) return;
    layout->x = x, layout->y = y, layout->width = width, layout->height = height;
}

bool UINpcCartWnd::ResizeCart(int wantedWidth, int wantedHeight, int chromeHeight) {
    const int w = SnapWidth(wantedWidth), h = SnapHeight(wantedHeight);
    if (w == width && h == height) return false;
    Resize(w, h);
    columnCount = 1;
    // With cells of 32, a height of 200 and 72 of chrome leave 128 pixels, four rows.
    rowCount = (h - chromeHeight) / kCell;
    if (resizer) resizer->Move(w - 15, h - 15);
    if (scrollBar) {
        scrollBar->Move(w - 15, 14);
        scrollBar->Resize(scrollBar->width, h - chromeHeight);
    }
    UpdateScrollBar();
    return true;
}

void UINpcCartWnd::PlaceButtons() {
    if (controls[0]) controls[0]->Move(width - 106, height - 24);
    if (controls[1]) controls[1]->Move(width - 61, height - 24);
}
