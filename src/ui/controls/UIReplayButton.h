#pragma once
// The replay windows' play, pause, start and stop buttons: usable while a
// replay plays (no per-window input check), and after a click the window
// hears message 35 as well.
#include "ui/controls/UIButton.h"

class UIReplayButton : public UIBitmapButton {
public:
    static constexpr int kMsgClicked = 35;

    void OnLBtnUp(int px, int py) override;
};
