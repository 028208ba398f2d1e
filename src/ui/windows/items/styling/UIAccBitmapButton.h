#pragma once
// One accessory goods in the styling shop's showcase: its item icon as a
// button whose value is its cell number + 1. A right button release asks the
// showcase for the item's description.
#include "ui/controls/UIButton.h"

#include <cstdint>

class UIAccBitmapButton : public UIBitmapButton {
public:
    static constexpr int kControlId = 174;
    static constexpr int kMsgDescribe = 101;

    void OnRBtnUp(int px, int py) override;

    int32_t accessoryKind = 0;  // 0 top, 1 middle, 2 bottom
    int32_t goodsId = 0;
};
