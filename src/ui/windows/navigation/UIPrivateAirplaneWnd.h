#pragma once
// The airship trip window: pay-item buttons, checks and the trip request.
#include "ui/framework/UIFrameWnd.h"

class UIPrivateAirplaneWnd : public UIFrameWnd {
public:
};
