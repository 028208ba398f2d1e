#pragma once
// The quick slots (id 159): two more slots of the first set.
#include "ui/framework/UIFrameWnd.h"

class UIQuikSlotWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 159;
};
