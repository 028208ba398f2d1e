#pragma once
// The buttons of the basic interface (id 182).
#include "ui/framework/UIFrameWnd.h"

class UIButtonsOfBasicWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 182;
};
