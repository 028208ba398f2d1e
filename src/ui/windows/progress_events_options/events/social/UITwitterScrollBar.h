#pragma once
// The posting text's slim vertical bar: a 5-pixel strip in the edit's
// background colour with a small thumb picture.
#include "ui/controls/UIScrollBar.h"

#include <cstdint>

class UITwitterScrollBar : public UIScrollBar {
public:
    static constexpr int kThickness = 5;
    static constexpr uint32_t kDefaultBackground = 0xF7CFBD;

    UITwitterScrollBar() {
        arrowSize = kThickness;
        thickness = kThickness;
    }
    ~UITwitterScrollBar() override = default;

    void OnDraw() override;

    uint32_t background = kDefaultBackground;  // GDI colour
};
