#pragma once
// The slim scroll bar of the achievement list and tab tree, drawn from the
// achievement pictures.
#include "ui/controls/UIScrollBar.h"

class UIAchScrollBar : public UIScrollBar {
public:
    static constexpr int kArrow = 11;
    UIAchScrollBar() {
        arrowSize = kArrow;
        thickness = kArrow;
    }
    void OnDraw() override;
};
