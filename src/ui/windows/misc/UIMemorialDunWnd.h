#pragma once
// The memorial dungeon window (137): the party's instanced dungeon, waiting, open, running or gone.
#include "ui/framework/UIFrameWnd.h"

class UIMemorialDunWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 137;
};
