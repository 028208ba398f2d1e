#pragma once
// The road-icon chooser (id 306).
#include "ui/framework/UIFrameWnd.h"

class UINavigationroadiconWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 306;
};
