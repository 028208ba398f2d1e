#pragma once
// The achievement panels' text viewer: rows in one colour, optionally
// outlined or struck through; a click reports the viewer's link id.
#include "ui/controls/UITextViewer.h"

#include <cstdint>

class UIAchTV : public UITextViewer {
public:
    // The viewer's own rows go, and the strike-through with them.
    void ClearStrings() override;
    void ClearRows() { ClearStrings(); }
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;

    uint32_t rowColour = 0;
    uint32_t outlineColour = 0;  // 0: plain text
    int32_t strikeThrough = 0;
};
