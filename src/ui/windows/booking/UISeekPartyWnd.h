#pragma once
// The party recruiting window (164), shown while the player's advertisement stands.
#include "ui/framework/UIFrameWnd.h"

class UISeekPartyWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 164;
};
