#pragma once
// An edit that lets the mouse wheel scroll the window it sits in.
#include "ui/controls/UIEditCtrl.h"

class UIEditCtrlWheel : public UIEditCtrl {
public:
    ~UIEditCtrlWheel() override = default;
    void OnWheel(int delta) override {
        if (parent) parent->OnWheel(delta);
    }
};
