#pragma once
// "Return" after a result: back to choosing, in the look of the outcome.
#include "ui/controls/UIButton.h"

#include <cstdint>

class UIRefining_BtnReturn : public UIBitmapButton {
public:
    UIRefining_BtnReturn();
    ~UIRefining_BtnReturn() override = default;
    void OnDraw() override;
    void SetLook(bool success);

    uint8_t success = 1;
};
