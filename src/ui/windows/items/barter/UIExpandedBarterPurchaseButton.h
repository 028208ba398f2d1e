#pragma once
// The expanded barter cart's buy button: hovering it lists every material
// the cart needs and its florin total.
#include "ui/controls/UIButton.h"

#include <string>

struct BarterNeed;

class UIExpandedBarterPurchaseButton : public UIBitmapButton {
public:
    static constexpr int kMostLines = 30;

    void OnMouseHover(int x, int y) override;

    static std::string FormatMaterialLine(const BarterNeed& total);
    // The tool tip's text and its material line count (30 when cut).
    static std::string CartText(int& lines);
};
