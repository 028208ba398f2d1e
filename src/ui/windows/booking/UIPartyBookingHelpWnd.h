#pragma once
// The party booking help window (173).
#include "ui/framework/UIFrameWnd.h"

class UIPartyBookingHelpWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 173;
};
