#pragma once
// The item boxes' list bar: no arrows, the whole length is track, drawn from
// three-piece bitmaps.
#include "ui/controls/UIScrollBar.h"

class UILeporeScrollBar : public UIScrollBar {
public:
    static constexpr int kThickness = 9;
    UILeporeScrollBar() {
        arrowSize = 0;
        thickness = kThickness;
    }
    ~UILeporeScrollBar() override = default;
    void OnDraw() override;
};
