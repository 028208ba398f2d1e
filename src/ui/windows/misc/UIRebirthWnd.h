#pragma once
// The rebirth window (id 129), offered on the player's death.
#include "ui/framework/UIFrameWnd.h"

class UIRebirthWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 129;
};
