#pragma once
// The character-selection window's parts that live with the frame-window
// code: the robe layer over a listed character.
#include "ui/framework/UIFrameWnd.h"

class UISelCharForUServerWnd : public UIFrameWnd {
public:
    // Motion frame of action of the robe's figure at (x, y): as a screen quad
    // scaled by the job's size, or into the canvas. Nothing for robe < 1 or a
    // robe whose sprite, action or clip image is missing.
    void DrawRobe(int job, int sex, int robe, int rx, int ry, bool asQuad, int action, int frame);
};
