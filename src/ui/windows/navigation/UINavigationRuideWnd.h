#pragma once
// The route guide (id 314): the steps of the chosen route.
#include "ui/framework/UIFrameWnd.h"

class UINavigationRuideWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 314;
};
