#pragma once
// The party booking registration window (168).
#include "ui/framework/UIFrameWnd.h"

class UISeekPartyMBWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 168;
};
