/*
 * Ties a dialog window to a layout record: AttachLayout checks the record and moves the window
 * there, and StoreInfo writes the window's place and size back. The record is held by pointer, so
 * it must outlive its use here.
 */
#include "ui/windows/common/UINpcDialogWnd.h"

#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"

void UINpcDialogWnd::StoreInfo() {
    if (!layout) return;
    layout->x = x, layout->y = y, layout->width = width, layout->height = height;
}

void UINpcDialogWnd::OnDraw() {
    ClearToColorKey();
    DrawSysBox(0, 0, width, height);
}

void UINpcDialogWnd::AttachLayout(UIWndInfo* record, int defaultX, int defaultY, int w, int h) {
    layout = record;
    if (!record) return;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    const bool onScreen = record->x >= 0 && record->y >= 0 && record->x + record->width <= windows.GetScreenWidth() &&
                          record->y + record->height <= windows.GetScreenHeight();
    // A record with another size, or partly off the screen, is reset as a whole to the defaults.
    if (record->width != w || record->height != h || !onScreen)
        record->x = defaultX, record->y = defaultY, record->width = w, record->height = h;
    Move(record->x, record->y);
}
