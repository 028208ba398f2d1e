#pragma once
// A combo control whose drop-down is the shared pop-up list (window 26),
// opened just below it; the owner fills its entries.
#include "ui/framework/UIWindow.h"

#include <cstdint>
#include <string>
#include <vector>

class UIBitmapButton;
class UIStaticText;

class UINewComboBoxCtrl : public UIWindow {
public:
    static constexpr int kButtonId = 258;
    static constexpr int kMsgToggle = 6;
    static constexpr int kMsgChosen = 39;
    static constexpr int kMsgDoubleClick = 124;
    static constexpr int kPopupRowHeight = 16;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDblClk(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // Closes the drop-down; an index of 0 or more becomes the selection and
    // is told to the parent.
    void SelectItem(int index);
    void SetItemText(int index, const std::string& itemText);
    std::string GetSelectedText() const;

    UIBitmapButton* button = nullptr;
    UIStaticText* text = nullptr;
    uint8_t noBorder = 0;
    uint8_t open = 0;
    int32_t backRed = 255, backGreen = 255, backBlue = 255;
    int32_t borderRed = 0, borderGreen = 0, borderBlue = 0;
    int32_t selectedIndex = 0;
    std::vector<std::string> items;

private:
    void Toggle();
    void ShowText(const std::string& shown);
    void InvalidateAround();
};
