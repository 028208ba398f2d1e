#pragma once
// The mini map (id 273): the map picture with the player, party, guild,
// facility, quest and memo marks.
#include "ui/framework/UIFrameWnd.h"

class UIMiniMapWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 273;
};
