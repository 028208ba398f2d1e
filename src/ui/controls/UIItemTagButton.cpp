/*
 * Draws an item caption as text with an optional outline and underline, and on a press sends the
 * parent the item behind it.
 */
#include "ui/controls/UIItemTagButton.h"

void UIItemTagButton::OnDraw() {
    ClearDC(kColourKey);
    if (parent) parent->Invalidate();
    if (outlined)
        DrawTextOutlined(1, captionY, shownCaption.c_str(), 0, currentColour, outlineColour, fontFace, fontSize, true,
                         false);
    else
        TextOut(1, captionY, shownCaption.c_str(), 0, fontFace, fontSize, currentColour, false, false);
    if (underlined) FillBox(0, height - 1, width, 1, currentColour);
}

void UIItemTagButton::OnLBtnDown(int px, int py) {
    if (disabled) return;
    if (!Inside(px, py)) {
        state = 0;
    } else {
        state = 1;
        // The message carries the address of this button's own item, so a receiver that keeps the
        // item beyond the button's life has to copy it.
        if (parent) parent->SendMsg(this, kMsgLinkClick, windowId, value, reinterpret_cast<intptr_t>(&item), 0);
    }
    Invalidate();
}

void UIItemTagButton::OnMouseHover(int px, int py) {
    if (shownCaption == "<" + toolTip + ">") return;
    UIButton::OnMouseHover(px, py);
}
