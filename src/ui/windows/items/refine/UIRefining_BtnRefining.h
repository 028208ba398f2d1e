#pragma once
// The refine window's main button: its label, and the florin the chosen
// material costs while it can be pressed.
#include "ui/controls/UIButton.h"

#include <cstdint>

class UIRefining_BtnRefining : public UIBitmapButton {
public:
    UIRefining_BtnRefining();
    ~UIRefining_BtnRefining() override = default;
    void OnDraw() override;
    // Hiding also lets go of the mouse, so a hidden button keeps no capture.
    void SetEnabled(bool on) override;

    int32_t cost = 0;
};
