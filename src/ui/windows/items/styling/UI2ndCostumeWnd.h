#pragma once
// The costume page of the styling shop: the basic or the second costume.
#include "ui/windows/items/styling/UIStylingshopTabParentWnd.h"

class UI2ndCostumeCheckBox;

class UI2ndCostumeWnd : public UIStylingshopTabParentWnd {
public:
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    void OnTabShown() override { SyncBoxes(); }

    // The boxes from the preview's costume.
    void SyncBoxes();

    UI2ndCostumeCheckBox* basicBox = nullptr;
    UI2ndCostumeCheckBox* secondBox = nullptr;
};
