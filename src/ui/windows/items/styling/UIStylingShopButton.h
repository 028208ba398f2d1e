#pragma once
// The styling shop's tab and colour buttons: pressed stays pressed (the
// owner resets the others), no hover look, and the release is reported
// wherever the pointer is.
#include "ui/controls/UIButton.h"

class UIStylingShopButton : public UIBitmapButton {
public:
    void OnMouseMove(int px, int py) override;
    void OnLBtnUp(int px, int py) override;
};
