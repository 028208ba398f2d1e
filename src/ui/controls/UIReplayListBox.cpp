/*
 * Stores the row before telling the parent, whose handler can read selectedRow.
 */
#include "ui/controls/UIReplayListBox.h"

void UIReplayListBox::OnLBtnDown(int px, int py) {
    selectedRow = GetRowAt(px, py);
    Invalidate();
    if (parent) parent->SendMsg(this, kMsgSelected);
}
