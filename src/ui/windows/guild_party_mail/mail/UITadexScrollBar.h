#pragma once
// The mail body's slim vertical bar: a 5-pixel strip with the mail system's
// arrow bitmaps and a flat thumb.
#include "ui/controls/UIScrollBar.h"

class UITadexScrollBar : public UIScrollBar {
public:
    static constexpr int kArrowSize = 5;

    UITadexScrollBar() { arrowSize = kArrowSize; }
    ~UITadexScrollBar() override = default;

    void OnDraw() override;
};
