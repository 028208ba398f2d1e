#pragma once
// The recruited jobs window (170): which jobs of the advertisement stay open.
#include "ui/framework/UIFrameWnd.h"

class UIJobListWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 170;
};
