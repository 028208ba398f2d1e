#pragma once
// A role toggle of the recruitment windows: its "on" picture while checked,
// its "off" picture while not (the other one shows while pressed).
#include "ui/controls/UIButton.h"

#include <string>

class UIJobSlotButton : public UIBitmapButton {
public:
    static constexpr int kDefaultControlId = 551;

    UIJobSlotButton() { windowId = kDefaultControlId; }

    void SetPictures(const std::string& onPath, const std::string& offPath);
    void SetChecked(bool checked);
    bool IsChecked() const { return checked_; }
    void OnLBtnUp(int px, int py) override;

    std::string onBitmap;
    std::string offBitmap;

private:
    bool checked_ = false;
};
