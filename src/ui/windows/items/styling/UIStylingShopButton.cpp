/*
 * Holds state 2 through moves and release while the button has the mouse capture, and gives the
 * capture up only after the click is reported.
 */
#include "ui/windows/items/styling/UIStylingShopButton.h"

#include "ui/framework/UIWindowMgr.h"

void UIStylingShopButton::OnMouseMove(int px, int py) {
    if (disabled || UIWindowMgr::GetInstance().GetCapture() != this || !Inside(px, py) || state == 2) return;
    state = 2;
    Invalidate();
}

void UIStylingShopButton::OnLBtnUp(int, int) {
    if (disabled || UIWindowMgr::GetInstance().GetCapture() != this) return;
    // Set before NotifyClick, so a state the owner chooses in its answer is not overwritten.
    state = 2;
    NotifyClick();
    Invalidate();
    UIWindowMgr::GetInstance().ReleaseCapture();
}
