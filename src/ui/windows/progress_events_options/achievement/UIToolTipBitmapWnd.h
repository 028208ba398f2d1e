#pragma once
// A reward icon: a frame picture, optionally an item's icon over it, a
// balloon while the pointer rests on it and the item's information on a
// right click over the item.
#include "ui/framework/UIWindow.h"

#include <cstdint>
#include <string>

class CBitmapRes;

class UIToolTipBitmapWnd : public UIWindow {
public:
    // A null tool tip keeps the one set before.
    void SetContent(const std::string& bitmapName, const std::string* newToolTip, int32_t newItemId);
    void OnDraw() override;
    void OnMouseHover(int px, int py) override;
    void OnRBtnDown(int px, int py) override;

    std::string toolTip;
    CBitmapRes* bitmap = nullptr;  // not owned
    int32_t itemId = 0;
    int32_t itemX = 20;
    int32_t itemY = 15;
};
