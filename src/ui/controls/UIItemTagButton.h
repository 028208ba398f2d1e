#pragma once
// The button over an item's "<name>" caption in edits and chat lines: a
// press reports the item to the window (message 98 with the item record).
#include "script/ItemInfo.h"
#include "ui/controls/UITextButton.h"

class UIItemTagButton : public UITextButton {
public:
    static constexpr int kWindowId = 449;

    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnMouseHover(int px, int py) override;

    ItemInfo item;
    int32_t lineX = 0;
    int32_t lineNumber = 0;
    int32_t captionY = 1;
    int32_t makerId = 0;
};
