#pragma once
// A label that wraps its colour-coded text to its own width and grows to the
// height of its lines. Clicks and the wheel go on to its parent, so that a
// window can be dragged or scrolled by its text.
#include "ui/framework/UIWindow.h"

#include <cstdint>
#include <string>

class UIStaticText_LF : public UIWindow {
public:
    void SetText(const std::string& newText);

    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnUp(int px, int py) override;
    void OnWheel(int delta) override;

    std::string text;
    int32_t lineSpacing = 0;
    int32_t alignment = 0;
    int32_t face = 0;
    int32_t lineHeight = 12;
    int32_t colour = 0;
    uint8_t style = 0;
};
