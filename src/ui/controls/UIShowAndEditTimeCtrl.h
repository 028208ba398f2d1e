#pragma once
// Minutes and seconds in two small fields; a value above 60 is lowered to 60
// when the player presses Enter or leaves the field.
#include "ui/framework/UIWindow.h"

class UIEditCtrlVarId;

class UIShowAndEditTimeCtrl : public UIWindow {
public:
    static constexpr int kFieldId = 169;
    static constexpr int kMaxValue = 60;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0,
                intptr_t d = 0) override;
    void SetMinutes(int value);

    UIEditCtrlVarId* minutesEdit = nullptr;
    UIEditCtrlVarId* secondsEdit = nullptr;
};
