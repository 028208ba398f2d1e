#pragma once
// The memo edit window of the mini map (id 274).
#include "ui/framework/UIFrameWnd.h"

class UIEditctrlWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 274;
};
