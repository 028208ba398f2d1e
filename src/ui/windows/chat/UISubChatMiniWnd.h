#pragma once
// The small chat window (id 133).
#include "ui/framework/UIFrameWnd.h"

class UISubChatMiniWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 133;
};
