#pragma once
// The replay file list: a press selects the row under the pointer (none
// outside the rows) and tells the window with message 80.
#include "ui/controls/UIListBox.h"

class UIReplayListBox : public UIListBox {
public:
    static constexpr int kMsgSelected = 80;

    void OnLBtnDown(int px, int py) override;
};
