#pragma once
// "Again" after a result: the same refine at once, showing its chance and
// cost while it can be pressed.
#include "ui/controls/UIButton.h"

#include <cstdint>

class UIRefining_BtnAgain : public UIBitmapButton {
public:
    UIRefining_BtnAgain();
    ~UIRefining_BtnAgain() override = default;
    void OnDraw() override;
    void SetEnabled(bool on) override;
    void SetLook(bool success);

    int32_t cost = 0;
    uint8_t success = 1;
    uint8_t chance = 0;
};
