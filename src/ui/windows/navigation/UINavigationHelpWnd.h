#pragma once
// The navigation help (id 229): a fixed help text.
#include "ui/framework/UIFrameWnd.h"

class UINavigationHelpWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 229;
};
