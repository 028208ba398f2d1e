/*
 * Passes a right button release to the parent, with this button as sender.
 */
#include "ui/windows/items/styling/UIAccBitmapButton.h"

void UIAccBitmapButton::OnRBtnUp(int, int) {
    if (parent) parent->SendMsg(this, kMsgDescribe, windowId, value);
}
