#pragma once
// The hot-key settings window (id 156).
#include "ui/framework/UIFrameWnd.h"

class UIHotKeyWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 156;
};
