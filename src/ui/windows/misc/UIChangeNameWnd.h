#pragma once
// The character rename window (128), opened from the character selection.
#include "ui/framework/UIFrameWnd.h"

class UIChangeNameWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 128;
};
