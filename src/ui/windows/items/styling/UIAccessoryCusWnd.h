#pragma once
// The styling shop's accessory page: a preview with its controls, a mini
// purchase panel under it and the showcase of accessory goods beside them.
#include "ui/windows/items/styling/UIStylingshopTabParentWnd.h"

class UIAccessoryCusWnd : public UIStylingshopTabParentWnd {
public:
    static constexpr int kTabId = 482;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
};
