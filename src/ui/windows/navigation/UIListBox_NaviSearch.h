#pragma once
// The navigation lists (results, details, route steps): rows with an icon
// kind each, a slim scroll bar, six rows a wheel notch, a click on a row
// tells the parent at once.
#include "ui/controls/UIListBox.h"

#include <string>
#include <vector>

class UIListBox_NaviSearch : public UIListBox {
public:
    static constexpr int kIconMap = 1;
    static constexpr int kIconNpc = 2;
    static constexpr int kIconMonster = 3;
    static constexpr int kIconStart = 100;
    static constexpr int kIconStep = 200;
    static constexpr int kIconTarget = 300;
    static constexpr int kWheelStep = 6;

    void Resize(int w, int h) override;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnDblClk(int, int) override {}
    void OnRBtnDown(int, int) override {}
    void OnWheel(int delta) override;
    void ClearStrings() override;

    // The icon kind goes in first so the two lists stay parallel.
    void AddRow(int iconKind, const std::string& text);
    void Reset() { ClearStrings(); }
    int IconKindOf(int row) const;

    std::vector<int> iconKinds;
};
