#pragma once
// The gauges kept under and over actors. Least seam for the UI controls:
// the values, mode and enabled flag the actor's placement reads and writes;
// the controls fill in their drawing.
#include "ui/framework/UIWindow.h"

#include <cstdint>

class UIPcGage : public UIWindow {
public:
    void SetValue(int current, int maximum) {
        cur1 = current;
        max1 = maximum;
        Invalidate();
    }
    void SetValue2(int current, int maximum) {
        cur2 = current;
        max2 = maximum;
    }
    void SetMode(int value) { mode = value; }

    int32_t cur1 = 0, max1 = 0;
    int32_t cur2 = 0, max2 = 0;
    int32_t mode = 0;
    uint8_t enabled = 1;
};

// The cast bar: the progress between its actor's cast start and end.
class UIRechargeGage : public UIWindow {
public:
    void SetProgress(uint32_t done, uint32_t total) {
        progress = done;
        this->total = total;
    }

    uint32_t progress = 0;
    uint32_t total = 1;
};
