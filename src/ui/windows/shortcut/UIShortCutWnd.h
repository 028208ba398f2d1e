#pragma once
// The shortcut bar (id 36): 1-4 rows of nine slots over two sets of 36.
#include "ui/framework/UIFrameWnd.h"

class UIShortCutWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 36;
};
