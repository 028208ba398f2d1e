#pragma once
// The escape menu (id 155).
#include "ui/framework/UIFrameWnd.h"

class UIEscOptionWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 155;
};
