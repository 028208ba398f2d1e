/*
 * Lets a click through only while the box is enabled and unchecked.
 */
#include "ui/windows/items/styling/UI2ndCostumeCheckBox.h"

void UI2ndCostumeCheckBox::OnLBtnDown(int px, int py) {
    if (disabled || state == 1) return;
    UICheckBox::OnLBtnDown(px, py);
}
