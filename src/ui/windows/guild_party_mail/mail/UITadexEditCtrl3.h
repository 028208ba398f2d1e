#pragma once
// The mail body: the multi-line edit with the mail system's slim bar.
#include "ui/controls/UIEditCtrl3.h"

class UITadexEditCtrl3 : public UIEditCtrl3 {
public:
    ~UITadexEditCtrl3() override = default;

    void OnCreate(int w, int h) override;
};
