#pragma once
// The battle message options (id 132): which line kinds a tab shows.
#include "ui/framework/UIFrameWnd.h"

class UIBattleMsgOptionWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 132;
};
