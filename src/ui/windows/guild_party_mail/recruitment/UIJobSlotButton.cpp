/*
 * Maps one checked flag to the three pictures of a bitmap button and flips it on a completed
 * click.
 */
#include "ui/windows/guild_party_mail/recruitment/UIJobSlotButton.h"

#include "ui/framework/UIWindowMgr.h"

void UIJobSlotButton::SetPictures(const std::string& onPath, const std::string& offPath) {
    onBitmap = onPath;
    offBitmap = offPath;
}

void UIJobSlotButton::SetChecked(bool checked) {
    checked_ = checked;
    state = 0;
    const std::string& shown = checked ? onBitmap : offBitmap;
    const std::string& pressed = checked ? offBitmap : onBitmap;
    bitmapNames[0] = shown;
    bitmapNames[1] = shown;
    bitmapNames[2] = pressed;
    Invalidate();
}

void UIJobSlotButton::OnLBtnUp(int px, int py) {
    // Decided before the base handler runs, because that handler may change the capture tested
    // here; a release outside the button doesn't toggle.
    const bool click = !disabled && UIWindowMgr::GetInstance().GetCapture() == this && Inside(px, py);
    UIBitmapButton::OnLBtnUp(px, py);
    if (click) SetChecked(!checked_);
}
