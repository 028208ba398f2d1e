#pragma once
// A flat gauge: two frames, a background and a bar of current over maximum;
// hovering shows the label and both values.
#include "ui/framework/UIWindow.h"

#include <cstdint>
#include <string>

class UICustomGageBar : public UIWindow {
public:
    void Setup(int w, int h, int newCurrent, int newMaximum);
    void OnDraw() override;
    void OnMouseHover(int px, int py) override;

    int32_t current = -1;
    int32_t maximum = -1;
    std::string label;
    uint32_t barColour = 0xCE7B52;
    uint32_t backgroundColour = 0xFFFFFF;
    uint32_t outerFrameColour = 0xEFE7E7;
    uint32_t innerFrameColour = 0xADADAD;
};
