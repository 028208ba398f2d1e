#pragma once
// A check box the player can only check; the page unchecks its partner.
#include "ui/controls/UICheckBox.h"

class UI2ndCostumeCheckBox : public UICheckBox {
public:
    void OnLBtnDown(int px, int py) override;
};
