#pragma once
// The barter cart's buy button: hovering it lists what the cart costs in
// exchange items.
#include "ui/controls/UIButton.h"

#include <string>

class UIPurchaseButton : public UIBitmapButton {
public:
    static constexpr int kMostLines = 29;

    void OnMouseHover(int x, int y) override;

    // The tool tip's text and its line count (the cut counts as a line).
    static std::string NeedText(int& lines);
};
