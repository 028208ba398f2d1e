#pragma once
// The hair page of the styling shop: hair style and clothes colour through
// the preview's arrows, hair colour through a grid of colour buttons.
#include "ui/windows/items/styling/UIStylingshopTabParentWnd.h"

#include <vector>

class UIStylingShopButton;

class UIBasicStylingWnd : public UIStylingshopTabParentWnd {
public:
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // Button k stands for hair colour k + 1.
    std::vector<UIStylingShopButton*> colourButtons;
};
