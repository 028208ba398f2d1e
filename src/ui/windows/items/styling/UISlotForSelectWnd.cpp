/*
 * Passes presses, with id and point, and double clicks to the parent, if any.
 */
#include "ui/windows/items/styling/UISlotForSelectWnd.h"

void UISlotForSelectWnd::OnLBtnDown(int px, int py) {
    if (parent) parent->SendMsg(this, 6, windowId, px, py);
}

void UISlotForSelectWnd::OnLBtnDblClk(int, int) {
    if (parent) parent->SendMsg(this, kMsgDoubleClick);
}
