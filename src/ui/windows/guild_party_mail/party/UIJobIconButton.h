#pragma once
// A party row's job icon: a bitmap button drawn grey for an offline member,
// whose presses and releases belong to the row under it.
#include "ui/controls/UIButton.h"

class UIJobIconButton : public UIBitmapButton {
public:
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnUp(int px, int py) override;
    void OnRBtnUp(int px, int py) override;

    int offline = 0;
};
