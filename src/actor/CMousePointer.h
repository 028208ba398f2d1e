#pragma once
// The animated marker on the ground where the player clicked to walk: shown
// at a point (white, or red) by message 1 and hidden after a number of ticks
// by message 2. The game mode makes one per map and keeps it in the world.
#include "actor/CRenderObject.h"

class CMousePointer : public CRenderObject {
public:
    CMousePointer();

    // Animates and counts the hide delay down; never ends by itself.
    bool OnProcess() override;
    // 1: p1 = address of (x, z), p2 = red flag; answers p2. 2: p1 = ticks
    // until hidden (0: at once).
    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1 = 0, int64_t p2 = 0, int64_t p3 = 0,
                    int64_t p4 = 0) override;

    int32_t hideTimer = 0;
};
